#include "settings/ui/frm_settings_basic.h"

frm설정_기본::frm설정_기본(QWidget* parent) : ChildForm(QStringLiteral("frm설정_기본"), QStringLiteral("주문설정 - 기본설정"), parent) {}
