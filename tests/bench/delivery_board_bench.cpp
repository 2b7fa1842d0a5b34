/*
 * Times forceLoad on the delivery form against a fake server, with the list left alone or with one
 * order changed before each load. DeliveryBench starts the server, fills its store, points the
 * login globals at it and loads the form once, so the timed loops measure later refreshes only.
 * The store and the address must be in place before that first load.
 */
#include "bench/window_bench.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/fake_server.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "state/program_state.h"

#include <QThread>

#include <benchmark/benchmark.h>

// A refresh of the delivery board with 1,000 orders (request, reply, rows written) runs every
// 15 seconds on the window thread, so it must stay well below 50 ms.
namespace {

struct DeliveryBench {
    FakeServer server;
    frm배달* form = nullptr;
    explicit DeliveryBench(int orders) {
        WindowBenchApplication("delivery_board_bench");
        server.start();
        for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
        server.withStore([orders](FakeStore& s) {
            DeliveryFakeState& d = DeliveryFake(s);
            // Copied before the clear because the new list is built from it: with 3 samples, i = 4
            // gives a copy of the second sample, numbered 10004.
            const std::vector<DeliveryFakeOrder> samples = d.orders;
            d.orders.clear();
            for (int i = 0; i < orders; ++i) {
                DeliveryFakeOrder o = samples[static_cast<size_t>(i) % samples.size()];
                o.num = 10000 + i;
                d.orders.push_back(o);
            }
        });
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        form = new frm배달(nullptr);
        form->forceLoad(0);
    }
    // This body runs before the members are destroyed, so the form is gone while the server still
    // exists.
    ~DeliveryBench() { delete form; }
    void flip(int num) {
        server.withStore([num](FakeStore& s) {
            for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
                if (o.num == num) o.state = o.state == "완료" ? "출발" : "완료";
        });
    }
};

}  // namespace

// The same list again: nothing to write.
static void BM_DeliveryRefreshUnchanged(benchmark::State& state) {
    DeliveryBench bench(int(state.range(0)));
    for (auto _ : state) bench.form->forceLoad(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeliveryRefreshUnchanged)->Arg(1000)->Unit(benchmark::kMillisecond);

// One order changed between refreshes: one row rewritten.
static void BM_DeliveryRefreshOneChanged(benchmark::State& state) {
    DeliveryBench bench(int(state.range(0)));
    for (auto _ : state) {
        // With 1,000 orders the numbers run from 10000 to 10999, so 10500 is present. flip turns
        // 완료 into 출발 and any other state into 완료, so every refresh meets a changed row.
        bench.flip(10500);
        bench.form->forceLoad(0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeliveryRefreshOneChanged)->Arg(1000)->Unit(benchmark::kMillisecond);
