#include "orders/waiting/ui/frm_waiting.h"

#include "common/ui/window_table.h"

frm웨이팅::frm웨이팅(QWidget* parent) : BoardForm(QStringLiteral("frm웨이팅"), QStringLiteral("웨이팅"), parent, 0, 15000) {}

namespace {
const WindowRegistration kWaitingWindow(WindowEntryFor<frm웨이팅>(2, QStringLiteral("frm웨이팅"), QStringLiteral("[ 웨이팅 ]"),
                                                       TopButtonColour::Board));
}  // namespace
