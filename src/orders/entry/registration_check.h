#pragma once
#include "orders/board/board_kind.h"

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

// The orders of a list reply of every state, each number with its phone's digits ("" for a
// phone without any: a telephone order taken without a number is listed so) and its state
// word. The list is
// whole only when it holds as many records, each closed by its end marker, as its count of
// all orders ("allcount", closed, ahead of the records) says: a reply broken off before a
// record, between two or inside one is caught so, whichever record it lost. A record without
// its number could never be told from another and is left out.
struct ListedOrder {
    QString phoneDigits;
    QString state;
};
struct ListedOrders {
    QHash<QString, ListedOrder> byNumber;
    bool whole = false;
};
ListedOrders ReadListedOrders(const QString& listReply);

// The order numbers of the records of the phone (its digits only, dashes and blanks aside; a
// phone without digits finds the records without any) in a list reply of every state, or none
// when the reply may lack a record (ReadListedOrders).
std::optional<QSet<QString>> PhoneOrderNumbers(const QString& listReply, const QString& phone);

// Reads the board's current list (every day from the server's today, every state) and this
// machine's today (nothing left out), and gives the order numbers of the phone in either;
// none when a list did not come back whole (a failed request, a page without the board's
// counts, a list cut short).
std::optional<QSet<QString>> ReadPhoneOrderNumbers(const BoardKind& board, const QString& phone);

enum class RegistrationSeen { Registered, NotRegistered, Unread };
// Whether the list now holds an order of the phone that `before` (read before the send) did
// not. Unread when either list could not be read: then nothing tells the registration apart.
RegistrationSeen RegistrationSeenIn(const std::optional<QSet<QString>>& before,
                                    const std::optional<QSet<QString>>& after);

// What staff are told after looking.
QString RegistrationFoundText();
QString RegistrationNotFoundText();
QString RegistrationUnreadText();
