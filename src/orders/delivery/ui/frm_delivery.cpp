#include "orders/delivery/ui/frm_delivery.h"

frm배달::frm배달(QWidget* parent) : BoardForm(QStringLiteral("frm배달"), QStringLiteral("배달 주문"), parent, 15000) {}
