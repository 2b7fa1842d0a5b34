#include "orders/reservation/ui/frm_reservation.h"

frm예약::frm예약(QWidget* parent) : BoardForm(QStringLiteral("frm예약"), QStringLiteral("예약"), parent, 0) {}
