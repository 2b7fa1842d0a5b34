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
#include <ctime>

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

qint64 threadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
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
        qint64 stallEnd = 0;
        // The interface thread's own processor time between two beats: the stall that a
        // loaded machine does not lengthen.
        qint64 longestCpuStall = 0;
        qint64 cpuAtBeat = threadCpuUs();
        const int stallsListed = qEnvironmentVariableIntValue("KV_BENCH_STALLS");
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 gap = beat.restart() - probe.interval();
            const qint64 cpuNow = threadCpuUs();
            longestCpuStall = std::max(longestCpuStall, (cpuNow - cpuAtBeat) / 1000);
            cpuAtBeat = cpuNow;
            if (gap > longestStall) {
                longestStall = gap;
                stallEnd = sinceLogin.elapsed();
            }
            // KV_BENCH_STALLS=ms lists every stall of at least that long, for a profiler's
            // record of the same run.
            if (stallsListed > 0 && gap >= stallsListed) {
                timespec ts{};
                clock_gettime(CLOCK_MONOTONIC, &ts);
                std::printf("stall %lld ms ending %lld ms after the login, at %lld.%06ld (monotonic)\n",
                            static_cast<long long>(gap), static_cast<long long>(sinceLogin.elapsed()),
                            static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000);
            }
            if (firstList < 0 && boardWithList()) firstList = sinceLogin.elapsed();
        });
        beat.start();
        cpuAtBeat = threadCpuUs();
        probe.start();
        main->Start_Timer_Timer();
        main->m_FirstActivated = true;
        main->MDIForm_Activate();
        while (AnalysisFillRunning() || BackgroundWorkPending() || firstList < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        probe.stop();

        state.counters["longest_stall_ms"] = double(longestStall);
        state.counters["first_list_ms"] = double(firstList);
        state.counters["longest_cpu_stall_ms"] = double(longestCpuStall);
        std::printf("longest interface-thread stall: %lld ms (ending %lld ms after the login; %lld ms of its processor "
                    "time at most); first board list %lld ms after the login\n",
                    static_cast<long long>(longestStall), static_cast<long long>(stallEnd),
                    static_cast<long long>(longestCpuStall), static_cast<long long>(firstList));
        state.PauseTiming();
        for (QTimer* t : {main->Loop_Timer, main->TimerPrn, main->Start_Timer, main->TimerClock}) t->stop();
        UnloadMainMDI();
        server.stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartWithCopyAndBoards)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
