/*
 * Answers the walk-in registration and the edit of an entry, both on the waiting list that
 * endpoints_waiting keeps. Each handler checks the login, then gives the answer a test has set in
 * WaitingEntryFakeState, and only without one goes on to the list. A registration builds the whole
 * entry first and adds it once no waiting party of that day holds the phone.
 */
#include "fake_server/endpoints_waiting_entry.h"

#include "fake_server/endpoints_waiting.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// "010-7777-1501" becomes "01077771501"; the argument is a copy, so the stored number keeps its
// dashes.
std::string waitingEntryDigits(std::string phone) {
    phone.erase(std::remove(phone.begin(), phone.end(), '-'), phone.end());
    return phone;
}

// Still in the queue: registered, guided or called.
bool waitingEntryWaits(const WaitingFakeEntry& e) { return e.state == "접수" || e.state == "안내" || e.state == "호출"; }

// A walk-in registered now: numbered after every other entry, last in the queue.
WaitingFakeEntry waitingEntryWalkIn(const FakeStore& store, const WaitingFakeState& s,
                                    const std::map<std::string, std::string>& fields) {
    // Numbers start at 9001 even on an empty list, clear of the samples at 501 to 508; a higher
    // number already in the list pushes the next one above it.
    long long num = 9000;
    int queue = 0;
    for (const WaitingFakeEntry& e : s.entries) {
        num = std::max(num, e.num);
        const auto q = e.fields.find("waitnums");
        // Text that is no number counts as 0. With the eight samples the highest place is 8, so
        // the walk-in gets 9.
        if (q != e.fields.end()) queue = std::max(queue, std::atoi(q->second.c_str()));
    }
    WaitingFakeEntry e;
    e.num = num + 1;
    e.day = s.today.empty() ? FakeNow(store).date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() : s.today;
    e.state = "접수";
    const std::string stamp = FakeNow(store).toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
    e.fields = {{"waitnums", std::to_string(queue + 1)}, {"regdate", stamp}, {"timeeffect", "0"},
                {"checkcount", "0"},  {"SelectTables", ""}, {"waitname", "현장"}, {"names", ""}};
    // Comes after the defaults, so a value the caller passes replaces a default of the same name.
    for (const auto& [name, value] : fields) e.fields[name] = value;
    return e;
}

}  // namespace

WaitingEntryFakeState& WaitingEntryFake(FakeStore& store) { return store.area<WaitingEntryFakeState>("waiting_entry"); }

KVFAKE_ENDPOINTS(waiting_entry) {
    server.on("/vbPHP/Waittingorder.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const WaitingEntryFakeState& answers = WaitingEntryFake(store);
        if (answers.registrationAnswer) return FakeResponse::text(*answers.registrationAnswer);
        WaitingFakeState& s = WaitingFake(store);
        const std::string phone = req.field("phone");
        // Built before the check for a known phone, which compares against the day this entry
        // would get.
        WaitingFakeEntry walkIn = waitingEntryWalkIn(store, s, {{"phone", phone},
                                                               {"personcount", req.field("personcount")},
                                                               {"Table", req.field("table")},
                                                               {"menu", req.field("menu")}});
        // The queue is the day's: a party left waiting on an earlier day does not hold its phone.
        for (const WaitingFakeEntry& e : s.entries) {
            const auto known = e.fields.find("phone");
            // Only the stored phone loses its dashes; a match needs the request to carry bare
            // digits.
            if (waitingEntryWaits(e) && e.day == walkIn.day && known != e.fields.end() &&
                waitingEntryDigits(known->second) == phone)
                return FakeResponse::text("이미 등록된 번호");
        }
        AddWaitingFakeEntry(store, std::move(walkIn));
        return FakeResponse::text("성공");
    });
    server.on("/vbPHP/Waittingorderedit.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const WaitingEntryFakeState& answers = WaitingEntryFake(store);
        if (answers.editAnswer) return FakeResponse::text(*answers.editAnswer);
        // A missing or unreadable number becomes 0, which ends in "실패" as long as no entry is
        // numbered 0.
        WaitingFakeEntry* e = FindWaitingFakeEntry(store, std::atoi(req.field("waitnum").c_str()));
        if (!e) return FakeResponse::text("실패");
        // All three are overwritten: a field the request leaves out reads as empty and clears the
        // entry's value.
        e->fields["personcount"] = req.field("personcount");
        e->fields["menu"] = req.field("menu");
        e->fields["Table"] = req.field("table");
        return FakeResponse::text("성공");
    });
}
