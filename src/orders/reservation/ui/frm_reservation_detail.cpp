#include "orders/reservation/ui/frm_reservation_detail.h"

#include <QLabel>
#include <QLayout>

frm예약_수정::frm예약_수정(QWidget* parent) : ModalForm(QStringLiteral("frm예약_수정"), QStringLiteral("예약"), parent) {
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    layout()->addWidget(lblTitle);
}
