#include "common/background.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/reset.h"
#include "common/ui/korean_interface.h"
#include "common/ui/widget_events.h"
#include "support/recording_message_box.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {
// After every test every global and seam goes back to its state at start, whatever the
// test changed, so no test depends on the ones that ran before it. Each test has a program
// folder of its own (and drive root) until it names one: a test that names none, and what a
// test left to run after its fixture put its folder back, write there, never beside the test
// program; the folder goes with the test.
class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        m_folder = std::make_unique<QTemporaryDir>();
        useOwnFolder();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        useOwnFolder();
        // A background job still running would meet the next test's globals: the lanes end as the
        // program's do at its end, what they handed over is delivered, and the reset opens them again.
        StopAllLanes(60000);
        WaitForBackgroundWork(60000);
        ResetAllGlobals();
        useOwnFolder();
        RecordingMessageBox::installDefault();
        // A window a test left shown (a program-wide one such as the login window) would be
        // activated in place of the next test's windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->hide();
        // The window system's own activation changes arrive as events: let them land here, not
        // in the middle of the next test.
        QApplication::processEvents();
        QApplication::setActiveWindow(nullptr);
        FlushLogs();
        SetProgramFolder(QString());
        SetDriveRoot(QString());
        m_folder.reset();
    }
    void useOwnFolder() {
        SetProgramFolder(m_folder->path());
        SetDriveRoot(m_folder->path());
    }

    std::unique_ptr<QTemporaryDir> m_folder;
};
}  // namespace

// Every test program runs with an application object (event loops, widgets offscreen),
// Korean as the program sets it up, and with message boxes answered by the recorder, never shown.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    InterfaceApplication app(argc, argv);
    InstallKoreanInterface(app);
    // A widget's handler of a click or a key that waits fails the test that clicked.
    SetWaitInHandlerReport([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    RecordingMessageBox::installDefault();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    const int result = RUN_ALL_TESTS();
    // As the program does: no lane outlives the application object. A machine busy enough to
    // hold a lane past the program's own bound gets longer here: a lane still running as the
    // application and the statics go would end the run with a crash after its cases passed.
    if (!StopAllLanes(3000).isEmpty()) StopAllLanes(60000);
    return result;
}
