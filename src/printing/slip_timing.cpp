/*
 * Turns an order's state word into a step on its road, then compares the remembered and the
 * current step with the settings' triggers to tell which slips are due.
 */
#include "printing/slip_timing.h"

#include <algorithm>

OrderRoad PolledOrderRoad(int orderType) { return orderType == 1 ? OrderRoad::Delivery : OrderRoad::Takeout; }

std::optional<OrderStep> OrderStepOf(int orderType, const QString& stateWord) {
    // The road's one word list; the list takes no order past ready.
    const std::optional<int> step = OrderRoadStep(PolledOrderRoad(orderType), stateWord);
    if (!step || *step >= int(OrderStep::Done)) return std::nullopt;
    return OrderStep(*step);
}

std::optional<OrderStep> OwnOrderStepOf(int orderType, const QString& stateWord) {
    const std::optional<int> step = OrderRoadStep(PolledOrderRoad(orderType), stateWord);
    if (!step) return std::nullopt;
    // Road positions beyond Done are folded into Done, so the cast stays within the enum.
    return OrderStep(std::min(*step, int(OrderStep::Done)));
}

SlipTriggers SlipTriggersFor(int sheetTiming, int billTiming) {
    return {sheetTiming == 1 ? OrderStep::Accepted : OrderStep::Waiting,
            billTiming == 1 ? OrderStep::Ready : OrderStep::Accepted};
}

namespace {
bool dueAt(std::optional<OrderStep> before, OrderStep now, OrderStep trigger) {
    if (now == trigger) return true;
    // Example: before Waiting (0), now Ready (2), trigger Accepted (1): 0 <= 1 and 1 < 2, so the
    // skipped slip is due; without a before it is not.
    return before && *before <= trigger && trigger < now;
}
}  // namespace

DueSlips SlipsDue(std::optional<OrderStep> before, OrderStep now, const SlipTriggers& triggers) {
    return {dueAt(before, now, triggers.sheet), dueAt(before, now, triggers.bill)};
}
