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
// once, right after the running load has ended. The load waits for the server with window
// events running, so the window may be unloaded inside it: the guard's state outlives it.
class BoardLoadGate {
public:
    BoardLoadGate(QString formName, qint64 minIntervalMs);

    struct Steps {
        std::function<bool(int n)> load;     // the load itself; false when an error ended it
        std::function<void(int n)> closing;  // after every load that passed the busy test
    };
    enum class Outcome { Busy, Refused, Loaded, Failed };

    // Runs the load of n through the guard, then a forced load queued meanwhile.
    Outcome run(int n, const Steps& steps);
    // The next load goes past the interval. While a load runs, one forced load of n is
    // queued (two different orders queue the whole list, 0).
    void force(int n = 0);

    bool busy() const { return m_state->busy.isSet(); }
    qint64 lastLoadTick() const { return m_state->lastLoadTick; }
    void setLastLoadTick(qint64 tick) { m_state->lastLoadTick = tick; }
    qint64 minIntervalMs() const { return m_state->minIntervalMs; }
    // Loads that passed the interval test.
    int loadCount() const { return m_state->loadCount; }

private:
    struct State {
        QString formName;
        qint64 minIntervalMs = 0;
        BusyFlag busy;
        qint64 lastLoadTick = 0;
        int loadCount = 0;
        bool queued = false;
        int queuedOrder = 0;
    };
    static Outcome runOnce(State& state, int n, const Steps& steps);

    std::shared_ptr<State> m_state;
};
