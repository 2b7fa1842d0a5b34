#include "orders/takeout/ui/frm_takeout.h"

#include "common/ui/window_table.h"

frm포장::frm포장(QWidget* parent) : BoardForm(QStringLiteral("frm포장"), QStringLiteral("포장 주문"), parent, 15000) {}

namespace {
const WindowRegistration kTakeoutWindow(WindowEntryFor<frm포장>(1, QStringLiteral("frm포장"), QStringLiteral("[ 포 장 ]"),
                                                       TopButtonColour::Board));
}  // namespace
