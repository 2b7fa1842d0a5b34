#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "bench/bench_process.h"
#include "bench/window_bench.h"
#include "common/freed_memory.h"
#include "common/paths.h"
#include "common/ui/grid.h"
#include "orders/board/board_replies.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "state/program_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <memory>

// The memory of the four order boards open at once (as in link mode) with 1,000 orders each:
// the process's resident size with the boards empty and full, and what each order adds.
// The fake server runs in a child process, so its store and replies are not counted.
namespace memory_board_bench {

// A fake server with `orders` orders on each board, in a child process.
struct ServerProcess : FakeServerProcess {
    explicit ServerProcess(int orders)
        : FakeServerProcess([orders](FakeStore& s) {
              RepeatBoardSamples(TakeoutFake(s).orders, orders);
              RepeatBoardSamples(DeliveryFake(s).orders, orders);
              RepeatBoardSamples(ReservationFake(s).reservations, orders);
              RepeatBoardSamples(WaitingFake(s).entries, orders);
          }) {}
};

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

}  // namespace memory_board_bench

static void BM_FourBoardsOfAThousandOrders(benchmark::State& state) {
    using namespace memory_board_bench;
    const int orders = int(state.range(0));
    // As the program does at its start. KV_BENCH_MMAP_THRESHOLD=1 adds the setting it had
    // before: big buffers on pages of their own, given back when freed.
    ShareAllocatorHeaps();
    if (qEnvironmentVariableIntValue("KV_BENCH_MMAP_THRESHOLD") == 1) mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Both servers start before this process makes any thread.
    ServerProcess empty(0);
    ServerProcess full(orders);
    WindowBenchApplication("memory_board_bench");
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    for (auto _ : state) {
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        g_Shell.g_ServerURL = empty.url;
        std::unique_ptr<OrderBoardForm> boards[] = {std::make_unique<frm예약>(nullptr), std::make_unique<frm포장>(nullptr),
                                                    std::make_unique<frm웨이팅>(nullptr), std::make_unique<frm배달>(nullptr)};
        for (auto& b : boards) b->forceLoad(0);
        QCoreApplication::processEvents();
        const long emptyKb = ProcessStatusKb("VmRSS");
        g_Shell.g_ServerURL = full.url;
        // Two refreshes: the second meets every order again, as each refresh of a day does.
        for (int pass = 0; pass < 2; ++pass)
            for (auto& b : boards) b->forceLoad(0);
        QCoreApplication::processEvents();
        const long fullKb = ProcessStatusKb("VmRSS");
        int rows = 0;
        for (auto& b : boards) {
            rows += b->SPR->maxRows();
            const qsizetype reply = g_BoardReplies.g_LastListReply[static_cast<size_t>(b->kind().index)].length;
            std::printf("%s: %d rows, list reply %lld characters\n", qPrintable(b->kind().formName), b->SPR->maxRows(),
                        static_cast<long long>(reply));
        }
        // Ten more refreshes of each board: their time and the page faults they cost.
        QElapsedTimer clock;
        clock.start();
        const long faultsBefore = minorFaults();
        for (int pass = 0; pass < 10; ++pass)
            for (auto& b : boards) b->forceLoad(0);
        const double faultsPerRefresh = double(minorFaults() - faultsBefore) / 40;
        const double refreshMs = clock.nsecsElapsed() / 40e6;
        const long afterKb = ProcessStatusKb("VmRSS");
        const double perOrder = rows > 0 ? double(fullKb - emptyKb) * 1024.0 / rows : 0;
        state.counters["rss_empty_MB"] = emptyKb / 1024.0;
        state.counters["rss_full_MB"] = fullKb / 1024.0;
        state.counters["bytes_per_order"] = perOrder;
        state.counters["refresh_ms"] = refreshMs;
        state.counters["faults_per_refresh"] = faultsPerRefresh;
        state.counters["rss_after_refreshes_MB"] = afterKb / 1024.0;
        std::printf("four boards: %d rows; RSS %.1f MB empty, %.1f MB full, %.1f MB after 40 more refreshes: %.0f bytes "
                    "per order; a refresh %.1f ms and %.0f minor page faults\n",
                    rows, emptyKb / 1024.0, fullKb / 1024.0, afterKb / 1024.0, perOrder, refreshMs, faultsPerRefresh);
    }
}
BENCHMARK(BM_FourBoardsOfAThousandOrders)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
