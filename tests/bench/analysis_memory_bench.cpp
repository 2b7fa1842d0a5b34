#include "analysis/analysis_loaders.h"
#include "analysis/analysis_state.h"
#include "common/freed_memory.h"
#include "common/paths.h"
#include "common/settings_store.h"
#include "fake_server/endpoints_analysis.h"
#include "fake_server/fake_server.h"
#include "state/program_state.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

// The memory of the start-up copy of the analysis database at 100,000 orders of each kind
// (20,000 members): the process's resident size before it, its peak during it and what
// stays after it. The fake server runs in a child process, so its store and replies are
// not counted; the peak is reset just before the copy starts.
namespace analysis_memory_bench {

// A line of /proc/self/status ("VmRSS", "VmHWM") in kB.
long statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(wanted)) return line.mid(wanted.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak resident size starts again from the present one.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// A fake server with the analysis lists in a child process; its address.
struct AnalysisServerProcess {
    pid_t pid = -1;
    QString url;
    explicit AnalysisServerProcess(int orders) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            FakeServer server;
            server.withStore([orders](FakeStore& s) {
                AnalysisFake(s).members = orders / 5;
                AnalysisFake(s).ordersPerKind = orders;
                PrepareAnalysisReplies(s);
            });
            const int port = server.start() ? server.port() : 0;
            if (write(fds[1], &port, sizeof port) != sizeof port) _exit(1);
            close(fds[1]);
            for (;;) pause();
        }
        close(fds[1]);
        int port = 0;
        if (read(fds[0], &port, sizeof port) == sizeof port && port > 0)
            url = QStringLiteral("http://127.0.0.1:") + QString::number(port);
        close(fds[0]);
    }
    ~AnalysisServerProcess() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

}  // namespace analysis_memory_bench

static void BM_StartUpCopyMemory(benchmark::State& state) {
    using namespace analysis_memory_bench;
    const int orders = int(state.range(0));
    // As the program does at its start, before any thread runs.
    ReturnBigBuffersWhenFreed();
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
        const long beforeKb = statusKb("VmRSS");
        resetPeak();
        const bool complete = RunAnalysisFill();
        const long peakKb = statusKb("VmHWM");
        const long afterKb = statusKb("VmRSS");
        // What stays is mostly the member directory, which the program keeps for the run.
        const long withoutMembersKb = [] {
            g_Analysis.g_Members = MemberDirectory{};
            HandBackFreedMemory();
            return statusKb("VmRSS");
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
        std::printf("copy of %d orders per kind %s in %lld ms: RSS %.1f MB before, %.1f MB at the peak (+%.1f), "
                    "%.1f MB after (+%.1f; +%.1f without the member directory)\n",
                    orders, complete ? "complete" : "NOT complete", static_cast<long long>(times.totalMs),
                    beforeKb / 1024.0, peakKb / 1024.0, (peakKb - beforeKb) / 1024.0, afterKb / 1024.0,
                    (afterKb - beforeKb) / 1024.0, (withoutMembersKb - beforeKb) / 1024.0);
    }
}
BENCHMARK(BM_StartUpCopyMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
