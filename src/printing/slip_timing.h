#pragma once
#include "common/order_identity.h"

#include <QString>

#include <optional>

// Where a takeout or delivery order stands on the road the pollers follow, earliest first:
// waiting for acceptance, accepted, and ready (takeout) or departed (delivery). Other state
// words of the list (done, cancelled) stand on no step: nothing is printed for them. Done is
// where an order's own reply may show it past ready (picked up, completed): the list's orders
// are never taken at that step, but an order met there by its own reply is remembered there, so
// a list read before it moved on asks nothing more of it.
enum class OrderStep { Waiting = 0, Accepted = 1, Ready = 2, Done = 3 };

// The road of a polled order type: 0 takeout, 1 delivery.
OrderRoad PolledOrderRoad(int orderType);

// The step of a state word of the order list; order type 0 takeout ("대기", "접수", "준비"),
// 1 delivery ("대기", "수락", "출발").
std::optional<OrderStep> OrderStepOf(int orderType, const QString& stateWord);
// The step of an order's own reply: as above, and Done for "픽업" and "완료" (takeout) or
// "완료" (delivery). None for a state that left the road or no word of it.
std::optional<OrderStep> OwnOrderStepOf(int orderType, const QString& stateWord);

// The step at which each slip is queued under the printer settings' timings: the kitchen
// sheet on arrival (0) or on acceptance (1); the bill on acceptance (0) or when the order
// is ready (1).
struct SlipTriggers {
    OrderStep sheet;
    OrderStep bill;
};
SlipTriggers SlipTriggersFor(int sheetTiming, int billTiming);

struct DueSlips {
    bool sheet = false;
    bool bill = false;
};

// The slips due for an order seen now at `now`. `before` is the step remembered from the
// earlier sightings (none: this client never saw the order): the step it was seen at, or
// the step of a slip that could not be queued then. A slip is due at its own step, and
// past it when the order was seen at or before that step: an order that moved on between
// two polls still gets the slips of the step it skipped. An order first seen past a step
// gets nothing of that step. The print-once guard turns a slip that is due at several
// sightings into one job.
DueSlips SlipsDue(std::optional<OrderStep> before, OrderStep now, const SlipTriggers& triggers);

