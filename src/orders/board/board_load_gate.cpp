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

BoardLoadGate::Outcome BoardLoadGate::run(int n, const Steps& steps) {
    const std::shared_ptr<State> state = m_state;  // kept should the window go inside the load
    const Outcome first = runOnce(*state, n, steps);
    if (first == Outcome::Busy) return first;
    while (state->queued) {
        state->queued = false;
        state->lastLoadTick = TickCountMs() - 2 * state->minIntervalMs;
        runOnce(*state, state->queuedOrder, steps);
    }
    return first;
}

BoardLoadGate::Outcome BoardLoadGate::runOnce(State& state, int n, const Steps& steps) {
    const QString head = state.formName + QStringLiteral("→Load_검색 ··· ");
    const QString channel = QStringLiteral("_Load");
    WriteLog(head + QStringLiteral("(1) 진입점"), channel);
    BusyScope busy(state.busy);
    if (!busy.acquired()) return Outcome::Busy;
    WriteLog(head + QStringLiteral("(2) Loop_Timer_Doing 중복진행보초 통과"), channel);
    if (state.lastLoadTick == 0) state.lastLoadTick = TickCountMs();
    Outcome outcome = Outcome::Refused;
    if (state.lastLoadTick + state.minIntervalMs <= TickCountMs()) {
        WriteLog(head + QStringLiteral("(3) cLoop_TimerInterval 최소시간보초 통과"), channel);
        ++state.loadCount;
        if (!steps.load || steps.load(n)) {
            state.lastLoadTick = TickCountMs();
            outcome = Outcome::Loaded;
        } else {
            outcome = Outcome::Failed;
        }
    }
    if (steps.closing) steps.closing(n);
    return outcome;
}
