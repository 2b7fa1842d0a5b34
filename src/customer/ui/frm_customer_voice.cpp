#include "customer/ui/frm_customer_voice.h"

frm고객의소리::frm고객의소리(QWidget* parent) : ModalForm(QStringLiteral("frm고객의소리"), QStringLiteral("고객의소리"), parent) {}
