#pragma once
#include "common/setting_key.h"

// How a detail dialog reads its close-after-change switch ("0" stay open, "1" close) when it
// opens.
enum class CloseSwitchRule {
    // Missing or not a number reads as off; nothing is written.
    Plain,
    // The delivery, reservation and waiting dialogs: an empty value is written "0"; "0" is off
    // and any other value is on and written back as "1", so the file never keeps a value the
    // boxes cannot show and a stray text never stops the dialog from opening.
    WrittenBack,
};

// The switch's value at an opening (0 or 1), writing the file back as the rule says.
int OpenCloseSwitch(const IntSetting& key, CloseSwitchRule rule, SettingsStore& store = g_Settings);
