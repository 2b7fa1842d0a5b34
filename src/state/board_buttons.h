#pragma once
#include "common/setting_key.h"

#include <QString>

#include <array>

// The main window's four board buttons (0 reservations, 1 takeout, 2 waiting list,
// 3 delivery) follow the store's services: with the store's "hide unused" option on, a
// button is enabled exactly when its service is in use; with the option off all four are
// enabled. The login and the store settings window apply the same rule.

// inUse: the services in button order (reservation, takeout, waiting, delivery).
std::array<bool, 4> BoardButtonStates(bool hideUnused, const std::array<bool, 4>& inUse);

// Sets the enabled state of the four buttons on the main window, when there is one.
void ApplyBoardButtons(const std::array<bool, 4>& enabled);

// The captions of the four board buttons behind g_TopButton: read at start-up, written by
// the store settings window.
inline const TextSetting kTopButtonSettings[4] = {{"TopButton", "Button0", "예약"},
                                                  {"TopButton", "Button1", "포장"},
                                                  {"TopButton", "Button2", "웨이팅"},
                                                  {"TopButton", "Button3", "배달"}};

// Puts a caption on board button 0-3 of the main window, when there is one; the button
// stays highlighted while its board has new entries.
void ShowBoardCaption(int board, const QString& caption);
