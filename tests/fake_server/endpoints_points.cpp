// The points dialog's endpoints: the member look-up, the verification code and the payment.
#include "fake_server/endpoints_points.h"

#include "fake_server/fake_server.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// The trailing space lets fields be joined directly: ("num", "21") gives num[21]num and a space.
std::string pointsField(const std::string& name, const std::string& value) {
    return name + "[" + value + "]" + name + " ";
}

// Sets only the number and the name; callers switch on the benefits they need, and the rest keeps
// the struct's defaults.
FakeMemberCoupon memberCoupon(const std::string& num, const std::string& name) {
    FakeMemberCoupon c;
    c.num = num;
    c.couponname = name;
    return c;
}

std::string couponRecord(const FakeMemberCoupon& c) {
    return "<couponrzz>" + pointsField("num", c.num) + pointsField("couponname", c.couponname) + pointsField("USE", c.USE) +
           pointsField("discountYN", c.discountYN) + pointsField("discount", c.discount) +
           pointsField("savingYN", c.savingYN) + pointsField("saving", c.saving) + pointsField("giftYN", c.giftYN) +
           pointsField("giftText", c.giftText) + pointsField("timeText", c.timeText) + pointsField("time1", c.time1) +
           pointsField("time2", c.time2) + "</couponrzz>";
}

// The extra text goes between pointnumbers and snsi, which is where coupons held inside a full
// record belong.
std::string memberFields(const FakeMember& m, const std::string& inside = {}) {
    return pointsField("nums", m.nums) + pointsField("name", m.name) + pointsField("sex", m.sex) +
           pointsField("birthday", m.birthday) + pointsField("phone", m.phone) + pointsField("level", m.level) +
           pointsField("memo", m.memo) + pointsField("pointnumbers", m.pointnumbers) + inside + pointsField("snsi", m.snsi) +
           pointsField("snsf", m.snsf) + pointsField("snsb", m.snsb) + pointsField("snse", m.snse);
}

// The member's record in the store's form; inside: the member's coupons, given among its fields
// (after its points, or after its number where the record holds no more).
std::string memberRecord(const FakeMembers& s, const FakeMember& m, const std::string& inside = {}) {
    std::string fields;
    // The form decides how much the record itself carries. For the two shorter forms
    // oneMemberReply adds the full set of fields after the record.
    switch (s.form) {
    case FakeMemberForm::InRecord: fields = memberFields(m, inside); break;
    case FakeMemberForm::RecordAndHead:
        fields = pointsField("nums", m.nums) + inside + pointsField("name", m.name) + pointsField("phone", m.phone);
        break;
    case FakeMemberForm::AtHead: fields = pointsField("nums", m.nums) + inside; break;
    }
    return "<menurzzs>" + fields + "</menurzzs>";
}

// A member of a list: the number, name and phone, or every field where the store writes a
// member's record whole.
std::string listedMember(const FakeMembers& s, const FakeMember& m) {
    // No coupons are passed on, so a list of several members never shows them.
    if (s.form == FakeMemberForm::InRecord) return memberRecord(s, m);
    return "<menurzzs>" + pointsField("nums", m.nums) + pointsField("name", m.name) + pointsField("phone", m.phone) +
           "</menurzzs>";
}

// The number a text begins with, digit-group commas skipped ("22,000" is 22000).
long pointsNumber(std::string s) {
    // strtol stops at the first character that is not part of a number, so "3,500P" gives 3500 and
    // an empty text gives 0.
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    return std::strtol(s.c_str(), nullptr, 10);
}

// An empty number finds nobody, even if a member has no number. The pointer leads into s.members,
// so callers change the stored member through it.
FakeMember* memberNumbered(FakeMembers& s, const std::string& nums) {
    for (FakeMember& m : s.members)
        if (!nums.empty() && m.nums == nums) return &m;
    return nullptr;
}

// The counter moves on with each code, so a refreshed code differs from the one it replaces.
std::string newCode(FakeMembers& s) { return std::to_string(482910 + s.codesMade++); }

// What a payment that lacks its coupon or points answers with: the member as the store has them now.
std::string memberStanding(const FakeMembers& s, const FakeMember& m, const std::string& word) {
    std::string reply = word + " " + pointsField("pointnumbers", m.pointnumbers) + pointsField("minscore", s.minscore);
    // Lists every coupon, including those whose USE is not "Y", though settle would not accept
    // them.
    for (const FakeMemberCoupon& c : m.coupons) reply += couponRecord(c);
    return reply;
}

// All checks come before the first change, so a refused payment leaves points, coupons and code as
// they were. The order decides which answer is given when several things are wrong: code, minimum,
// coupon, then balance.
std::string settle(FakeMembers& s, FakeMember& m, const FakeRequest& req) {
    const std::string paytype = req.field("paytype");
    const long used = pointsNumber(req.field("PointNum"));
    const std::string coupon = req.field("couponNum");
    // A code is needed only when points are spent. The test for an empty stored code matters,
    // because otherwise an empty confirm field would match a member who never asked for one.
    if (used > 0 && (m.code.empty() || req.field("confirm") != m.code)) return "인증번호 문자열틀림 (적립 미완료)";
    if (used > 0 && used < pointsNumber(s.minscore)) return "최소포인트부족";
    // The coupon must be the member's own and have USE "Y"; a stopped coupon is treated like one
    // the member does not hold.
    const auto held = std::find_if(m.coupons.begin(), m.coupons.end(),
                                   [&](const FakeMemberCoupon& c) { return c.num == coupon && c.USE == "Y"; });
    if (!coupon.empty() && held == m.coupons.end()) return memberStanding(s, m, "쿠폰모잘람");
    if (used > pointsNumber(m.pointnumbers)) return memberStanding(s, m, "포인트모잘람");

    // A coupon is spent by removing it. Its discount or saving is not worked into the sums below,
    // which start from totalPrice as sent.
    if (held != m.coupons.end()) m.coupons.erase(held);
    // Card and cash receipt have rates of their own; any other payment type gets the cash rate.
    const std::string& rate = paytype == "카드" ? s.pcard : paytype == "현금영수증" ? s.scashcard : s.pcash;
    // Points are earned only on what is left after the spent points. With a total of "22,000",
    // 2000 points used and a rate of "3", the base is 20000 and 600 points are saved, so a member
    // with 3500 points ends with 3500 - 2000 + 600 = 2100. Fractions are rounded down: 221.5
    // becomes 221.
    const long base = pointsNumber(req.field("totalPrice")) - used;
    const long saved = static_cast<long>(std::floor(base * std::atof(rate.c_str()) / 100));
    const long now = pointsNumber(m.pointnumbers) - used + saved;
    m.pointnumbers = std::to_string(now);
    // Makes the code good for one payment. It also lets the member ask for a new one, since
    // SendComfirmNumber.php answers "있음" while a code is waiting.
    m.code.clear();
    ++s.paymentsSettled;
    if (!s.msgText) return "적립완료";
    return "적립완료 " + pointsField("msgText", paytype + " 적립 " + std::to_string(saved) + "P!줄바꿈!보유 " +
                                                  std::to_string(now) + "P");
}

// The store's rates and minimum, which the store writes whatever the number of members found.
std::string storeFields(const FakeMembers& s) {
    return pointsField("PointUSEYN", s.PointUSEYN) + pointsField("PointUSE", s.PointUSE) + pointsField("pcash", s.pcash) +
           pointsField("pcard", s.pcard) + pointsField("scashcard", s.scashcard) + pointsField("minscore", s.minscore);
}

std::string oneMemberReply(const FakeMembers& s, const FakeMember& m) {
    std::string coupons;
    for (const FakeMemberCoupon& c : m.coupons) coupons += couponRecord(c);
    const std::string store = storeFields(s);
    // The member's fields at the head, after its record, where the record does not hold them all.
    const std::string head = (s.form == FakeMemberForm::InRecord ? std::string() : memberFields(m)) + store;
    // couponsInside takes precedence over couponsFirst. Otherwise the coupon records stand either
    // before the member's record or at the very end, after the store's fields.
    if (m.couponsInside) return memberRecord(s, m, coupons) + head;
    return m.couponsFirst ? coupons + memberRecord(s, m) + head : memberRecord(s, m) + head + coupons;
}
}  // namespace

FakeMembers::FakeMembers() {
    // The values are given by position, so they must follow the order of FakeMember's fields. This
    // member has 3500 points and coupons with different benefits and validity settings.
    FakeMember kim{"501", "김단골", "여", "1990-05-05", "010-1234-5678", "VIP", "단골!줄바꿈!매운맛 싫어함", "3500",
                   "Y", "N", "Y", "N", {}, false, ""};
    FakeMemberCoupon range = memberCoupon("21", "봄맞이 할인");
    range.discountYN = "Y";
    range.discount = "2000";
    range.timeText = "D";
    range.time1 = "2026-03-01";
    range.time2 = "2026-03-31";
    FakeMemberCoupon today = memberCoupon("22", "오늘만 적립");
    today.savingYN = "Y";
    today.saving = "5";
    today.timeText = "0";
    FakeMemberCoupon days = memberCoupon("23", "음료 증정");
    days.giftYN = "Y";
    days.giftText = "콜라";
    days.discount = "500";  // present, but the discount is switched off
    FakeMemberCoupon stopped = memberCoupon("24", "지난 쿠폰");
    // With USE "N" the coupon is still listed, but paying with it gives "쿠폰모잘람".
    stopped.USE = "N";
    stopped.timeText = "7";
    kim.coupons = {range, today, days, stopped};
    FakeMember lee{"502", "이쿠폰", "남", "1985-01-01", "010-5555-6666", "일반", "", "0", "N", "N", "N", "Y", {}, true, ""};
    lee.coupons = {memberCoupon("31", "첫방문 쿠폰")};
    // This member and the next share a phone number, so looking it up gives the reply for several
    // members.
    const FakeMember park{"503", "박공유", "남", "", "010-7777-8888", "일반", "", "0", "N", "N", "N", "N", {}, false, ""};
    const FakeMember choi{"504", "최공유", "여", "", "010-7777-8888", "일반", "", "0", "N", "N", "N", "N", {}, false, ""};
    members = {kim, lee, park, choi};
}

FakeMembers& FakeMembers::of(FakeStore& store) { return store.area<FakeMembers>("points"); }

namespace {
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // Continues behind each replacement, so the inserted text is not searched again; the searched
    // text must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
}  // namespace

// Reduces a phone number to bare digits, so that differently written forms of one number compare
// equal. A plus sign counts only before the first digit.
std::string FakeMemberPhoneKey(const std::string& phone) {
    std::string digits;
    bool plus = false;
    for (const char c : phone) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '+' && digits.empty())
            plus = true;
    }
    // Turns the Korean country code into the domestic leading zero: "+82 10-1234-5678" and "+82
    // 010-1234-5678" both become 01012345678. Without the plus, a leading 82 is left as it is.
    if (plus && digits.rfind("82", 0) == 0) digits = digits.compare(2, 1, "0") == 0 ? digits.substr(2) : "0" + digits.substr(2);
    return digits;
}

std::string FakeMemberMemoLines(const std::string& memo) { return replaceAll(memo, "!줄바꿈!", "\r\n"); }

// phoneDigits must already be in the form FakeMemberPhoneKey returns, since it is compared with
// that key. If a member has the number, nothing changes, not even the memo.
void AddFakeAssociateMember(FakeStore& store, const std::string& phoneDigits, const std::string& memo) {
    FakeMembers& s = FakeMembers::of(store);
    for (const FakeMember& m : s.members)
        if (FakeMemberPhoneKey(m.phone) == phoneDigits) return;
    FakeMember m;
    // Follows the number of members, so the first one added to the four built-in members gets 605.
    m.nums = std::to_string(601 + s.members.size());
    m.phone = phoneDigits;
    m.pointnumbers = "0";
    // Stores line breaks in the escaped form that FakeMemberMemoLines turns back.
    m.memo = replaceAll(memo, "\r\n", "!줄바꿈!");
    s.members.push_back(m);
}

KVFAKE_ENDPOINTS(points) {
    server.on("/program/SearchMember1Detail6.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const FakeMembers& s = FakeMembers::of(store);
        // Compared as sent with each member's key, so it has to be digits only; an empty number
        // finds nobody.
        const std::string phone = req.field("phonet");
        std::vector<const FakeMember*> found;
        for (const FakeMember& m : s.members)
            if (!phone.empty() && FakeMemberPhoneKey(m.phone) == phone) found.push_back(&m);
        if (found.empty()) return FakeResponse::text("회원이 없습니당");
        // Only a single match gets the full reply with coupons; members who share a number come as
        // a short list to choose from.
        if (found.size() == 1) return FakeResponse::text(oneMemberReply(s, *found.front()));
        // The members who share the number, with the store's rates at the head: before the records
        // where the store writes its members' fields at the head, after them otherwise.
        std::string list;
        for (const FakeMember* m : found) list += listedMember(s, *m);
        return FakeResponse::text(s.form == FakeMemberForm::AtHead ? storeFields(s) + list : list + storeFields(s));
    });
    server.on("/program/SendComfirmNumber.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        FakeMembers& s = FakeMembers::of(store);
        FakeMember* m = memberNumbered(s, req.field("numt"));
        if (!m || req.field("checks") != "포인트사용인증") return FakeResponse::text("실패");
        // A waiting code is kept and not sent anew; SendComfirmNumberRefresh.php is the way to
        // replace it.
        if (!m->code.empty()) return FakeResponse::text("있음");
        m->code = newCode(s);
        return FakeResponse::text("성공");
    });
    server.on("/program/SendComfirmNumberRefresh.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        FakeMembers& s = FakeMembers::of(store);
        const std::string phone = req.field("phonet");
        // Works by phone number, not member number, so where two members share one, only the first
        // in the list gets the new code.
        for (FakeMember& m : s.members) {
            if (phone.empty() || FakeMemberPhoneKey(m.phone) != phone) continue;
            // Overwrites any earlier code, so a payment that confirms with the old one is refused.
            m.code = newCode(s);
            return FakeResponse::text("성공");
        }
        return FakeResponse::text("실패");
    });
    server.on("/program/SavingUSECouponCash.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        FakeMembers& s = FakeMembers::of(store);
        FakeMember* m = memberNumbered(s, req.field("numt"));
        if (!m) return FakeResponse::text("실패");
        // settle works on the stored member, so the next look-up shows the new balance and the
        // remaining coupons.
        return FakeResponse::text(settle(s, *m, req));
    });
}
