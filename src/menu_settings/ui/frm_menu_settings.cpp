#include "menu_settings/ui/frm_menu_settings.h"

#include "common/ui/window_table.h"

frm메뉴설정::frm메뉴설정(QWidget* parent) : ChildForm(QStringLiteral("frm메뉴설정"), QStringLiteral("상품설정"), parent) {}

namespace {
const WindowRegistration kMenuSettingsWindow(WindowEntryFor<frm메뉴설정>(5, QStringLiteral("frm메뉴설정"), QStringLiteral("[ 상품설정 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
