#include "orders/reservation/ui/frm_reservation.h"

#include "common/ui/window_table.h"

frm예약::frm예약(QWidget* parent) : BoardForm(QStringLiteral("frm예약"), QStringLiteral("예약"), parent, 0, 15000) {}

namespace {
const WindowRegistration kReservationWindow(WindowEntryFor<frm예약>(0, QStringLiteral("frm예약"), QStringLiteral("[ 예 약 ]"),
                                                       TopButtonColour::Board));
}  // namespace
