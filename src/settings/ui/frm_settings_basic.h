#pragma once
#include "settings/ui/settings_page.h"

// The general settings page, opened by the main window's "설 정" button. Its contents come
// with its own work; until then it is the frame with its tab bar.
class frm설정_기본 : public SettingsPage {
public:
    explicit frm설정_기본(QWidget* parent = nullptr);
};
