#include "orders/board/own_reply_memory.h"

#include "orders/board/board_kind.h"

#include "common/background.h"
#include "common/order_identity.h"
#include "common/server_request.h"
#include "common/reset.h"

#include <QMutex>
#include <QStringMatcher>

#include <algorithm>
#include <array>
#include <atomic>

namespace {

struct Memory {
    QMutex lock;
    std::array<KeptVerdicts, 4> of;
    std::array<QSet<QString>, 4> leftOut;
    std::array<quint64, 4> reads{};
    quint64 session = 0;  // the store session it belongs to
};
Memory& memory() {
    static Memory m;
    return m;
}
// With the lock held: what the memory holds is the logged-in store's; a logout or another login
// began a session of its own, and nothing heard before it stands.
void belongsToSession() {
    Memory& m = memory();
    const quint64 now = StoreSession();
    if (m.session == now) return;
    m.session = now;
    for (KeptVerdicts& board : m.of) board.clear();
    for (QSet<QString>& board : m.leftOut) board.clear();
}
// A read whose store session ended meanwhile belongs to no store logged in.
bool readOfEndedSession() { return !StoreSessionLive(ThisThreadsStoreSession()); }
std::atomic<quint64> g_stamps{0};

const GlobalReset resetOwnReplyMemory("own reply memory", [] {
    const QMutexLocker locked(&memory().lock);
    for (KeptVerdicts& board : memory().of) board.clear();
    for (QSet<QString>& board : memory().leftOut) board.clear();
    memory().reads = {};
    memory().session = 0;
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
    static const QString open = QLatin1String(kCountdownField) + u'[', close = u']' + QLatin1String(kCountdownField);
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

QSet<QString> AskedAgain(const std::vector<NoOrderNumber>& numbers, bool listShowsTyping, quint64 read) {
    QSet<QString> asked;
    const NoOrderNumber* waited = nullptr;
    for (const NoOrderNumber& n : numbers) {
        if (!listShowsTyping || n.known || n.said->known) {
            asked.insert(n.number);
            continue;
        }
        const int doubled = qBound(0, int(n.said->emptyAnswers) - 1, 20);
        const bool due = read >= n.said->askedAt + (quint64(1) << doubled);
        if (due && (!waited || n.rank < waited->rank || (n.rank == waited->rank && n.said->askedAt < waited->said->askedAt)))
            waited = &n;
    }
    if (waited) asked.insert(waited->number);
    return asked;
}

void KeepNoOrder(KeptVerdict& v, const KeptVerdict* was, bool known, quint64 read) {
    const bool again = was && was->said == KeptVerdict::Said::NoOrder && was->number == v.number;
    v.known = known || (again && was->known);
    v.emptyAnswers = quint8(std::min(again ? int(was->emptyAnswers) + 1 : 1, 255));
    v.askedAt = read;
}

const KeptVerdict* SaidFor(const KeptVerdict& v, const QString& number) {
    if (v.number == number) return &v;
    for (const KeptVerdict& other : v.others)
        if (other.number == number) return &other;
    return nullptr;
}

namespace {
// A word of a reply alone, without what belongs to the record (what it holds, how a board shows
// it, the roads that gave it, the other numbers' words).
KeptVerdict wordOf(const KeptVerdict& v) {
    KeptVerdict w = v;
    w.held.clear();
    w.heldFor.clear();
    w.kind = KeptVerdict::None;
    w.row = {};
    w.roads = 0;
    w.others.clear();
    return w;
}
// The record takes `w` as its own word, keeping what belongs to the record.
void takeWord(KeptVerdict& v, const KeptVerdict& w) {
    KeptVerdict record = std::move(v);
    v = wordOf(w);
    v.held = std::move(record.held);
    v.heldFor = std::move(record.heldFor);
    v.kind = record.kind;
    v.row = std::move(record.row);
    v.roads = record.roads;
    v.others = std::move(record.others);
}
void dropOther(KeptVerdict& v, const QString& number) {
    std::erase_if(v.others, [&number](const KeptVerdict& o) { return o.number == number; });
}
}  // namespace

KeptVerdict& SayingFor(KeptVerdict& v, const QString& number, KeptVerdict::Said said) {
    if (v.number.isEmpty() || v.number == number || v.said == KeptVerdict::Said::Nothing) {
        dropOther(v, number);
        return v;
    }
    if (said == KeptVerdict::Said::Order && v.said != KeptVerdict::Said::Order) {
        // The record is this number's order: its word comes first, the other's stays beside it.
        dropOther(v, number);
        v.others.push_back(wordOf(v));
        return v;
    }
    for (KeptVerdict& other : v.others)
        if (other.number == number) return other;
    v.others.push_back({});
    return v.others.back();
}

namespace {
// What two roads heard of one record, number by number: the later word of each stands, and the
// record's own is the later road's.
void mergeWords(KeptVerdict& v, const KeptVerdict& in) {
    const bool later = in.stamp >= v.stamp;
    // Most records give one number: the later word is the record's, as it stands.
    if (v.others.empty() && in.others.empty() && v.number == in.number) {
        if (!later) return;
        takeWord(v, in);
        v.held = in.held;
        v.heldFor = in.heldFor;
        return;
    }
    std::vector<KeptVerdict> words;
    const auto take = [&words](const KeptVerdict& w) {
        if (w.said == KeptVerdict::Said::Nothing && w.number.isEmpty()) return;
        for (KeptVerdict& had : words)
            if (had.number == w.number) {
                if (w.stamp >= had.stamp) had = wordOf(w);
                return;
            }
        words.push_back(wordOf(w));
    };
    take(v);
    for (const KeptVerdict& o : v.others) take(o);
    take(in);
    for (const KeptVerdict& o : in.others) take(o);
    QString first = later ? in.number : v.number;
    if (!words.empty() && std::none_of(words.cbegin(), words.cend(), [&first](const KeptVerdict& w) { return w.number == first; }))
        first = words.front().number;
    if (words.empty() && later) takeWord(v, in);
    v.others.clear();
    for (const KeptVerdict& w : words) {
        if (w.number == first)
            takeWord(v, w);
        else
            v.others.push_back(w);
    }
    if (later) {
        v.held = in.held;
        v.heldFor = in.heldFor;
    }
}
}  // namespace

namespace OwnReplyMemory {

KeptVerdicts Of(int board) {
    const QMutexLocker locked(&memory().lock);
    belongsToSession();
    return boardOf(board);
}

bool Holds(int board) {
    const QMutexLocker locked(&memory().lock);
    belongsToSession();
    return !boardOf(board).isEmpty();
}

void Keep(int board, ListRoad road, const KeptVerdicts& kept, bool whole) {
    const quint8 bit = quint8(road);
    const QMutexLocker locked(&memory().lock);
    belongsToSession();
    if (readOfEndedSession()) return;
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
        // The later word on each number's reply stands, whichever road heard it.
        mergeWords(v, *it);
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
    belongsToSession();
    return leftOutOf(board);
}

void SetLeftOut(int board, QSet<QString> numbers) {
    const QMutexLocker locked(&memory().lock);
    belongsToSession();
    if (readOfEndedSession()) return;
    leftOutOf(board) = std::move(numbers);
}

void AddLeftOut(int board, const QSet<QString>& numbers) {
    const QMutexLocker locked(&memory().lock);
    belongsToSession();
    if (readOfEndedSession()) return;
    leftOutOf(board).unite(numbers);
}

void Forget(int board, quint64 key) {
    const QMutexLocker locked(&memory().lock);
    boardOf(board).remove(key);
}

void Forget(int board) {
    const QMutexLocker locked(&memory().lock);
    belongsToSession();
    boardOf(board).clear();
    leftOutOf(board).clear();
}

quint64 NextStamp() { return ++g_stamps; }

quint64 NextRead(int board) {
    const QMutexLocker locked(&memory().lock);
    belongsToSession();
    return ++memory().reads[size_t(qBound(0, board, 3))];
}

}  // namespace OwnReplyMemory
