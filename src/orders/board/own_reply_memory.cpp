#include "orders/board/own_reply_memory.h"

#include "common/order_identity.h"
#include "common/reset.h"

#include <QMutex>
#include <QStringMatcher>

#include <array>
#include <atomic>

namespace {

struct Memory {
    QMutex lock;
    std::array<KeptVerdicts, 4> of;
    std::array<QSet<QString>, 4> leftOut;
};
Memory& memory() {
    static Memory m;
    return m;
}
std::atomic<quint64> g_stamps{0};

const GlobalReset resetOwnReplyMemory("own reply memory", [] {
    const QMutexLocker locked(&memory().lock);
    for (KeptVerdicts& board : memory().of) board.clear();
    for (QSet<QString>& board : memory().leftOut) board.clear();
    g_stamps = 0;
});

KeptVerdicts& boardOf(int board) { return memory().of[size_t(qBound(0, board, 3))]; }
QSet<QString>& leftOutOf(int board) { return memory().leftOut[size_t(qBound(0, board, 3))]; }

// An entry that says nothing and shows nothing is kept by nobody.
bool saysSomething(const KeptVerdict& v) {
    return v.said != KeptVerdict::Said::Nothing || v.kind != KeptVerdict::None || !v.held.isEmpty();
}

}  // namespace

RecordDigest RecordAtRest(QStringView record, const RecordDigest* whole) {
    static const QString open = QStringLiteral("timeeffect["), close = QStringLiteral("]timeeffect");
    // Every load of a list that customers typed into asks this of each record: one matcher for all.
    static const QStringMatcher opening(open);
    const auto next = [&record](qsizetype from) {
        qsizetype at = opening.indexIn(record, from);
        while (at >= 0 && !NameStartsAt(record, at)) at = opening.indexIn(record, at + 1);
        return at;
    };
    qsizetype at = next(0);
    if (at < 0) return whole ? *whole : RecordDigest(record);
    // The pieces around the values, hashed one after the other: no copy of the record.
    size_t hash = size_t(0x9E3779B97F4A7C15ULL);
    qsizetype length = 0, from = 0;
    while (at >= 0) {
        const qsizetype value = at + open.size();
        const qsizetype end = record.indexOf(close, value);
        if (end < 0) break;
        hash = qHash(record.sliced(from, value - from), hash);
        length += value - from;
        from = end;
        at = next(end + close.size());
    }
    hash = qHash(record.sliced(from), hash);
    RecordDigest digest;
    digest.hash = quint64(hash);
    digest.length = length + record.size() - from;
    return digest;
}

quint64 VerdictKey(const RecordDigest& digest) { return digest.hash ^ (quint64(digest.length) * 0x9E3779B97F4A7C15ULL); }

namespace OwnReplyMemory {

KeptVerdicts Of(int board) {
    const QMutexLocker locked(&memory().lock);
    return boardOf(board);
}

bool Holds(int board) {
    const QMutexLocker locked(&memory().lock);
    return !boardOf(board).isEmpty();
}

void Keep(int board, ListRoad road, const KeptVerdicts& kept, bool whole) {
    const quint8 bit = quint8(road);
    const QMutexLocker locked(&memory().lock);
    KeptVerdicts& of = boardOf(board);
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (!saysSomething(*it)) continue;
        const auto was = of.find(it.key());
        if (was == of.end()) {
            KeptVerdict v = *it;
            v.roads = bit;
            of.insert(it.key(), std::move(v));
            continue;
        }
        KeptVerdict& v = *was;
        // The later word on the record's reply stands, whichever road heard it.
        if (it->stamp >= v.stamp) {
            v.said = it->said;
            v.number = it->number;
            v.state = it->state;
            v.settles = it->settles;
            v.known = it->known;
            v.held = it->held;
            v.stamp = it->stamp;
        }
        // How the record shows is the board's alone.
        if (road == ListRoad::Board) {
            v.kind = it->kind;
            v.row = it->row;
        }
        v.roads |= bit;
    }
    if (!whole) return;
    for (auto it = of.begin(); it != of.end();) {
        if (!kept.contains(it.key())) it->roads &= quint8(~bit);
        // No road's last whole list gives the record any longer: nothing of it is kept.
        if (it->roads == 0) {
            it = of.erase(it);
            continue;
        }
        ++it;
    }
}

QSet<QString> LeftOut(int board) {
    const QMutexLocker locked(&memory().lock);
    return leftOutOf(board);
}

void SetLeftOut(int board, QSet<QString> numbers) {
    const QMutexLocker locked(&memory().lock);
    leftOutOf(board) = std::move(numbers);
}

void AddLeftOut(int board, const QSet<QString>& numbers) {
    const QMutexLocker locked(&memory().lock);
    leftOutOf(board).unite(numbers);
}

void Forget(int board, quint64 key) {
    const QMutexLocker locked(&memory().lock);
    boardOf(board).remove(key);
}

void Forget(int board) {
    const QMutexLocker locked(&memory().lock);
    boardOf(board).clear();
    leftOutOf(board).clear();
}

quint64 NextStamp() { return ++g_stamps; }

}  // namespace OwnReplyMemory
