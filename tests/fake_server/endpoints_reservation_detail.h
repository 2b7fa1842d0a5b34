#pragma once
// The reservation detail dialog's side of the fake server: the detail reply of one of the
// reservation board's reservations (endpoints_reservation.h), its field edits
// ("/Admin/zzimedit.php"), its seat ("/Admin/zzimedittable.php"), its date and time
// ("/Admin/zzimedittime.php") and its state changes ("/Admin/zzimstatechangeYN.php"), each of
// which changes that reservation. Tests set a reservation's further detail fields ("counts",
// "yester", "nscount", "changet", "standshit") in its `fields`.
#include "fake_server/endpoints_reservation.h"

#include <string>

struct ReservationDetailFakeState {
    // Non-empty: every field, seat or date edit is answered with this and changes nothing.
    std::string editReply;
    // Non-empty: every state change is answered with this and changes nothing.
    std::string stateReply;
    // The store's "no group name, no persons" setting as the detail reply carries it.
    std::string personSetting = "N";
    // The detail reply carries the menu's blocks bare, without the field " menu[…]menu ".
    bool bareMenu = false;
};
ReservationDetailFakeState& ReservationDetailFake(FakeStore& store);

// The detail reply of a reservation, after its leading success word: each field as
// " name[value]name" (the state as " YN[…]YN "), the reserved time in the words of the hour
// and minute items, the menu's "<menuliner>" blocks as the list carries them in the field
// " menu[…]menu" (or bare, `bareMenu`), and last the store's " ZZimPersonSetting[…]…". "" for
// none.
std::string ReservationFakeDetailText(FakeStore& store, int num);
