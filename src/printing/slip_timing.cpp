#include "printing/slip_timing.h"

#include "common/order_identity.h"

#include <algorithm>

std::optional<OrderStep> OrderStepOf(int orderType, const QString& stateWord) {
    if (stateWord == QStringLiteral("대기")) return OrderStep::Waiting;
    if (orderType == 0) {
        if (stateWord == QStringLiteral("접수")) return OrderStep::Accepted;
        if (stateWord == QStringLiteral("준비")) return OrderStep::Ready;
    } else if (orderType == 1) {
        if (stateWord == QStringLiteral("수락")) return OrderStep::Accepted;
        if (stateWord == QStringLiteral("출발")) return OrderStep::Ready;
    }
    return std::nullopt;
}

std::optional<OrderStep> OwnOrderStepOf(int orderType, const QString& stateWord) {
    const std::optional<int> step = OrderRoadStep(orderType == 1 ? OrderRoad::Delivery : OrderRoad::Takeout, stateWord);
    if (!step) return std::nullopt;
    return OrderStep(std::min(*step, int(OrderStep::Done)));
}

SlipTriggers SlipTriggersFor(int sheetTiming, int billTiming) {
    return {sheetTiming == 1 ? OrderStep::Accepted : OrderStep::Waiting,
            billTiming == 1 ? OrderStep::Ready : OrderStep::Accepted};
}

namespace {
bool dueAt(std::optional<OrderStep> before, OrderStep now, OrderStep trigger) {
    if (now == trigger) return true;
    return before && *before <= trigger && trigger < now;
}
}  // namespace

DueSlips SlipsDue(std::optional<OrderStep> before, OrderStep now, const SlipTriggers& triggers) {
    return {dueAt(before, now, triggers.sheet), dueAt(before, now, triggers.bill)};
}
