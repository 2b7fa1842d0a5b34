#include "orders/takeout/ui/frm_takeout_detail.h"

#include <QLabel>
#include <QLayout>

frm포장_수정::frm포장_수정(QWidget* parent) : ModalForm(QStringLiteral("frm포장_수정"), QStringLiteral("포장 주문"), parent) {
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    layout()->addWidget(lblTitle);
}
