#include "fake_server/endpoints_entry.h"

#include "fake_server/endpoints_takeout.h"

#include <algorithm>

namespace {

std::string entryTagged(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

std::string entryDigits(std::string phone) {
    phone.erase(std::remove(phone.begin(), phone.end(), '-'), phone.end());
    return phone;
}

}  // namespace

EntryFakeState& EntryFake(FakeStore& store) { return store.area<EntryFakeState>("entry"); }

KVFAKE_ENDPOINTS(entry) {
    server.on("/program/SearchMember1DetailPhone.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const EntryFakeState& s = EntryFake(store);
        const std::string phone = entryDigits(req.field("phonet"));
        for (const EntryFakeMember& m : s.members)
            if (!phone.empty() && m.phone == phone)
                return FakeResponse::text("성공 " + entryTagged("name", m.name) + entryTagged("memo", m.memo) +
                                          entryTagged("phone", m.phone));
        return FakeResponse::text("없음");
    });
    server.on("/program/RecommendPhoneShopMoveNoSMS.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        EntryFakeState& s = EntryFake(store);
        s.associates.push_back({req.field("phonet"), std::string(), req.field("memotext")});
        return FakeResponse::text("성공");
    });
    server.on("/vbPHP/TOorder.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        EntryFakeState& s = EntryFake(store);
        if (!s.orderAnswer.empty()) return FakeResponse::text(s.orderAnswer);
        TakeoutFakeOrder o;
        o.num = s.nextOrderNum++;
        o.day = req.field("day");
        o.state = "대기";
        std::string time = req.field("time");
        o.fields = {{"serialnumber", "T" + std::to_string(o.num % 1000)},
                    {"regdates", o.day},
                    {"regdatess", o.day},
                    {"regdatess3", time},
                    {"requestname", ""},
                    {"phone", req.field("phonet")},
                    {"where", req.field("where")},
                    {"pay", req.field("pay")},
                    {"buyerbankt", req.field("buyerbankt")},
                    {"toname", "전화주문"},
                    {"menu", req.field("menu")},
                    {"memo", req.field("memo")},
                    {"tocarNumber", req.field("tocarNumber")},
                    {"tocarKind", req.field("tocarKind")},
                    {"tocarColor", req.field("tocarColor")}};
        if (!req.field("personcount").empty()) o.fields["personcount"] = req.field("personcount");
        TakeoutFake(store).orders.push_back(o);
        return FakeResponse::text("성공");
    });
}
