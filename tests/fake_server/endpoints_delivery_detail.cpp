#include "fake_server/endpoints_delivery_detail.h"

#include "fake_server/endpoints_takeout_detail.h"

namespace {
// One edit of one order: the login, the forced reply of a test, the order, then the change.
template <class Change>
FakeResponse deliveryDetailEdit(const FakeRequest& req, FakeStore& store, Change change) {
    if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
    const DeliveryDetailFakeState& s = DeliveryDetailFake(store);
    if (!s.editReply.empty()) return FakeResponse::text(s.editReply);
    for (DeliveryFakeOrder& o : DeliveryFake(store).orders) {
        if (std::to_string(o.num) != req.field("deliverynum")) continue;
        if (!change(o)) return FakeResponse::text("실패 잘못된 요청");
        return FakeResponse::text("성공");
    }
    return FakeResponse::text("실패 주문 없음");
}
}  // namespace

DeliveryDetailFakeState& DeliveryDetailFake(FakeStore& store) {
    return store.area<DeliveryDetailFakeState>("delivery_detail");
}

KVFAKE_ENDPOINTS(delivery_detail) {
    // "day" "yyyy-MM-dd" and "time" as the dialog's hour and minute items: the order is
    // delivered at that time from now on.
    server.on("/Admin/deliveryedittime.php", [](const FakeRequest& req, FakeStore& store) {
        return deliveryDetailEdit(req, store, [&req](DeliveryFakeOrder& o) {
            const std::string clock = FakeClockOf(req.field("time"));
            const std::string day = req.field("day");
            if (clock.empty() || day.size() != 10) return false;
            o.fields["regdatess"] = day;
            o.fields["regdatess3"] = clock;
            o.fields["deliverytime"] = clock;
            o.fields["type2"] = "1";
            return true;
        });
    });
    // The six address parts and their list.
    server.on("/Admin/deliveryeditaddress.php", [](const FakeRequest& req, FakeStore& store) {
        return deliveryDetailEdit(req, store, [&req](DeliveryFakeOrder& o) {
            if (!req.has("addressText")) return false;
            o.fields["address"] = req.field("address");
            o.fields["addressnew"] = req.field("addressnew");
            o.fields["addressPlus"] = req.field("addressplus");
            o.fields["addressdong"] = req.field("addressdong");
            o.fields["addressX"] = req.field("addressX");
            o.fields["addressY"] = req.field("addressY");
            o.fields["addressText"] = req.field("addressText");
            return true;
        });
    });
}
