#include "orders/board/board_load_gate.h"

#include "common/clock.h"
#include "common/log.h"

BoardLoadGate::BoardLoadGate(QString formName, qint64 minIntervalMs) : m_state(std::make_shared<State>()) {
    m_state->formName = std::move(formName);
    m_state->minIntervalMs = minIntervalMs;
}

void BoardLoadGate::force(int n) {
    State& s = *m_state;
    s.lastLoadTick = TickCountMs() - 2 * s.minIntervalMs;
    if (!s.busy.isSet()) return;
    s.queuedOrder = (s.queued && s.queuedOrder != n) ? 0 : n;
    s.queued = true;
}

BoardLoadGate::Outcome BoardLoadGate::start(int n, const Steps& steps) { return startOnce(m_state, n, steps); }

BoardLoadGate::Outcome BoardLoadGate::startOnce(const std::shared_ptr<State>& state, int n, const Steps& steps) {
    const QString head = state->formName + QStringLiteral("→Load_검색 ··· ");
    const QString channel = QStringLiteral("_Load");
    WriteLog(head + QStringLiteral("(1) 진입점"), channel);
    if (!state->busy.tryTake()) return Outcome::Busy;
    WriteLog(head + QStringLiteral("(2) Loop_Timer_Doing 중복진행보초 통과"), channel);
    if (state->lastLoadTick == 0) state->lastLoadTick = TickCountMs();
    if (state->lastLoadTick + state->minIntervalMs > TickCountMs()) {
        if (steps.closing) steps.closing(n);
        state->busy.release();
        if (state->idle) state->idle();
        return Outcome::Refused;
    }
    WriteLog(head + QStringLiteral("(3) cLoop_TimerInterval 최소시간보초 통과"), channel);
    ++state->loadCount;
    if (!steps.load) {
        ended(state, n, steps, true);
    } else {
        // Held by the load until it ends; a load whose window went never calls it, and the
        // state goes with the last copy.
        steps.load(n, [state, n, steps](bool ok) { ended(state, n, steps, ok); });
    }
    return Outcome::Started;
}

void BoardLoadGate::ended(const std::shared_ptr<State>& state, int n, const Steps& steps, bool ok) {
    // A load that asked the server and failed counts towards the interval too: a server that does
    // not answer is not asked again at every tick of the refresh timer.
    state->lastLoadTick = TickCountMs();
    state->lastOk = ok;
    if (steps.closing) steps.closing(n);
    state->busy.release();
    if (state->queued) {
        state->queued = false;
        state->lastLoadTick = TickCountMs() - 2 * state->minIntervalMs;
        startOnce(state, state->queuedOrder, steps);  // tells of its own idle end
        return;
    }
    if (state->idle) state->idle();
}
