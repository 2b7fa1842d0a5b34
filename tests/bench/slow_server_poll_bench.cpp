/*
 * Measures a background takeout poll against a fake server that delays its replies. Each pass
 * resets the global state, points it at a temporary folder, fills the server's store with waiting
 * orders and then starts the poll on a background lane. Meanwhile the benchmark thread turns the
 * event loop and looks into the store, noting when each order first shows as accepted. The noted
 * times become the printed line and the counters. The reset has to come before the settings, and
 * the server has to be running before its address is used.
 */
#include "common/background.h"
#include "common/paths.h"
#include "common/reset.h"
#include "common/settings_store.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "orders/takeout/takeout_board.h"
#include "printing/order_polling.h"
#include "printing/print_guard.h"
#include "printing/printer_settings.h"
#include "state/program_state.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

// A takeout poll with automatic acceptance that meets 30 new web orders at once while every
// reply of the server comes one second late (the list, each order's own reply, each
// acceptance). The poll runs as the main timer runs it, on the "loop" lane. Reports when the
// last order was accepted and the median acceptance, counted from the poll's start (an order
// counts as accepted once the server applied its acceptance).
namespace slow_server_poll_bench {

QCoreApplication& application() {
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so both are
    // static like the object itself.
    static int argc = 1;
    static char name[] = "slow_server_poll_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

}  // namespace slow_server_poll_bench

static void BM_SlowServerAcceptsThirtyWebOrders(benchmark::State& state) {
    using namespace slow_server_poll_bench;
    application();
    const int orders = 30;
    const int delayMs = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ResetAllGlobals();
        // The folder is deleted when the pass ends, so the paths set from it below hold for this
        // pass only.
        QTemporaryDir dir;
        SetProgramFolder(dir.path());
        Get_PaperNum(0, QStringLiteral("1"));
        g_Settings.SetFileName(dir.filePath(QStringLiteral("Kalvop.cfg")));
        g_Shell.g_PrintJobFolder = dir.filePath(QStringLiteral("prn_job"));
        QDir().mkpath(g_Shell.g_PrintJobFolder);
        g_Printer.g_OrderSheetTiming = 1;
        g_Printer.g_BillTiming = 0;
        kTOTakeToAccept.write(1);
        FakeServer server;
        server.start();
        // Waits at most 2000 × 500 µs, about one second, for the server to come up.
        for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
        const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        // Clearing first leaves just orders 7000 to 7029, each in the state 대기; the loop below
        // looks for the change to 접수.
        server.withStore([&](FakeStore& s) {
            TakeoutFake(s).orders.clear();
            for (int i = 0; i < orders; ++i)
                TakeoutFake(s).orders.push_back({7000 + i, today, "대기",
                                                 {{"regdates", today}, {"regdates3", "12:00"}, {"regdatess", today},
                                                  {"regdatess3", "12:30"}, {"toname", "웹주문"},
                                                  {"phone", "010-5555-" + std::to_string(1000 + i)}, {"pay", "1"},
                                                  {"requestname", "손님"}, {"memo", ""}}});
        });
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        server.setDelayMs(delayMs);
        state.ResumeTiming();

        static BusyFlag busy;
        QObject context;
        bool applied = false;
        QElapsedTimer since;
        since.start();
        RunInBackground(
            Lane(QStringLiteral("loop")), busy, &context, [] { return PollTakeoutOrders().ran; },
            [&applied](bool) { applied = true; });
        std::map<int, qint64> acceptedAt;
        // The store is looked at after the events are handled, so the turn that sets applied still
        // takes one last look. Each order keeps its first time only, which can be late by about
        // one turn, up to 20 ms of event handling.
        while (!applied) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            server.withStore([&](FakeStore& s) {
                for (const TakeoutFakeOrder& o : TakeoutFake(s).orders)
                    if (o.state == "접수" && !acceptedAt.contains(o.num)) acceptedAt[o.num] = since.elapsed();
            });
        }
        const qint64 pollMs = since.elapsed();
        WaitForBackgroundWork(60000);

        state.PauseTiming();
        std::vector<qint64> times;
        for (const auto& [num, at] : acceptedAt) times.push_back(at);
        std::sort(times.begin(), times.end());
        // With nothing accepted both figures are 0, so read them together with the accepted count.
        // For an even count the median is the upper middle value: with 30 times, index 15, the
        // 16th smallest.
        const double last = times.empty() ? 0 : times.back() / 1000.0;
        const double median = times.empty() ? 0 : times[times.size() / 2] / 1000.0;
        std::printf("replies %d ms late: %zu of %d accepted, the last after %.1f s, median %.1f s; poll %.1f s\n", delayMs,
                    times.size(), orders, last, median, pollMs / 1000.0);
        state.counters["accepted"] = double(times.size());
        state.counters["last_s"] = last;
        state.counters["median_s"] = median;
        server.stop();
        ResetAllGlobals();
        state.ResumeTiming();
    }
}
// One pass per delay, since a single pass already lasts as long as a whole poll.
BENCHMARK(BM_SlowServerAcceptsThirtyWebOrders)->Arg(1000)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond);
