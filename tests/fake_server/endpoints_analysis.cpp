/*
 * Serves the customer-analysis lists from text generated deterministically out of two sizes,
 * members and orders per kind, and takes coupon messages. The settings, ready-made replies and
 * generated texts share one state area of the store, which tests edit and handlers read. A list
 * request passes the login check, then a forced status, then a fixed reply, and only then reaches
 * the generated text, which is rebuilt when a size has changed. Orders borrow phone numbers from
 * the member generator, so the lists can be matched by phone.
 */
#include "fake_server/endpoints_analysis.h"

#include <cstdio>

AnalysisFakeState& AnalysisFake(FakeStore& store) { return store.area<AnalysisFakeState>("analysis"); }

namespace {

// The value goes in unescaped and a space closes each field: "num" with "1000" gives "num[1000]num
// ".
std::string analysisField(const char* name, const std::string& value) {
    return std::string(name) + "[" + value + "]" + name + " ";
}

// A fixed sequence: the same store every run.
unsigned analysisMix(unsigned x) {
    // Each step is reversible on 32-bit unsigned values, where overflow wraps, so different inputs
    // give different results. Zero maps to zero.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The number depends on the index alone, so an order can rebuild a member's phone without the
// member list. Index 12345 gives 010-1001-2345; indexes 49, 99 and so on give an empty string.
std::string analysisMemberPhone(int i, bool dashes) {
    if (i % 50 == 49) return "";  // a member without a phone number
    char buf[32];
    const int n = 10000000 + i;
    std::snprintf(buf, sizeof buf, dashes ? "010-%04d-%04d" : "010%04d%04d", n / 10000 % 10000, n % 10000);
    return buf;
}

// Integer division rounds the associate share down: 10 members split into 8 and 2, while 4 members
// are all regular.
int analysisRegularCount(int members) { return members - members / 5; }

std::string makeAnalysisMembers(int members, int list) {
    std::string out = list == 0 ? "전체회원 " : "임시회원 ";
    // The two lists take adjoining index ranges, so no member number appears in both.
    const int first = list == 0 ? 0 : analysisRegularCount(members);
    const int last = list == 0 ? analysisRegularCount(members) : members;
    static const char* levels[] = {"일반", "VIP", "골드"};
    for (int i = first; i < last; ++i) {
        out += "<menurzzs>";
        out += analysisField("num", std::to_string(1000 + i));
        out += analysisField("name", "회원" + std::to_string(i));
        out += analysisField("level", levels[i % 3]);
        out += analysisField("phone", analysisMemberPhone(i, true));
        out += analysisField("sex", i % 2 ? "남" : "여");
        out += analysisField("age", std::to_string(20 + i % 50));
        // The day runs from 1 to 9, which keeps the literal zero before it correct. The field name
        // differs between the two lists.
        out += analysisField(list == 0 ? "birthdays" : "birthday", std::to_string(1960 + i % 40) + "-03-0" + std::to_string(1 + i % 9));
        out += analysisField("memo", "메모" + std::to_string(i));
        out += "</menurzzs>";
    }
    return out;
}

struct AnalysisKindShape {
    const char* dateField;
    std::array<const char*, 5> states;  // the first two count as a visit
};
// Indexed by kind, in the same order as newStates and the per-kind arrays of the state.
const AnalysisKindShape kAnalysisShapes[4] = {
    {"regdatess", {"Y", "finish", "N", "cancel", "noshow"}},
    {"day", {"접수", "완료", "대기", "취소", "준비"}},
    {"regdate", {"호출", "완료", "대기", "취소", "노쇼"}},
    {"regdates", {"수락", "완료", "대기", "출발", "취소"}},
};

const char* kAnalysisAddresses[] = {
    "한결시 미르구 솔내동 12-3 별빛아파트 101동",
    "한빛도 한결시 미르구 솔내동 12-3",
    "한빛도 한결시 새뜰읍 솔내리 88",
    "한결시 미르구 가온로 45번길 7",
    "한결시 솔내동 7",
};

std::string analysisDay(unsigned r, bool withTime) {
    // 2024-01-01 plus up to 699 days, kept simple: 28-day months.
    const int d = static_cast<int>(r % 700);
    char buf[32];
    // Day 400 gives 2025-03-09: 400 / 336 is 1 year, 400 / 28 % 12 is 2 months and 400 % 28 is 8
    // days. Without the time, the format leaves the last two arguments unused, which printf
    // allows.
    std::snprintf(buf, sizeof buf, withTime ? "%04d-%02d-%02d %02d:%02d:00" : "%04d-%02d-%02d", 2024 + d / 336,
                  1 + d / 28 % 12, 1 + d % 28, 9 + static_cast<int>(r % 12), static_cast<int>(r % 60));
    return buf;
}

std::string makeAnalysisOrders(int kind, int count, int members) {
    const AnalysisKindShape& shape = kAnalysisShapes[kind];
    // A board asking for every order of every day gets the same list: it counts what it lists,
    // new entries (in each kind's first state) apart, as the boards' lists do.
    static const char* const newStates[4] = {"S", "대기", "접수", "대기"};
    int listed = 0, fresh = 0;
    std::string out;
    // The count must not be negative, since the cast would turn it into a huge size.
    out.reserve(static_cast<size_t>(count) * 400);
    std::string previous;
    for (int j = 0; j < count; ++j) {
        // Now and then the server lists the same order twice in a row.
        if (j % 97 == 96 && !previous.empty()) {
            // The repeat uses up index j, so that order number is skipped, and it counts in the
            // totals like any other record.
            out += previous;
            ++listed;
            if (previous.find(analysisField("YN", newStates[kind])) != std::string::npos) ++fresh;
            continue;
        }
        // With kind from 0 to 3 the input is unique for each kind and index, so the four lists
        // differ.
        const unsigned r = analysisMix(static_cast<unsigned>(j * 4 + kind + 1));
        std::string phone;
        // Of 100 values, 60 pick a member, 35 an unregistered number and 5 leave the phone empty.
        // With no members the first 60 fall through to the unregistered branch, which also avoids
        // a modulo by zero. That branch draws from count / 3 + 1 numbers, so customers recur.
        const unsigned who = r % 100;
        if (who < 60 && members > 0)
            phone = analysisMemberPhone(static_cast<int>(r / 100 % static_cast<unsigned>(members)), r % 2 == 0);
        else if (who < 95)
            phone = "010-9" + std::to_string(100 + r / 100 % static_cast<unsigned>(count / 3 + 1)) + "-0000";
        // Seven of ten remainders pick a visit state. For r = 1234 the remainder 4 leads to 123 %
        // 2, state 1; for r = 1238 the remainder 8 leads to 2 + 123 % 3, state 2.
        const char* state = shape.states[r % 10 < 7 ? r / 10 % 2 : 2 + r / 10 % 3];
        std::string record = "<menurzzs>";
        record += analysisField("num", std::to_string((kind + 1) * 1000000 + j));
        record += analysisField("YN", state);
        record += analysisField("phone", phone);
        record += analysisField("requestname", "손님" + std::to_string(j));
        const std::string when = analysisDay(r / 7, j % 2 == 0);
        // Every eleventh index of kind 3 leaves the usual date field empty and carries the date in
        // regdates1.
        if (kind == 3 && j % 11 == 0) {
            record += analysisField("regdates", "");
            record += analysisField("regdates1", when);
        } else {
            record += analysisField(shape.dateField, when);
        }
        if (kind == 1 || kind == 3) {
            std::string menu;
            // One to three lines: r = 5 gives three, priced 6,000, 3,000 and 2,000.
            for (unsigned k = 0; k <= r % 3; ++k)
                menu += "<menuliner><mnuname>메뉴" + std::to_string(k) + "</mnuname><mnuprice>" +
                        std::to_string(1 + (r >> k) % 30) + ",000</mnuprice><subprice>500</subprice></menuliner>";
            record += analysisField("menu", menu);
        }
        if (kind == 3) {
            record += analysisField("address", kAnalysisAddresses[r % 5]);
            record += analysisField("addressPlus", r % 3 ? "2층" : "");
        }
        record += "</menurzzs>";
        out += record;
        previous = record;
        ++listed;
        // The conversion to std::string makes this compare text, not pointers.
        if (std::string(state) == newStates[kind]) ++fresh;
    }
    // The totals stand before the records but are known only after the loop.
    return "목록 " + analysisField("allcount", std::to_string(listed)) + analysisField("scount", std::to_string(fresh)) + out;
}

void generateAnalysis(AnalysisFakeState& s) {
    // The stored sizes start at -1, so the first call generates even when both sizes are 0.
    if (s.generatedFor[0] == s.members && s.generatedFor[1] == s.ordersPerKind) return;
    for (int list = 0; list < 2; ++list) s.generatedMembers[list] = makeAnalysisMembers(s.members, list);
    for (int kind = 0; kind < 4; ++kind) s.generatedOrders[kind] = makeAnalysisOrders(kind, s.ordersPerKind, s.members);
    s.generatedFor[0] = s.members;
    s.generatedFor[1] = s.ordersPerKind;
}

FakeResponse analysisMemberList(const FakeRequest& req, FakeStore& store, int list) {
    if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
    AnalysisFakeState& s = AnalysisFake(store);
    if (s.memberStatus[list] != 0) return FakeResponse::text("", s.memberStatus[list]);
    if (!s.memberReply[list].empty()) return FakeResponse::text(s.memberReply[list]);
    generateAnalysis(s);
    return FakeResponse::text(s.generatedMembers[list]);
}

}  // namespace

std::string AnalysisMemberListText(int members, int list) { return makeAnalysisMembers(members, list); }
std::string AnalysisOrderListText(int kind, int count, int members) { return makeAnalysisOrders(kind, count, members); }

void PrepareAnalysisReplies(FakeStore& store) { generateAnalysis(AnalysisFake(store)); }

bool IsAnalysisListRequest(const FakeRequest& req) {
    return req.field("day") == "all" && req.field("day2") == "all" && req.field("noshowt") == "N" &&
           req.field("select") == "all";
}

FakeResponse AnalysisOrderList(const FakeRequest& req, FakeStore& store, int kind) {
    if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
    AnalysisFakeState& s = AnalysisFake(store);
    if (s.orderStatus[kind] != 0) return FakeResponse::text("", s.orderStatus[kind]);
    FakeResponse out;
    if (!s.orderReply[kind].empty()) {
        out = FakeResponse::text(s.orderReply[kind]);
    } else {
        generateAnalysis(s);
        out = FakeResponse::text(s.generatedOrders[kind]);
    }
    // The stall applies to fixed and generated replies alike, but not to a failed login or a
    // forced status, which return earlier.
    out.holdAfterBytes = s.orderStallAfterBytes[kind];
    return out;
}

KVFAKE_ENDPOINTS(analysis) {
    server.on("/vbPHP/MemberAnalyzeLoading1.php",
              [](const FakeRequest& req, FakeStore& store) { return analysisMemberList(req, store, 0); });
    server.on("/program/SearchMember1.php",
              [](const FakeRequest& req, FakeStore& store) { return analysisMemberList(req, store, 1); });
    server.on("/program/sendCouponSMS.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        AnalysisFakeState& s = AnalysisFake(store);
        // The phone field must have content, while the text need only be present. A refused
        // message is not recorded.
        if (req.field("sendphonetext").empty() || !req.has("sendTEXT")) return FakeResponse::text("실패");
        // Recorded before answering, so the message is kept whatever couponReply says.
        s.couponMessages.push_back(req.rawBody);
        return FakeResponse::text(s.couponReply);
    });
}
