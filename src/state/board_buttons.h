#pragma once
#include <array>

// The main window's four board buttons (0 reservations, 1 takeout, 2 waiting list,
// 3 delivery) follow the store's services: with the store's "hide unused" option on, a
// button is enabled exactly when its service is in use; with the option off all four are
// enabled. The login and the store settings window apply the same rule.

// inUse: the services in button order (reservation, takeout, waiting, delivery).
std::array<bool, 4> BoardButtonStates(bool hideUnused, const std::array<bool, 4>& inUse);

// Sets the enabled state of the four buttons on the main window, when there is one.
void ApplyBoardButtons(const std::array<bool, 4>& enabled);
