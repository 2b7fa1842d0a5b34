#pragma once
#include "common/busy.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// The guard around a board's list load. A load that finds another one running returns at
// once; an unforced load within the least interval after the end of the last completed load
// only runs the closing steps; a caller forces the next load by setting the last-load time
// back by two intervals. A forced load that arrives while a load runs is not lost: it runs
// once, right after the running load has ended. The load itself ends on a later turn of the
// event loop (its requests wait on a lane), and the window may be unloaded meanwhile: the
// guard's state outlives it, and a load whose end never comes (its window went) leaves
// nothing behind but that state.
class BoardLoadGate {
public:
    BoardLoadGate(QString formName, qint64 minIntervalMs);

    // Called once when a load has ended: ok false when it failed (nothing of it was applied). The
    // next unforced load comes an interval after the end of this one either way.
    using Done = std::function<void(bool ok)>;
    struct Steps {
        std::function<void(int n, Done done)> load;  // starts the load; calls done when it ended
        std::function<void(int n)> closing;          // after every load that passed the busy test
    };
    enum class Outcome { Busy, Refused, Started };

    // Starts the load of n through the guard; a forced load queued meanwhile starts with the
    // same steps once it ended.
    Outcome start(int n, const Steps& steps);
    // The next load goes past the interval. While a load runs, one forced load of n is
    // queued (two different orders queue the whole list, 0).
    void force(int n = 0);

    bool busy() const { return m_state->busy.isSet(); }
    // A forced load waits for the running one to end.
    bool queued() const { return m_state->queued; }
    // How the last load started here ended (true until one fails).
    bool lastLoadOk() const { return m_state->lastOk; }
    qint64 lastLoadTick() const { return m_state->lastLoadTick; }
    void setLastLoadTick(qint64 tick) { m_state->lastLoadTick = tick; }
    qint64 minIntervalMs() const { return m_state->minIntervalMs; }
    // Loads that passed the interval test.
    int loadCount() const { return m_state->loadCount; }
    // Called whenever the guard falls idle (no load running or queued).
    void onIdle(std::function<void()> idle) { m_state->idle = std::move(idle); }

private:
    struct State {
        QString formName;
        qint64 minIntervalMs = 0;
        BusyFlag busy;
        qint64 lastLoadTick = 0;
        int loadCount = 0;
        bool queued = false;
        int queuedOrder = 0;
        bool lastOk = true;
        std::function<void()> idle;
    };
    static Outcome startOnce(const std::shared_ptr<State>& state, int n, const Steps& steps);
    static void ended(const std::shared_ptr<State>& state, int n, const Steps& steps, bool ok);

    std::shared_ptr<State> m_state;
};
