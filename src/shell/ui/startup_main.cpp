#include "common/screen_metrics.h"
#include "shell/ui/startup_main.h"

#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "printing/print_guard.h"
#include "printing/print_spool.h"
#include "printing/slip_record.h"
#include "shell/housekeeping.h"
#include "shell/login_loads.h"
#include "shell/program_end.h"
#include "shell/startup.h"
#include "shell/ui/frm_data_load.h"
#include "shell/ui/frm_login.h"
#include "shell/ui/link_start.h"
#include "state/program_state.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <cmath>

namespace {
void setScreenMetrics() {
    double dpi = 96.0;
    if (QScreen* screen = QGuiApplication::primaryScreen()) dpi = screen->logicalDotsPerInch();
    if (dpi <= 0) dpi = 96.0;
    const int twips = static_cast<int>(std::lround(1440.0 / dpi));
    g_Screen.g_TwipsPerPixelX = twips;
    g_Screen.g_TwipsPerPixelY = twips;
    g_Screen.g_PicTwipsX = twips;
    g_Screen.g_PicTwipsY = twips;
    g_Screen.g_FormWidth = 1022 * twips;
    g_Screen.g_FormHeight = 654 * twips;
}
}  // namespace

bool Main(const QStringList& arguments) {
    // The program ends only where it decides to (the exit, the third failed login, a
    // started update), never because the last visible window went away: the login window
    // is a borderless tool window, which does not count as one, so closing a message box
    // over it would otherwise end the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The program's own icon, for every window and the taskbar.
    Q_INIT_RESOURCE(resources);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kvorder.png")));
    Main_Command_Argument_취득(ArgumentText(arguments));
    // A delivered program never runs in a development environment.
    g_Shell.g_ResumeNextOnError = false;
    g_Shell.g_DevMode = false;

    if (const SingleInstance instance = AcquireSingleInstance(); instance != SingleInstance::Acquired) {
        const QString text = SingleInstanceRefusal(instance);
        MsgBox(text, MsgIcon::Critical, MsgButtons::Ok);
        // The log lives in the program folder: one that cannot be written takes no line, and
        // the log's own failure box would only repeat the reason in other words.
        if (instance == SingleInstance::AnotherCopy) WriteLog(text);
        return false;
    }

    try {
        setScreenMetrics();
        InitStartupGlobals();
        MakeStartupFolders();
        WriteStartupLogBlock();
        ReadStartupSettings();
        // A print record that cannot be read would print every order again at each start.
        SetAsideUnreadablePrintRecord();
        // Before the finished jobs are thinned: a slip whose job is there is not queued again.
        RemoveSlipJobDrafts();
        RestoreQueuedSlipJobs();
        DeleteOldFiles();
        // Read beside the polls and the spool: none of them waits on thousands of job files.
        LoadSlipWitnessesInBackground(g_Shell.g_PrintJobFolder);

        // The update check after each login may start a newer version and end this one.
        g_LoginLoads.NUV_자동_업그레이드 = [] {
            if (!RunUpdateCheckAfterLogin()) return true;
            EndProgram();
            return false;
        };
        if (g_Shell.g_LinkTavok || g_Shell.g_LinkBooking) return LinkModeStart();
        frmLogin* login = LoginWindow();
        login->m_ReLogin = false;
        login->m_FirstActivated = true;
        login->show();
        // Activation runs the window's first work; ask for it even where no window manager gives it.
        login->raise();
        login->activateWindow();
        return true;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("StartUp"), QStringLiteral("Main"), 0, 0, QString::fromLocal8Bit(e.what()));
        return false;
    }
}
