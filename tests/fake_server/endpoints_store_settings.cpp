// The store settings window's saves: the link button ("/Admin/functioneditmaplinkb.php"),
// the map link ("/Admin/functioneditmaplink.php"), the hide-unused option
// ("/Admin/functioneditbuttonhide.php") and the opening hours ("/Admin/opentimeedit.php").
// They change the login area's store record, which the function check answers from.
#include "fake_server/endpoints_login.h"
#include "fake_server/fake_server.h"

#include <string>

namespace {

// Takes one or two digits, so "7" and "07" pass while "", "123" and "-1" do not. The length limit
// also keeps the later std::stoi calls within range.
bool storeEditNumber(const std::string& v) {
    if (v.empty() || v.size() > 2) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// The handlers share one order of steps: login, then the reply a test forces with storeEditReply,
// then the check of the value, then the write. A forced reply therefore hides a bad value but not
// a failed login.
KVFAKE_ENDPOINTS(store_settings) {
    server.on("/Admin/functioneditmaplinkb.php", [](const FakeRequest& req, FakeStore& store) {
        LoginFakeState& s = LoginFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.storeEditReply.empty()) return FakeResponse::text(s.storeEditReply);
        // A request without the key is refused here, before it can overwrite the stored link.
        if (!req.has("maplinkb")) return FakeResponse::text("실패");
        s.maplinkb = req.field("maplinkb");
        return FakeResponse::text("성공");
    });
    server.on("/Admin/functioneditmaplink.php", [](const FakeRequest& req, FakeStore& store) {
        LoginFakeState& s = LoginFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.storeEditReply.empty()) return FakeResponse::text(s.storeEditReply);
        if (!req.has("link")) return FakeResponse::text("실패");
        s.mapLink = req.field("link");
        return FakeResponse::text("성공");
    });
    server.on("/Admin/functioneditbuttonhide.php", [](const FakeRequest& req, FakeStore& store) {
        LoginFakeState& s = LoginFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.storeEditReply.empty()) return FakeResponse::text(s.storeEditReply);
        // Just the exact letters "Y" and "N" are stored; "y" or an empty value is refused.
        const std::string v = req.field("buttonHideYN");
        if (v != "Y" && v != "N") return FakeResponse::text("실패");
        s.buttonHideYN = v;
        return FakeResponse::text("성공");
    });
    // Hours 0-24 and minutes 0-50, as the window sends them; anything else is refused.
    server.on("/Admin/opentimeedit.php", [](const FakeRequest& req, FakeStore& store) {
        LoginFakeState& s = LoginFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.storeEditReply.empty()) return FakeResponse::text(s.storeEditReply);
        const std::string open = req.field("opentime"), end = req.field("endtime");
        const std::string openM = req.field("opentimem"), endM = req.field("endtimem");
        // Must run before the range check, because std::stoi throws on text without digits.
        for (const std::string& v : {open, end, openM, endM})
            if (!storeEditNumber(v)) return FakeResponse::text("실패");
        // Each number is judged alone: opening at 22 and closing at 2 passes, and so does 24 with
        // 50 minutes.
        if (std::stoi(open) > 24 || std::stoi(end) > 24 || std::stoi(openM) > 50 || std::stoi(endM) > 50)
            return FakeResponse::text("실패");
        // Written after all four values have passed, so a refusal leaves the old hours whole. The
        // text is kept as sent: "09" stays "09".
        s.opentime = open;
        s.closetime = end;
        s.opentimeM = openM;
        s.closetimeM = endM;
        return FakeResponse::text("성공");
    });
}
