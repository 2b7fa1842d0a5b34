#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

// Whether an order's own reply is the order a list record or a board row pointed at. The pollers
// and the four boards ask the same question and answer it here, by one rule: the number; the
// state at the row's step or later; and the phone or the time: a record is the order only where
// it and the own reply both state at least one of them readably and agree on all that both
// state. A record that states neither points at no order: a customer can type a record with
// anything in it, and a number and a state word are all such a record would need. The server and
// the list may write one fact in different ways (a phone with or without hyphens or its country
// code, a time in 12-hour words or without its year): a difference of writing never refuses,
// only a fact both sides state and that differs.

// The road an order's states follow, by the kind of order.
enum class OrderRoad {
    Takeout,      // 대기, 접수, 준비, 픽업, 완료
    Delivery,     // 대기, 수락, 출발, 완료
    Reservation,  // 대기 (S), 확정 (Y), 완료 (finish)
    Waiting,      // 접수, 안내, 호출, 입장완료 (완료), 계산완료 (완료2)
};

// The step of a state word on its road, earliest 0, in the server's word or as the board shows it
// (a reservation's "Y" or "확정"). None for a word that left the road (거절, 취소, noshow) or that
// is none of the road's.
std::optional<int> OrderRoadStep(OrderRoad road, const QString& state);
// Refused, cancelled (any "취소…") or not come: nothing more happens to the order.
bool LeftOrderRoad(OrderRoad road, const QString& state);
// Finished (picked up and done, delivered, a reservation's guests come, a waiting party seated or
// later) or taken off the road: the order is behind its customer.
bool OrderIsOver(OrderRoad road, const QString& state);

// Where the own reply's state stands against the row's.
enum class OrderStateMove {
    Same,     // the same step, or the reply states none
    Later,    // a later step of the road: another device moved the order on
    Earlier,  // an earlier step
    Left,     // the reply's state left the road
    Unknown,  // a word of neither the road nor its leaving (against a row of a step)
};
// rowState empty: the row asks for no step; only a reply that left the road is not Same.
OrderStateMove OrderStateAgainst(OrderRoad road, const QString& rowState, const QString& ownState);
// The same against a step the row stood on.
OrderStateMove OrderStateAgainstStep(OrderRoad road, std::optional<int> rowStep, const QString& ownState);

// A phone as digits to compare: blanks, hyphens, dots and brackets left out, a leading country
// code 82 ("+82 10-…", "82-10-…") taken as the 0 it stands for, and a counter's prefix
// ("000--0042") left out. Empty when the text states no phone readably (no digits, or other
// letters among them).
QString ComparablePhone(const QString& text);
// Different only when both state a phone readably and the numbers differ.
bool SamePhoneWhereStated(const QString& a, const QString& b);
// A phone as the boards and the slips show it: "010-7000-1234" for every writing ComparablePhone
// reads as that number ("+82 10-7000-1234", "010 7000 1234"), FormatPhone's text for anything
// else (a counter's prefix or a text that is no phone shows as FormatPhone leaves it), and a
// number typed with a letter among its digits, which FormatPhone leaves empty, as it was typed.
QString ShownPhone(const QString& text);
// The phone a look-up by an order's phone sends: the national number's digits ("01012345678") for
// every writing ComparablePhone reads as a number ("+82 10-1234-5678", "010 1234 5678",
// "(010) 1234-5678"), so the server finds its member however it or staff wrote the phone; a text
// it reads as none, or a counter's slip number, as written less its "-", as the look-ups sent it.
QString PhoneForLookup(const QString& text);

// What a text states of a moment: its month and day, its hour (0-23) and minute, each when it
// gives them readably ("2026-12-13 18:30:00", "12/13 오후 6:30", "12-13(일) 9:05", "2026.12.13").
struct StatedMoment {
    std::optional<int> month, day;
    std::optional<int> hour, minute;
    bool hasDay() const { return month && day; }
    bool hasClock() const { return hour && minute; }
};
StatedMoment ReadStatedMoment(const QString& text);
// Different only when both state a day and the days differ, or both state a time of day and
// those differ.
bool SameMomentWhereStated(const QString& a, const QString& b);

// An order's number is read in one form wherever a list gives it: decimal digits, the first of
// them not 0, nothing around them, and no more than the order number's type holds (2147483647). A number written otherwise ("01104", " 1104",
// "+1104") states no number: the server writes each as its digits, so another writing was typed,
// and read as the number it resembles it would group, load and key a customer's text as that order.

// Whether the field name that starts at `at` in a reply's text is a name of its own: not the end
// of a longer one ("menunum[" opens no "num["), unless the letters before it close the field
// before it ("]menunum[": the server writes its fields one after another, without a blank).
bool NameStartsAt(QStringView text, qsizetype at);

// The value of a text that is an order number in that one form; none for any other text.
std::optional<qint32> OrderNumberValue(QStringView text);
// Whether a text is an order number in that one form.
inline bool IsOrderNumber(QStringView text) { return OrderNumberValue(text).has_value(); }

// The number a list record points at, by one rule for the poll and the boards: its "num" field
// read once where no value's text shaped the record; in a shaped record, the number that every
// "num[…]num" it holds gives alike (a customer who typed their own number again changes nothing;
// two numbers in one record point at neither: RecordOrderNumbers gives both). "" where it gives
// none. Only a pointer: the order's own reply says what the number is.
QString RecordOrderNumber(QStringView record, bool shaped);
// Every number a shaped record's "num[…]num" gives, once each, in the order they stand: a customer
// who types a second record's number into their own leaves both, and each is settled by its own
// reply.
QStringList RecordOrderNumbers(QStringView record);
// The same rule for a record whose "num" field a reader already read once (its value, "" where the
// record lacks it or gives it twice): the boards' formatters read every field in one reading.
QString StatedOrderNumber(QStringView numField);

// A list record's text with what spilled after it up to the next record's opening (after the last
// one, up to the list's last end tag), where a typed end tag left text there: the rest of its
// customer's record, a typer's own number perhaps. The record alone where nothing but its end tag
// stands there. `records`: views into `list`, in its order.
QStringView RecordWithSpill(QStringView list, const QList<QStringView>& records, qsizetype i);

// What one record of a list points at, as the poll and the boards take it.
struct ListedNumbers {
    QString number;       // the one number it gives ("" for none, or for several)
    QStringList several;  // a shaped record that gives more than one: each of them, in order
    // It gives no number: the server writes every record's number, so a customer's text made it
    // (a record tag typed into a value cuts the typer's record in pieces, or types one of its own).
    // It belongs to the typer's record beside it and is no order of its own: it makes no row and no
    // notice counts it. Only a list where no record gives a number leaves such records counted.
    bool fragment = false;
    // The record with the fragments a typed record tag cut off it (the pieces before and after
    // it that give no number): the customer's record as the server wrote it, typed text and all,
    // from which a shaped record's facts are read. The record itself where nothing was cut off.
    QStringView whole;
    // It stands between the pieces of another record that its customer split with typed record
    // tags, inside that customer's value as the server wrote it: the value runs on over it (left
    // open at the head piece's end, closed in the tail), or was ended before it and opened again
    // or closed by the server in the tail, the head and the tail giving no other field alike. The
    // server writes no record inside another's value, so such a record is a customer's typing,
    // whatever it copies: its number loads after every record's outside such a span, and only a
    // few such numbers load (kOwnLoadAllowance).
    bool enclosed = false;
    // It may be the tail of a record its customer split as well as a whole copy of a record typed
    // before that tail: it begins with the field the head piece ended with, as the whole records
    // around it do. Its number loads after every other outside such runs, the last of them first
    // (the typer's tail stands after the copies it closes), and the typer's reply settles the rest.
    bool maybeTail = false;
};
// The numbers of a list's records, `records` being views into `list` as ForEachListRecord handed
// them and `shaped` its judgement of each. A shaped record's numbers are read from its text and
// from what spilled after it (the text between its end and the next record, where a typed end tag
// left the rest of the customer's record), so a typer's own number is found wherever the typed
// tags moved it. `stated`, where given, may answer for a record not shaped the number an earlier
// reading of the very same text found (returning true): a list read every few seconds then reads
// only the records that changed.
std::vector<ListedNumbers> ListRecordNumbers(QStringView list, const QList<QStringView>& records, const QList<bool>& shaped,
                                             const std::function<bool(qsizetype, ListedNumbers&)>& stated = {});

// The value of an order's own reply that types list records: the whole text of the value whose
// text holds a list record tag, up to that of the last ("" where no value holds one). A customer
// who typed records into their value typed this, and the server wrote it into the list within
// their own record, before every copy it holds.
QStringView TypedRecordsSpan(QStringView reply);
// The records of a list (`records`: views into `list`, in its order) that stand inside that text
// where the list gives it within one of `own`, the records that give the order's number: beginning
// in one of them (the typer's record, its number before the value), or ending in one (its number
// written after the value), a record's reach running on over what spilled after it up to the next
// record (a value the customer never closed, ended with a typed end tag, leaves the rest of their
// record there). They are the customer's text, whatever they copy, and no order of their own; the
// records the text begins and ends in are not among them: they are pieces of the typer's own record
// (`typers`), of the typer's number only, whatever a typed record in them gives besides. Sorted; one pass over the list and
// the text, however many records give the number.
struct HeldRecords {
    std::vector<qsizetype> held;
    std::vector<qsizetype> typers;
};
HeldRecords RecordsHeldBy(QStringView list, const QList<QStringView>& records, QStringView span,
                          const std::vector<qsizetype>& own);

// What one side says of an order; an empty text states nothing.
struct OrderFacts {
    QString number;
    QString state;
    QString phone;
    QString time;
};

struct OrderFactsCheck {
    bool sameOrder = false;  // number, phone and time: nothing both state differs, and (for a record) one both state
    OrderStateMove state = OrderStateMove::Same;
    QString differs;         // what did not agree, for the log ("" when it agreed)
    // The order, at the row's step or later.
    bool onRoad() const { return sameOrder && (state == OrderStateMove::Same || state == OrderStateMove::Later); }
};
// Whether both sides state the phone, or the time (a day or a time of day), readably.
bool OrderFactsWitnessed(const OrderFacts& row, const OrderFacts& own);
// What the row side is: a list record or a board row, which must state the phone or the time as
// the own reply does; or only a number the work was asked for (a job of the spool, a reply
// checked for its day), which states nothing else.
enum class OrderPointer { Record, NumberOnly };
// row: what the list or the board's row showed; own: what the order's own reply says.
OrderFactsCheck CheckOrderFacts(OrderRoad road, const OrderFacts& row, const OrderFacts& own,
                                OrderPointer pointer = OrderPointer::Record);
