/*
 * Checks two texts of the main window: a board button's caption with its counts, and the clock's
 * date, Korean weekday and time.
 */
#include "shell/main_timers.h"
#include "state/program_state.h"

#include <gtest/gtest.h>

namespace main_timers_test {

TEST(MainTimerTexts, CaptionsAndClock) {
    g_Shell = ShellGlobals{};
    EXPECT_EQ(BoardCountCaption(0, 2, 7), QStringLiteral("예약 (2/7)"));
    // A name set here replaces the button's usual one; the counts follow it unchanged.
    g_Shell.g_TopButton[2] = QStringLiteral("대기");
    EXPECT_EQ(BoardCountCaption(2, 0, 0), QStringLiteral("대기 (0/0)"));
    g_Shell = ShellGlobals{};

    EXPECT_EQ(ClockText(QDateTime(QDate(2024, 4, 22), QTime(14, 5))), QStringLiteral("04.22 (월) 14:05"));
    EXPECT_EQ(ClockText(QDateTime(QDate(2024, 4, 28), QTime(0, 0))), QStringLiteral("04.28 (일) 00:00"));
}

}  // namespace main_timers_test
