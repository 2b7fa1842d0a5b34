#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/fake_server.h"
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

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

// The memory of the four order boards open at once (as in link mode) with 1,000 orders each:
// the process's resident size with the boards empty and full, and what each order adds.
// The fake server runs in a child process, so its store and replies are not counted.
namespace memory_board_bench {

// A line of /proc/self/status ("VmRSS", "VmHWM") in kB.
long statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(wanted)) return line.mid(wanted.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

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

// A fake server with `orders` orders on each board, in a child process; its address.
struct ServerProcess {
    pid_t pid = -1;
    QString url;
    explicit ServerProcess(int orders) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            FakeServer server;
            server.withStore([orders](FakeStore& s) {
                repeatSamples(TakeoutFake(s).orders, orders);
                repeatSamples(DeliveryFake(s).orders, orders);
                repeatSamples(ReservationFake(s).reservations, orders);
                repeatSamples(WaitingFake(s).entries, orders);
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
    ~ServerProcess() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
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
        const long emptyKb = statusKb("VmRSS");
        g_Shell.g_ServerURL = full.url;
        // Two refreshes: the second meets every order again, as each refresh of a day does.
        for (int pass = 0; pass < 2; ++pass)
            for (auto& b : boards) b->forceLoad(0);
        QCoreApplication::processEvents();
        const long fullKb = statusKb("VmRSS");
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
