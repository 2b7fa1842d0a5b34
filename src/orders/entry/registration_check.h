#pragma once
#include "orders/board/board_kind.h"

#include <QDateTime>
#include <QString>

// A telephone registration whose outcome is unknown is settled by looking: staff sit in the
// entry window and cannot see the board, so the board's list is read once, and an order of
// the number typed that the server registered since the press counts as registered.

// Whether a list reply holds an order of the phone (its digits only, dashes and blanks aside)
// that the server stamped at or after the press. The server stamps the minute ("regdates", or
// "regdates1" when empty, with "regdates3"; "regdate" on the waiting list), so an order stamped
// in the press's minute or later counts.
bool ListHoldsRegistration(const QString& listReply, const QString& phone, const QDateTime& pressed);

enum class RegistrationSeen { Registered, NotRegistered, Unread };
// Reads the board's current list (every day from today, every state) and looks; Unread when
// no list came back (a failed request, or a page without the board's counts).
RegistrationSeen LookForRegistration(const BoardKind& board, const QString& phone, const QDateTime& pressed);

// What staff are told after looking.
QString RegistrationFoundText();
QString RegistrationNotFoundText();
QString RegistrationUnreadText();
