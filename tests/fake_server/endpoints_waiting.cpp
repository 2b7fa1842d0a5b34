#include "fake_server/endpoints_waiting.h"

#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_takeout.h"

#include <QDate>

#include <array>

namespace {

std::string waitingToday(const WaitingFakeState& s) {
    return s.today.empty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() : s.today;
}

std::string waitingTagged(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

WaitingFakeEntry sampleWaiting(int num, int queue, const std::string& day, const std::string& time,
                               const std::string& state, const std::string& persons, const std::string& together,
                               const std::string& seat, const std::string& kind, const std::vector<FakeMenuLine>& menu) {
    WaitingFakeEntry e;
    e.num = num;
    e.day = day;
    e.state = state;
    e.fields = {{"waitnums", std::to_string(queue)},
                {"regdate", day + " " + time},
                {"timeeffect", std::to_string(5 * queue)},
                {"phone", "010-7777-" + std::to_string(1000 + num % 1000)},
                {"Table", together},
                {"personcount", persons},
                {"checkcount", std::to_string(num % 3)},
                {"menu", FakeOrderMenu(menu)},
                {"SelectTables", seat},
                {"waitname", kind}};
    return e;
}

const std::string kWaitingTotal = "<persontype>0</persontype><totalcount>4</totalcount>";
const std::string kWaitingSexes = "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>1</sexfemale>";
const std::string kWaitingAges = "<persontype>2</persontype><big>2</big><small>2</small>";

void addWaitingSamples(WaitingFakeState& s) {
    const std::string today = waitingToday(s);
    s.entries = {
        sampleWaiting(501, 1, today, "11:05", "접수", kWaitingTotal, "N", "", "현장",
                      {{"김치찌개", 2, 16000, {{"맵기", {"보통", "매운맛"}}}}, {"공기밥", 1, 1000, {}}}),
        sampleWaiting(502, 2, today, "11:10", "접수", kWaitingSexes, "Y", "", "앱", {{"된장찌개", 1, 8000, {}}}),
        sampleWaiting(503, 3, today, "11:12", "안내", kWaitingAges, "N", "A-2", "현장", {}),
        sampleWaiting(504, 4, today, "11:20", "호출", kWaitingTotal, "N", "", "앱", {{"제육볶음", 3, 27000, {}}}),
        sampleWaiting(505, 5, today, "11:31", "완료", kWaitingSexes, "Y", "B-1", "현장", {}),
        sampleWaiting(506, 6, today, "11:40", "완료2", kWaitingAges, "N", "C-3", "앱", {}),
        sampleWaiting(507, 7, today, "11:45", "취소", kWaitingTotal, "N", "", "현장", {}),
        sampleWaiting(508, 8, today, "11:50", "noshow", kWaitingTotal, "N", "", "앱", {}),
    };
}

std::string waitingRecordText(const WaitingFakeEntry& e) {
    std::string record = waitingTagged("num", std::to_string(e.num)) + waitingTagged("YN", e.state);
    for (const auto& [name, value] : e.fields) record += waitingTagged(name, value);
    return record;
}

WaitingFakeEntry* findWaiting(WaitingFakeState& s, const std::string& num) {
    for (WaitingFakeEntry& e : s.entries)
        if (std::to_string(e.num) == num) return &e;
    return nullptr;
}

}  // namespace

WaitingFakeState& WaitingFake(FakeStore& store) {
    WaitingFakeState& s = store.area<WaitingFakeState>("waiting");
    if (!s.sampled) {
        s.sampled = true;
        addWaitingSamples(s);
    }
    return s;
}

std::string WaitingFakeRecordText(const WaitingFakeState& s, int num) {
    for (const WaitingFakeEntry& e : s.entries)
        if (e.num == num) return waitingRecordText(e);
    return std::string();
}

void SetWaitingFakeCounts(FakeStore& store, int fresh, int all) {
    WaitingFakeState& s = WaitingFake(store);
    const std::string today = waitingToday(s);
    s.entries.clear();
    for (int i = 0; i < all; ++i)
        s.entries.push_back(sampleWaiting(3000 + i, i + 1, today, "12:00", i < fresh ? "접수" : "호출", kWaitingTotal, "N",
                                          "", "현장", {}));
}

void SetWaitingFakeEntries(FakeStore& store, int count) {
    WaitingFakeState& s = WaitingFake(store);
    const std::vector<WaitingFakeEntry> samples = s.entries;
    s.entries.clear();
    for (int i = 0; i < count; ++i) {
        WaitingFakeEntry e = samples[static_cast<size_t>(i) % samples.size()];
        e.num = 10000 + i;
        e.fields["waitnums"] = std::to_string(i + 1);
        s.entries.push_back(e);
    }
}

KVFAKE_ENDPOINTS(waiting) {
    // The board's list and the main window's counts. The same list answers the analysis's
    // whole-history request.
    server.on("/vbPHP/waittingorderload.php", [](const FakeRequest& req, FakeStore& store) {
        if (IsAnalysisListRequest(req)) return AnalysisOrderList(req, store, 2);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const WaitingFakeState& s = WaitingFake(store);
        const std::string day = req.field("day"), day2 = req.field("day2");
        std::string select = req.field("select");
        // The main window's poll sends no filter: everything is counted and listed.
        if (select.empty()) select = "all";
        const bool skipOld = req.field("noshowt") == "Y";
        const std::string today = waitingToday(s);
        static const std::array<std::string, 8> states{"", "접수", "안내", "호출", "완료", "완료2", "취소", "noshow"};
        static const std::array<std::string, 8> tags{"allcount", "scount", "acount", "hcount",
                                                      "fcount",   "fcount2", "xcount", "nscounts"};
        std::array<int, 8> counts{};
        std::string records;
        for (const WaitingFakeEntry& e : s.entries) {
            if (!day.empty() && day != "all" && (e.day < day || e.day > day2)) continue;
            if (skipOld && e.day < today) continue;
            ++counts[0];
            for (size_t i = 1; i < states.size(); ++i)
                if (e.state == states[i]) ++counts[i];
            if (select == "all" || select == e.state) records += "<menurzzs>" + waitingRecordText(e) + "</menurzzs>";
        }
        std::string reply = "성공 ";
        for (size_t i = 0; i < tags.size(); ++i) reply += waitingTagged(tags[i], std::to_string(counts[i]));
        return FakeResponse::text(reply + records);
    });
    // One entry to "안내", "호출" or "완료" (with its seat in "table"); the state before is kept
    // for the undo.
    server.on("/Admin/waitstatechange.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        WaitingFakeState& s = WaitingFake(store);
        const std::string state = req.field("msgt");
        WaitingFakeEntry* e = findWaiting(s, req.field("zzimnum"));
        if (!e || s.refused.count(e->num) || (state != "안내" && state != "호출" && state != "완료"))
            return FakeResponse::text("실패");
        s.history.emplace_back(e->num, e->state);
        e->state = state;
        if (state == "완료") e->fields["SelectTables"] = req.field("table");
        return FakeResponse::text("성공");
    });
    // Takes the last state change back; "목록없음" when there is none.
    server.on("/Admin/waitstateOldNew.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        WaitingFakeState& s = WaitingFake(store);
        if (req.field("checkname") != "웨이팅") return FakeResponse::text("실패");
        while (!s.history.empty()) {
            const auto [num, before] = s.history.back();
            s.history.pop_back();
            if (WaitingFakeEntry* e = findWaiting(s, std::to_string(num))) {
                e->state = before;
                return FakeResponse::text("성공");
            }
        }
        return FakeResponse::text("목록없음");
    });
}

WaitingFakeEntry* FindWaitingFakeEntry(WaitingFakeState& s, int num) { return findWaiting(s, std::to_string(num)); }

WaitingFakeEntry& AddWaitingFakeEntry(WaitingFakeState& s, const std::map<std::string, std::string>& fields) {
    int num = 9000, queue = 0;
    for (const WaitingFakeEntry& e : s.entries) {
        num = std::max(num, e.num);
        queue = std::max(queue, std::atoi(e.fields.count("waitnums") ? e.fields.at("waitnums").c_str() : "0"));
    }
    WaitingFakeEntry e = sampleWaiting(num + 1, queue + 1, waitingToday(s), "12:30", "접수", "", "N", "", "현장", {});
    for (const auto& [name, value] : fields) e.fields[name] = value;
    s.entries.push_back(e);
    return s.entries.back();
}
