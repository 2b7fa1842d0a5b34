#include "orders/waiting/ui/frm_waiting_detail.h"

#include <QLabel>
#include <QLayout>

frm웨이팅_수정::frm웨이팅_수정(QWidget* parent) : ModalForm(QStringLiteral("frm웨이팅_수정"), QStringLiteral("웨이팅"), parent) {
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    layout()->addWidget(lblTitle);
}
