#include "fake_server/endpoints_delivery.h"

#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <array>

// The address list a registration or an address edit sends is kept, but never read back: it holds
// the closing markers of the reply's own address fields.
const std::string kAddressListField = "addressText";

namespace {

std::string deliveryTagged(const std::string& name, const std::string& value) {
    return name + "[" + value + "]" + name;
}

// The server's own day: what it stamps and what it counts as past follow one clock.
std::string deliveryToday(const FakeStore& store, const DeliveryFakeState& s) {
    return s.today.empty() ? FakeNow(store).date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() : s.today;
}

std::string deliveryNow() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// The moment the sample's fixed times were written for: the evening's first orders are in.
const QTime kDeliverySampleNow(18, 15);

void addDeliverySamples(DeliveryFakeState& s, const FakeStore& store) {
    auto order = [&](int num, const std::string& state, const QTime& time, const std::string& phone,
                     const std::string& address, const std::string& pay, int price, int tip,
                     const std::vector<FakeMenuLine>& menu, const std::string& request,
                     const std::string& depositor = std::string()) {
        const QDateTime placed = SampleTime(store, SampleToday(s.today), time, kDeliverySampleNow);
        const std::string day = SampleDay(placed), clock = SampleClock(placed);
        const auto stamp = [&](int seconds) {
            return placed.addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        };
        DeliveryFakeOrder o;
        o.num = num;
        o.day = day;
        o.state = state;
        o.fields = {{"regdates", day},
                    {"regdates2", FakeWeekday(day)},
                    {"regdates3", clock},
                    {"regdatess", day},
                    {"regdatess3", clock},
                    {"timeeffect", "25분"},
                    {"type1", "0"},
                    {"type2", "0"},
                    {"quickcheck", "일반"},
                    {"phone", phone},
                    {"address", address},
                    {"addressPlus", "101호"},
                    {"paytype", pay},
                    {"totalprice", std::to_string(price)},
                    {"deliverytip", std::to_string(tip)},
                    {"menu", FakeOrderMenu(menu)},
                    {"memo", request},
                    {"buyerbankt", depositor}};
        if (state == "출발" || state == "완료") o.fields["stateStart"] = stamp(30);
        if (state == "완료") o.fields["startFinish"] = stamp(50);
        s.orders.push_back(o);
    };
    order(2001, "대기", QTime(18, 5), "01012345678", "서울시 마포구 서교동 12-3", "1", 23000, 3000,
          {{"치킨", 1, 20000, {{"소스", {"양념", "간장"}}}}, {"콜라", 1, 3000, {}}}, "문 앞에 놓아 주세요.!줄바꿈!벨은 누르지 마세요.");
    order(2002, "대기", QTime(18, 12), "0212345678", "서울시 마포구 합정동 45", "3", 18000, 2000, {{"피자", 1, 18000, {}}},
          "피클 많이 주세요.");
    order(2003, "수락", QTime(17, 50), "01098765432", "서울시 용산구 한남동 7", "4", 32000, 0,
          {{"족발", 1, 32000, {{"크기", {"대"}}}}}, "경비실에 맡겨 주세요.", "박입금");
    order(2004, "출발", QTime(17, 30), "01055556666", "서울시 중구 명동 1", "5", 15000, 2500, {{"떡볶이", 2, 15000, {}}},
          "덜 맵게 해 주세요.");
    order(2005, "완료", QTime(17, 0), "01077778888", "서울시 종로구 관철동 9", "0", 27000, 3000, {{"보쌈", 1, 27000, {}}},
          "수저는 빼 주세요.");
    order(2006, "거절", QTime(16, 40), "01011112222", "서울시 강서구 화곡동 3", "2", 9000, 2000, {{"김밥", 3, 9000, {}}}, "");
    order(2007, "취소", QTime(16, 20), "01033334444", "서울시 은평구 불광동 8", "1", 12000, 2000, {{"냉면", 1, 12000, {}}},
          "");
    // Requested for a later time: its requested and remaining time show.
    const QDateTime requested = SampleTime(store, SampleToday(s.today), QTime(19, 0), kDeliverySampleNow);
    s.orders[1].fields["type1"] = "1";
    s.orders[1].fields["regdatess"] = SampleDay(requested);
    s.orders[1].fields["regdatess3"] = SampleClock(requested);
    s.orders[1].fields["timeeffect"] = "55분";
}

}  // namespace

DeliveryFakeState& DeliveryFake(FakeStore& store) {
    DeliveryFakeState& s = store.area<DeliveryFakeState>("delivery");
    if (!s.sampled) {
        s.sampled = true;
        addDeliverySamples(s, store);
    }
    // On the live clock the minutes left to each requested time are counted afresh whenever
    // the delivery orders are read.
    if (store.live())
        for (DeliveryFakeOrder& o : s.orders) FakeCountMinutesLeft(o.fields, "분");
    return s;
}

int DeliveryFakeAppend(FakeStore& store, DeliveryFakeOrder order) {
    DeliveryFakeState& s = DeliveryFake(store);
    if (order.num == 0) {
        order.num = 1;
        for (const DeliveryFakeOrder& o : s.orders) order.num = std::max(order.num, o.num + 1);
    }
    s.orders.push_back(std::move(order));
    return s.orders.back().num;
}

std::string DeliveryFakeStateOf(FakeStore& store, int num) {
    for (const DeliveryFakeOrder& o : DeliveryFake(store).orders)
        if (o.num == num) return o.state;
    return std::string();
}

KVFAKE_ENDPOINTS(delivery) {
    server.on("/vbPHP/deliveryorderload.php", [](const FakeRequest& req, FakeStore& store) {
        // The start-up copy of every past order asks with its own filter.
        if (IsAnalysisListRequest(req)) return AnalysisOrderList(req, store, 3);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const DeliveryFakeState& s = DeliveryFake(store);
        const std::string today = deliveryToday(store, s);
        const std::string day = req.field("day"), day2 = req.field("day2"), select = req.field("select");
        const bool skipOld = req.field("noshowt") == "Y";
        // Count i counts the orders of box i; filter i lists the orders of its own state. The
        // 거부/취소 box counts refused, cancelled and no-show orders alike, while its filter
        // (거절) lists the refused ones only: a count is no number of records a filter lists.
        static const std::array<std::string, 6> words{"all", "대기", "수락", "거절", "출발", "완료"};
        static const std::array<std::string, 6> tags{"allcount", "scount", "ycount", "ncounts", "startcount", "finishcount"};
        const auto countedBy = [](const std::string& word, const std::string& state) {
            return word == "all" || state == word || (word == "거절" && (state == "취소" || state == "noshow"));
        };
        std::array<int, 6> counts{};
        std::string records;
        for (const DeliveryFakeOrder& o : s.orders) {
            if (day != "all" && (o.day < day || o.day > day2)) continue;
            if (skipOld && o.day < today) continue;
            for (size_t i = 0; i < words.size(); ++i)
                if (countedBy(words[i], o.state)) ++counts[i];
            if (select != "all" && select != o.state) continue;
            records += "<menurzzs>" + DeliveryFakeRecord(o) + "</menurzzs>";
        }
        std::string reply = "성공 ";
        if (!s.quickSetting.empty()) reply += deliveryTagged("DeliveryQuickSetting", s.quickSetting);
        reply += deliveryTagged("DeliveryYN", LoginFake(store).deliveryYN);
        for (size_t i = 0; i < tags.size(); ++i) reply += deliveryTagged(tags[i], std::to_string(counts[i]));
        return FakeResponse::text(reply + records);
    });
    // The state change of one delivery order. Refusals carry the payment gateway's cancel
    // password; an acceptance carries its delivery minutes.
    server.on("/Admin/deliverystatechangeYN.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        DeliveryFakeState& s = DeliveryFake(store);
        if (!s.stateChangeReply.empty()) return FakeResponse::text(s.stateChangeReply);
        static const std::array<std::string, 5> states{"대기", "수락", "거절", "출발", "완료"};
        const std::string to = req.field("YNt");
        if (std::find(states.begin(), states.end(), to) == states.end()) return FakeResponse::text("실패 잘못된 요청");
        if ((to == "거절") != req.has("cancelpw")) return FakeResponse::text("실패 결제취소 비밀번호");
        if (to == "수락" && !req.has("Minutes")) return FakeResponse::text("실패 배달시간");
        for (DeliveryFakeOrder& o : s.orders) {
            if (std::to_string(o.num) != req.field("deliverynum")) continue;
            o.state = to;
            if (to == "수락") o.fields["minutes"] = req.field("Minutes");
            if (to == "출발") o.fields["stateStart"] = deliveryNow();
            if (to == "완료") o.fields["startFinish"] = deliveryNow();
            if (to == "거절" && !s.gatewayMessage.empty())
                return FakeResponse::text("성공 <rzz>{\"resultMsg\":\"" + s.gatewayMessage +
                                          "\",\"pgResultCode\":\"0000\"}</rzz>");
            return FakeResponse::text("성공");
        }
        return FakeResponse::text("실패 주문 없음");
    });
}

std::string DeliveryFakeRecord(const DeliveryFakeOrder& o) {
    return ListRecordText({{"num", std::to_string(o.num)}, {"day", o.day}, {"YN", o.state}}, o.fields, o.listOrder, o.spaced,
                          {kAddressListField});
}

std::string DeliveryFakeDetail(FakeStore& store, const std::string& num) {
    for (const DeliveryFakeOrder& o : DeliveryFake(store).orders) {
        if (std::to_string(o.num) != num) continue;
        const auto field = [&o](const char* name) {
            const auto it = o.fields.find(name);
            return it == o.fields.end() ? std::string() : it->second;
        };
        std::string out = "성공 num[" + num + "]num YN[" + o.state + "]YN regdate[" + field("regdates") + " " +
                          field("regdates3") + ":00]regdate deliveryregdate[" + field("regdatess") + " " +
                          field("regdatess3") + ":00]deliveryregdate";
        std::map<std::string, std::string> fields = o.fields;
        fields.emplace("deliverytime", std::string());
        fields["DeliverySetting1"] = DeliveryFake(store).deliverySetting1;
        // The list shows the remaining time with its unit; the detail carries the minutes.
        std::string& remaining = fields["timeeffect"];
        const std::string unit = "분";
        if (remaining.size() > unit.size() && remaining.compare(remaining.size() - unit.size(), unit.size(), unit) == 0)
            remaining.resize(remaining.size() - unit.size());
        // The number once, first: an order whose list record places it among its fields (the
        // store keeps it there as "num") still has one.
        for (const auto& [name, value] : fields)
            if (name != "menu" && name != "num" && name != kAddressListField) out += " " + name + "[" + value + "]" + name;
        // The reply always ends with the menu.
        return out + " menu[" + field("menu") + "]menu ";
    }
    return std::string();
}
