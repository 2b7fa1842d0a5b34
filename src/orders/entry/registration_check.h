#pragma once
#include "orders/board/board_kind.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

// A telephone registration whose outcome is unknown is settled by looking: staff sit in the
// entry window and cannot see the board. The board's list is read just before the
// registration goes out and again after its reply was lost; an order of the number typed
// whose order number was not listed before is the registration. The two clocks (the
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
// record reads); its number is kept among the unread ones. The list is whole when no record can
// be missing: its count of all orders ("allcount", closed, outside the records) came, the last
// record ended with its own closing tag, and it holds at least as many records as that count and
// no more than typing explains (a record typed whole into a value adds one, shaped).
struct ListedOrder {
    QString phoneKey;  // RegistrationPhoneKey of the record's phone
    QString state;
    QString form;  // the takeout record's `toname`: "전화주문", "웹주문"; "" where the record gives none
};
struct ListedOrders {
    QHash<QString, ListedOrder> byNumber;  // numbers of records that read
    QSet<QString> unread;                  // numbers of records that state nothing here
    int nameless = 0;                      // records a value's text shaped that give no number
    bool whole = false;
};
ListedOrders ReadListedOrders(const QString& listReply);

// What lists say of one phone: the numbers of its orders (from records that read), those of
// them the list marks as web orders, and every number the lists gave, readable or not.
struct PhoneOrders {
    QSet<QString> numbers;
    QSet<QString> web;
    QSet<QString> listed;
    QSet<QString> unread;  // numbers whose records could not be read
    int nameless = 0;      // records that could not be read and give no number
    void unite(const PhoneOrders& other);
};
// The orders of the phone in a list reply; none when the reply may lack a record.
std::optional<PhoneOrders> PhoneOrdersIn(const QString& listReply, const QString& phone);

// Reads the board's lists of every state the registration may stand in: every day from the
// server's today, this machine's today (nothing left out) and, where the order is for a day
// before that, that day's. A list that did not come back whole (a failed request, a page without
// the board's counts, a list cut short) is asked again, up to kListReadTries times; none when one
// still did not.
inline constexpr int kListReadTries = 3;
std::optional<PhoneOrders> ReadPhoneOrders(const BoardKind& board, const QString& phone, const QDate& day = QDate());

enum class RegistrationSeen { Registered, NotRegistered, Unread };
// Whether the lists after the send hold an order of the phone that the lists before it (read
// just before the send) did not list at all. Unread when either could not be read, or when a new
// record could not be read (a new number's, or more records without a number): it may be the
// registration.
RegistrationSeen RegistrationSeenIn(const std::optional<PhoneOrders>& before, const std::optional<PhoneOrders>& after);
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
