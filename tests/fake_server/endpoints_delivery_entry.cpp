#include "fake_server/endpoints_delivery_entry.h"

#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_takeout.h"

#include <QDate>
#include <QTime>

#include <utility>

namespace {

std::string deliveryEntryTagged(const std::string& name, const std::string& value) {
    return name + "[" + value + "]" + name;
}

std::string deliveryEntryBlock(const std::string& mode, const std::vector<std::string>& times) {
    std::string block = deliveryEntryTagged("SettingText", mode);
    for (const std::string& t : times) block += "<time1>" + t + "</time1>";
    return block;
}

std::string deliveryEntrySettings(const DeliveryEntryFakeState& s) {
    std::string reply = "성공 ";
    const auto field = [&reply](const std::string& name, const std::string& value) {
        if (!value.empty()) reply += deliveryEntryTagged(name, value) + " ";
    };
    field("DeliveryQuickSetting", s.quickSetting);
    field("DeliverySetting2", s.tipMode);
    std::string table;
    for (const auto& [dong, price] : s.tipTable) table += "<plusdong>" + dong + "</plusdong><plusprice>" + price + "</plusprice>";
    reply += deliveryEntryTagged("DeliveryTip", table) + " ";
    field("DeliveryMinPrice", s.minPrice);
    field("DeliveryMinPrice2", s.smallOrderFee);
    field("DeliveryTimeSettingType", s.timeType);
    field("DeliveryTimeSetting1", deliveryEntryBlock(s.sameDayMode, s.sameDayTimes));
    field("DeliveryTimeSetting2", deliveryEntryBlock(s.dayMode, s.dayTimes));
    field("regdates", s.regdates);
    return reply;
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
        return FakeResponse::text(deliveryEntrySettings(s));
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
    // A telephone order joins the board's list in state "대기", ordered now.
    server.on("/vbPHP/deliveryorder.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const DeliveryEntryFakeState& s = DeliveryEntryFake(store);
        if (!s.orderAnswer.empty()) return FakeResponse::text(s.orderAnswer);
        const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        const std::string now = QTime::currentTime().toString(QStringLiteral("HH:mm")).toStdString();
        std::string day = req.field("day");
        if (day.empty() || day == "today") day = today;
        DeliveryFakeOrder o;
        o.day = today;
        o.state = "대기";
        o.fields = {{"regdates", today},
                    {"regdates2", FakeWeekday(today)},
                    {"regdates3", now},
                    {"regdatess", day},
                    {"regdatess3", req.field("time").empty() ? now : req.field("time")},
                    {"timeeffect", ""},
                    {"type1", req.field("type1")},
                    {"type2", req.field("type2")},
                    {"quickcheck", req.field("DeliveryWhereText").empty() ? "일반" : req.field("DeliveryWhereText")},
                    {"phone", req.field("phonet")},
                    {"address", req.field("address")},
                    {"addressPlus", req.field("addressplus")},
                    {"paytype", req.field("paytype")},
                    {"totalprice", req.field("totalprice")},
                    {"deliverytip", req.field("deliverytip")},
                    {"menu", req.field("menut")},
                    {"memo", req.field("memot")}};
        DeliveryFakeAppend(store, o);
        return FakeResponse::text("성공");
    });
}
