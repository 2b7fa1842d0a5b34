#include "analysis/analysis_loaders.h"
#include "bench/bench_process.h"
#include "bench/window_bench.h"
#include "common/background.h"
#include "common/freed_memory.h"
#include "common/reset.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/ui/order_board_form.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/program_state.h"
#include "support/thread_cpu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>

// The start after a login: the main window's first activation opens the four boards of 1,000
// orders each, and the start-up copy of 100,000 orders per kind follows once their first lists
// are shown. Reports, from the login's end, when each board showed its 1,000 rows (all four
// stay open in link mode; outside it each opening unloads the board before, so only the first
// board shown counts), when the copy began, and the longest stall of the interface thread (the
// gap between two beats of a 10 ms timer, less the 10 ms). The fake server runs in a child
// process.
namespace startup_board_bench {

constexpr int kOrders = 1000;
constexpr int kCopiedOrders = 100000;

OrderBoardForm* loadedBoard(int k) {
    const WindowEntry* entry = WindowAt(k);
    return entry ? dynamic_cast<OrderBoardForm*>(entry->loaded()) : nullptr;
}

FakeServerProcess& server() {
    // Made before the application and any thread.
    static FakeServerProcess process([](FakeStore& s) {
        RepeatBoardSamples(TakeoutFake(s).orders, kOrders);
        RepeatBoardSamples(DeliveryFake(s).orders, kOrders);
        RepeatBoardSamples(ReservationFake(s).reservations, kOrders);
        RepeatBoardSamples(WaitingFake(s).entries, kOrders);
        AnalysisFake(s).members = kCopiedOrders / 5;
        AnalysisFake(s).ordersPerKind = kCopiedOrders;
        PrepareAnalysisReplies(s);
    });
    return process;
}

}  // namespace startup_board_bench

static void BM_LoginToBoardsShown(benchmark::State& state) {
    using namespace startup_board_bench;
    const bool linkMode = state.range(0) == 1;
    // As the program does at its start, before any thread runs.
    ShareAllocatorHeaps();
    server();
    WindowBenchApplication("startup_board_bench");
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        LogInToTheSampleStore(dir, server().url);
        g_Shell.g_LinkTavok = linkMode;
        frmMainMDI* main = MainMDI();
        main->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        // The login ends here: the first activation follows at once.
        QElapsedTimer sinceLogin;
        sinceLogin.start();
        std::array<qint64, 4> shown{-1, -1, -1, -1};
        qint64 firstShown = -1;
        qint64 copyBegan = -1;
        EventLoopProbe probe;
        auto look = [&] {
            for (int k = 0; k < 4; ++k) {
                OrderBoardForm* board = loadedBoard(k);
                if (shown[size_t(k)] < 0 && board && board->SPR->maxRows() >= kOrders) {
                    shown[size_t(k)] = sinceLogin.elapsed();
                    if (firstShown < 0) firstShown = shown[size_t(k)];
                }
            }
            if (copyBegan < 0 && AnalysisFillRunning()) copyBegan = sinceLogin.elapsed();
        };
        probe.onRound(look);
        // Each board's rows are looked at as soon as a turn of the event loop wrote them.
        QTimer quick;
        quick.setInterval(1);
        QObject::connect(&quick, &QTimer::timeout, look);
        probe.start();
        quick.start();
        main->m_FirstActivated = true;
        main->MDIForm_Activate();
        const auto boardsDone = [&] {
            return linkMode ? std::all_of(shown.begin(), shown.end(), [](qint64 t) { return t >= 0; }) : firstShown >= 0;
        };
        QElapsedTimer limit;
        limit.start();
        while ((!boardsDone() || copyBegan < 0 || AnalysisFillRunning() || BackgroundWorkPending()) &&
               limit.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        probe.stop();
        quick.stop();

        const qint64 allShown = linkMode ? *std::max_element(shown.begin(), shown.end()) : -1;
        state.counters["first_board_ms"] = double(firstShown);
        if (linkMode) state.counters["all_four_ms"] = double(allShown);
        state.counters["copy_began_ms"] = double(copyBegan);
        const qint64 longestStall = probe.longestStallMs();
        const qint64 stallEnd = probe.longestStallEndMs();
        const qint64 longestCpuStall = probe.worstCpuMs();
        state.counters["longest_stall_ms"] = double(longestStall);
        state.counters["longest_cpu_stall_ms"] = double(longestCpuStall);
        std::printf("%s: first board of %d orders shown %lld ms after the login", linkMode ? "link mode" : "normal mode",
                    kOrders, static_cast<long long>(firstShown));
        if (linkMode)
            std::printf(", all four %lld ms (reservation %lld, takeout %lld, waiting %lld, delivery %lld)",
                        static_cast<long long>(allShown), static_cast<long long>(shown[0]),
                        static_cast<long long>(shown[1]), static_cast<long long>(shown[2]),
                        static_cast<long long>(shown[3]));
        std::printf("; the copy of %d orders per kind began at %lld ms; longest interface-thread stall %lld ms (ending "
                    "%lld ms after the login; %lld ms of its processor time at most)\n",
                    kCopiedOrders, static_cast<long long>(copyBegan), static_cast<long long>(longestStall),
                    static_cast<long long>(stallEnd), static_cast<long long>(longestCpuStall));
        state.PauseTiming();
        for (QTimer* t : {main->Loop_Timer, main->TimerPrn, main->Start_Timer, main->TimerClock}) t->stop();
        UnloadMainMDI();
        QCoreApplication::processEvents();
        // The next run starts as a fresh program does (its copy included).
        ResetAllGlobals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoginToBoardsShown)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
