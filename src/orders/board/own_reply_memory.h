#pragma once
#include "orders/board/board_rows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

#include <vector>

// What orders' own replies said of a list's records, kept once for the four boards and the two
// polls: the poll and the board of a kind read the same list, and what either of them learnt of a
// record (it is its number's order, it is not, the server knows no such order, its customer's text
// shaped the order's reply, the records its value holds) is the other's too. A record is known by
// its text at rest: the minutes the server counts to or since an order change its record every
// minute and change nothing of what the record is. What was said of a record stands while a list
// gives it unchanged at rest, and goes once no road's last list gives it.

// A record's text at rest: its digest with the values of the fields the server rewrites by itself
// (the minutes counted, kCountdownField) left out. The same as the record's own digest where it gives
// no such field (`whole`, where the caller has it already).
RecordDigest RecordAtRest(QStringView record, const RecordDigest* whole = nullptr);
// The key a record is kept under (VerdictKey of its digest at rest; of RecordWithSpill where a
// typed end tag left text after the record).
quint64 VerdictKey(const RecordDigest& digest);

// What the memory keeps of one record.
struct KeptVerdict {
    // What the own reply of the record's number said of it, as both roads read it.
    enum class Said : quint8 {
        Nothing,    // no load said anything of it (a board's row of a record no reply weighed)
        Order,      // the record is its number's order (`state`: the state that reply gave)
        OtherOrder, // the reply is another order than the record states
        NoOrder,    // the reply held no order: the server knows none, or answered empty once
        NeedsLook,  // a customer's text shaped that reply too: staff handle the order by hand
    };
    Said said = Said::Nothing;
    QString number;  // the number its own reply was loaded for
    QString state;
    // The reply settles its number for the notices of unread orders (OrderLeftUnread).
    bool settles = false;
    // NoOrder: the program knew an order by the number by some road when its reply held none (a
    // load that came back empty once): it is asked again at the next read.
    bool known = false;
    // NoOrder: how many reads in a row its reply held none, and the read (OwnReplyMemory::NextRead)
    // of the last: a number nobody knew an order by, in a list that shows typing, waits twice as
    // many reads each time before it is asked again (AskedAgain).
    quint8 emptyAnswers = 0;
    quint64 askedAt = 0;
    bool failedLoad = false;  // NoOrder from a load that failed or broke off, not an empty answer
    // What that reply held in a value (TypedRecordsSpan), where the record is its typer's: the
    // records that text stands over are the customer's text at every read, loaded or not.
    QString held;
    QString heldFor;  // the number whose reply held it: the typer's
    // When it was said (a count of the memory's writes): of the numbers whose replies held no
    // order, the one asked longest ago is asked again first.
    quint64 stamp = 0;
    // What the replies of the record's other numbers said (a record that gives several, SaidFor):
    // each number keeps its own word, so none is asked again because another's reply was heard
    // later. The record's own word (the fields above) is the one of the order it is, where one is.
    // Of these only the word's fields (`said` … `stamp`) are used.
    std::vector<KeptVerdict> others;

    // How a board showed the record, where one did (the board's own word; none under other
    // settings): the row made of its own reply, a record that is not the order (its row, not
    // readable), or one dropped for another record of the same order.
    enum Kind { None, Forged, OwnRow, Dropped } kind = None;
    BoardRow row;

    // The roads whose last whole list gave it (ListRoad bits); it goes once none does.
    quint8 roads = 0;
};
using KeptVerdicts = QHash<quint64, KeptVerdict>;
// What the reply of `number` said of the record `v` keeps (none: nothing yet).
const KeptVerdict* SaidFor(const KeptVerdict& v, const QString& number);
// Where the word of `number`'s reply is written in `v`: the record's own word unless another
// number's stands there (the order the record is stays first).
KeptVerdict& SayingFor(KeptVerdict& v, const QString& number, KeptVerdict::Said said);

// The two roads that read a kind's list: a board's window and the poll of its kind.
enum class ListRoad : quint8 { Board = 1, Poll = 2 };

// An empty or failed own reply is a fact about that moment, never a verdict on an order the
// program has reason to believe in. Of the numbers whose replies held no order at earlier reads
// (each with what was said of it, and whether the program knows an order by it now), those asked
// again at the read `read`: every one where the list shows no sign of a customer's typing (an empty
// answer there is a failed load), and every one the program knew an order by; of the others (a
// record only typed text may give) one of those whose wait is over (a typer's piece first, then the
// one asked longest ago), the wait
// doubling with each empty answer (1, 2, 4 … reads): a glitch costs such an order minutes at worst,
// and a typed number a handful of loads a day.
struct NoOrderNumber {
    QString number;
    const KeptVerdict* said;
    bool known;
    // Of those that wait, the first asked: a typer's piece (0: its reply settles the rest), a
    // record outside every value (1), one inside another record's value (2).
    int rank = 1;
};
QSet<QString> AskedAgain(const std::vector<NoOrderNumber>& numbers, bool listShowsTyping, quint64 read);
// What an empty answer read at `read` keeps of a record that said `was` before (none: nothing).
void KeepNoOrder(KeptVerdict& v, const KeptVerdict* was, bool known, quint64 read);

// The memory, by board (0 reservation, 1 takeout, 2 waiting, 3 delivery), of the store logged in:
// a logout or another store's login ends it. Any thread.
namespace OwnReplyMemory {
// What it holds of the board's records now.
KeptVerdicts Of(int board);
// Whether it holds anything of the board's records (a list no customer typed into costs nothing).
bool Holds(int board);
// What a read of the road found: each record's entry as the read left it, written over what the
// memory holds unless the memory heard later of the record's reply (an entry's `stamp`), a board's
// row always the board's. `whole`: the read weighed the road's whole list, and every entry it
// used is in `kept`: any other is no longer the road's.
void Keep(int board, ListRoad road, const KeptVerdicts& kept, bool whole);
// The numbers only typed text gives that the last read of the kind's list (a board's or the
// poll's) left out of the few loads they take: the next read of either loads them first of those.
QSet<QString> LeftOut(int board);
void SetLeftOut(int board, QSet<QString> numbers);
void AddLeftOut(int board, const QSet<QString>& numbers);
// A record staff were refused a command on: what was said of it no longer stands.
void Forget(int board, quint64 key);
// Everything said of the board's records, and the numbers left out: as at the program's start.
void Forget(int board);
// The next stamp to write an entry with.
quint64 NextStamp();
// A read of the board's list begins, by either road: its count.
quint64 NextRead(int board);
}  // namespace OwnReplyMemory
