#include "fake_server/endpoints_delivery.h"

#include "fake_server/endpoints_analysis.h"

#include <QDate>

#include <array>

namespace {

std::string deliveryTagged(const std::string& name, const std::string& value) {
    return name + "[" + value + "]" + name;
}

}  // namespace

DeliveryFakeState& DeliveryFake(FakeStore& store) { return store.area<DeliveryFakeState>("delivery"); }

KVFAKE_ENDPOINTS(delivery) {
    server.on("/vbPHP/deliveryorderload.php", [](const FakeRequest& req, FakeStore& store) {
        // The start-up copy of every past order asks with its own filter.
        if (IsAnalysisListRequest(req)) return AnalysisOrderList(req, store, 3);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const DeliveryFakeState& s = DeliveryFake(store);
        const std::string today =
            s.today.empty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() : s.today;
        const std::string day = req.field("day"), day2 = req.field("day2"), select = req.field("select");
        const bool skipOld = req.field("noshowt") == "Y";
        static const std::array<std::string, 6> words{"all", "대기", "수락", "출발", "완료", "취소"};
        static const std::array<std::string, 6> tags{"allcount", "scount", "ycount", "dcount", "fcount", "xcount"};
        std::array<int, 6> counts{};
        std::string records;
        for (const DeliveryFakeOrder& o : s.orders) {
            if (day != "all" && (o.day < day || o.day > day2)) continue;
            if (skipOld && o.day < today) continue;
            ++counts[0];
            for (size_t i = 1; i < words.size(); ++i)
                if (o.state == words[i]) ++counts[i];
            if (select != "all" && select != o.state) continue;
            std::string record = deliveryTagged("num", std::to_string(o.num)) + deliveryTagged("day", o.day) +
                                 deliveryTagged("YN", o.state);
            for (const auto& [name, value] : o.fields) record += deliveryTagged(name, value);
            records += "<menurzzs>" + record + "</menurzzs>";
        }
        std::string reply = "성공 ";
        for (size_t i = 0; i < tags.size(); ++i) reply += deliveryTagged(tags[i], std::to_string(counts[i]));
        return FakeResponse::text(reply + records);
    });
}
