#include <unistd.h>

#include "common/background.h"
#include "common/paths.h"
#include "common/reset.h"
#include "common/settings_store.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "printing/order_polling.h"
#include "printing/print_guard.h"
#include "printing/printer_settings.h"
#include "state/program_state.h"
#include "support/counted_syncs.h"
#include "support/thread_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>

// A poll that meets 400 new accepted takeout orders: their kitchen sheets and bills (800
// slips) are marked once and queued. The poll runs as the main timer
// runs it, on the "loop" lane, while the interface thread turns its event loop. Reports
// the poll's time until its result reached the interface thread, the processor time the
// interface thread spent meanwhile (its event loop only, when the poll waits on the lane),
// the longest time between two rounds of its loop (a beat comes every 10 ms), and the fdatasync and fsync calls of the
// process during the poll (counted by wrapping the two calls), then the same for a second
// poll that finds nothing new. The first write of a connection also syncs the folder once.
namespace print_guard_bench {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "print_guard_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

struct PollFigures {
    double pollMs = 0;
    double interfaceCpuMs = 0;
    double longestRoundMs = 0;
    long syncs = 0;
    qint32 allCount = 0;
};

// One poll on the lane, the interface thread turning its loop until the result is applied.
PollFigures pollOnLane() {
    static BusyFlag busy;
    QObject context;
    bool applied = false;
    PollFigures f;
    const long syncsBefore = CountedSyncs().load();
    const qint64 cpuBefore = ThreadCpuUs();
    QElapsedTimer total;
    total.start();
    RunInBackground(
        Lane(QStringLiteral("loop")), busy, &context, [] { return PollTakeoutOrders(); },
        [&](OrderPollResult r) {
            applied = true;
            f.allCount = r.allCount;
        });
    // The loop sleeps until an event comes, a beat at least every 10 ms: its processor time
    // is the interface thread's share of the poll.
    QTimer beat;
    beat.start(10);
    QElapsedTimer round;
    round.start();
    while (!applied) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        f.longestRoundMs = std::max(f.longestRoundMs, round.nsecsElapsed() / 1e6);
        round.restart();
    }
    f.pollMs = total.nsecsElapsed() / 1e6;
    f.interfaceCpuMs = (ThreadCpuUs() - cpuBefore) / 1000.0;
    f.syncs = CountedSyncs().load() - syncsBefore;
    WaitForBackgroundWork(60000);
    return f;
}

}  // namespace print_guard_bench

static void BM_PollQueuesTheSlipsOf400NewOrders(benchmark::State& state) {
    using namespace print_guard_bench;
    application();
    const int orders = int(state.range(0));
    PollFigures first, more, none;
    for (auto _ : state) {
        state.PauseTiming();
        // A new run of the program, whose print-once database an earlier day left.
        ResetAllGlobals();
        QTemporaryDir dir;
        SetProgramFolder(dir.path());
        Get_PaperNum(0, QStringLiteral("1"));
        g_Settings.SetFileName(dir.filePath(QStringLiteral("Kalvop.cfg")));
        g_Shell.g_PrintJobFolder = dir.filePath(QStringLiteral("prn_job"));
        QDir().mkpath(g_Shell.g_PrintJobFolder);
        // The kitchen sheet and the bill of an accepted order.
        g_Printer.g_OrderSheetTiming = 1;
        g_Printer.g_BillTiming = 0;
        FakeServer server;
        server.start();
        for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
        const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        const auto addOrders = [&server, orders, today](int firstNum) {
            server.withStore([orders, today, firstNum](FakeStore& s) {
                for (int i = 0; i < orders; ++i)
                    TakeoutFake(s).orders.push_back(
                        {firstNum + i, today, "접수", {{"regdatess", today + " 12:00:00"}, {"toname", "웹주문"}}});
            });
        };
        server.withStore([](FakeStore& s) { TakeoutFake(s).orders.clear(); });
        addOrders(20000);
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        state.ResumeTiming();

        // The run's first poll opens the lane's connection; the next meets as many new orders
        // again; the last finds nothing new.
        first = pollOnLane();
        state.PauseTiming();
        addOrders(30000);
        state.ResumeTiming();
        more = pollOnLane();
        none = pollOnLane();

        state.PauseTiming();
        const qint64 jobs = QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files).size();
        std::printf("%d new orders: poll %.0f ms (interface thread %.1f ms of processor time, longest loop round "
                    "%.1f ms), %ld fdatasync/fsync; %d more: poll %.0f ms (interface thread %.1f ms), %ld "
                    "fdatasync/fsync; none new: poll %.0f ms, %ld fdatasync/fsync; %lld job files\n",
                    orders, first.pollMs, first.interfaceCpuMs, first.longestRoundMs, first.syncs, orders, more.pollMs,
                    more.interfaceCpuMs, more.syncs, none.pollMs, none.syncs, static_cast<long long>(jobs));
        server.stop();
        state.ResumeTiming();
    }
    state.counters["poll_ms"] = more.pollMs;
    state.counters["interface_cpu_ms"] = more.interfaceCpuMs;
    state.counters["longest_round_ms"] = std::max(first.longestRoundMs, more.longestRoundMs);
    state.counters["syncs_first_poll"] = double(first.syncs);
    state.counters["syncs_next_poll"] = double(more.syncs);
    state.counters["syncs_nothing_new"] = double(none.syncs);
}
BENCHMARK(BM_PollQueuesTheSlipsOf400NewOrders)->Arg(400)->Iterations(3)->Unit(benchmark::kMillisecond);
