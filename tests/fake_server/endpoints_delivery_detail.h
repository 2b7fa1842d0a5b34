#pragma once
// The delivery detail dialog's edits on the fake server: the reserved time
// ("/Admin/deliveryedittime.php") and the address ("/Admin/deliveryeditaddress.php") of one of
// the delivery board's orders (endpoints_delivery.h), which its detail then shows.
#include "fake_server/endpoints_delivery.h"

#include <string>

struct DeliveryDetailFakeState {
    // Non-empty: every edit is answered with this and changes nothing.
    std::string editReply;
};
DeliveryDetailFakeState& DeliveryDetailFake(FakeStore& store);
