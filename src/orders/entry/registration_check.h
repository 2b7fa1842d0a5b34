#pragma once
#include "orders/board/board_kind.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// A telephone registration whose outcome is unknown is settled by looking: staff sit in the
// entry window and cannot see the board. The board's list is read just before the
// registration goes out and again after its reply was lost; an order of the number typed
// whose order number was not listed before, and whose record agrees with what the registration
// sent, is the registration: a web order or another registration of the same phone that came in
// meanwhile never passes for it. The two clocks (the
// server's stamps, this machine's time) are never compared: they may be minutes apart, and
// the same customer may have ordered in the same minute.

// The phone as the check compares it: its digits as every reader reads a phone
// (ComparablePhone: "010-1234 5678" and "+82 10-1234-5678" are one number); a text that states
// no phone readably (letters among the digits, "01O-1717-1717") as it went to the server, its
// dashes left out, so an order taken so is still found by it; "" for none at all.
QString RegistrationPhoneKey(const QString& phone);

// The orders of a list reply of every state, read as every reader reads a list: cut at its own
// record tags, each record judged alone. A record a value's text shaped, or a number given by
// two records, states nothing of its order here (one customer's text never changes what another
// record reads); its number is kept among the unread ones. A list is unreadable only when it is
// cut: the last record did not end with its own closing tag, its count of all orders
// ("allcount", outside the records) came cut, or it holds fewer records than that count. More
// records than it counts are a customer's typing (a record split by a typed end tag, or typed
// whole into a value), never a sign of a cut. A count of all orders the reply does not give is
// none, as every reader of the lists takes it, where the list's counts came (its count of waiting
// orders, "scount", closed); a reply with no count at all broke off before them or is no list (a
// warning page), and is not whole.
struct ListedOrder {
    QString phoneKey;  // RegistrationPhoneKey of the record's phone
    QString state;
    QString form;  // the takeout record's `toname`: "전화주문", "웹주문"; "" where the record gives none
};
// What a record of the phone states of its order, for telling a registration by what it sent:
// its day and time (the pickup, delivery or reserved day and time; a walk-in's registration),
// its menu, and a delivery's amount, fee and timing, and where it stands. A field the record does
// not give is none. Of a record a value's text shaped, each field is read where the record gives
// it once, closed; one it gives twice, or cut, is named in `garbled`: that fact cannot be read.
struct ListedFacts {
    QString form;
    QString state;
    QString day;
    QString clock;
    bool clockGiven = false;  // the record gives its time field (empty or not)
    // A delivery's time as it was sent (`deliverytime`): the server writes its own reckoning of
    // the requested time beside it.
    std::optional<QString> deliveryTime;
    std::optional<QString> menu;
    std::optional<QString> totalPrice, deliveryTip, type1, type2;
    QStringList garbled;
};
// Records that state nothing here but may be the phone's: they give the phone, or no phone that
// reads. What each states of its order, by its number; and the records of them that give no
// number.
struct PhoneDoubts {
    QHash<QString, QList<ListedFacts>> byNumber;
    int nameless = 0;
};
struct ListedOrders {
    QHash<QString, ListedOrder> byNumber;  // numbers of records that read
    QSet<QString> unread;                  // numbers of records that state nothing here
    int nameless = 0;                      // records a value's text shaped that give no number
    bool whole = false;
};
// factsOfPhone: where given, the facts of each record of that phone (RegistrationPhoneKey) that
// reads are read into `facts` by number, and the records that do not read but may be that
// phone's into `doubts`.
ListedOrders ReadListedOrders(const QString& listReply, const QString& factsOfPhone = QString(),
                              QHash<QString, ListedFacts>* facts = nullptr, PhoneDoubts* doubts = nullptr);

// What lists say of one phone: the numbers of its orders (from records that read), those of
// them the list marks as web orders, and every number the lists gave, readable or not.
struct PhoneOrders {
    QSet<QString> numbers;
    QSet<QString> web;
    QSet<QString> listed;
    QSet<QString> unread;  // numbers whose records could not be read, of any phone
    // Records that could not be read and may be the phone's (PhoneDoubts): what each states, by
    // number, and how many give no number.
    QHash<QString, QList<ListedFacts>> doubtful;
    int nameless = 0;
    QHash<QString, ListedFacts> facts;  // of the numbers, what their records state
    void unite(const PhoneOrders& other);
};
// The orders of the phone in a list reply; none when the reply is cut. ownValues: texts staff
// typed into the registration looked for, read plain where a field holds one whole
// (common/own_values.h).
std::optional<PhoneOrders> PhoneOrdersIn(const QString& listReply, const QString& phone,
                                         const QStringList& ownValues = {});

// Reads the board's lists of every state the registration may stand in: every day from the
// server's today, the program's today (nothing left out) and, where the order is for a day
// before that, that day's. A list that did not come back whole (a failed request, a page that is
// no list, a list cut short) is asked again, up to kListReadTries times; none when one still
// did not.
inline constexpr int kListReadTries = 3;
// An order whose time lies past its day's end (`dayEnd`) lands on the next day: that day's list is
// read as well where the day is before today.
std::optional<PhoneOrders> ReadPhoneOrders(const BoardKind& board, const QString& phone, const QDate& day = QDate(),
                                           const QStringList& ownValues = {}, bool dayEnd = false);

// What a registration sent, as its order's record on a list can state it, each fact compared with
// the field that holds what was sent. A fact left none is not compared (a delivery for "today" is
// for the server's today, which this machine's clock never stands for; a walk-in is registered
// now). A record agrees where every fact both it and this state agree, and it is no web order
// ("웹주문", which only the takeout list marks): a web order, or another registration of the same
// phone, is never taken for this one. A time the record's time field gives empty differs from one
// sent: that order asked for none.
struct RegistrationFacts {
    QDate day;
    std::optional<QTime> clock;  // compared with the record's `regdatess3`
    // The time lies past the end of `day`: an entry's last hour item, "오후 12시", is hour 24, which
    // the server writes as 24:mm of the day or as 00:mm of the next. `clock` holds the minutes past
    // the day's end; `day` stays the day sent.
    bool dayEnd = false;
    // A delivery's time as it was sent ("" for none), compared with the record's `deliverytime`,
    // which gives it back as sent; the record's `regdatess3` is the server's own time then.
    std::optional<QString> timeText;
    // An order for the day it is entered on (a same-day delivery, a walk-in): the program's day
    // then. Never compared with a record (the server's day may not have turned yet), but an entry
    // on another day is another order: yesterday's order is never today's entry.
    QDate orderedOn;
    std::optional<QString> selection;  // the menu lines sent (SelectionString)
    QString totalPrice, deliveryTip, type1, type2;  // "" not compared
    // What staff typed that is no list fact and names no other order, but may correct this one (the
    // address, persons, seating, name, payment, 요청사항...), as sent, by the caption of its row in
    // the entry. An entry that differs from a kept registration in these alone is staff's to decide.
    // A caption one of the two does not carry (kept by an older version) is not compared.
    QMap<QString, QString> entered;
    // What staff typed into it that a reply would read as fields or tags (ValuesThatMayShape):
    // the lists and its order's own reply read those texts plain.
    QStringList typed;
    // A time sent as an entry's hour and minute items ("오후 6시", "30분"), in minutes from the
    // start of the day: "오후 12시" is hour 24, up to 24:59. None where they name no time.
    static std::optional<int> minutesOfWords(const QString& hourWords, const QString& minuteWord);
    // A time sent as one text: an entry's hour and minute words ("오전 11시 30분", "오후 12시
    // 10분"), or a clock ("11:30", "24:10"), in minutes from the start of the day; none where it
    // names no time.
    static std::optional<int> minutesOfText(const QString& text);
    // The time sent, in minutes from the start of `day` (none: no time compared).
    void setTime(std::optional<int> minutes);
    // Whether two registrations send one order: the same facts, whatever else was typed
    // (`entered`: enteredDifferences tells that).
    bool sameOrderAs(const RegistrationFacts& other) const;
    // The captions of what staff typed that both carry and that differ, by caption.
    QStringList enteredDifferences(const RegistrationFacts& other) const;
    // The facts as kept with an unknown outcome, and back.
    QString text() const;
    static RegistrationFacts fromText(const QString& text);
};
// Whether a record states the order that was sent: it agrees, it differs on a fact both state
// (or is a web order), or a fact it would be compared on cannot be read (a value's text shaped
// the record and it gives that field twice or cut) and none it states differs.
enum class FactsAgreement { Agrees, Differs, Unreadable };
FactsAgreement RecordAgreement(const ListedFacts& record, const RegistrationFacts& sent);
bool RecordAgreesWith(const ListedFacts& record, const RegistrationFacts& sent);

enum class RegistrationSeen { Registered, NotRegistered, Unread, Ambiguous };
struct RegistrationLook {
    RegistrationSeen seen = RegistrationSeen::Unread;
    QString orderNo;        // Registered: the order it made
    QString state;          // Registered: where that order stands, as the list gives it
    QStringList agreeing;   // Ambiguous: the orders that agree with it alike
};
// Whether the lists after the send hold the registration: an order of the phone that the lists
// before it (read just before the send) did not list at all, and whose record agrees with what it
// sent. One such order: registered, by that number. Several, or one whose record a value's text
// shaped (its facts read where it gives them once): nothing tells which it is. None: not
// registered, unless a new record that may be the phone's (it gives that phone, or none that
// reads) could not be read on a fact that was sent: it may be the registration. A record that
// states another phone, or a fact that differs, is never in the way, whatever was typed into it.
// Unread, too, when either list could not be read.
RegistrationLook LookForRegistration(const std::optional<PhoneOrders>& before, const std::optional<PhoneOrders>& after,
                                     const RegistrationFacts& sent);
RegistrationSeen RegistrationSeenIn(const std::optional<PhoneOrders>& before, const std::optional<PhoneOrders>& after,
                                    const RegistrationFacts& sent = {});
// The orders of the phone new in `after`: numbers `before` did not list.
QSet<QString> NewPhoneOrders(const PhoneOrders& before, const PhoneOrders& after);
// Of several orders that may be a telephone registration's, those it can be: where the list
// marks some of them "웹주문" and not all, the web orders are not it.
QSet<QString> TelephoneCandidates(const QSet<QString>& numbers, const QSet<QString>& webOrders);

// What staff are told after looking.
QString RegistrationFoundText();
QString RegistrationNotFoundText();
QString RegistrationUnreadText();
// The list before the send could not be read: nothing was sent.
QString RegistrationListUnreadText();
// Several new orders of the phone agree with what was sent (or one whose record a customer's text
// shaped): asked before anything is sent again.
QString RegistrationAmbiguousText(const QStringList& orders);
QString RegistrationAmbiguousQuestion(const QStringList& orders);
// The window closes while a registration's outcome is unknown.
QString RegistrationBeingCheckedText();
// An entry of the phone found its earlier registration, whose outcome was unknown, registered as
// that order; what this entry holds is another order, which is registered on its own.
QString RegistrationEarlierFoundText(const QString& orderNo);
// An entry of the phone found its earlier registration, whose outcome was unknown, registered as
// that order, the same order but for what staff typed into the rows named now (their captions):
// asked whether this one is registered as well ([예]) or not.
QString RegistrationEntryDiffersQuestion(const QString& orderNo, const QStringList& captions);
// No store is logged in: nothing is sent.
QString NoStoreLoggedInText();
