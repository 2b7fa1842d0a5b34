#pragma once
#include <QString>

#include <array>

// The store's service switches, each "Y" when the service is in use; empty when the
// reply did not carry the field.
struct BoardSwitches {
    QString reservation;  // zzimYN
    QString takeout;      // takeoutYN
    QString waiting;      // WaitYN
    QString delivery;     // DeliveryYN
    QString hideUnused;   // buttonHideYN
};

// The fields of the delivery settings reply and the function-check reply. The
// function-check fields are read only when that reply holds the field "zzimYN".
BoardSwitches ParseBoardSwitches(const QString& deliveryReply, const QString& functionReply);
// Enabled states of the four board buttons (reservation, takeout, waiting, delivery):
// all enabled unless the hide switch is exactly "Y"; then each follows its own switch.
std::array<bool, 4> BoardButtonStates(const BoardSwitches& switches);
// Both requests for the logged-in store, traced on "_WinHttp".
BoardSwitches RequestBoardSwitches();
