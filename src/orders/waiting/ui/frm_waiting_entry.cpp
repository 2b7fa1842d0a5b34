#include "orders/waiting/ui/frm_waiting_entry.h"

frm웨이팅_수기등록::frm웨이팅_수기등록(QWidget* parent)
    : ModalForm(QStringLiteral("frm웨이팅_수기등록"), QStringLiteral("웨이팅 수기등록"), parent) {}
