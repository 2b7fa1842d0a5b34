/*
 * Keeps the waiting list in the store and answers the list, state change, load and undo requests
 * from it. Access goes through WaitingFake, which puts the samples in on first use and, on a live
 * store, renews the waiting minutes at each call. A state change pushes the state before onto the
 * history, and the undo pops it from there. The handlers check the login before they touch the
 * entries, except that the list first passes the analysis's requests on.
 */
#include "fake_server/endpoints_waiting.h"

#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_takeout.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <array>

namespace {

// The server's own day: what it stamps and what it counts as past follow one clock.
std::string waitingToday(const FakeStore& store, const WaitingFakeState& s) {
    // A day set by the test wins; otherwise the day comes from FakeNow, so the store's clock
    // offset moves it too.
    return s.today.empty() ? FakeNow(store).date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() : s.today;
}

// ("scount", "2") gives scount[2]scount; the closing repeats the name, so a lone bracket inside a
// value does not end it.
std::string waitingTagged(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

// The queue place gives two fields: place 3 is waitnums 3 and, at 5 minutes a place, timeeffect
// 15. The phone's last part stays four digits long whatever the number: 501 gives 1501 and 3000
// gives 1000.
WaitingFakeEntry sampleWaiting(int num, int queue, const QDateTime& registered, const std::string& state,
                               const std::string& persons, const std::string& together, const std::string& seat,
                               const std::string& kind, const std::vector<FakeMenuLine>& menu) {
    WaitingFakeEntry e;
    e.num = num;
    // The day and the regdate come from the same moment, so the period filter agrees with the date
    // the record shows.
    e.day = SampleDay(registered);
    e.state = state;
    e.fields = {{"waitnums", std::to_string(queue)},
                {"regdate", e.day + " " + SampleClock(registered)},
                {"timeeffect", std::to_string(5 * queue)},
                {"phone", "010-7777-" + std::to_string(1000 + num % 1000)},
                {"names", "손님" + std::to_string(num)},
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

// The moment the sample's fixed times were written for: the lunch queue is in.
const QTime kWaitingSampleNow(11, 55);

void addWaitingSamples(WaitingFakeState& s, const FakeStore& store) {
    // The samples are dated once, when they are put in: a `today` set later changes what counts as
    // past but leaves their days as they are.
    const QDate today = SampleToday(s.today);
    // On a live store the times move with its start: started at 20:00, the entry of 11:05 is
    // registered at 19:10, 50 minutes before, as it is before 11:55.
    const auto at = [&](int hour, int minute) { return SampleTime(store, today, QTime(hour, minute), kWaitingSampleNow); };
    s.entries = {
        sampleWaiting(501, 1, at(11, 5), "접수", kWaitingTotal, "N", "", "현장",
                      {{"김치찌개", 2, 16000, {{"맵기", {"보통", "매운맛"}}}}, {"공기밥", 1, 1000, {}}}),
        sampleWaiting(502, 2, at(11, 10), "접수", kWaitingSexes, "Y", "", "앱", {{"된장찌개", 1, 8000, {}}}),
        sampleWaiting(503, 3, at(11, 12), "안내", kWaitingAges, "N", "A-2", "현장", {}),
        sampleWaiting(504, 4, at(11, 20), "호출", kWaitingTotal, "N", "", "앱", {{"제육볶음", 3, 27000, {}}}),
        sampleWaiting(505, 5, at(11, 31), "완료", kWaitingSexes, "Y", "B-1", "현장", {}),
        sampleWaiting(506, 6, at(11, 40), "완료2", kWaitingAges, "N", "C-3", "앱", {}),
        sampleWaiting(507, 7, at(11, 45), "취소", kWaitingTotal, "N", "", "현장", {}),
        sampleWaiting(508, 8, at(11, 50), "noshow", kWaitingTotal, "N", "", "앱", {}),
    };
    // Index 5 is entry 506, the one in state "완료2"; inserting a sample before it moves the payment
    // to another entry.
    s.entries[5].fields["paytype"] = "카드";
}

// On the live clock an entry still in the queue counts the minutes since it was registered.
void countWaitingMinutes(WaitingFakeEntry& e) {
    // Entries that left the queue keep the minutes they had.
    if (e.state != "접수" && e.state != "안내" && e.state != "호출") return;
    // The text must match this format exactly: an entry whose regdate is missing or written
    // otherwise keeps its timeeffect.
    const QDateTime since = QDateTime::fromString(QString::fromStdString(e.fields["regdate"]), QStringLiteral("yyyy-MM-dd HH:mm"));
    // Whole minutes, rounded down: 185 seconds count as 3. A registration later than now counts as
    // 0 instead of a negative wait.
    if (since.isValid()) e.fields["timeeffect"] = std::to_string(std::max<qint64>(0, since.secsTo(QDateTime::currentDateTime()) / 60));
}

std::string waitingRecordText(const WaitingFakeEntry& e) {
    // Number and state are heads, not entries of the map, so they follow e.num and e.state; a
    // field of the same name in the map takes a head's place.
    return ListRecordText({{"num", std::to_string(e.num)}, {"YN", e.state}}, e.fields, e.listOrder, e.spaced);
}

WaitingFakeEntry* findWaiting(WaitingFakeState& s, const std::string& num) {
    for (WaitingFakeEntry& e : s.entries)
        if (std::to_string(e.num) == num) return &e;
    return nullptr;
}

// The state changes the server takes: a seated, paid or closed entry is not cancelled or
// marked no-show any more.
bool waitingChangeAllowed(const std::string& from, const std::string& to) {
    // "접수" is not among the words, so an entry gets back to it through the undo and not through a
    // state change.
    static const std::set<std::string> words{"안내", "호출", "호출2", "완료", "완료2", "취소", "noshow"};
    if (!words.count(to)) return false;
    // Only these two targets depend on the state before: "취소" to "noshow" is refused, while "취소"
    // to "안내" is taken.
    const bool closing = to == "취소" || to == "noshow";
    return !(closing && (from == "완료" || from == "완료2" || from == "취소" || from == "noshow"));
}

std::string waitingLoadText(const WaitingFakeEntry& e) {
    auto value = [&e](const std::string& name) {
        const auto it = e.fields.find(name);
        // A field the entry lacks is still written, with an empty value: an unpaid entry sends
        // paytype[]paytype.
        return it == e.fields.end() ? std::string() : it->second;
    };
    // The left names are the load's, the right ones the record's, and `withheld` is checked
    // against the left: "SelectTable" leaves the seat out, "SelectTables" would not.
    const std::vector<std::pair<std::string, std::string>> fields{
        {"regdate", value("regdate")},     {"names", value("names")},
        {"phone", value("phone")},         {"timeeffect", value("timeeffect")},
        {"YN", e.state},                   {"paytype", value("paytype")},
        {"SelectTable", value("SelectTables")}, {"personcounts", value("personcount")},
        {"CheckTable", value("Table")}};
    std::string reply = "성공";
    for (const auto& [name, v] : fields)
        if (!e.withheld.count(name)) reply += " " + waitingTagged(name, v);
    if (!e.withheld.count("menu")) reply += " " + waitingTagged("menu", value("menu"));
    return reply + " ";
}

}  // namespace

// The reference leads into the list's vector, so a later call that appends may leave it dangling;
// use it before adding the next entry.
WaitingFakeEntry& AddWaitingFakeEntry(FakeStore& store, const WaitingFakeEntry& entry) {
    WaitingFakeState& s = WaitingFake(store);
    if (WaitingFakeEntry* e = findWaiting(s, std::to_string(entry.num))) {
        *e = entry;
        return *e;
    }
    s.entries.push_back(entry);
    return s.entries.back();
}

WaitingFakeEntry* FindWaitingFakeEntry(FakeStore& store, int num) {
    return findWaiting(WaitingFake(store), std::to_string(num));
}

std::string WaitingFakeLoadReply(FakeStore& store, int num) {
    const WaitingFakeEntry* e = FindWaitingFakeEntry(store, num);
    return e ? waitingLoadText(*e) : std::string();
}

WaitingFakeState& WaitingFake(FakeStore& store) {
    WaitingFakeState& s = store.area<WaitingFakeState>("waiting");
    // The flag, not an empty list, tells whether samples are due, so a test that clears the
    // entries keeps its empty list.
    if (!s.sampled) {
        s.sampled = true;
        addWaitingSamples(s, store);
    }
    // Done at each access so that replies keep counting. On a live store this overwrites a
    // timeeffect that a test gave to an entry still in the queue.
    if (store.live())
        for (WaitingFakeEntry& e : s.entries) countWaitingMinutes(e);
    return s;
}

// Reads the state as it is handed in, without renewing the minutes; a caller that got it from
// WaitingFake has just had that done.
std::string WaitingFakeRecordText(const WaitingFakeState& s, int num) {
    for (const WaitingFakeEntry& e : s.entries)
        if (e.num == num) return waitingRecordText(e);
    return std::string();
}

void SetWaitingFakeCounts(FakeStore& store, int fresh, int all) {
    // Going through WaitingFake marks the samples as put in; otherwise the next access would
    // replace the entries made here with them.
    WaitingFakeState& s = WaitingFake(store);
    const QDateTime noon(SampleToday(s.today), QTime(12, 0));
    s.entries.clear();
    // With fresh 2 and all 5, entries 3000 and 3001 are "접수" and 3002 to 3004 "호출". A fresh above
    // all makes them all "접수".
    for (int i = 0; i < all; ++i)
        s.entries.push_back(
            sampleWaiting(3000 + i, i + 1, noon, i < fresh ? "접수" : "호출", kWaitingTotal, "N", "", "현장", {}));
}

void SetWaitingFakeEntries(FakeStore& store, int count) {
    WaitingFakeState& s = WaitingFake(store);
    // A copy, because the list is emptied next. It takes what the list holds at the time, the
    // test's own entries included, and for a count above 0 that must be at least one.
    const std::vector<WaitingFakeEntry> samples = s.entries;
    s.entries.clear();
    for (int i = 0; i < count; ++i) {
        // With the eight samples, i = 9 copies the second one (502) and numbers it 10009. Phone,
        // name and state repeat; just the number and the queue place are new.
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
        // Must stay first: the analysis's request is answered by its own function, without the
        // login check and filters below.
        if (IsAnalysisListRequest(req)) return AnalysisOrderList(req, store, 2);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const WaitingFakeState& s = WaitingFake(store);
        const std::string day = req.field("day"), day2 = req.field("day2");
        std::string select = req.field("select");
        // The main window's poll sends no filter: everything is counted and listed.
        if (select.empty()) select = "all";
        const bool skipOld = req.field("noshowt") == "Y";
        const std::string today = waitingToday(store, s);
        // The two arrays go by the same index: the count of states[i] is sent as tags[i]. Slot 0
        // is the total and has no state, which is why the matching below starts at 1.
        static const std::array<std::string, 8> states{"", "접수", "안내", "호출", "완료", "완료2", "취소", "noshow"};
        static const std::array<std::string, 8> tags{"allcount", "scount", "acount", "hcount",
                                                      "fcount",   "fcount2", "xcount", "nscounts"};
        std::array<int, 8> counts{};
        std::string records;
        for (const WaitingFakeEntry& e : s.entries) {
            // Days as "yyyy-MM-dd" sort as text in date order, both ends included. A request with
            // a day must send day2 too, since every day sorts after an empty text.
            if (!day.empty() && day != "all" && (e.day < day || e.day > day2)) continue;
            if (skipOld && e.day < today) continue;
            // Counted after the period filters but before `select`, so the counts stay the same
            // whichever state the board shows.
            ++counts[0];
            // An entry that paid was seated before: the 입장완료 count counts it too, while its
            // filter lists the entries seated and not yet paid.
            for (size_t i = 1; i < states.size(); ++i)
                if (e.state == states[i] || (states[i] == "완료" && e.state == "완료2")) ++counts[i];
            if (select == "all" || select == e.state) records += "<menurzzs>" + waitingRecordText(e) + "</menurzzs>";
        }
        std::string reply = "성공 ";
        for (size_t i = 0; i < tags.size(); ++i) reply += waitingTagged(tags[i], std::to_string(counts[i]));
        return FakeResponse::text(reply + records);
    });
    // One entry to a new state: a seat in "table" (kept when the request carries none), a
    // payment in "paytype", a reason in "reason". A change the server does not take
    // (cancelling a seated entry, say) answers "실패". The state before is kept for the undo.
    server.on("/Admin/waitstatechange.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        WaitingFakeState& s = WaitingFake(store);
        // A forced answer comes after the login check and before the lookup, so it is given for
        // unknown numbers too and leaves no history.
        if (s.changeReplyForced) return FakeResponse::text(s.changeReply, s.changeStatus);
        const std::string state = req.field("msgt");
        WaitingFakeEntry* e = findWaiting(s, req.field("zzimnum"));
        // An unknown number, a refused entry and a change that is not allowed get the same answer,
        // and leave entry and history untouched.
        if (!e || s.refused.count(e->num) || !waitingChangeAllowed(e->state, state)) return FakeResponse::text("실패");
        // Must come before the state is overwritten, or the undo would restore the new state.
        s.history.emplace_back(e->num, e->state);
        // "호출2" is a word of the request alone: the entry is stored as "완료" and so lands in
        // fcount.
        e->state = state == "호출2" ? "완료" : state;
        // Asks whether the field was sent, not whether it holds text: an empty "table" clears the
        // seat.
        if (req.has("table")) e->fields["SelectTables"] = req.field("table");
        if (req.has("paytype")) e->fields["paytype"] = req.field("paytype");
        if (req.has("reason")) e->fields["reason"] = req.field("reason");
        return FakeResponse::text("성공");
    });
    // One entry as the detail dialogs load it; a number the server does not know gets
    // "없습니당" and none of the entry's fields.
    server.on("/Admin/WaittingLoad.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        WaitingFakeEntry* e = findWaiting(WaitingFake(store), req.field("WaitNum"));
        return FakeResponse::text(e ? waitingLoadText(*e) : std::string("없습니당"));
    });
    // Takes the last state change back; "목록없음" when there is none.
    server.on("/Admin/waitstateOldNew.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        WaitingFakeState& s = WaitingFake(store);
        if (req.field("checkname") != "웨이팅") return FakeResponse::text("실패");
        // History of entries no longer in the list, as after SetWaitingFakeCounts, is thrown away
        // until one is found that still exists.
        while (!s.history.empty()) {
            // Taken as a copy, since pop_back destroys the pair.
            const auto [num, before] = s.history.back();
            s.history.pop_back();
            if (WaitingFakeEntry* e = findWaiting(s, std::to_string(num))) {
                // Only the state goes back; seat, payment and reason stay as the change left them.
                e->state = before;
                return FakeResponse::text("성공");
            }
        }
        return FakeResponse::text("목록없음");
    });
}
