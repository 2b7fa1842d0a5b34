#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/fake_server.h"
#include "orders/takeout/takeout_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "state/program_state.h"

#include <QApplication>
#include <QComboBox>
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

// The reservation board: 1,000 reservations sorted by their visit, one of them changed (its
// seat, then its time, which moves its row) before each refresh.
static void BM_ReservationRefreshOneChanged(benchmark::State& state) {
    app();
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
    app();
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
