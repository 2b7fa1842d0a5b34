#include "common/background.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/server_request.h"
#include "common/settings_store.h"
#include "common/timing.h"
#include "common/ui/window_table.h"
#include "printing/printer_settings.h"
#include "shell/main_timers.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"

#include <gtest/gtest.h>

namespace reset_test {

// The two tests run in this order in one process: the first leaves one of each kind of
// global and seam changed, the second finds every one back at its start state. (Under
// ctest each runs alone; run the program itself to see the pair.)
int g_delays = 0;
RecordingSurface g_surface;

TEST(ResetAfterEachTest, AFirstTestLeavesEveryKindChanged) {
    // Program-wide state and an area's globals.
    g_Shell.g_LoginID = QStringLiteral("leaked");
    g_Shell.g_FilePrint = true;
    g_Printer.g_PrinterName[0] = QStringLiteral("leaked");
    g_Timers.g_StatsReady = true;
    // Seams: a clock, a wait, the folders, the settings file, the window surface, the boxes.
    auto* clock = new TestClock(QDateTime(QDate(2001, 1, 1), QTime(0, 0)), 42);  // never deleted
    Q_UNUSED(clock);
    SetDelayHandler([](qint64) { ++g_delays; });
    SetProgramFolder(QStringLiteral("/nonexistent/leaked"));
    g_Settings.SetFileName(QStringLiteral("/nonexistent/leaked.cfg"));
    SetMainWindowSurface(&g_surface);
    SetMessageBoxHandler(nullptr);
    SetLinkMapPrefix(QStringLiteral("leaked"));
    // A hidden once-per-run flag: the start work has begun.
    RunStartWorkOnce();
    ASSERT_TRUE(WaitForBackgroundWork(60000));
    ASSERT_TRUE(g_Timers.g_StatsReady);
    // A window left open.
    ASSERT_NE(WindowAt(1), nullptr);
    WindowAt(1)->open();
    ASSERT_NE(WindowAt(1)->loaded(), nullptr);
}

TEST(ResetAfterEachTest, TheNextTestFindsThemBack) {
    EXPECT_TRUE(g_Shell.g_LoginID.isEmpty());
    EXPECT_FALSE(g_Shell.g_FilePrint);
    EXPECT_TRUE(g_Printer.g_PrinterName[0].isEmpty());
    EXPECT_FALSE(g_Timers.g_StatsReady);
    EXPECT_EQ(TestClock::installed(), nullptr);
    EXPECT_NE(WallNow().date().year(), 2001);
    DelayMs(1);
    EXPECT_EQ(g_delays, 0);
    EXPECT_FALSE(ProgramFolder().contains(QStringLiteral("leaked")));
    EXPECT_FALSE(g_Settings.GetFileName().contains(QStringLiteral("leaked")));
    EXPECT_EQ(MainSurface(), nullptr);
    EXPECT_EQ(LinkMapName(0), QStringLiteral("mmNuvORDER0"));
    // The recorder of the test programs answers boxes again.
    MessageBoxHandler* recorder = &RecordingMessageBox::instance();
    EXPECT_EQ(SetMessageBoxHandler(recorder), recorder);
    // The start work may run again in a new test.
    RunStartWorkOnce();
    ASSERT_TRUE(WaitForBackgroundWork(60000));
    EXPECT_TRUE(g_Timers.g_StatsReady);
    EXPECT_EQ(WindowAt(1)->loaded(), nullptr);
}

}  // namespace reset_test
