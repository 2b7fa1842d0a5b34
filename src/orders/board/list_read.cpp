/*
 * Carries the verdicts on a board's records through one read of its list. The constructor takes
 * the kept ones from OwnReplyMemory into m_kept; of, say, sayHeld and holdAgain put those that
 * still count into m_keep, and store hands that map back. Both maps go by a key made from the
 * record's text, so a verdict is found again by what the record says, not by its place in the
 * list. Numbers without an order are gathered by noteNoOrder first and then weighed together by
 * askedAgain.
 */
#include "orders/board/list_read.h"

#include "common/order_identity.h"
#include "common/shared_read.h"
#include "orders/board/known_numbers.h"

// A read of 0 draws the board's next read number. The sizes come from m_records because records
// has been moved from by then, so m_records must stay declared before m_keys and m_keyed. The
// records are views: the list's text has to outlive this object.
ListRead::ListRead(int board, ListRoad road, QStringView list, QList<QStringView> records, quint64 read)
    : m_board(board), m_road(road), m_list(list), m_records(std::move(records)),
      m_read(read ? read : OwnReplyMemory::NextRead(board)), m_since(SharedReadMark()), m_leftOut(OwnReplyMemory::LeftOut(board)),
      m_keys(size_t(m_records.size()), 0), m_keyed(size_t(m_records.size()), false) {
    // A list no customer typed into, of a kind nobody heard a word of: nothing to look up.
    if (OwnReplyMemory::Holds(board)) m_kept = OwnReplyMemory::Of(board);
}

bool ListRead::knows(const QString& number) const {
    // The set is asked first, as ProgramKnowsOrder takes a lock and may have to gather a board's
    // rows.
    return m_alsoKnown.contains(number) || ProgramKnowsOrder(m_board, number);
}

quint64 ListRead::key(qsizetype record) {
    // A flag of its own marks a key as made, so a key that happens to be 0 is not worked out
    // again.
    if (!m_keyed[size_t(record)]) {
        m_keys[size_t(record)] = VerdictKey(RecordAtRest(RecordWithSpill(m_list, m_records, record)));
        m_keyed[size_t(record)] = true;
    }
    return m_keys[size_t(record)];
}

// The pointer leads into m_kept and holds only until that map changes, as it does in forget.
const KeptVerdict* ListRead::keptOf(quint64 key) const {
    if (m_kept.isEmpty()) return nullptr;
    const auto it = m_kept.constFind(key);
    return it == m_kept.constEnd() ? nullptr : &*it;
}

const KeptVerdict* ListRead::of(quint64 key, const QString& number) {
    const KeptVerdict* v = keptOf(key);
    const KeptVerdict* said = v ? SaidFor(*v, number) : nullptr;
    // Keeps the record's whole verdict, with its words on other numbers, but only when it has one
    // for this number.
    if (said) keepOn(key, *v);
    return said;
}

void ListRead::keepOn(quint64 key, const KeptVerdict& v) {
    // A verdict already written under this key during the read wins over the older kept one.
    if (!m_keep.contains(key)) m_keep.insert(key, v);
}

void ListRead::say(quint64 key, KeptVerdict::Said said, const QString& number, const QString& state, bool settles,
                   quint64 stamp, bool failedLoad) {
    // Each number the record gives keeps its own word.
    KeptVerdict& v = SayingFor(m_keep[key], number, said);
    v.said = said;
    v.number = number;
    // Only an order has a state; for other words the argument is dropped.
    v.state = said == KeptVerdict::Said::Order ? state : QString();
    v.settles = settles;
    v.known = false;
    v.failedLoad = false;
    if (said == KeptVerdict::Said::NoOrder) {
        // The earlier word is looked up in m_kept, since v has just been overwritten.
        const KeptVerdict* was = keptOf(key);
        KeepNoOrder(v, was ? SaidFor(*was, number) : nullptr, knows(number), m_read);
        // Counts for NoOrder alone: with any other word the false set above stands.
        v.failedLoad = failedLoad;
    }
    v.stamp = stamp;
}

void ListRead::sayHeld(quint64 key, const QString& number, const QString& span, quint64 stamp) {
    // Returns before m_keep[key], which would otherwise add an empty verdict for the record.
    if (span.isEmpty()) return;
    KeptVerdict& v = m_keep[key];
    v.held = span;
    v.heldFor = number;
    if (v.number.isEmpty()) v.number = number;
    // The stamp does not go back: 7 followed by 5 stays 7.
    v.stamp = std::max(v.stamp, stamp);
}

// Removed from m_keep as well, or store would hand the verdict back. Pointers got from keptOf for
// this key end here.
void ListRead::forget(quint64 key) {
    m_kept.remove(key);
    m_keep.remove(key);
    OwnReplyMemory::Forget(m_board, key);
}

void ListRead::noteNoOrder(const QString& number, const KeptVerdict* said, bool typersPiece, bool enclosed) {
    // Of those that wait, a typer's piece first (its reply settles the rest), then a record outside
    // every value, then one inside another record's value.
    m_noOrder.push_back({number, said, knows(number), typersPiece ? 0 : enclosed ? 2 : 1});
}

QSet<QString> ListRead::askedAgain() const {
    return m_noOrder.empty() ? QSet<QString>() : AskedAgain(m_noOrder, m_typing, m_read);
}

// True for each typed number the program does not know, also when it is met again; the list takes
// it once, in order of first sight.
bool ListRead::typedNumber(const QString& number) {
    if (!m_typing || knows(number)) return false;
    if (!m_typedSeen.contains(number)) {
        m_typedSeen.insert(number);
        m_typedNumbers << number;
    }
    return true;
}

OwnLoadOrder ListRead::loadOrder() const { return OwnLoadOrder(m_list, m_records, m_leftOut, kOwnLoadAllowance); }

void ListRead::holdAgain(OwnLoadOrder& plan, const std::function<std::vector<qsizetype>(const QString& number)>& recordsOf,
                         const std::function<void(const QString& number, const HeldRecords& found)>& found,
                         const std::function<void(qsizetype record)>& forgotten, const std::vector<qsizetype>* holdingAt) {
    bool any = false;
    // Without any held span the keys of all records need not be worked out.
    for (const KeptVerdict& v : std::as_const(m_kept)) any = any || !v.held.isEmpty();
    if (!any) return;
    struct Holding {
        qsizetype record;
        quint64 key;
        const KeptVerdict* said;
    };
    std::vector<Holding> holding;
    const auto look = [&](qsizetype i) {
        if (const KeptVerdict* v = keptOf(key(i)); v && !v->held.isEmpty()) holding.push_back({i, key(i), v});
    };
    // A given list limits the search to its records and skips indexes outside the range; null
    // searches them all.
    if (holdingAt) {
        for (const qsizetype i : *holdingAt)
            if (i >= 0 && i < m_records.size()) look(i);
    } else {
        for (qsizetype i = 0; i < m_records.size(); ++i) look(i);
    }
    // One hold a typer: its text is looked for among every record of its number, as when its reply came.
    QSet<QString> standing;
    std::vector<qsizetype> gone;
    for (const Holding& h : holding) {
        // Once a hold stands for a number, further records held for it are kept without another
        // search: with records 3 and 8 both held for 1106, only 3 calls plan.hold. If 3 finds
        // nothing, 8 is tried with its own span.
        if (standing.contains(h.said->heldFor)) {
            keepOn(h.key, *h.said);
            continue;
        }
        const HeldRecords held = plan.hold(h.said->held, recordsOf(h.said->heldFor), h.said->heldFor);
        if (!held.typers.empty()) {
            keepOn(h.key, *h.said);
            standing.insert(h.said->heldFor);
            if (found) found(h.said->heldFor, held);
            continue;
        }
        gone.push_back(h.record);
    }
    // Forgotten only once every typer was looked for: the verdicts looked at stay where they were.
    for (const qsizetype i : gone) {
        forget(key(i));
        if (forgotten) forgotten(i);
    }
}

// Comes after the saying and holding: a verdict added later waits for another store.
void ListRead::store(bool whole) { OwnReplyMemory::Keep(m_board, m_road, m_keep, whole); }
