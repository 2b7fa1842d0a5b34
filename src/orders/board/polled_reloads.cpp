#include "orders/board/polled_reloads.h"

#include "common/background.h"
#include "common/reset.h"
#include "orders/board/own_resolution.h"

#include <QHash>
#include <QMutex>

namespace {
thread_local PolledReloads* t_gathering = nullptr;

// Touched on the interface thread only.
struct DoubtListener {
    const void* owner = nullptr;
    std::function<void(const QString&)> listen;
};
QHash<int, DoubtListener>& doubtListeners() {
    static QHash<int, DoubtListener> listeners;
    return listeners;
}
const GlobalReset resetDoubtListeners("polled doubt listeners", [] { doubtListeners().clear(); });
}  // namespace

void SetPolledDoubtListener(int board, const void* owner, std::function<void(const QString& orderNo)> listener) {
    doubtListeners().insert(board, DoubtListener{owner, std::move(listener)});
}

void RemovePolledDoubtListener(int board, const void* owner) {
    if (doubtListeners().value(board).owner == owner) doubtListeners().remove(board);
}

void TellBoardsPolledDoubt(int board, const QString& orderNo) {
    ToInterfaceThread([board, orderNo] {
        // Kept for the board of the kind whether it is open or not: its next whole load settles it.
        BoardFindingsOf(board).polledDoubt.insert(orderNo);
        if (const auto listen = doubtListeners().value(board).listen) listen(orderNo);
    });
}

PolledReloads::PolledReloads() : m_outer(t_gathering) { t_gathering = this; }

PolledReloads::PolledReloads(HandOn handOn) : PolledReloads() { m_handOn = std::move(handOn); }

PolledReloads::~PolledReloads() {
    t_gathering = m_outer;
    for (const auto& [board, asked] : m_asked) {
        if (!asked.reload) continue;
        if (m_handOn)
            m_handOn(board, asked.reload, asked.orderNo);
        else
            asked.reload(asked.orderNo);
    }
}

void PolledReloads::ask(int board, const Reload& reload, qint32 orderNo) {
    if (!t_gathering) {
        if (reload) reload(orderNo);
        return;
    }
    const auto [at, added] = t_gathering->m_asked.try_emplace(board, Asked{reload, orderNo});
    if (added) return;
    // The board is looked up when the reload runs: the newest lookup serves as well as the first.
    at->second.reload = reload;
    if (at->second.orderNo != orderNo) at->second.orderNo = 0;
}
