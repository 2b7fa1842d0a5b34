#pragma once
#include "common/busy.h"
#include "printing/slip_outputs.h"

#include <QString>

#include <array>

// The background polls of new takeout and delivery orders and the slip routines that the
// print timer calls.
struct OrderPollingGlobals {
    // Each poll returns at once while its own previous run is still going.
    BusyFlag 포장_Doing;
    BusyFlag 배달_Doing;
    // Takeout, delivery: a list with its counts has arrived since the program started.
    // Until then every poll asks for the last six days by date, so a first poll that
    // met an outage is asked again the same way.
    std::array<bool, 2> g_FirstPoll{};
    // Takeout, delivery: the last poll asked for the last six days by date.
    std::array<bool, 2> g_AskedPastDays{};
};
extern OrderPollingGlobals g_OrderPolling;

// One poll of the store's takeout (delivery) orders: the counts onto the board's top
// button, automatic acceptance of waiting orders where the store switched it on (an open
// board of the kind shows the wait picture and reloads the order), and the kitchen order
// sheet and the bill queued once per order at the state the printer settings name. True
// after a run and when the poll was already running.
//
// A poll waits where it is called: the main timer calls it on its background lane, with
// the server account and a copy of the printer settings handed over (ScopedSlipSettings,
// whose print timings it reads), and what it shows reaches the interface thread through
// queued calls. The flags of g_OrderPolling belong to whoever runs the polls.
bool 출력_검색_포장();
bool 출력_검색_배달();

// The same polls with the counts they read (ran is false when the poll was still running).
struct OrderPollResult {
    bool ran = false;
    qint32 newCount = 0;
    qint32 allCount = 0;
};
OrderPollResult PollTakeoutOrders();
OrderPollResult PollDeliveryOrders();
// The counts a board's top button shows (its new and all entries) as a list reply gives them (its
// head, ListReplyHead, beside it): a counter a whole list leaves out reads 0, as the counts are
// read everywhere. Nothing where the reply tells no count: it gives neither (a reply that failed,
// or no list: a refusal, an error page), leaves one open or gives it twice, or gives one and does
// not show that it went on whole past its head (records, the last one closed): a reply broken off
// between its counts looks like one without the second. The button keeps the counts it showed.
struct TopButtonCounts {
    qint32 newCount = 0, allCount = 0;
    bool operator==(const TopButtonCounts&) const = default;
};
std::optional<TopButtonCounts> TopButtonCountsOf(const QString& reply, const QString& listHead);

// Kitchen order sheet and customer bill of one order (order kind 0 takeout, 1 delivery).
// False when the slip did not reach every output it was meant for; the context says who
// started the print and collects the failures.
bool PRN_주방전표(int orderKind, const QString& orderNo, const QString& extra, PrintContext& context);
bool PRN_계산서(int orderKind, const QString& orderNo, const QString& extra, PrintContext& context);
