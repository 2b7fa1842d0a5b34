#include "fake_server/endpoints_entry.h"

#include "fake_server/endpoints_points.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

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
        const std::string phone = entryDigits(req.field("phonet"));
        const FakeMembers& members = FakeMembers::of(store);
        for (const FakeMember& m : members.members) {
            if (phone.empty() || FakeMemberPhoneKey(m.phone) != phone) continue;
            const std::string name = entryTagged("name", m.name), memo = entryTagged("memo", FakeMemberMemoLines(m.memo));
            const std::string fields = (EntryFake(store).lookupMemoFirst ? memo + " " + name : name + " " + memo) + " " +
                                       entryTagged("phone", phone);
            const std::string nums = entryTagged("nums", m.nums) + " ";
            // The member in the store's form: in its record, in its record and again at the head,
            // or at the head alone.
            switch (members.form) {
            case FakeMemberForm::InRecord: return FakeResponse::text("성공 <menurzzs>" + nums + fields + "</menurzzs>");
            case FakeMemberForm::RecordAndHead:
                return FakeResponse::text("성공 <menurzzs>" + nums + name + " " + entryTagged("phone", phone) + "</menurzzs> " +
                                          nums + fields);
            case FakeMemberForm::AtHead: break;
            }
            return FakeResponse::text("성공 " + fields);
        }
        return FakeResponse::text("없음");
    });
    // An associate member: the number joins the store's members with the memo typed, so the
    // next look-up (here or in the points dialog) finds it. A number that is already a member
    // stays as it is.
    server.on("/program/RecommendPhoneShopMoveNoSMS.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const std::string phone = entryDigits(req.field("phonet"));
        EntryFake(store).associates.push_back({phone, std::string(), req.field("memotext")});
        if (phone.empty()) return FakeResponse::text("실패");
        AddFakeAssociateMember(store, phone, req.field("memotext"));
        return FakeResponse::text("성공");
    });
    // A telephone order joins the list (in registeredState) as the board and the detail read it: placed now, picked
    // up at the clock time of the hour and minute items sent (the last hour item, the end of the day,
    // as FakeEntryMoment stores it), under the day's next serial.
    server.on("/vbPHP/TOorder.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        EntryFakeState& s = EntryFake(store);
        if (!s.orderAnswer.empty()) return FakeResponse::text(s.orderAnswer);
        TakeoutFakeState& takeout = TakeoutFake(store);
        const QDateTime stamp = FakeNow(store);
        const std::string today = stamp.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        const std::string now = stamp.toString(QStringLiteral("HH:mm")).toStdString();
        TakeoutFakeOrder o;
        o.num = s.nextOrderNum++;
        for (const TakeoutFakeOrder& other : takeout.orders) o.num = std::max(o.num, other.num + 1);
        const auto [pickupDay, pickup] = FakeEntryMoment(store, req.field("day"), req.field("time"));
        o.day = pickupDay;
        o.state = s.registeredState;
        o.fields = {{"serialnumber", TakeoutFakeNextSerial(takeout, o.day)},
                    {"regdates", today},
                    {"regdates2", FakeWeekday(today)},
                    {"regdates3", now},
                    {"regdatess", o.day},
                    {"regdatess2", FakeWeekday(o.day)},
                    {"regdatess3", pickup},
                    {"timeeffect", std::to_string(FakeMinutesUntil(o.day, pickup))},
                    {"requestname", ""},
                    {"phone", req.field("phonet")},
                    {"where", req.field("where") == "포장" ? std::string() : req.field("where")},
                    {"pay", req.field("pay")},
                    {"buyerbankt", req.field("buyerbankt")},
                    {"toname", "전화주문"},
                    {"menu", req.field("menu")},
                    {"memo", req.field("memo")},
                    {"tocarNumber", req.field("tocarNumber")},
                    {"tocarKind", req.field("tocarKind")},
                    {"tocarColor", req.field("tocarColor")}};
        if (!req.field("personcount").empty()) o.fields["personcount"] = req.field("personcount");
        takeout.orders.push_back(o);
        if (std::exchange(s.webOrderAlongside, false)) {
            TakeoutFakeOrder web = o;
            web.num = o.num + 1;
            web.state = "대기";
            web.fields["serialnumber"] = TakeoutFakeNextSerial(takeout, o.day);
            web.fields["toname"] = "웹주문";
            web.fields["menu"] = FakeOrderMenu({{"콜라", 1, 2000, {}}});
            web.fields["memo"] = "";
            takeout.orders.push_back(web);
        }
        return FakeResponse::text("성공");
    });
}
