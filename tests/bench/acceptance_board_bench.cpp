#include "bench/bench_process.h"
#include "bench/window_bench.h"
#include "common/background.h"
#include "common/reset.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_takeout.h"
#include "orders/board/ui/order_board_form.h"
#include "orders/delivery/delivery_accept.h"
#include "orders/delivery/delivery_board.h"
#include "orders/takeout/takeout_board.h"
#include "shell/main_timers.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/program_state.h"
#include "support/counted_syncs.h"
#include "support/thread_cpu.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>

// One tick of the main timer while the takeout and delivery boards of 1,000 orders each are
// open (link mode keeps them loaded) and automatic acceptance is on for both: the takeout
// and delivery polls accept the waiting orders, and the boards show them. Reports the
// longest stall of the interface thread (the gap between two beats of a 10 ms timer, less
// the 10 ms; and the most processor time it spent between two beats), and the list loads
// each board sent from the tick until everything settled. The fake server runs in a child
// process.
namespace acceptance_board_bench {

constexpr int kOrders = 1000;

// The boards' orders, the first `waiting` of each kind waiting for acceptance, the rest done.
FakeServerProcess& server(int waiting) {
    // Made before the application and any thread.
    static FakeServerProcess process([waiting](FakeStore& s) {
        RepeatBoardSamples(TakeoutFake(s).orders, kOrders);
        RepeatBoardSamples(DeliveryFake(s).orders, kOrders);
        for (int i = 0; i < kOrders; ++i) {
            TakeoutFake(s).orders[size_t(i)].state = i < waiting ? "대기" : "완료";
            DeliveryFake(s).orders[size_t(i)].state = i < waiting ? "대기" : "완료";
        }
    });
    return process;
}

OrderBoardForm* board(int k) {
    const WindowEntry* entry = WindowAt(k);
    return entry ? dynamic_cast<OrderBoardForm*>(entry->loaded()) : nullptr;
}

int rowsInState(OrderBoardForm* b, int stateColumn, const QString& state) {
    int n = 0;
    for (int r = 1; r <= b->SPR->maxRows(); ++r)
        if (b->SPR->text(stateColumn, r) == state) ++n;
    return n;
}

}  // namespace acceptance_board_bench

static void BM_PollAcceptingOrders(benchmark::State& state) {
    using namespace acceptance_board_bench;
    const int waiting = int(state.range(0));
    server(waiting);
    WindowBenchApplication("acceptance_board_bench");
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        LogInToTheSampleStore(dir, server(waiting).url);
        kTOTakeToAccept.write(1);
        kDeliveryTakeToAccept.write(1);
        g_Shell.g_LinkTavok = true;
        frmMainMDI* main = MainMDI();
        // Only the tick under measure runs.
        for (QTimer* t : {main->Loop_Timer, main->TimerPrn, main->Start_Timer, main->TimerClock}) t->stop();
        main->show();
        for (const int k : {1, 3}) main->TopCMD_Click(k);
        QElapsedTimer limit;
        limit.start();
        const auto shown = [] {
            return board(1) && board(3) && board(1)->SPR->maxRows() >= kOrders && board(3)->SPR->maxRows() >= kOrders &&
                   !board(1)->loading() && !board(3)->loading() && !BackgroundWorkPending();
        };
        while (!shown() && limit.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const int loadsBefore[2] = {board(1)->loadCount(), board(3)->loadCount()};
        state.ResumeTiming();

        QElapsedTimer sinceTick;
        sinceTick.start();
        EventLoopProbe probe;
        probe.start();
        const long syncsBefore = CountedSyncs();
        main->Loop_Timer_Timer();
        const auto settled = [] {
            return !BackgroundWorkPending() && !board(1)->loading() && !board(3)->loading();
        };
        limit.restart();
        while (!settled() && limit.elapsed() < 600000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        probe.stop();
        const qint64 tookMs = sinceTick.elapsed();
        const long syncs = CountedSyncs() - syncsBefore;

        state.PauseTiming();
        const qint64 longestStall = probe.longestStallMs();
        const qint64 longestCpuStall = probe.worstCpuMs();
        const int takeoutLoads = board(1)->loadCount() - loadsBefore[0];
        const int deliveryLoads = board(3)->loadCount() - loadsBefore[1];
        const int takeoutAccepted = rowsInState(board(1), TakeoutCol::State, QStringLiteral("접수"));
        const int deliveryAccepted = rowsInState(board(3), DeliveryCol::State, QStringLiteral("수락"));
        state.counters["longest_stall_ms"] = double(longestStall);
        state.counters["longest_cpu_stall_ms"] = double(longestCpuStall);
        state.counters["takeout_loads"] = takeoutLoads;
        state.counters["delivery_loads"] = deliveryLoads;
        state.counters["syncs"] = double(syncs);
        std::printf("a poll accepting %d takeout and %d delivery orders on boards of %d rows took %lld ms: longest "
                    "interface-thread stall %lld ms (%lld ms of its processor time at most); list loads: takeout %d, "
                    "delivery %d; rows shown accepted: takeout %d, delivery %d; %ld syncs\n",
                    waiting, waiting, kOrders, static_cast<long long>(tookMs), static_cast<long long>(longestStall),
                    static_cast<long long>(longestCpuStall), takeoutLoads, deliveryLoads, takeoutAccepted,
                    deliveryAccepted, syncs);
        UnloadMainMDI();
        QCoreApplication::processEvents();
        ResetAllGlobals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PollAcceptingOrders)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);
