#pragma once
#include "orders/board/board_kind.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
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
// record reads); its number is kept among the unread ones. A list is unreadable only when it may
// lack a record: the last record did not end with its own closing tag, its count of all orders
// ("allcount", outside the records) came cut, or it holds fewer records than that count or more
// than typing explains (a record typed whole into a value adds one, shaped). A count of all
// orders the reply does not give is none, as every reader of the lists takes it, where the list's
// counts came (its count of waiting orders, "scount", closed); a reply with no count at all broke
// off before them or is no list (a warning page), and is not whole.
struct ListedOrder {
    QString phoneKey;  // RegistrationPhoneKey of the record's phone
    QString state;
    QString form;  // the takeout record's `toname`: "전화주문", "웹주문"; "" where the record gives none
};
// What a record of the phone states of its order, for telling a registration by what it sent:
// its day and time (the pickup, delivery or reserved day and time; a walk-in's registration),
// its menu, and a delivery's amount, fee and timing. A field the record does not give is none.
struct ListedFacts {
    QString form;
    QString day;
    QString clock;
    std::optional<QString> menu;
    std::optional<QString> totalPrice, deliveryTip, type1, type2;
};
struct ListedOrders {
    QHash<QString, ListedOrder> byNumber;  // numbers of records that read
    QSet<QString> unread;                  // numbers of records that state nothing here
    int nameless = 0;                      // records a value's text shaped that give no number
    bool whole = false;
};
// factsOfPhone: where given, the facts of each record of that phone (RegistrationPhoneKey) that
// reads are read into `facts` by number.
ListedOrders ReadListedOrders(const QString& listReply, const QString& factsOfPhone = QString(),
                              QHash<QString, ListedFacts>* facts = nullptr);

// What lists say of one phone: the numbers of its orders (from records that read), those of
// them the list marks as web orders, and every number the lists gave, readable or not.
struct PhoneOrders {
    QSet<QString> numbers;
    QSet<QString> web;
    QSet<QString> listed;
    QSet<QString> unread;  // numbers whose records could not be read
    int nameless = 0;      // records that could not be read and give no number
    QHash<QString, ListedFacts> facts;  // of the numbers, what their records state
    void unite(const PhoneOrders& other);
};
// The orders of the phone in a list reply; none when the reply may lack a record.
std::optional<PhoneOrders> PhoneOrdersIn(const QString& listReply, const QString& phone);

// Reads the board's lists of every state the registration may stand in: every day from the
// server's today, the program's today (nothing left out) and, where the order is for a day
// before that, that day's. A list that did not come back whole (a failed request, a page that is
// no list, a list cut short) is asked again, up to kListReadTries times; none when one still
// did not.
inline constexpr int kListReadTries = 3;
std::optional<PhoneOrders> ReadPhoneOrders(const BoardKind& board, const QString& phone, const QDate& day = QDate());

// What a registration sent, as its order's record on a list can state it. A fact left none is
// not compared (a delivery for "today" is for the server's today, which this machine's clock
// never stands for; a walk-in is registered now). A record agrees where every fact both it and
// this state agree, and it is no web order ("웹주문", which only the takeout list marks): a web
// order, or another registration of the same phone, is never taken for this one.
struct RegistrationFacts {
    QDate day;
    std::optional<QTime> clock;
    std::optional<QString> selection;  // the menu lines sent (SelectionString)
    QString totalPrice, deliveryTip, type1, type2;  // "" not compared
    // A time sent as hour and minute words ("오후 6시", "30분"): none where they name no time.
    static std::optional<QTime> clockOfWords(const QString& hourWords, const QString& minuteWord);
    // The facts as kept with an unknown outcome, and back.
    QString text() const;
    static RegistrationFacts fromText(const QString& text);
};
bool RecordAgreesWith(const ListedFacts& record, const RegistrationFacts& sent);

enum class RegistrationSeen { Registered, NotRegistered, Unread, Ambiguous };
struct RegistrationLook {
    RegistrationSeen seen = RegistrationSeen::Unread;
    QString orderNo;        // Registered: the order it made
    QStringList agreeing;   // Ambiguous: the orders that agree with it alike
};
// Whether the lists after the send hold the registration: an order of the phone that the lists
// before it (read just before the send) did not list at all, and whose record agrees with what it
// sent. One such order: registered, by that number. Several: nothing tells which it is. None:
// not registered, unless a new record could not be read (a new number's, or more records without
// a number): it may be the registration. Unread, too, when either could not be read.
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
// Several new orders of the phone agree with what was sent: asked before anything is sent again.
QString RegistrationAmbiguousText(const QStringList& orders);
QString RegistrationAmbiguousQuestion(const QStringList& orders);
// The window closes while a registration's outcome is unknown.
QString RegistrationBeingCheckedText();
