#include "orders/waiting/ui/frm_waiting.h"

frm웨이팅::frm웨이팅(QWidget* parent) : BoardForm(QStringLiteral("frm웨이팅"), QStringLiteral("웨이팅"), parent, 0) {}
