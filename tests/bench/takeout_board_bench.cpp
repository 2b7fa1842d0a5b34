#include "bench/window_bench.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/fake_server.h"
#include "orders/takeout/takeout_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "state/program_state.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

// A refresh of the takeout board with 1,000 orders as its timer makes it: the request, the
// reading of the reply and the comparison run on the board's lane; what the interface thread
// spends (handing it over, writing the rows that changed, the paint that follows) must fit in
// one frame, 16 ms.
namespace {

qint64 threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// What one refresh cost the interface thread: its processor time in all, the longest single
// turn of its event loop, and the time until the rows were written.
struct RefreshCost {
    double uiMs = 0;
    double longestMs = 0;
    double wallMs = 0;
};

RefreshCost timedRefresh(OrderBoardForm* form) {
    RefreshCost cost;
    form->ForceNextLoad();
    QElapsedTimer wall;
    wall.start();
    qint64 before = threadCpuNs();
    const qint64 start = before;
    auto turn = [&] {
        const qint64 now = threadCpuNs();
        cost.longestMs = std::max(cost.longestMs, (now - before) / 1e6);
        before = now;
    };
    form->Timer_Refresh_Timer();
    turn();
    while (form->loading()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        turn();
    }
    cost.wallMs = wall.nsecsElapsed() / 1e6;
    // The paint of what changed.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        turn();
    }
    cost.uiMs = (threadCpuNs() - start) / 1e6;
    return cost;
}

void reportRefreshes(benchmark::State& state, const std::vector<RefreshCost>& costs, const char* what) {
    RefreshCost sum, worst;
    for (const RefreshCost& c : costs) {
        sum.uiMs += c.uiMs;
        sum.longestMs += c.longestMs;
        sum.wallMs += c.wallMs;
        worst.uiMs = std::max(worst.uiMs, c.uiMs);
        worst.longestMs = std::max(worst.longestMs, c.longestMs);
    }
    const double n = costs.empty() ? 1 : double(costs.size());
    state.counters["ui_ms"] = sum.uiMs / n;
    state.counters["ui_ms_worst"] = worst.uiMs;
    state.counters["longest_turn_ms"] = worst.longestMs;
    state.counters["rows_written_after_ms"] = sum.wallMs / n;
    std::printf("%s, %lld orders, %zu refreshes: interface thread %.2f ms a refresh (worst %.2f ms, longest single "
                "turn %.2f ms); rows written %.1f ms after the tick\n",
                what, static_cast<long long>(state.range(0)), costs.size(), sum.uiMs / n, worst.uiMs, worst.longestMs,
                sum.wallMs / n);
}

struct Board {
    FakeServer server;
    frm포장* form = nullptr;
    explicit Board(int orders) {
        WindowBenchApplication("takeout_board_bench");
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
        BoardForm::SetRefreshSwitch([] { return true; });
        form = new frm포장(nullptr);
        form->resize(1022, 654);
        form->show();
        form->forceLoad(0);
        QCoreApplication::processEvents();
    }
    ~Board() { delete form; }
    // The same store's reservations instead: 1,000 of today, listed against their order of
    // visit, which the board sorts.
    static void reservations(FakeServer& server, int count) {
        server.withStore([count](FakeStore& s) {
            ReservationFakeState& r = ReservationFake(s);
            const std::vector<ReservationFakeRecord> samples = r.reservations;
            r.reservations.clear();
            for (int i = 0; i < count; ++i) {
                ReservationFakeRecord one = samples[static_cast<size_t>(i) % samples.size()];
                one.num = 10000 + i;
                one.day = samples[0].day;
                one.fields["regdatess"] = one.day;
                one.fields["regdatess3"] = QString::asprintf("%02d:%02d", (count - i) / 60 % 24, (count - i) % 60).toStdString();
                r.reservations.push_back(one);
            }
        });
    }
    // A list with no number in doubt loads no order by itself: a refresh costs one request.
    void countOwnLoads(benchmark::State& state) {
        const int loads = server.requestCount("/Admin/TOstateload.php");
        state.counters["own_loads"] = loads;
        if (loads > 0) state.SkipWithError("orders loaded by themselves where nothing was in doubt");
    }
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
    std::vector<RefreshCost> costs;
    for (auto _ : state) costs.push_back(timedRefresh(board.form));
    reportRefreshes(state, costs, "takeout refresh, nothing changed");
    board.countOwnLoads(state);
}
BENCHMARK(BM_TakeoutRefreshUnchanged)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// One order changed between refreshes: one row rewritten.
static void BM_TakeoutRefreshOneChanged(benchmark::State& state) {
    Board board(int(state.range(0)));
    std::vector<RefreshCost> costs;
    for (auto _ : state) {
        state.PauseTiming();
        board.flip(10500);
        state.ResumeTiming();
        costs.push_back(timedRefresh(board.form));
    }
    reportRefreshes(state, costs, "takeout refresh, one order changed");
    board.countOwnLoads(state);
}
BENCHMARK(BM_TakeoutRefreshOneChanged)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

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

// The reservation board: 1,000 reservations sorted by their visit, one of them changed (its
// seat, then its time, which moves its row) before each refresh.
static void BM_ReservationRefreshOneChanged(benchmark::State& state) {
    WindowBenchApplication("takeout_board_bench");
    FakeServer server;
    server.start();
    for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
    Board::reservations(server, int(state.range(0)));
    g_Shell.g_ServerURL = server.baseUrl();
    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("sample");
    frm예약 form(nullptr);
    form.forceLoad(0);
    int round = 0;
    for (auto _ : state) {
        ++round;
        server.withStore([round](FakeStore& s) {
            for (ReservationFakeRecord& r : ReservationFake(s).reservations)
                if (r.num == 10500) {
                    r.fields["table"] = "T" + std::to_string(round);
                    if (round % 2) r.fields["regdatess3"] = round % 4 == 1 ? "23:59" : "00:00";
                }
        });
        form.forceLoad(0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReservationRefreshOneChanged)->Arg(1000)->Unit(benchmark::kMillisecond);

// The waiting board: 1,000 entries in the reply's order, one of them moved to another state
// before each refresh.
static void BM_WaitingRefreshOneChanged(benchmark::State& state) {
    WindowBenchApplication("takeout_board_bench");
    FakeServer server;
    server.start();
    for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
    server.withStore([&state](FakeStore& s) { SetWaitingFakeEntries(s, int(state.range(0))); });
    g_Shell.g_ServerURL = server.baseUrl();
    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("sample");
    frm웨이팅 form(nullptr);
    form.cob상태->setCurrentIndex(0);
    form.forceLoad(0);
    int round = 0;
    for (auto _ : state) {
        ++round;
        server.withStore([round](FakeStore& s) {
            for (WaitingFakeEntry& e : WaitingFake(s).entries)
                if (e.num == 10500) e.state = round % 2 ? "호출" : "안내";
        });
        form.forceLoad(0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WaitingRefreshOneChanged)->Arg(1000)->Unit(benchmark::kMillisecond);
