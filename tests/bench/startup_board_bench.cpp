#include "analysis/analysis_loaders.h"
#include "common/background.h"
#include "common/paths.h"
#include "common/settings_store.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_analysis.h"
#include "fake_server/fake_server.h"
#include "orders/board/ui/order_board_form.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/program_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

// The start after a login: the analysis copy of 100 000 orders per kind (20 000 members)
// runs while the main window's first activation opens and loads the boards. Reports the
// longest stall of the interface thread (the gap between two beats of a 10 ms timer, less
// the 10 ms) and the time from the login's end to the first board showing its list.
namespace startup_board_bench {

QApplication& application() {
    static int argc = 1;
    static char name[] = "startup_board_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Left to the process's end: destroyed among the other statics at exit, the application
    // would run Qt's clean-up after Qt's own globals were gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

OrderBoardForm* boardWithList() {
    for (int k = 0; k < 4; ++k) {
        const WindowEntry* entry = WindowAt(k);
        auto* board = entry ? dynamic_cast<OrderBoardForm*>(entry->loaded()) : nullptr;
        if (board && board->SPR->maxRows() > 0) return board;
    }
    return nullptr;
}

}  // namespace startup_board_bench

static void BM_StartWithCopyAndBoards(benchmark::State& state) {
    using namespace startup_board_bench;
    application();
    const int orders = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        SetProgramFolder(dir.path());
        g_Settings.SetFileName(dir.filePath(QStringLiteral("Kalvop.cfg")));
        FakeServer server;
        server.start();
        server.withStore([orders](FakeStore& s) {
            AnalysisFake(s).members = orders / 5;
            AnalysisFake(s).ordersPerKind = orders;
            PrepareAnalysisReplies(s);
        });
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        g_Shell.g_StoreName = QStringLiteral("샘플매장");
        g_Shell.g_PrintJobFolder = dir.filePath(QStringLiteral("prn_job"));
        frmMainMDI* main = MainMDI();
        main->show();
        state.ResumeTiming();

        // The login ends here: the start timer and the first activation follow at once.
        QElapsedTimer sinceLogin;
        sinceLogin.start();
        qint64 firstList = -1;
        qint64 longestStall = 0;
        QElapsedTimer beat;
        QTimer probe;
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, beat.restart() - probe.interval());
            if (firstList < 0 && boardWithList()) firstList = sinceLogin.elapsed();
        });
        beat.start();
        probe.start();
        main->Start_Timer_Timer();
        main->m_FirstActivated = true;
        main->MDIForm_Activate();
        while (AnalysisFillRunning() || BackgroundWorkPending() || firstList < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        probe.stop();

        state.counters["longest_stall_ms"] = double(longestStall);
        state.counters["first_list_ms"] = double(firstList);
        std::printf("longest interface-thread stall: %lld ms; first board list %lld ms after the login\n",
                    static_cast<long long>(longestStall), static_cast<long long>(firstList));
        state.PauseTiming();
        for (QTimer* t : {main->Loop_Timer, main->TimerPrn, main->Start_Timer, main->TimerClock}) t->stop();
        UnloadMainMDI();
        server.stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartWithCopyAndBoards)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
