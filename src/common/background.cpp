#include "common/background.h"

#include "common/reset.h"
#include "common/server_request.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace {

// Bumped by the test programs' reset: calls queued by an earlier test are dropped.
std::atomic<int> g_backgroundGeneration{0};
std::atomic<int> g_pendingJobs{0};
std::atomic<bool> g_lanesStopped{false};

// The stops this thread watches, outermost first.
thread_local std::vector<std::shared_ptr<WorkStop>> t_watched;
// On a lane's thread: the lane's own stop.
thread_local const WorkStop* t_laneStop = nullptr;

bool laneTold() { return t_laneStop && t_laneStop->requested(); }

// On a lane, while a job that speaks for a store runs: its session's stop.
thread_local const WorkStop* t_sessionStop = nullptr;

bool sessionEnded() { return t_sessionStop && t_sessionStop->requested(); }

// The interface thread's waits under way, and the work kept until none is.
int g_interfaceWaits = 0;
std::vector<std::function<void()>>& afterInterfaceWaits() {
    static std::vector<std::function<void()>> work;
    return work;
}

}  // namespace

bool OnInterfaceThread() {
    if (t_laneStop) return false;
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void ToInterfaceThread(std::function<void()> fn) { ToInterfaceThread(QCoreApplication::instance(), std::move(fn)); }

void ToInterfaceThread(QObject* context, std::function<void()> fn) {
    if (OnInterfaceThread()) {
        if (context || !QCoreApplication::instance()) fn();
        return;
    }
    // Once the lanes are told to stop the program ends, and once the store's session ended
    // its work is over: what a job found is for no one.
    if (!context || laneTold() || sessionEnded()) return;
    const int generation = g_backgroundGeneration.load();
    QMetaObject::invokeMethod(
        context,
        [generation, fn = std::move(fn)] {
            if (generation == g_backgroundGeneration.load()) fn();
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------

void WorkStop::request() {
    QMutexLocker lock(&m_lock);
    m_requested = true;
    // Queued: the loop is quit on its own thread, also when it has not started yet (the
    // call then runs as soon as it does).
    for (QEventLoop* loop : m_waits) QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
}

bool WorkStop::requested() const {
    QMutexLocker lock(&m_lock);
    return m_requested;
}

WatchedStop::WatchedStop(std::shared_ptr<WorkStop> stop) : m_stop(std::move(stop)) { t_watched.push_back(m_stop); }

WatchedStop::~WatchedStop() {
    const auto it = std::find(t_watched.rbegin(), t_watched.rend(), m_stop);
    if (it != t_watched.rend()) t_watched.erase(std::next(it).base());
}

bool WorkStopped() {
    return std::any_of(t_watched.begin(), t_watched.end(), [](const auto& stop) { return stop->requested(); });
}

InterfaceWait::InterfaceWait() : m_counted(OnInterfaceThread()) {
    if (m_counted) ++g_interfaceWaits;
}

InterfaceWait::~InterfaceWait() {
    if (!m_counted || --g_interfaceWaits > 0) return;
    // What runs now may ask for more (and a wait of its own): that waits for its own turn.
    std::vector<std::function<void()>> due = std::exchange(afterInterfaceWaits(), {});
    for (const auto& fn : due) fn();
}

bool InterfaceWaitRuns() { return g_interfaceWaits > 0; }

void AfterInterfaceWaits(std::function<void()> fn) {
    if (!InterfaceWaitRuns()) {
        fn();
        return;
    }
    afterInterfaceWaits().push_back(std::move(fn));
}

StoppableWait::StoppableWait(QEventLoop& loop) : m_loop(loop), m_stops(t_watched) {
    for (const auto& stop : m_stops) {
        QMutexLocker lock(&stop->m_lock);
        stop->m_waits.push_back(&m_loop);
    }
}

StoppableWait::~StoppableWait() {
    for (const auto& stop : m_stops) {
        QMutexLocker lock(&stop->m_lock);
        auto& waits = stop->m_waits;
        waits.erase(std::remove(waits.begin(), waits.end(), &m_loop), waits.end());
    }
}

// ---------------------------------------------------------------------------------------

PendingJob::PendingJob() { ++g_pendingJobs; }
PendingJob::~PendingJob() {
    if (g_pendingJobs.load() > 0) --g_pendingJobs;
}

bool BackgroundWorkPending() { return g_pendingJobs.load() > 0; }

bool WaitForBackgroundWork(int limitMs) {
    const QDeadlineTimer until(limitMs);
    while (BackgroundWorkPending()) {
        if (until.hasExpired()) return false;
        if (QCoreApplication::instance() && OnInterfaceThread()) {
            // One pass that sleeps until an event comes, or 5 ms: processEvents(flags, ms)
            // returns at once with nothing pending, and a loop of it would take a processor
            // from the lanes it waits for.
            QTimer wake;
            wake.setSingleShot(true);
            wake.start(5);
            QThread::currentThread()->eventDispatcher()->processEvents(QEventLoop::AllEvents |
                                                                       QEventLoop::WaitForMoreEvents);
        } else {
            QThread::msleep(1);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------

// The lane's thread runs its jobs from its own queue, not through its event loop: a job
// that waits in a local event loop (a request, a serial drain) must not start the next
// job inside that wait.
class BackgroundLane::Thread : public QThread {
public:
    void post(std::function<void()> job) {
        QMutexLocker lock(&m_lock);
        if (m_stopping) return;
        m_jobs.push_back(std::move(job));
        ++m_unfinished;
        m_wake.wakeOne();
    }
    void stop() {
        {
            QMutexLocker lock(&m_lock);
            m_stopping = true;
            m_wake.wakeOne();
        }
        m_stop->request();
    }
    bool busy() const { return m_unfinished.load() > 0; }

protected:
    void run() override {
        t_laneStop = m_stop.get();
        const WatchedStop watch(m_stop);
        for (;;) {
            std::function<void()> job;
            {
                QMutexLocker lock(&m_lock);
                while (m_jobs.empty() && !m_stopping) m_wake.wait(&m_lock);
                if (m_stopping) break;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
            job = nullptr;
            // What the job's sockets and loops left for later deletion goes now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            --m_unfinished;
        }
        // The jobs not started are dropped here, on the lane, where their values were made for.
        std::deque<std::function<void()>> dropped;
        {
            QMutexLocker lock(&m_lock);
            dropped.swap(m_jobs);
        }
        dropped.clear();
        m_unfinished.store(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QMutex m_lock;
    QWaitCondition m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::atomic<int> m_unfinished{0};
    bool m_stopping = false;
    const std::shared_ptr<WorkStop> m_stop = std::make_shared<WorkStop>();
};

BackgroundLane::BackgroundLane(const QString& name) : m_name(name) { reopen(); }

BackgroundLane::~BackgroundLane() {
    stop();
    m_thread->wait();
}

void BackgroundLane::post(std::function<void()> job) {
    m_thread->post(std::move(job));
    if (!m_thread->isRunning() && !m_thread->isFinished()) m_thread->start();
}

bool BackgroundLane::busy() const { return m_thread->busy(); }

void BackgroundLane::stop() { m_thread->stop(); }

bool BackgroundLane::join(QDeadlineTimer deadline) { return m_thread->wait(deadline); }

void BackgroundLane::reopen() {
    if (m_thread) {
        m_thread->stop();
        m_thread->wait();
    }
    m_thread = std::make_unique<Thread>();
    m_thread->setObjectName(QStringLiteral("lane-") + m_name);
}

namespace {
std::map<QString, std::unique_ptr<BackgroundLane>>& lanes() {
    static std::map<QString, std::unique_ptr<BackgroundLane>> all;
    return all;
}
// A lane may hand work to lanes of its own (a poll's loads): the map is reached from any thread.
QMutex& lanesLock() {
    static QMutex lock;
    return lock;
}

// A test's jobs end with the test: what they queued for the interface thread is dropped,
// so nothing of one test lands in the next.
const GlobalReset resetBackgroundWork("background work", [] {
    WaitForBackgroundWork(60000);
    ++g_backgroundGeneration;
    g_pendingJobs.store(0);
    // A test that stopped the lanes leaves them taking jobs again.
    if (g_lanesStopped.exchange(false)) {
        const QMutexLocker locked(&lanesLock());
        for (auto& [name, lane] : lanes()) lane->reopen();
    }
});
}  // namespace

BackgroundLane& Lane(const QString& name) {
    const QMutexLocker locked(&lanesLock());
    auto& all = lanes();
    auto it = all.find(name);
    if (it == all.end()) it = all.emplace(name, std::make_unique<BackgroundLane>(name)).first;
    return *it->second;
}

QStringList StopAllLanes(int limitMs) {
    g_lanesStopped.store(true);
    // Joined outside the lock: a lane's job may still look a lane up while it ends.
    std::vector<BackgroundLane*> all;
    {
        const QMutexLocker locked(&lanesLock());
        for (auto& [name, lane] : lanes()) {
            lane->stop();
            all.push_back(lane.get());
        }
    }
    const QDeadlineTimer deadline(limitMs);
    QStringList running;
    for (BackgroundLane* lane : all)
        if (!lane->join(deadline)) running << lane->name();
    return running;
}


void RunJobOnLane(BackgroundLane& lane, std::function<std::function<void()>()> job) {
    if (g_lanesStopped.load()) return;
    auto pending = std::make_shared<PendingJob>();
    const ServerAccount account = CurrentServerAccount();
    // A logout ends the job's waits as the program's end does, and nothing it hands on
    // midway arrives; its end is handed over all the same (busy flags, a copy's state).
    std::shared_ptr<WorkStop> sessionStop = StoreSessionStop(account.session);
    lane.post([account, sessionStop = std::move(sessionStop), pending, job = std::move(job)] {
        const ScopedServerAccount speakFor(account);
        std::function<void()> apply;
        if (sessionStop) {
            const WatchedStop watch(sessionStop);
            t_sessionStop = sessionStop.get();
            apply = job();
            t_sessionStop = nullptr;
        } else {
            apply = job();
        }
        ToInterfaceThread([pending, apply = std::move(apply)] {
            if (apply) apply();
        });
    });
}

quint64 ThisThreadsStoreSession() { return CurrentServerAccount().session; }

bool StoreSessionEndedSince(quint64 session) { return !StoreSessionLive(session); }
