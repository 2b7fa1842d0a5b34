#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "state/program_state.h"

#include <QApplication>
#include <QThread>

#include <benchmark/benchmark.h>

// A refresh of the takeout board with 1,000 orders (request, reply, rows written): it runs
// every 15 seconds on the window thread, so it must stay well below 50 ms.
namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "takeout_board_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

struct Board {
    FakeServer server;
    frm포장* form = nullptr;
    explicit Board(int orders) {
        app();
        server.start();
        for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
        server.withStore([orders](FakeStore& s) {
            TakeoutFakeState& t = TakeoutFake(s);
            const std::vector<TakeoutFakeOrder> samples = t.orders;
            t.orders.clear();
            for (int i = 0; i < orders; ++i) {
                TakeoutFakeOrder o = samples[static_cast<size_t>(i) % samples.size()];
                o.num = 10000 + i;
                t.orders.push_back(o);
            }
        });
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        form = new frm포장(nullptr);
        form->forceLoad(0);
    }
    ~Board() { delete form; }
    void flip(int num) {
        server.withStore([num](FakeStore& s) {
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == num) o.state = o.state == "완료" ? "대기" : "완료";
        });
    }
};

}  // namespace

// The same list again: nothing to write.
static void BM_TakeoutRefreshUnchanged(benchmark::State& state) {
    Board board(int(state.range(0)));
    for (auto _ : state) board.form->forceLoad(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TakeoutRefreshUnchanged)->Arg(1000)->Unit(benchmark::kMillisecond);

// One order changed between refreshes: one row rewritten.
static void BM_TakeoutRefreshOneChanged(benchmark::State& state) {
    Board board(int(state.range(0)));
    for (auto _ : state) {
        board.flip(10500);
        board.form->forceLoad(0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TakeoutRefreshOneChanged)->Arg(1000)->Unit(benchmark::kMillisecond);

// Formatting alone.
static void BM_TakeoutRowFormat(benchmark::State& state) {
    QString record;
    FakeStore store;
    const TakeoutFakeOrder& o = TakeoutFake(store).orders[0];
    record = QStringLiteral("num[1]numYN[대기]YN");
    for (const auto& [k, v] : o.fields)
        record += QString::fromStdString(k) + u'[' + QString::fromStdString(v) + u']' + QString::fromStdString(k);
    for (auto _ : state) benchmark::DoNotOptimize(FormatTakeoutRow(record, QStringLiteral("Y")));
}
BENCHMARK(BM_TakeoutRowFormat)->Unit(benchmark::kMicrosecond);
