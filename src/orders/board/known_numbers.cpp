#include "orders/board/known_numbers.h"

#include "common/reset.h"
#include "common/server_request.h"
#include "orders/board/board_list_load.h"
#include "printing/print_guard.h"

#include <QHash>
#include <QMutex>

namespace {
struct KnownNumbers {
    QMutex lock;
    QHash<int, QSet<QString>> of[2];  // by road, then board
    // The board road's rows whose numbers no question gathered yet (NoteKnownBoardRows).
    QHash<int, std::shared_ptr<const BoardSnapshot>> rowsOf;
    quint64 session = 0;  // the store session the numbers belong to
};
KnownNumbers& knownNumbers() {
    static KnownNumbers known;
    return known;
}
const GlobalReset resetKnownNumbers("known order numbers", [] {
    const QMutexLocker locked(&knownNumbers().lock);
    for (QHash<int, QSet<QString>>& road : knownNumbers().of) road.clear();
    knownNumbers().rowsOf.clear();
    knownNumbers().session = 0;
});

// With the lock held: the numbers are the logged-in store's orders; another session knows none yet.
void belongsToSession(KnownNumbers& known) {
    const quint64 now = StoreSession();
    if (known.session == now) return;
    known.session = now;
    for (QHash<int, QSet<QString>>& road : known.of) road.clear();
    known.rowsOf.clear();
}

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
    belongsToSession(knownNumbers());
    if (road == KnownRoad::Board) knownNumbers().rowsOf.remove(board);
    knownNumbers().of[int(road)].insert(board, std::move(numbers));
}

void NoteKnownBoardRows(int board, std::shared_ptr<const BoardSnapshot> rows) {
    const QMutexLocker locked(&knownNumbers().lock);
    belongsToSession(knownNumbers());
    knownNumbers().of[int(KnownRoad::Board)].remove(board);
    knownNumbers().rowsOf.insert(board, std::move(rows));
}

void KeepKnownBoardNumbers(int board) {
    const QMutexLocker locked(&knownNumbers().lock);
    gatherBoardRows(knownNumbers(), board);
}

bool KnownOrderNumber(int board, const QString& orderNo) {
    const QMutexLocker locked(&knownNumbers().lock);
    belongsToSession(knownNumbers());
    gatherBoardRows(knownNumbers(), board);
    for (const QHash<int, QSet<QString>>& road : knownNumbers().of)
        if (const auto it = road.constFind(board); it != road.constEnd() && it->contains(orderNo)) return true;
    return false;
}

bool ProgramKnowsOrder(int board, const QString& orderNo) {
    if (KnownOrderNumber(board, orderNo)) return true;
    // The boards the polls watch: what a poll or staff did with the order is kept by its kind.
    const int orderType = board == 1 ? 0 : board == 3 ? 1 : -1;
    return orderType >= 0 && (SeenOrderStep(orderType, orderNo) || HandMoveFrom(orderType, orderNo));
}
