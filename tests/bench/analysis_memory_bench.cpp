#include "analysis/analysis_loaders.h"
#include "analysis/analysis_state.h"
#include "common/freed_memory.h"
#include "common/paths.h"
#include "common/settings_store.h"
#include "fake_server/endpoints_analysis.h"
#include "bench/bench_process.h"
#include "state/program_state.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

// The memory of the start-up copy of the analysis database at 100,000 orders of each kind
// (20,000 members): the process's resident size before it, its peak during it and what
// stays after it. The fake server runs in a child process, so its store and replies are
// not counted; the peak is reset just before the copy starts.
namespace analysis_memory_bench {

// The peak resident size starts again from the present one.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// A fake server with the analysis lists of `orders` orders per kind, in a child process.
struct AnalysisServerProcess : FakeServerProcess {
    explicit AnalysisServerProcess(int orders)
        : FakeServerProcess([orders](FakeStore& s) {
              AnalysisFake(s).members = orders / 5;
              AnalysisFake(s).ordersPerKind = orders;
              PrepareAnalysisReplies(s);
          }) {}
};

}  // namespace analysis_memory_bench

static void BM_StartUpCopyMemory(benchmark::State& state) {
    using namespace analysis_memory_bench;
    const int orders = int(state.range(0));
    // As the program does at its start, before any thread runs.
    ShareAllocatorHeaps();
    AnalysisServerProcess server(orders);
    int argc = 1;
    static char name[] = "analysis_memory_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    Q_UNUSED(app)
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    g_Settings.SetFileName(dir.filePath(QStringLiteral("Kalvop.cfg")));
    g_Shell.g_ServerURL = server.url;
    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("sample");
    {
        // The program has its SQLite driver loaded long before the copy (the print-once
        // table): its code is not the copy's.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-driver"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-driver"));
    for (auto _ : state) {
        const long beforeKb = ProcessStatusKb("VmRSS");
        resetPeak();
        rusage usageBefore{};
        getrusage(RUSAGE_SELF, &usageBefore);
        const bool complete = RunAnalysisFill();
        rusage usageAfter{};
        getrusage(RUSAGE_SELF, &usageAfter);
        const auto ms = [](const timeval& t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
        const qint64 cpuMs = ms(usageAfter.ru_utime) - ms(usageBefore.ru_utime) + ms(usageAfter.ru_stime) -
                             ms(usageBefore.ru_stime);
        const long peakKb = ProcessStatusKb("VmHWM");
        const long afterKb = ProcessStatusKb("VmRSS");
        // What stays is mostly the member directory, which the program keeps for the run.
        const long withoutMembersKb = [] {
            g_Analysis.g_Members = MemberDirectory{};
            HandBackFreedMemory();
            return ProcessStatusKb("VmRSS");
        }();
        const AnalysisFillTimes times = LastAnalysisFillTimes();
        const char* stages[] = {"members", "reservation", "takeout", "waiting", "delivery"};
        for (int i = 0; i < 5; ++i)
            std::printf("%-11s request %5lld ms, table %5lld ms\n", stages[i], static_cast<long long>(times.requestMs[i]),
                        static_cast<long long>(times.workMs[i]));
        state.counters["rss_before_MB"] = beforeKb / 1024.0;
        state.counters["rss_peak_MB"] = peakKb / 1024.0;
        state.counters["rss_after_MB"] = afterKb / 1024.0;
        state.counters["rss_after_without_members_MB"] = withoutMembersKb / 1024.0;
        state.counters["copy_ms"] = double(times.totalMs);
        state.counters["copy_cpu_ms"] = double(cpuMs);
        std::printf("processor time of the copy (all its threads): %lld ms\n", static_cast<long long>(cpuMs));
        std::printf("copy of %d orders per kind %s in %lld ms: RSS %.1f MB before, %.1f MB at the peak (+%.1f), "
                    "%.1f MB after (+%.1f; +%.1f without the member directory)\n",
                    orders, complete ? "complete" : "NOT complete", static_cast<long long>(times.totalMs),
                    beforeKb / 1024.0, peakKb / 1024.0, (peakKb - beforeKb) / 1024.0, afterKb / 1024.0,
                    (afterKb - beforeKb) / 1024.0, (withoutMembersKb - beforeKb) / 1024.0);
    }
}
BENCHMARK(BM_StartUpCopyMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
