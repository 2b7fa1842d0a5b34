#pragma once
#include "orders/board/own_order.h"
#include "printing/slip_order.h"
#include "printing/slip_timing.h"

#include <QString>

#include <optional>

// A number read from a list is only a pointer: a customer's typed text can make a record of its
// own in any number. What the automatic work does to an order (an acceptance, a slip) rests on
// the order's own detail reply, the one reply no other customer's text reaches, and only when
// that reply is whole and says the same as the row the work was started from.

// An order of one kind, as the automatic work keeps what it knows of it: "type|number".
QString OwnOrderKey(int orderType, const QString& orderNo);

// What a list row showed of an order.
struct ListedOrderRow {
    QString orderNo;
    QString stateWord;
    QString phone;
    QString time;  // the order's date and time as the row gave them; empty when it gave none
};
ListedOrderRow ListedOrderRowOf(const QString& record);

// What an action expects of an order's own reply.
struct OwnOrderExpectation {
    int orderType = 0;
    QString orderNo;
    // The row the action was started from, when it is known: its phone and time must be the reply's.
    std::optional<ListedOrderRow> row;
    // The step the row showed: the reply's state is that step or a later one of the road.
    std::optional<OrderStep> atLeast;
    // An acceptance: the reply's state is still waiting.
    bool stillWaiting = false;
    // Automatic work: the order is promised for this day ("yyyy-MM-dd") or later; empty: any day.
    QString oldestDay;
};

enum class OwnOrderVerdict {
    Agrees,
    NoReply,    // the server did not answer: an outage, not the reply's fault
    NotWhole,   // cut, shaped by a value's text, or no order at all
    Disagrees,  // another number, state, phone or time, or a day outside the window
};
// A state word or number the reply does not give is taken from the request it answers: only
// what it gives is compared. why, when given, says what did not agree (for the log).
OwnOrderVerdict CheckOwnOrder(const SlipOrder& own, const OwnOrderExpectation& expected, QString* why = nullptr);

// The first day of the pollers' window, six days before today ("yyyy-MM-dd").
QString PollWindowFirstDay();

// A poll found the order's own reply agreeing and queued that many slips from it: the spool's
// loads of the order for them take this reply instead of asking the server again (for a while:
// a job that waits long loads its order afresh).
void KeepCheckedOrder(int orderType, const QString& orderNo, const SlipOrder& order, int slips);
// A poll queued slips from a row whose own reply the server did not give: the spool's loads of
// the order check the reply against that row.
void KeepQueuedRow(int orderType, const QString& orderNo, const ListedOrderRow& row);

// The spool's load of a job's order (Request_SlipOrder): the reply a poll kept, else the
// server's. An automatic slip's reply that is shaped, or that disagrees with what the poll saw
// (number, a state off the road: refused, cancelled, no-show; the row's phone and time; a day
// outside the pollers' window) is refused: loaded is false and refused set.
SlipOrder Request_JobSlipOrder(int orderType, const QString& orderNo, const QString& traceName, bool automatic);

// "읽지 못한 포장 주문이 2건 있습니다 (1105번, 1999번). 자동 접수와 전표 출력을 하지 않았으니 주문 목록을
// 확인해주세요.": what a poll of the kind could not read, counted as it is named.
QString UnreadPolledOrdersText(int orderType, const UnreadOrders& unread);
// What a poll of the kind tells of the numbers inside other records' values it did not load:
// "포장 목록에서 고객이 입력했을 수 있는 번호 200개의 주문을 불러오지 않아 자동 접수와 전표 출력을 하지
// 않았습니다 (…). 주문 목록을 확인해주세요." (OwnLoadsCappedText).
QString NotLoadedPolledOrdersText(int orderType, const QStringList& numbers);
// The numbers of a polled list that only a customer's typing may give, whose own replies held no
// order (TypedNumbersText).
QString TypedPolledNumbersText(int orderType, const QStringList& numbers);

// Staff are told, once in a run for each order, that the automatic work left it alone.
// acceptance: an automatic acceptance was left too.
void TellOrderNotChecked(int orderType, const QString& orderNo, bool acceptance);
// The order agreed since: its notice goes.
void ClearOrderNotChecked(int orderType, const QString& orderNo);
// The same notice for an order whose own reply a customer's text shaped: nothing automatic can
// rest on it, and staff handle it by hand. It goes with ClearOrderNotChecked.
void TellOrderShaped(int orderType, const QString& orderNo, bool acceptance);
