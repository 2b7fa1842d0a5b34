#pragma once
#include "common/busy.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QEventLoop;

// Background work (the main timer's requests, the pollers and their acceptance, the print
// spool, the link channel, the start-up copy of the analysis database) never waits on the
// interface thread. Each routine runs on a lane: a worker thread of its own that takes the
// lane's jobs one after the other, waits there for the network, the serial port, the
// databases and the files, and hands what it found to the interface thread through a
// queued call. Only requests that staff start wait in a nested event loop, inside a
// UserRequestScope.
//
// A job takes its inputs as values, read on the interface thread when it is handed over
// (the server account among them: requests on the lane speak for the account of that
// moment). It never touches a window or the program-wide state; what must reach them goes
// through ToInterfaceThread.

// True on the interface thread, and where no application runs; never on a lane.
bool OnInterfaceThread();

// Runs fn on the interface thread: at once when called there, queued otherwise. A call
// queued before the test programs reset their globals is dropped, and so is one made on a
// lane once the application is gone or the lanes were stopped.
void ToInterfaceThread(std::function<void()> fn);
// The same, for work that acts on an object: nothing runs when the object is gone by then.
void ToInterfaceThread(QObject* context, std::function<void()> fn);

// A function that any thread may call: on the interface thread it calls what current()
// returns there (a window's callback, looked up when it runs; nothing when none is there).
template <class... Args>
std::function<void(Args...)> RelayToInterfaceThread(
    std::type_identity_t<std::function<std::function<void(Args...)>()>> current) {
    return [current = std::move(current)](Args... args) {
        ToInterfaceThread([current, args...] {
            if (const std::function<void(Args...)> f = current()) f(args...);
        });
    };
}

// A stop that work waiting on a thread can be told from any thread: the end of the program
// for every lane, or one piece of work that is no longer wanted (the start-up copy after a
// logout). A thread watches it (WatchedStop); from its request on, each wait of that thread
// in a local event loop (a request, a serial drain, a pause) returns at once, the one under
// way included. Once requested it stays so.
class WorkStop {
public:
    void request();
    bool requested() const;

private:
    friend class StoppableWait;
    mutable QMutex m_lock;
    bool m_requested = false;
    std::vector<QEventLoop*> m_waits;
};

// For one scope, the waits of this thread also end on `stop` (besides the stops watched
// further out: a lane watches its own for its whole run).
class WatchedStop {
public:
    explicit WatchedStop(std::shared_ptr<WorkStop> stop);
    ~WatchedStop();
    WatchedStop(const WatchedStop&) = delete;
    WatchedStop& operator=(const WatchedStop&) = delete;

private:
    std::shared_ptr<WorkStop> m_stop;
};

// A stop that this thread watches was requested: its work ends without waiting.
bool WorkStopped();

// A wait of the interface thread in a local event loop of its own (a request's exchange, a
// pause, a window's wait for its loads, its dialog or its request): the code below it on the
// stack stands still until it ends, and may belong to any window. So nothing is deleted under
// it: a window unloaded meanwhile goes only once the last such wait ended
// (common/ui/user_request.h). On a lane it counts nothing.
class InterfaceWait {
public:
    InterfaceWait();
    ~InterfaceWait();
    InterfaceWait(const InterfaceWait&) = delete;
    InterfaceWait& operator=(const InterfaceWait&) = delete;

private:
    bool m_counted;
};
// Whether a wait of the interface thread runs.
bool InterfaceWaitRuns();
// Runs fn on the interface thread once no wait of it runs: at once when none does, else when
// the last one ends (in the order they were asked).
void AfterInterfaceWaits(std::function<void()> fn);

// Held by a wait around its local event loop, from before the loop runs to after it
// returned: a stop requested meanwhile quits the loop. On the interface thread it is an
// InterfaceWait too. When stopped() holds before the
// loop starts, the caller does not start it.
//     QEventLoop loop;
//     const StoppableWait wait(loop);
//     if (!wait.stopped()) loop.exec();
class StoppableWait {
public:
    explicit StoppableWait(QEventLoop& loop);
    ~StoppableWait();
    StoppableWait(const StoppableWait&) = delete;
    StoppableWait& operator=(const StoppableWait&) = delete;

    bool stopped() const { return WorkStopped(); }

private:
    InterfaceWait m_interface;
    QEventLoop& m_loop;
    std::vector<std::shared_ptr<WorkStop>> m_stops;
};

class BackgroundLane {
public:
    explicit BackgroundLane(const QString& name);
    ~BackgroundLane();
    BackgroundLane(const BackgroundLane&) = delete;
    BackgroundLane& operator=(const BackgroundLane&) = delete;

    // Queues a job; the lane's thread starts on the first one.
    void post(std::function<void()> job);
    // A job is queued or running.
    bool busy() const;
    const QString& name() const { return m_name; }
    // Tells the lane to stop: the job under way ends its waits at once, the queued ones are
    // dropped, and nothing more is taken. Does not wait.
    void stop();
    // Waits until the lane's thread ended or the deadline passed; true when it ended.
    bool join(QDeadlineTimer deadline);
    // A stopped lane takes jobs again (the test programs, between tests).
    void reopen();

private:
    class Thread;
    QString m_name;
    std::unique_ptr<Thread> m_thread;
};

// The program's lanes, made on first use: the main timer's loop ("loop"), the print spool
// ("spool"), the link channel ("link"), the start-up copy ("analysis").
BackgroundLane& Lane(const QString& name);

// The end of the program, before the application object goes: every lane is told to stop
// (a job's waits return at once, the jobs not started are dropped, and no result of a job
// is applied any more), then the lanes are joined within limitMs in all. The names of the
// lanes still running at the limit, none when all ended.
QStringList StopAllLanes(int limitMs);

// A job handed over and not yet finished, its result included (for tests and the end of
// the program).
bool BackgroundWorkPending();
// Waits until no job is pending or limitMs passed, delivering this thread's events;
// false on the limit.
bool WaitForBackgroundWork(int limitMs);

// Holds one job's count of pending work (see RunInBackground).
class PendingJob {
public:
    PendingJob();
    ~PendingJob();
    PendingJob(const PendingJob&) = delete;
    PendingJob& operator=(const PendingJob&) = delete;
};

// Runs job() on the lane with the server account of this moment, then what it returns on
// the interface thread. A job of a store session (the account's) watches the session's stop:
// from the logout on its waits end at once, it sends nothing, and what it hands to the
// interface thread midway is dropped; what it returns still runs.
void RunJobOnLane(BackgroundLane& lane, std::function<std::function<void()>()> job);

// The store session this thread's requests speak for (common/server_request.h), and whether
// a session has ended since it was read.
quint64 ThisThreadsStoreSession();
bool StoreSessionEndedSince(quint64 session);

// Hands a routine to a lane: busy is taken now (false, and nothing runs, when the
// routine's previous run has not finished), work() runs on the lane with the server
// account of this moment, and apply(result) on the interface thread, where busy is given
// back. The busy flag belongs to the context or outlives it; when the context is gone by
// then, nothing is applied, nor when the store's session of the hand-over ended meanwhile
// (a logout): the result belongs to a store no longer logged in.
template <class Work, class Apply>
bool RunInBackground(BackgroundLane& lane, BusyFlag& busy, QObject* context, Work work, Apply apply) {
    if (!busy.tryTake()) return false;
    QPointer<QObject> guard(context);
    BusyFlag* flag = &busy;
    const quint64 session = ThisThreadsStoreSession();
    RunJobOnLane(lane, [guard, flag, session, work = std::move(work), apply = std::move(apply)]() mutable
                 -> std::function<void()> {
        auto result = std::make_shared<decltype(work())>(work());
        return [guard, flag, session, result, apply = std::move(apply)]() mutable {
            if (!guard) return;
            flag->release();
            if (StoreSessionEndedSince(session)) return;
            apply(std::move(*result));
        };
    });
    return true;
}
