/*
 * Answers the store login, the administrator's store list and store flag, the service switches,
 * the coupons and the message credit. The handlers share one LoginFakeState, kept in the store
 * under "login", so a switch saved through functionedit.php shows in the next reply that reads it.
 * The /bestAdmin requests are checked against the administrator account, the others against the
 * store's login pair. A non-empty canned reply in the state goes out in place of the built one.
 * The waiting minutes and the unavailable periods come from the settings area instead.
 */
#include "fake_server/endpoints_login.h"

#include "fake_server/endpoints_settings.h"

#include <map>

LoginFakeState& LoginFake(FakeStore& store) { return store.area<LoginFakeState>("login"); }

namespace {

// The name closes the value as well as opening it: field("num", "7") gives "num[7]num". The value
// goes in as it stands, without escaping.
std::string field(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

bool adminMatches(const FakeRequest& req, FakeStore& store) {
    const LoginFakeState& s = LoginFake(store);
    return req.field("ID") == s.adminId && req.field("PassWord") == s.adminPassword;
}

// The store list as the server writes it: other stores around ours, markers with blanks.
std::string storeList(FakeStore& store) {
    const LoginFakeState& s = LoginFake(store);
    if (!s.storeList.empty()) return s.storeList;
    // Blanks vary within a record, one between ID and num but two before tel and license, so
    // fields are found by their markers, not by offsets.
    const auto record = [](const std::string& id, const std::string& num, const std::string& address,
                           const std::string& tel, const std::string& license) {
        return "<rzz>" + field("ID", id) + " " + field("num", num) + " address[" + address + "]address  tel[" + tel +
               "]tel  license[" + license + "]license </rzz>";
    };
    // The other store stands first, so a reader that takes the first record gets num 7 instead of
    // ours. Our num is memberSrl, the number memberstate.php expects back as "membersrl".
    return "목록 " + record("other", "7", "부산", "0311234567", "000-00-00000") +
           record(store.id, s.memberSrl, s.storeAddress, s.storeTel, s.storeLicense);
}

std::string coupons(FakeStore& store) {
    const LoginFakeState& s = LoginFake(store);
    if (!s.couponReply.empty()) return s.couponReply;
    // The second coupon leaves out couponname2, the discount fields and timeText, so a reader also
    // meets a record with fields missing.
    return "<menurzzs>" + field("num", "11") + " " + field("couponname", "첫방문") + " " +
           field("couponname2", "first") + " " + field("USE", "Y") + " " + field("discountYN", "Y") + " " +
           field("discount", "1000") + " " + field("timeText", "30") + "</menurzzs>" + "<menurzzs>" +
           field("num", "12") + " " + field("couponname", "생일") + " " + field("USE", "N") + "</menurzzs>";
}

}  // namespace

std::string SellerCodeFields(const SellerCodeFake& s) {
    std::string text = field("QRC", s.qrc) + " " + field("CodeInfoText", s.codeInfoText) + " " +
                       field("GiftInfoText", s.giftInfoText) + " " + field("QRCYN", s.qrcYN) + " " +
                       field("QRCSet", s.qrcSet) + " ";
    // Replaces the level records alone; the QRC and text fields before them still come from the
    // state.
    if (!s.levelRecords.empty()) return text + s.levelRecords;
    // Only num, levelnum, levelname and codeYN vary by level. "num[" also occurs inside
    // "levelnum[", so with num written first a plain search from the record's start meets the
    // right field.
    for (const SellerLevelFake& l : s.levels)
        text += "<menurzzs>" + field("num", l.num) + " " + field("levelnum", l.levelnum) + " " +
                field("levelname", l.levelname) + " " + field("cash", "1") + " " + field("card", "1") + " " +
                field("cashcard", "0") + " " + field("point", "100") + " " + field("codeYN", l.codeYN) + " " +
                field("YN", "Y") + "</menurzzs>";
    return text;
}

KVFAKE_ENDPOINTS(login) {
    server.on("/program/logins.php", [](const FakeRequest& req, FakeStore& store) {
        // Stands before the account check, so a wrong login pair gets the canned reply too.
        if (!LoginFake(store).loginReply.empty()) return FakeResponse::text(LoginFake(store).loginReply);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패\r\n\r\n");
        return FakeResponse::text("로그인 성공\r\n\r\n" + field("번호", store.storeNo) + " " +
                                  field("storename", store.storeName) + " " +
                                  SellerCodeFields(LoginFake(store).sellerCode));
    });
    server.on("/bestAdmin/memberloading.php", [](const FakeRequest& req, FakeStore& store) {
        if (!adminMatches(req, store)) return FakeResponse::text("권한 없음");
        return FakeResponse::text(storeList(store));
    });
    server.on("/bestAdmin/memberstate.php", [](const FakeRequest& req, FakeStore& store) {
        const LoginFakeState& s = LoginFake(store);
        // A wrong administrator account and an unknown store number get the same answer.
        if (!adminMatches(req, store) || req.field("membersrl") != s.memberSrl) return FakeResponse::text("없음");
        return FakeResponse::text(field("menutitlecustomYN", s.menuTitleCustom));
    });
    server.on("/Admin/functioncheck.php", [](const FakeRequest& req, FakeStore& store) {
        const LoginFakeState& s = LoginFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.functionCheckReply.empty()) return FakeResponse::text(s.functionCheckReply);
        std::string reply;
        // An empty value drops the whole field, rather than sending "opentime[]opentime".
        const auto add = [&reply](const std::string& name, const std::string& value) {
            if (!value.empty()) reply += field(name, value) + " ";
        };
        add("zzimYN", s.zzimYN);
        add("takeoutYN", s.takeoutYN);
        add("WaitYN", s.waitYN);
        add("buttonHideYN", s.buttonHideYN);
        add("WaitYN2", s.waitYN2);
        // Read from the same entry that functionedit.php writes for "WaitMinute", so a saved value
        // comes back here.
        add("WaitMinute", FakeWaitingSettings::of(store).values["WaitMinute"]);
        add("TOTime", s.toTime);
        // Separate from deliveryYN: saving the "delivery" switch does not change this field.
        add("DeliveryYN", s.checkDeliveryYN);
        add("mapLink", s.mapLink);
        add("maplinkb", s.maplinkb);
        add("opentime", s.opentime);
        add("closetime", s.closetime);
        add("opentimeM", s.opentimeM);
        add("closetimeM", s.closetimeM);
        return FakeResponse::text(reply + FakeUnavailablePeriods::records(store));
    });
    // The service switches of every board and the takeout preparation time share one endpoint:
    // CheckT1 names the switch, CheckT2 carries "ON"/"OFF" (or the typed time for "TOWait").
    server.on("/Admin/functionedit.php", [](const FakeRequest& req, FakeStore& store) {
        LoginFakeState& s = LoginFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        // Returns before anything is stored, so a refused save leaves the state as it was.
        if (!s.functionEditReply.empty()) return FakeResponse::text(s.functionEditReply);
        const std::string word = req.field("CheckT1");
        const std::string value = req.field("CheckT2");
        // The typed time is kept unchecked, and must be handled before the ON/OFF test below,
        // which would refuse a value such as "20".
        if (word == "TOWait") {
            s.toTime = value;
            return FakeResponse::text("성공");
        }
        if (word == "WaitMinute") {
            FakeWaitingSettings::of(store).values["WaitMinute"] = value;
            return FakeResponse::text("성공");
        }
        // The entries point to members, not to one store's state, so a single static table serves
        // every request. A new switch needs an entry here to be accepted.
        static const std::map<std::string, std::string LoginFakeState::*> switches = {
            {"TO", &LoginFakeState::takeoutYN}, {"zzim", &LoginFakeState::zzimYN},
            {"Wait", &LoginFakeState::waitYN},  {"Wait2", &LoginFakeState::waitYN2},
            {"delivery", &LoginFakeState::deliveryYN}};
        const auto it = switches.find(word);
        // Words and values must match exactly: "on" is refused, and nothing is changed.
        if (it == switches.end() || (value != "ON" && value != "OFF")) return FakeResponse::text("실패");
        // The request's ON/OFF becomes Y/N: "Wait2" with "OFF" sets waitYN2 to "N", which the
        // function check then sends as "WaitYN2[N]WaitYN2".
        s.*(it->second) = value == "ON" ? "Y" : "N";
        return FakeResponse::text("성공");
    });
    server.on("/vbPHP/deliveryorderloadkitchen.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        // Here an empty switch is still sent, as "DeliveryYN[]DeliveryYN".
        return FakeResponse::text(field("DeliveryYN", LoginFake(store).deliveryYN));
    });
    server.on("/vbPHP/couponload.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(coupons(store));
    });
    server.on("/program/alramsavingLoading.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(field("smsPoint", LoginFake(store).smsPoint));
    });
}
