#include "common/background.h"

#include "common/reset.h"
#include "common/server_request.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <map>

namespace {

// Bumped by the test programs' reset: calls queued by an earlier test are dropped.
std::atomic<int> g_backgroundGeneration{0};
std::atomic<int> g_pendingJobs{0};

}  // namespace

bool OnInterfaceThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void ToInterfaceThread(std::function<void()> fn) { ToInterfaceThread(QCoreApplication::instance(), std::move(fn)); }

void ToInterfaceThread(QObject* context, std::function<void()> fn) {
    if (OnInterfaceThread()) {
        if (context || !QCoreApplication::instance()) fn();
        return;
    }
    if (!context) return;
    const int generation = g_backgroundGeneration.load();
    QMetaObject::invokeMethod(
        context,
        [generation, fn = std::move(fn)] {
            if (generation == g_backgroundGeneration.load()) fn();
        },
        Qt::QueuedConnection);
}

PendingJob::PendingJob() { ++g_pendingJobs; }
PendingJob::~PendingJob() {
    if (g_pendingJobs.load() > 0) --g_pendingJobs;
}

bool BackgroundWorkPending() { return g_pendingJobs.load() > 0; }

bool WaitForBackgroundWork(int limitMs) {
    const QDeadlineTimer until(limitMs);
    while (BackgroundWorkPending()) {
        if (until.hasExpired()) return false;
        if (QCoreApplication::instance() && OnInterfaceThread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        else
            QThread::msleep(1);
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
        wait();
    }
    bool busy() const { return m_unfinished.load() > 0; }

protected:
    void run() override {
        for (;;) {
            std::function<void()> job;
            {
                QMutexLocker lock(&m_lock);
                while (m_jobs.empty() && !m_stopping) m_wake.wait(&m_lock);
                if (m_stopping) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
            job = nullptr;
            // What the job's sockets and loops left for later deletion goes now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            --m_unfinished;
        }
    }

private:
    QMutex m_lock;
    QWaitCondition m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::atomic<int> m_unfinished{0};
    bool m_stopping = false;
};

BackgroundLane::BackgroundLane(const QString& name) : m_name(name), m_thread(std::make_unique<Thread>()) {
    m_thread->setObjectName(QStringLiteral("lane-") + name);
}

BackgroundLane::~BackgroundLane() {
    if (m_thread->isRunning()) m_thread->stop();
}

void BackgroundLane::post(std::function<void()> job) {
    m_thread->post(std::move(job));
    if (!m_thread->isRunning()) m_thread->start();
}

bool BackgroundLane::busy() const { return m_thread->busy(); }

namespace {
std::map<QString, std::unique_ptr<BackgroundLane>>& lanes() {
    static std::map<QString, std::unique_ptr<BackgroundLane>> all;
    return all;
}

// A test's jobs end with the test: what they queued for the interface thread is dropped,
// so nothing of one test lands in the next.
const GlobalReset resetBackgroundWork("background work", [] {
    WaitForBackgroundWork(60000);
    ++g_backgroundGeneration;
    g_pendingJobs.store(0);
});
}  // namespace

BackgroundLane& Lane(const QString& name) {
    auto& all = lanes();
    auto it = all.find(name);
    if (it == all.end()) it = all.emplace(name, std::make_unique<BackgroundLane>(name)).first;
    return *it->second;
}

void RunJobOnLane(BackgroundLane& lane, std::function<std::function<void()>()> job) {
    auto pending = std::make_shared<PendingJob>();
    const ServerAccount account = CurrentServerAccount();
    lane.post([account, pending, job = std::move(job)] {
        const ScopedServerAccount speakFor(account);
        std::function<void()> apply = job();
        ToInterfaceThread([pending, apply = std::move(apply)] {
            if (apply) apply();
        });
    });
}
