#include "orders/board/polled_reloads.h"

#include "common/background.h"
#include "common/reset.h"

#include <QHash>

namespace {
thread_local PolledReloads* t_gathering = nullptr;

// Touched on the interface thread only.
QHash<int, std::function<void(const QString&)>>& doubtListeners() {
    static QHash<int, std::function<void(const QString&)>> listeners;
    return listeners;
}
const GlobalReset resetDoubtListeners("polled doubt listeners", [] { doubtListeners().clear(); });
}  // namespace

void SetPolledDoubtListener(int board, std::function<void(const QString& orderNo)> listener) {
    if (listener)
        doubtListeners().insert(board, std::move(listener));
    else
        doubtListeners().remove(board);
}

void TellBoardsPolledDoubt(int board, const QString& orderNo) {
    ToInterfaceThread([board, orderNo] {
        if (const auto listener = doubtListeners().value(board)) listener(orderNo);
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
