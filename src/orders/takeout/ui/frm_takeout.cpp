#include "orders/takeout/ui/frm_takeout.h"

frm포장::frm포장(QWidget* parent) : BoardForm(QStringLiteral("frm포장"), QStringLiteral("포장 주문"), parent, 15000) {}
