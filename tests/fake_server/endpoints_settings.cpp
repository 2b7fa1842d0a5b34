// The settings pages: the delivery page's options ("/program/deliveryloading.php",
// "/program/deliverysave.php") and hours ("/program/deliverytimeloading.php",
// "/program/deliverytimesave.php").
#include "fake_server/endpoints_settings.h"

#include "fake_server/fake_server.h"

namespace {
std::string tagged(const std::map<std::string, std::string>& values, const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) {
        const auto it = values.find(k);
        if (it != values.end()) out += k + "[" + it->second + "]" + k + "\n";
    }
    return out;
}

// Keeps every known key the body carries; a body without all of them changes nothing.
FakeResponse keep(const FakeRequest& req, const FakeStore& store, std::map<std::string, std::string>& into,
                  const std::vector<std::string>& keys) {
    if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
    for (const std::string& k : keys)
        if (!req.has(k)) return FakeResponse::text("실패");
    for (const std::string& k : keys) into[k] = req.field(k);
    return FakeResponse::text("성공");
}
}  // namespace

const std::vector<std::string>& FakeDeliverySettings::optionKeys() {
    static const std::vector<std::string> keys{
        "DeliveryBankT",    "DeliveryPayTypeNo",  "DeliveryInfoT",     "DeliveryPlusT",
        "DeliveryWhereT",   "DeliveryOrderT",     "DeliverySetting1",  "DeliveryQuickSetting",
        "DeliveryMinP",     "deliveryheadert1",   "DeliveryETCInfo",   "deliveryheadert2",
        "DeliveryETCInfo2", "DeliveryBankInfoAlramTEXT", "DeliverySetting2", "DeliveryMinPrice",
        "DeliveryMinPrice2", "DeliveryTip",       "DeliverySetting2_2", "DeliveryMinPrice_2",
        "DeliveryMinPrice2_2", "DeliveryTip2"};
    return keys;
}

const std::vector<std::string>& FakeDeliverySettings::hourKeys() {
    static const std::vector<std::string> keys{
        "DeliveryTimeSettingType",  "DeliveryTimeSetting1",   "DeliveryTimeSetting2",   "DeliveryTimeSetting1_visiblenone",
        "DeliveryTimeSettingType2", "DeliveryTimeSetting1_2", "DeliveryTimeSetting2_2", "DeliveryTimeSetting2_visiblenone"};
    return keys;
}

FakeDeliverySettings::FakeDeliverySettings() {
    options = {
        {"DeliveryBankT", "BANKYN[Y]BANKYN BANKTEXT[샘플은행 123-456-789012!줄바꿈!예금주 샘플매장]BANKTEXT"},
        {"DeliveryPayTypeNo", "N"},
        {"DeliveryInfoT", "샘플매장 배달 서비스입니다."},
        {"DeliveryPlusT", "2만원 이상 주문 시 음료 증정"},
        {"DeliveryWhereT", "쌀: 국내산!줄바꿈!돼지고기: 국내산"},
        {"DeliveryOrderT", "주문 후 40분 안에 도착합니다."},
        {"DeliverySetting1", "Y"},
        {"DeliveryQuickSetting", "Y"},
        {"DeliveryMinP", "12000"},
        {"deliveryheadert1", "퀵 배달 안내"},
        {"DeliveryETCInfo", "요청사항을 적어주세요."},
        {"deliveryheadert2", "택배 배송 안내"},
        {"DeliveryETCInfo2", "부재 시 문 앞에 놓아주세요."},
        {"DeliveryBankInfoAlramTEXT", "입금 확인 후 조리를 시작합니다."},
        {"DeliverySetting2", "0"},
        {"DeliveryMinPrice", "30000"},
        {"DeliveryMinPrice2", "3000"},
        {"DeliveryTip", "<plusdong>역삼동</plusdong><plusprice>2000</plusprice><plusdong>삼성동</plusdong><plusprice>3000</plusprice>"},
        {"DeliverySetting2_2", "1"},
        {"DeliveryMinPrice_2", "50000"},
        {"DeliveryMinPrice2_2", "4000"},
        {"DeliveryTip2", ""},
    };
    hours = {
        {"DeliveryTimeSettingType", "0"},
        {"DeliveryTimeSetting1", "SettingText[1]SettingText <time1>오전 11시 30분</time1><time2>11:30</time2><time1>오후 5시 00분</time1><time2>17:00</time2>"},
        {"DeliveryTimeSetting2", "SettingText[0]SettingText SettingTime[0]SettingTime "},
        {"DeliveryTimeSetting1_visiblenone", "N"},
        {"DeliveryTimeSettingType2", "1"},
        {"DeliveryTimeSetting1_2", "SettingText[0]SettingText "},
        {"DeliveryTimeSetting2_2", "SettingText[1]SettingText SettingTime[2]SettingTime <time1>오후 2시 00분</time1><time2>14:00</time2>"},
        {"DeliveryTimeSetting2_visiblenone", "Y"},
    };
}

FakeDeliverySettings& FakeDeliverySettings::of(FakeStore& store) {
    return store.area<FakeDeliverySettings>("delivery settings");
}

KVFAKE_ENDPOINTS(settings) {
    server.on("/program/deliveryloading.php", [](const FakeRequest& req, FakeStore& store) {
        FakeDeliverySettings& d = FakeDeliverySettings::of(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(d.emptyLoads ? std::string() : tagged(d.options, FakeDeliverySettings::optionKeys()));
    });
    server.on("/program/deliverysave.php", [](const FakeRequest& req, FakeStore& store) {
        return keep(req, store, FakeDeliverySettings::of(store).options, FakeDeliverySettings::optionKeys());
    });
    server.on("/program/deliverytimeloading.php", [](const FakeRequest& req, FakeStore& store) {
        FakeDeliverySettings& d = FakeDeliverySettings::of(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(d.emptyLoads ? std::string() : tagged(d.hours, FakeDeliverySettings::hourKeys()));
    });
    server.on("/program/deliverytimesave.php", [](const FakeRequest& req, FakeStore& store) {
        return keep(req, store, FakeDeliverySettings::of(store).hours, FakeDeliverySettings::hourKeys());
    });
}
