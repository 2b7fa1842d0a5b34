#pragma once
#include "orders/board/board_kind.h"
#include "orders/board/board_rows.h"
#include "orders/board/own_load_order.h"
#include "orders/board/own_order.h"
#include "orders/board/own_reply_memory.h"
#include "orders/board/list_read.h"
#include "common/order_identity.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// A list's number is only a pointer, so a number the list gives in two records, or in a record
// a value's text shaped, is settled by that order's own reply (the one reply no other customer's
// text reaches), loaded once on the board's lane: the record that agrees with it is the order's,
// another record in its number is a forgery and reads as not readable. No order is hidden: one
// whose record could not be read is shown from its own reply, or, when that is shaped too, by its
// number alone for staff to handle by hand. No window here.

// What a board's row says when the customer's text left its order readable by number only.
inline const QString kNeedsLookText = QStringLiteral("확인 필요");

// One record of the list on its way to a row.
struct ListedRecord {
    RecordDigest digest;
    BoardRow row;         // as its formatter made it (unread for a record a value shaped)
    QStringList facts;    // what it states of its order: its row's cells (a shaped one's from the fields it gives once)
    QString number;       // the number it gives: a shaped record's own field, if it gives it once
    // A shaped record that gives several numbers (a customer typed another record's into their
    // own): each is settled by its own reply, and the record stands for the one it is the order of.
    QStringList several;
    bool shaped = false;  // a value's text shaped it
    bool dropped = false; // another record of the same order stands for it, or it is a typer's fragment: it makes no row
    bool known = false;   // its row is the one an earlier load made of the same text: judged then
    bool enclosed = false;  // it stands inside another record's value (ListedNumbers::enclosed)
    bool maybeTail = false; // it may be a typer's tail or a copy typed before it (ListedNumbers::maybeTail)
    QStringView text;       // where it stands in the list (ListResolution::records)
    QStringView restText;   // its text as it is kept (RecordWithSpill), where that is more than `text`
    // Every number the list reader found it gives (ListedNumbers): its one number (`givesOne`), or
    // its several (`gives`). Kept apart so a record of one number costs no list of its own.
    QString givesOne;
    QStringList gives;
    // Its row (or its drop) is what an earlier load's own replies said of the same text, and nothing
    // was weighed again: it was accounted for then (AccountListedRecords).
    bool kept = false;
    // The key of its text at rest (RecordKey), once asked for.
    quint64 restKey = 0;
    bool restKeyed = false;
};
// The key what own replies said of the record is kept under (OwnReplyMemory): its text at rest, or
// its digest where the record holds no text.
quint64 RecordKey(ListedRecord& record);

// Loads an order by itself (LoadOwnOrder on the lane).
using OwnOrderLoader = std::function<OwnOrderLoad(const OwnOrderPointer&)>;

// The days a list read asks for (an invalid end: open on that side).
struct ListDays {
    QDate from, to;
};
ListDays ListDaysOf(bool allDates, const QDate& from, const QDate& to, bool skipBeforeToday, const QDate& today);
// Whether an order's own reply is of those days, by the day of the board's field the list filters
// by (the day it came, or a reservation's reserved day) or by the day it is due: the list lists by
// its own day, which this side cannot know, so an order placed before midnight and due after it is
// of today's list. A reply that gives neither readably is not.
bool OwnReplyOfListDays(const BoardKind& kind, const ListDays& days, const QString& reply);

// What a list read settles its numbers by.
struct ListResolution {
    ListDays days;
    QSet<QString> inDoubt;  // numbers the poll found disowned or shaped: settled like a number given twice
    QString select;  // the list's state selection ("all", or the state word it lists)
    // Whether the numbers only typed text gives load now: a board's whole load shows what stands
    // outside values first, and loads them in a second step.
    bool insideNow = true;
    // The rows made from own replies are made again (the settings they were made under changed).
    bool rowsAgain = false;
    // The row that showed the order of a number at the board's last load (none: no such row): an
    // order whose own load answers empty or fails shows what it showed until its reply is read again.
    std::function<std::optional<BoardRow>(const QString& number)> shownRow;
};

// Whether a list shows a sign that a customer's text shaped it: a record a value's text shaped, a
// number given twice in two texts or a record without a readable number, a head that could not be
// read, or more records than the head counts for the list's selection (a record typed whole, with
// its tags, into a value leaves only that). A sign only: every record is then weighed by its own
// reply, and a count never leaves a record out (a server may count fewer than its filter lists).
// `numbers`: the number each record gives ("" where it gives none); `digests`: each record's text's.
bool ListShowsTyping(const BoardKind& kind, const QString& head, int selectEntry, const QList<bool>& shaped,
                     const QStringList& numbers, const QList<RecordDigest>& digests);

// What the boards found of rows and numbers besides what own replies said of records (which the
// poll shares: OwnReplyMemory), by board (0 reservation … 3 delivery). It outlives the board's
// window. Interface thread only.
struct BoardFindings {
    // Rows a command was refused on, its own reply showing another order, by number: the next load
    // settles the number by its own reply (one that agrees lifts the mark), until a whole load.
    QHash<QString, QStringList> distrusted;
    // Numbers whose own reply a command found shaped: where that reply stood (OwnReplyStates).
    QHash<QString, QString> lookedAt;
    QSet<QString> polledDoubt;               // numbers the poll found in doubt, until a whole load
};
BoardFindings& BoardFindingsOf(int board);

// Settles every number given in more than one record, in a record that could not be read, in a
// record that states neither phone nor time, or that the poll found in doubt (every number, where
// the list shows a sign of typing, ListRead::typing), by its own reply, at most one load a number and
// none for a record what `read` kept names (by RecordKey: what either road heard of it); the verdicts
// reached, and those kept it used, go into what `read` keeps. A number whose reply held no order or
// failed is asked again by the one rule (ListRead::askedAgain), and its records show what they
// showed meanwhile. The rows of the records change in place: the record the own reply agrees with
// takes the row made from that reply (so no value a customer typed shows or counts), with the cells
// only the list gives where the records alike give them and the reply is one the list would show;
// a forgery is marked unread. Where several records agree, one row stands and the others are
// dropped. Where no record is the order, a
// record that states neither phone nor time in the number of a whole order of the list's days
// shows it by its number for staff to handle by hand, and so, where the list lists that order (its
// days, its selection: its own record is among them, whatever its customer typed), does another
// record of the number; so does every number whose own reply is shaped. A number whose load failed
// leaves its records as they were (unread), and keeps nothing. A record that gives several numbers
// is weighed by each one's own reply and stands for the order it is shown as (the typer's own,
// mostly: its reply holds the typed text too); its other numbers are weighed all the same. A
// forgery whose number its own reply settled is marked so (BoardRow::settled): no notice names it.
// The loads go in the one order of own loads (OwnLoadOrder), and an own reply that holds records of
// the list in a value settles them as its customer's text (RecordsHeldBy), at this read and every
// later one while the typer's record stands: no load, no row, no notice. A number only records
// inside another record's value give waits for every other, and of such numbers at most
// kOwnLoadAllowance load (those the last read left out first): one beyond them is not loaded, its records make no
// row (nor keep a verdict), and it goes into `notLoaded` for staff to be told. Without
// `by.insideNow` none of them loads: their records make no row yet, and they go into `waiting`. The
// count a list gives bounds nothing: each order costs one load at most, however many records its
// customer types.
// Where the list shows typing, a record of one number whose own reply held no order, or could not
// be had, and that no road knows an order by takes no row: it is named once (ListRead::typedNumbers).
// The number of own loads made; `settled` gets the numbers whose own replies settled them (their
// order found in a record, or left out of every notice by OrderLeftUnread).
using SettledNumbers = QSet<QString>;
int ResolveListedNumbers(const BoardKind& kind, const std::function<BoardRow(const QString&)>& format,
                         std::vector<ListedRecord>& records, ListRead& read, const OwnOrderLoader& load,
                         const ListResolution& by = {}, QStringList* notLoaded = nullptr, SettledNumbers* settled = nullptr,
                         QStringList* waiting = nullptr);

// Whether some record stands inside another record's value, so that what the board knows of a
// number (ListResolution::known) may weigh. One pass over the records.
bool OwnLoadsMayChoose(const std::vector<ListedRecord>& records);

// The one account of a load's records, after ResolveListedNumbers, whatever road each reader took:
// every record ends in a row or in a notice naming a number it gives. A number a record gives that
// no row shows, no row names, no own reply settled (`settled`) and the notice of numbers not loaded
// does not name (`notLoaded`, with those a later step loads) is named by the row that took the record
// (BoardRow::leftNumbers): its own, or, for a record dropped for another record of an order it
// gives, that record's row; a record no row took at all becomes an unread row of its own. Records
// kept from an earlier load were accounted for then. The verdicts kept (`keep`) follow the rows.
void AccountListedRecords(const BoardKind& kind, std::vector<ListedRecord>& records, const SettledNumbers& settled,
                          KeptVerdicts& keep, const QStringList& notLoaded = {});

// An order's own reply as its list record would give it: the times the lists write as day, weekday
// and "HH:mm" (`regdates…` for when it came, `regdatess…` for when it is promised) added from the
// reply's own words for them (`regdate`; `daytimes`, `deliveryregdate`, or a reservation's `day`
// and `time` such as "오후 6시 30분") where the reply does not give them, so a board's row made
// from the reply shows when the order came and when it is due as a row of its record does.
QString OwnReplyAsListRecord(const QString& reply);

// The row of an order whose own reply a value's text shaped too: its number, "확인 필요" in its
// state cell, nothing else; `width` cells. `lookStates`: where that reply stood (OwnReplyStates),
// which a command chosen by hand from the row is judged against.
BoardRow NeedsLookRow(const BoardKind& kind, const QString& number, int width, const QString& lookStates = QString());

// What a board's notice of unread records names, from its rows as the grid shows them: each row
// that could not be read, by the number its record gave, unless a row shows that number or its
// own reply settled it (BoardRow::settled). `keys`: the grid's first column, row by row; `shown`:
// the row the board made for each, or null where that is not known.
UnreadOrders UnreadBoardRows(const QStringList& keys, const std::vector<const BoardRow*>& shown);

// What a board tells of the numbers a load did not load (kOwnLoadAllowance, OwnLoadsCappedText):
// their records show no row. And the key of that one notice.
QString NotLoadedText(const BoardKind& kind, const QStringList& numbers);
QString NotLoadedNoticeKey(const BoardKind& kind);
// The key of the notice of numbers only typing may give (TypedNumbersText).
QString TypedNumbersNoticeKey(const BoardKind& kind);

// NeedsLookSentence for one order; for several, what is wrong first and the orders after it
// (OrdersNotice), so the status line shows what it is.
QString NeedsLookText(const BoardKind& kind, const QStringList& numbers);
