#include "menu_settings/ui/frm_menu_settings.h"

frm메뉴설정::frm메뉴설정(QWidget* parent) : ChildForm(QStringLiteral("frm메뉴설정"), QStringLiteral("상품설정"), parent) {}
