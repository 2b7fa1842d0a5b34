#include "fake_server/endpoints_delivery_entry.h"

#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"

#include <QDate>
#include <QDateTime>

#include <tuple>
#include <utility>

namespace {

std::string deliveryEntryTagged(const std::string& name, const std::string& value) {
    return name + "[" + value + "]" + name;
}

}  // namespace

DeliveryEntryFakeState& DeliveryEntryFake(FakeStore& store) {
    return store.area<DeliveryEntryFakeState>("delivery_entry");
}

KVFAKE_ENDPOINTS(delivery_entry) {
    server.on("/vbPHP/DeliveryLoad.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const DeliveryEntryFakeState& s = DeliveryEntryFake(store);
        if (!s.settingsAnswer.empty()) return FakeResponse::text(s.settingsAnswer);
        return FakeResponse::text(FakeDeliverySettings::of(store).entryReply());
    });
    server.on("/vbPHP/searchAddressp.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const DeliveryEntryFakeState& s = DeliveryEntryFake(store);
        if (!s.searchAnswer.empty()) return FakeResponse::text(s.searchAnswer);
        if (req.field("optiontype") != "지번") return FakeResponse::text("실패 검색종류");
        const std::string text = req.field("searchText");
        std::string reply = "성공 ";
        for (const DeliveryEntryFakeAddress& a : s.addresses) {
            if (a.address1.find(text) == std::string::npos && a.address2.find(text) == std::string::npos) continue;
            reply += "<addr>" + deliveryEntryTagged("address1", a.address1) + deliveryEntryTagged("address2", a.address2) +
                     deliveryEntryTagged("dong", a.dong) + deliveryEntryTagged("xcode", a.xcode) +
                     deliveryEntryTagged("ycode", a.ycode) + "</addr>";
        }
        return FakeResponse::text(reply);
    });
    // A telephone order joins the board's list in registeredState ("대기"), ordered now, kept as the detail
    // reads it: the delivery day and the clock time of the time sent (now for an immediate
    // delivery, or with ownRequestedTime), the time as sent, the depositor, the request, the six address parts and their list.
    server.on("/vbPHP/deliveryorder.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const DeliveryEntryFakeState& s = DeliveryEntryFake(store);
        if (!s.orderAnswer.empty()) return FakeResponse::text(s.orderAnswer);
        const QDateTime stamp = FakeNow(store);
        const std::string today = stamp.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        const std::string now = stamp.toString(QStringLiteral("HH:mm")).toStdString();
        std::string day = req.field("day");
        if (day.empty() || day == "today") day = today;
        // The requested time: the time sent read as a clock (now for none; the end of the day as
        // FakeEntryMoment stores it), or the server's own reckoning; the time stands as it was sent
        // in "deliverytime".
        std::string sentClock;
        std::tie(day, sentClock) = FakeEntryMoment(store, day, req.field("time"));
        const std::string clock = sentClock.empty() || s.ownRequestedTime ? now : sentClock;
        DeliveryFakeOrder o;
        o.day = today;
        o.state = s.registeredState;
        o.fields = {{"regdates", today},
                    {"regdates2", FakeWeekday(today)},
                    {"regdates3", now},
                    {"regdatess", day},
                    {"regdatess3", clock},
                    {"deliverytime", req.field("time")},
                    {"timeeffect", std::to_string(FakeMinutesUntil(day, clock)) + "분"},
                    {"type1", req.field("type1")},
                    {"type2", req.field("type2")},
                    {"quickcheck", req.field("DeliveryWhereText").empty() ? "일반" : req.field("DeliveryWhereText")},
                    {"phone", req.field("phonet")},
                    {"paytype", req.field("paytype")},
                    {"buyerbankt", req.field("buyerbankt")},
                    {"totalprice", req.field("totalprice")},
                    {"deliverytip", req.field("deliverytip")},
                    {"menu", req.field("menut")},
                    {"memo", req.field("memot")}};
        // The address parts under the names the address edit keeps them by.
        const std::pair<const char*, const char*> address[] = {
            {"address", "address"},         {"addressnew", "addressnew"}, {"addressplus", "addressPlus"},
            {"addressdong", "addressdong"}, {"addressX", "addressX"},     {"addressY", "addressY"},
            {"addressText", "addressText"}};
        for (const auto& [key, field] : address) o.fields[field] = req.field(key);
        DeliveryFakeAppend(store, o);
        return FakeResponse::text("성공");
    });
}
