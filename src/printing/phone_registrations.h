#pragma once
#include "orders/entry/registration_check.h"
#include "printing/print_guard.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Which order a telephone registration made here is (the marks of print_guard.h). It is known
// by its own number, never by its phone: a web order of the same phone, or a second
// registration of it, never takes another's mark, and a phone without digits counts like any.
// The number is read from what the server lists, never from a clock: an order of the phone
// that the list just before the send did not hold, and that no other mark holds, is the
// registration's. A mark stands for one order at most: with several such orders nothing tells
// which it is, and staff are told so instead (with the sheet printed on arrival: at acceptance
// the sheet follows the acceptance whatever the mark says).

// After the server took the registration: the phone's orders in the lists read then (none when
// they could not be read). One new number settles the mark now (of several, the one the list
// does not mark as a web order, when that leaves one); otherwise it stays pending for the polls.
// The mark and the other marks are read and written in one transaction, so no poll settles them
// meanwhile. Where a poll met that order already, unmarked, the mark goes, and the order is owed
// its slips from its arrival on (a hand note, print_guard.h), printed once.
void SettleTakenRegistration(int orderType, const QString& key, const std::optional<PhoneOrders>& after);

// A registration whose outcome was unknown is known to have made that order (an entry found it on
// the lists): the order is owed every slip its timings give from its arrival on that it has not
// had, printed once, whether its mark still waits, a poll met the order unmarked or the mark was
// given up.
void SettleKeptRegistration(int orderType, const QString& key, const QString& orderNo);

// What staff read when a registration's order could not be found: the kind, the phone, when it
// was registered, what it ordered where that is known, and the orders it may be; or, for an order
// known by its number that no poll met (an order for a day the polls no longer list), that number.
QString UnsettledRegistrationNotice(int orderType, const QString& phone, const QDateTime& noted,
                                    const QStringList& candidates, const QString& orderNo = QString(),
                                    const QString& ordered = QString());
// Shows it (it stays until staff click it away), when the sheet prints on arrival; an order
// known by its number, and a registration whose outcome staff were told is unknown, are named
// whatever the timing.
void TellUnsettledRegistration(int orderType, const PhoneRegistration& mark, const QStringList& candidates,
                               int orderSheetTiming);

// The registrations other stores' logins made wait for their store's login
// (RegistrationsOfOtherStores): named once in the log and on the status line while any wait.
void TellRegistrationsOfOtherStores();

// A mark waits for an order the poll's usual list does not hold (a telephone order for a day
// before the server's today, which it leaves out): the next poll of the kind asks for the last
// six days by date, as the first poll does.
bool PhoneRegistrationsWantPastDays(int orderType);

// The marks as one poll of the order type meets them, made inside the poll's SlipQueueBatch:
// what it reads and writes of them is one transaction with the poll's slips, committed at the
// batch's flush. A pending mark is settled from the poll's list when the list is whole (no
// record can be missing): an order of its phone, never seen by this client, on a step of the
// road, not listed before the registration and held by no other mark (of several, the one the
// list does not mark as a web order, when that leaves one); for a registration kept with what it
// sent, also one the polls met unmarked, which is then owed its slips from its arrival on (a hand
// note, print_guard.h). While the list is not whole, the orders that may be a pending mark's are
// held back from the poll (neither printed nor accepted nor remembered), for a few polls at most;
// a list that failed or came cut counts nothing against the mark. A mark that can never be
// settled (several such orders, or none after a few whole lists, or one a day old by a whole list)
// is given up and staff are told; so is a settled one whose order no whole list of those polls
// held.
class PolledRegistrations {
public:
    // listReply: the poll's list; sheetTiming: the order sheet's print timing of the poll.
    PolledRegistrations(int orderType, const QString& listReply, int sheetTiming);
    PolledRegistrations(const PolledRegistrations&) = delete;
    PolledRegistrations& operator=(const PolledRegistrations&) = delete;

    // The order may be a pending mark's: the poll leaves it for a later poll.
    bool heldBack(const QString& orderNo) const { return m_heldBack.contains(orderNo); }
    // Whether the order, which this client never saw, was registered here; its mark is used up
    // in the poll's transaction.
    bool registeredHere(const QString& orderNo);

    // The whole lists a pending mark waits for its order, in one run of the program; and, apart,
    // the cut lists that may hold its phone's orders back from the poll.
    static constexpr int WholeListsWaited = 6;
    static constexpr int CutListsHoldingBack = 6;

private:
    QHash<QString, QString> m_settled;  // order number -> the key of its mark
    QSet<QString> m_heldBack;
};
