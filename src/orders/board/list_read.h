#pragma once
#include "orders/board/own_load_order.h"
#include "orders/board/own_reply_memory.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

// One read of a kind's list, by either road that reads it (a board's load, the poll of its kind).
// The two roads read the same list and the same customers' text, so what decides about a number
// lives here once: whether the program knows an order by it, what own replies said of each record
// (under the record's text at rest), which numbers whose replies held no order are asked again,
// which numbers only typing gives are named as such, what typers' replies held, and the one order
// of own loads. Each road weighs records by its own needs (a board makes rows, the poll acts on
// orders) through it, and what one road heard is the other's at its next read (OwnReplyMemory).
// One thread at a time: the road's lane.
class ListRead {
public:
    // `list` and `records`: the list and its records as the reader cut them (none where records are
    // known by their digests alone). `read`: the read of the kind's list this is, counted over both
    // roads (0: the next one).
    ListRead(int board, ListRoad road, QStringView list = {}, QList<QStringView> records = {}, quint64 read = 0);

    int board() const { return m_board; }
    quint64 read() const { return m_read; }
    // Its mark among the requests sent (SharedReadMark): an own reply the other road asked for after
    // it is this read's too, and is not asked for again.
    quint64 since() const { return m_since; }
    QStringView list() const { return m_list; }
    const QList<QStringView>& records() const { return m_records; }

    // Whether the list shows a sign of a customer's typing (ListShowsTyping): only there may an
    // empty answer be the server's word that a typed number holds no order.
    bool typing() const { return m_typing; }
    void setTyping(bool typing) { m_typing = typing; }

    // Whether the program knows an order by the number, by any road (ProgramKnowsOrder), or by what
    // this road showed itself (a board's last rows).
    bool knows(const QString& number) const;
    void alsoKnows(const QString& number) { m_alsoKnown.insert(number); }

    // The key what was said of a record of the list is kept under, by its place in the list: its text
    // at rest, with what spilled after it (RecordWithSpill).
    quint64 key(qsizetype record);

    // What own replies said before, by either road (the memory's when this read began).
    const KeptVerdicts& kept() const { return m_kept; }
    void setKept(KeptVerdicts kept) { m_kept = std::move(kept); }
    const KeptVerdict* keptOf(quint64 key) const;
    // What was said of the record for that number (none: nothing, or of another number); it is kept
    // on by this read.
    const KeptVerdict* of(quint64 key, const QString& number);
    // What this read keeps: what it used of the kept and what its own loads said.
    KeptVerdicts& keep() { return m_keep; }
    void keepOn(quint64 key, const KeptVerdict& v);
    // What a reply loaded now said of a record for `number`: the one writing of a verdict, whichever
    // road loaded it. An empty answer counts the reads it came back so (KeepNoOrder).
    void say(quint64 key, KeptVerdict::Said said, const QString& number, const QString& state, bool settles,
             quint64 stamp, bool failedLoad = false);
    // What the typer's reply held (`span`), kept with the typer's own record.
    void sayHeld(quint64 key, const QString& number, const QString& span, quint64 stamp);
    // What was said of the record no longer stands: its number is loaded again.
    void forget(quint64 key);

    // A number whose reply held no order before (`said`, of its first record): `typersPiece`, a
    // record of it a value's text shaped; `enclosed`, every record of it stands inside another
    // record's value. Then, of those noted, the ones asked again now (AskedAgain, which each road
    // follows through this alone).
    void noteNoOrder(const QString& number, const KeptVerdict* said, bool typersPiece, bool enclosed);
    QSet<QString> askedAgain() const;

    // Whether a number whose reply held no order is one only a customer's typing may give (the list
    // shows typing and nothing knows an order by it): named once among typedNumbers(), never as an
    // unread order.
    bool typedNumber(const QString& number);
    const QStringList& typedNumbers() const { return m_typedNumbers; }

    // The one order of own loads for this list, with the numbers the last read left out first of
    // the few loads numbers inside values take.
    OwnLoadOrder loadOrder() const;
    void setLeftOut(QSet<QString> numbers) { m_leftOut = std::move(numbers); }

    // What typers' replies held at earlier reads is their customers' text now too, while it stands
    // in the list as it did: held again in `plan` over the typer's records (`recordsOf` its number,
    // by their places in the list), before any number is weighed. A typer whose text no longer
    // stands typed something else since: what was said of its record is forgotten, so its own reply
    // is read again (one load), and `forgotten` gets the record's place. `holding`: the places of
    // the records that hold such text, where the road found them already (else every record's kept
    // word is looked at).
    void holdAgain(OwnLoadOrder& plan, const std::function<std::vector<qsizetype>(const QString& number)>& recordsOf,
                   const std::function<void(const QString& number, const HeldRecords& found)>& found,
                   const std::function<void(qsizetype record)>& forgotten, const std::vector<qsizetype>* holding = nullptr);

    // The memory takes what this read found (`whole`: it weighed the road's whole list).
    void store(bool whole);

private:
    int m_board;
    ListRoad m_road;
    QStringView m_list;
    QList<QStringView> m_records;
    quint64 m_read;
    quint64 m_since;
    bool m_typing = false;
    QSet<QString> m_alsoKnown;
    QSet<QString> m_leftOut;
    KeptVerdicts m_kept, m_keep;
    std::vector<quint64> m_keys;
    std::vector<bool> m_keyed;
    QStringList m_typedNumbers;
    QSet<QString> m_typedSeen;
    std::vector<NoOrderNumber> m_noOrder;
};
