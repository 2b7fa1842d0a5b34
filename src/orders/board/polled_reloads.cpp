#include "orders/board/polled_reloads.h"

#include "common/background.h"
#include "common/reset.h"
#include "orders/board/board_list_load.h"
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

namespace {
struct KnownNumbers {
    QMutex lock;
    QHash<int, QSet<QString>> of[2];  // by road, then board
    // The board road's rows whose numbers no question gathered yet (NoteKnownBoardRows).
    QHash<int, std::shared_ptr<const BoardSnapshot>> rowsOf;
};
KnownNumbers& knownNumbers() {
    static KnownNumbers known;
    return known;
}
const GlobalReset resetKnownNumbers("known order numbers", [] {
    const QMutexLocker locked(&knownNumbers().lock);
    for (QHash<int, QSet<QString>>& road : knownNumbers().of) road.clear();
    knownNumbers().rowsOf.clear();
});

// With the lock held: the board's rows told last become its road's numbers.
void gatherBoardRows(KnownNumbers& known, int board) {
    const auto it = known.rowsOf.find(board);
    if (it == known.rowsOf.end()) return;
    QSet<QString> numbers;
    numbers.reserve(qsizetype((*it)->rows.size()));
    for (const ShownBoardRow& r : (*it)->rows)
        if (!r.row.unread && !r.row.key().isEmpty()) numbers.insert(r.row.key());
    known.of[int(KnownRoad::Board)].insert(board, std::move(numbers));
    known.rowsOf.erase(it);
}
}  // namespace

void NoteKnownOrderNumbers(int board, KnownRoad road, QSet<QString> numbers) {
    const QMutexLocker locked(&knownNumbers().lock);
    if (road == KnownRoad::Board) knownNumbers().rowsOf.remove(board);
    knownNumbers().of[int(road)].insert(board, std::move(numbers));
}

void NoteKnownBoardRows(int board, std::shared_ptr<const BoardSnapshot> rows) {
    const QMutexLocker locked(&knownNumbers().lock);
    knownNumbers().of[int(KnownRoad::Board)].remove(board);
    knownNumbers().rowsOf.insert(board, std::move(rows));
}

void KeepKnownBoardNumbers(int board) {
    const QMutexLocker locked(&knownNumbers().lock);
    gatherBoardRows(knownNumbers(), board);
}

bool KnownOrderNumber(int board, const QString& orderNo) {
    const QMutexLocker locked(&knownNumbers().lock);
    gatherBoardRows(knownNumbers(), board);
    for (const QHash<int, QSet<QString>>& road : knownNumbers().of)
        if (const auto it = road.constFind(board); it != road.constEnd() && it->contains(orderNo)) return true;
    return false;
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
