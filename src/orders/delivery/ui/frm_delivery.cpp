#include "orders/delivery/ui/frm_delivery.h"

#include "common/ui/window_table.h"

frm배달::frm배달(QWidget* parent) : BoardForm(QStringLiteral("frm배달"), QStringLiteral("배달 주문"), parent, 15000, 1000) {}

namespace {
const WindowRegistration kDeliveryWindow(WindowEntryFor<frm배달>(3, QStringLiteral("frm배달"), QStringLiteral("[ 배 달 ]"),
                                                       TopButtonColour::Board));
}  // namespace
