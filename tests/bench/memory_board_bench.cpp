#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "bench/bench_process.h"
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
#include <memory>

// The memory of the four order boards open at once (as in link mode) with 1,000 orders each:
// the process's resident size with the boards empty and full, and what each order adds.
// The fake server runs in a child process, so its store and replies are not counted.
namespace memory_board_bench {

template <class T>
void repeatSamples(std::vector<T>& list, int count) {
    const std::vector<T> samples = list;
    list.clear();
    for (int i = 0; i < count && !samples.empty(); ++i) {
        T one = samples[static_cast<size_t>(i) % samples.size()];
        one.num = 10000 + i;
        one.day = samples[0].day;
        one.state = samples[0].state;
        list.push_back(one);
    }
}

// A fake server with `orders` orders on each board, in a child process.
struct ServerProcess : FakeServerProcess {
    explicit ServerProcess(int orders)
        : FakeServerProcess([orders](FakeStore& s) {
              repeatSamples(TakeoutFake(s).orders, orders);
              repeatSamples(DeliveryFake(s).orders, orders);
              repeatSamples(ReservationFake(s).reservations, orders);
              repeatSamples(WaitingFake(s).entries, orders);
          }) {}
};

QApplication& application() {
    static int argc = 1;
    static char name[] = "memory_board_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Left to the process's end, as the other window benches do.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace memory_board_bench

static void BM_FourBoardsOfAThousandOrders(benchmark::State& state) {
    using namespace memory_board_bench;
    const int orders = int(state.range(0));
    // As the program does at its start.
    ReturnBigBuffersWhenFreed();
    // Both servers start before this process makes any thread.
    ServerProcess empty(0);
    ServerProcess full(orders);
    application();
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
        // One more refresh of each board, as the timer makes them: its time.
        QElapsedTimer clock;
        clock.start();
        for (auto& b : boards) b->forceLoad(0);
        const double refreshMs = clock.nsecsElapsed() / 4e6;
        const double perOrder = rows > 0 ? double(fullKb - emptyKb) * 1024.0 / rows : 0;
        state.counters["rss_empty_MB"] = emptyKb / 1024.0;
        state.counters["rss_full_MB"] = fullKb / 1024.0;
        state.counters["bytes_per_order"] = perOrder;
        state.counters["refresh_ms"] = refreshMs;
        std::printf("four boards: %d rows; RSS %.1f MB empty, %.1f MB full: %.0f bytes per order; a refresh %.1f ms\n",
                    rows, emptyKb / 1024.0, fullKb / 1024.0, perOrder, refreshMs);
    }
}
BENCHMARK(BM_FourBoardsOfAThousandOrders)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
