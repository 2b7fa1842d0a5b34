#include "shell/program_end.h"

#include "common/background.h"
#include "common/clock.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "shell/startup.h"
#include "state/link_mode.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
bool& endingFlag() {
    static bool f = false;
    return f;
}
std::function<void(int)>& handler() {
    static std::function<void(int)> h;
    return h;
}
std::function<void()>& quietSteps() {
    static std::function<void()> s;
    return s;
}
// The program's tick when the quit began; unset before.
std::optional<qint64>& quitStart() {
    static std::optional<qint64> start;
    return start;
}
// How long a thread has waited for a processor, runnable, since it began (ms), from the system's
// scheduler figures ("<ns on a processor> <ns waiting for one> <slices>"): "/proc/self/schedstat"
// is the interface thread's, "/proc/thread-self/schedstat" the calling thread's. 0 where the
// figures cannot be read. Only calls that are safe in a signal handler, which reads it too.
qint64 waitedForProcessorMs(const char* schedstat) {
    const int fd = ::open(schedstat, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    ssize_t i = 0;
    while (i < n && text[i] != ' ') ++i;
    qint64 ns = 0;
    for (++i; i < n && text[i] >= '0' && text[i] <= '9'; ++i) ns = ns * 10 + (text[i] - '0');
    return ns / 1000000;
}
constexpr const char* kInterfaceThreadStat = "/proc/self/schedstat";
// The interface thread's wait for a processor when the quit began (-1: not yet). On a machine
// busier than its processors, what the quit's steps take is partly the machine's: the end's log
// line says how much, so the quit's own time reads apart from it.
std::atomic<qint64> g_quitWaitedFromMs{-1};
void noteQuitWaitedFrom() {
    qint64 none = -1;
    g_quitWaitedFromMs.compare_exchange_strong(none, waitedForProcessorMs(kInterfaceThreadStat));
}
// What the interface thread waited for a processor since the quit began.
qint64 quitWaitedForProcessorMs() {
    const qint64 from = g_quitWaitedFromMs.load();
    return from < 0 ? 0 : qMax<qint64>(0, waitedForProcessorMs(kInterfaceThreadStat) - from);
}

const GlobalReset resetProgramEnd("program end", [] {
    quitStart().reset();
    g_quitWaitedFromMs = -1;
    endingFlag() = false;
    handler() = {};
    quietSteps() = {};
});

// The signal handler only writes the signal's number into this pair; the interface
// thread reads it from its event loop.
int g_signalPipe[2] = {-1, -1};
// When the first termination signal arrived (steady clock, ms; 0: none yet). The interface
// thread may come to it late, busy with a handler: the quit's time counts from the signal.
std::atomic<qint64> g_signalAtMs{0};

qint64 steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The quit's watch: its thread reads one byte from the pair's second end once the quit began
// (steady clock, ms; 0: not yet). Both are safe in a signal handler.
int g_watchPipe[2] = {-1, -1};
std::atomic<qint64> g_watchFromMs{0};
std::atomic<int> g_exitCode{0};
// The last steps before the process ends or main returns (the logs written, the single-copy
// lock given back): the quit's own end and its watch take them one at a time, and once.
// Never destroyed: the watch may take it while the statics go.
std::timed_mutex& lastSteps() {
    static auto* lock = new std::timed_mutex;
    return *lock;
}
bool g_lastStepsTaken = false;  // under lastSteps()

// The last steps, once: the logs written (line first, when given) and the lock given back.
// Whoever takes them meanwhile has waitMs to finish; false when it did not.
bool takeLastSteps(int waitMs, const QString& line = QString()) {
    if (!lastSteps().try_lock_for(std::chrono::milliseconds(waitMs))) return false;
    if (!g_lastStepsTaken) {
        g_lastStepsTaken = true;
        if (!line.isEmpty()) WriteLog(line);
        FlushLogs();
        ReleaseSingleInstance();
        std::fflush(nullptr);
    }
    lastSteps().unlock();
    return true;
}

void armQuitWatch(qint64 fromMs) {
    if (g_watchPipe[0] < 0) return;
    qint64 none = 0;
    if (!g_watchFromMs.compare_exchange_strong(none, fromMs)) return;
    const char one = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_watchPipe[0], &one, 1);
}

void onTerminationSignal(int signal) {
    const int saved = errno;
    qint64 none = 0;
    const qint64 now = steadyMs();
    g_signalAtMs.compare_exchange_strong(none, now);
    // The quit begins here: no request leaves while the interface thread comes to it.
    StopServerRequestsAtSignal();
    noteQuitWaitedFrom();
    armQuitWatch(now);
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &number, 1);
    errno = saved;
}
}  // namespace

void QuitBegins(qint64 lateMs) {
    // Its first step: whatever the timers and lanes still run, nothing more goes to the server.
    StopServerRequests();
    if (!quitStart()) quitStart() = TickCountMs() - qMax<qint64>(0, lateMs);
    noteQuitWaitedFrom();
    armQuitWatch(steadyMs() - qMax<qint64>(0, lateMs));
}

qint64 SinceQuitBegan() { return quitStart() ? qMax<qint64>(0, TickCountMs() - *quitStart()) : 0; }

qint64 LinkQuitWaitMs() {
    if (QueuedLinkCommands() == 0) return 0;
    const qint64 left = qMax<qint64>(0, kLinkFlushLimitMs - SinceQuitBegan());
    return qMin(left, LinkQueueTurnsMs() + kLinkQuitMarginMs);
}

void EndAfterLinkCommands(QObject* owner, std::function<void()> end) {
    const qint64 wait = LinkQuitWaitMs();
    if (wait <= 0) {
        end();
        return;
    }
    WriteLog(kSendingToPosText + QStringLiteral(" (") + QString::number(QueuedLinkCommands()) + QStringLiteral("건)"));
    auto* check = new QTimer(owner);
    check->setInterval(50);
    const qint64 until = TickCountMs() + wait;
    QObject::connect(check, &QTimer::timeout, check, [check, until, end = std::move(end)] {
        // The send timer writes each command in its turn; this only watches for the end.
        if (QueuedLinkCommands() > 0 && TickCountMs() < until) return;
        check->stop();
        check->deleteLater();
        end();
    });
    check->start();
}

void EndProgram(int exitCode) {
    g_exitCode = exitCode;
    QuitBegins();
    endingFlag() = true;
    if (handler()) handler()(exitCode);
    else QCoreApplication::exit(exitCode);
}

bool ProgramEnding() { return endingFlag(); }

void SetEndProgramHandler(std::function<void(int)> h) {
    handler() = std::move(h);
    endingFlag() = false;
    quitStart().reset();
    ReopenServerRequests();
    g_quitWaitedFromMs = -1;
}

void SetEndWithoutQuestion(std::function<void()> steps) { quietSteps() = std::move(steps); }

void EndWithoutQuestion() {
    if (ProgramEnding()) return;
    QuitBegins();
    // The steps end the program themselves, at once or once the POS program's commands went.
    if (quietSteps()) quietSteps()();
    else EndProgram(0);
}

namespace {
// The watch's end: the logs written (while the statics are still there) and the process ended
// with the exit's code.
[[noreturn]] void endAtQuitWatch(qint64 waitedMs) {
    // The quit's own last steps may be under way: they get a moment to finish; the process ends
    // here either way.
    const qint64 whole = steadyMs() - g_watchFromMs.load();
    takeLastSteps(kQuitWatchEndMs / 2,
                  QuitWatchText() + QString::number(whole) + QStringLiteral(" ms") + ProcessorWaitText(waitedMs, whole));
    std::_Exit(g_exitCode.load());
}

void watchQuit() {
    // Its thread waits for nothing but the quit until then: what it waits for a processor from
    // here on is its wait for the end's turn.
    const qint64 waitedBefore = waitedForProcessorMs("/proc/thread-self/schedstat");
    char one = 0;
    while (::read(g_watchPipe[1], &one, 1) < 0 && errno == EINTR) {
    }
    const qint64 until = g_watchFromMs.load() + kQuitLimitMs - kQuitWatchEndMs;
    for (qint64 left = until - steadyMs(); left > 0; left = until - steadyMs())
        std::this_thread::sleep_for(std::chrono::milliseconds(left));
    endAtQuitWatch(qMax<qint64>(0, waitedForProcessorMs("/proc/thread-self/schedstat") - waitedBefore));
}

void startQuitWatch() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_watchPipe) != 0) {
        LogError(QStringLiteral("StartUp"), QStringLiteral("EndOnTerminationSignals"), 2, errno,
                 QString::fromLocal8Bit(std::strerror(errno)));
        g_watchPipe[0] = g_watchPipe[1] = -1;
        return;
    }
    lastSteps();
    // Its own thread, never joined: it ends the process or goes with it.
    std::thread(watchQuit).detach();
}
}  // namespace

QString HeldAtQuitText(const QStringList& presses) {
    return QStringLiteral("종료 요청으로 보내지 않은 명령 ") + QString::number(presses.size()) + QStringLiteral("건: ") +
           presses.join(QStringLiteral(", "));
}

QString QuitWatchText() { return QStringLiteral("종료가 늦어져 바로 종료합니다: 종료 요청부터 "); }

QString ProcessorWaitText(qint64 waitedMs, qint64 wholeMs) {
    const qint64 waited = qBound<qint64>(0, waitedMs, qMax<qint64>(0, wholeMs));
    return QStringLiteral(" (그중 프로세서를 기다린 시간 ") + QString::number(waited) + QStringLiteral(" ms)");
}

void ProgramReturnsFromMain() {
    // Given back now, the lock neither keeps the next start out while the statics go nor stays
    // behind should the watch end the process meanwhile. Where the watch is ending it, the logs
    // written first, it ends it before the statics go.
    if (!takeLastSteps(kQuitWatchEndMs)) std::_Exit(g_exitCode.load());
}

void EndOnTerminationSignals() {
    if (g_signalPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        LogError(QStringLiteral("StartUp"), QStringLiteral("EndOnTerminationSignals"), 1, errno,
                 QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    startQuitWatch();
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char number = 0;
        if (::read(g_signalPipe[1], &number, 1) != 1) return;
        const char* name = number == SIGINT ? "SIGINT" : number == SIGHUP ? "SIGHUP" : "SIGTERM";
        const qint64 at = g_signalAtMs.load();
        const qint64 late = at > 0 ? qMax<qint64>(0, steadyMs() - at) : 0;
        WriteLog(QStringLiteral("종료 신호(") + QString::fromLatin1(name) + QStringLiteral(")를 받아 종료합니다.") +
                 (late > 0 ? QStringLiteral(" (") + QString::number(late) + QStringLiteral(" ms 전에 받음)") : QString()));
        QuitBegins(late);
        EndWithoutQuestion();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Started under nohup, the program was asked to outlive its terminal.
        struct sigaction before {};
        if (signal == SIGHUP && sigaction(SIGHUP, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

QString LanesCutOffText() { return QStringLiteral("작업이 끝나지 않아 바로 종료합니다: "); }

namespace {
// The process ends here and now: nothing of the statics is destroyed, so no thread still
// running can meet one that is gone. What outlives the process is written first.
[[noreturn]] void endProcessNow(int exitCode) {
    // The quit's watch may be taking the same steps: they are taken once.
    takeLastSteps(kQuitWatchEndMs);
    std::_Exit(exitCode);
}
}  // namespace

qint64 LaneJoinLimitMs(qint64 sinceQuitMs) {
    return qMax<qint64>(kLaneJoinFloorMs, kQuitLimitMs - kQuitEndMs - sinceQuitMs);
}

void FlushLinkCommandsAtQuit() {
    QuitBegins();
    FlushLinkCommands(static_cast<int>(qMax<qint64>(0, kLinkFlushLimitMs - SinceQuitBegan())));
}

int FinishProgram(int exitCode) {
    // A hand-off queued for the POS program still goes when its turn comes within the quit's
    // share for them (the exit's steps may have used it up, waiting with the window shown); what
    // is left is kept for the next start. The lanes, which run on meanwhile, are joined within
    // what is left of the quit's limit.
    FlushLinkCommandsAtQuit();
    const qint64 linkDone = SinceQuitBegan();
    const QStringList running = StopAllLanes(static_cast<int>(LaneJoinLimitMs(linkDone)));
    const qint64 whole = SinceQuitBegan();
    WriteLog(QStringLiteral("종료: 시작부터 ") + QString::number(whole) + QStringLiteral(" ms (POS 명령까지 ") +
             QString::number(linkDone) + QStringLiteral(" ms)") + ProcessorWaitText(quitWaitedForProcessorMs(), whole));
    if (running.isEmpty()) return exitCode;
    // A job that no stop reaches would run on after the application and the statics it uses.
    LogError(QStringLiteral("StartUp"), QStringLiteral("FinishProgram"), 1, 0,
             LanesCutOffText() + running.join(QStringLiteral(", ")));
    endProcessNow(exitCode);
}

void EndAtLibraryExit(int status) {
    static std::atomic<bool> ending = false;
    if (!ending.exchange(true)) {
        WriteLog(QStringLiteral("종료 요청(exit ") + QString::number(status) + QStringLiteral(")을 받아 종료합니다."));
        // The exit's steps touch windows: only the interface thread takes them.
        if (QCoreApplication::instance() && OnInterfaceThread()) EndWithoutQuestion();
    }
    endProcessNow(FinishProgram(0));
}
