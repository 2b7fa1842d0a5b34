#include "settings/ui/frm_settings_basic.h"

#include "common/ui/window_table.h"

frm설정_기본::frm설정_기본(QWidget* parent) : SettingsPage(QStringLiteral("frm설정_기본"), 0, parent) { watchKeys(); }

namespace {
const WindowRegistration kSettingsBasicWindow(WindowEntryFor<frm설정_기본>(6, QStringLiteral("frm설정_기본"), QStringLiteral("[ 주문설정 - 기본설정 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
