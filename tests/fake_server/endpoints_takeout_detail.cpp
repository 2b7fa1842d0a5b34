/*
 * Builds the detail text of a takeout order and answers the edits of one order. Handlers with
 * rules for their fields check these first, then pass a small change function to detailEdit, which
 * checks the login, gives a forced reply if a test set one, finds the order and applies the
 * change. The orders are the board's own, so an edit shows in the list and in the next detail
 * text. Messages and pickup time requests are only recorded, in TakeoutDetailFakeState. The time
 * helpers turn clock times into Korean words and back, for registrations too.
 */
#include "fake_server/endpoints_takeout_detail.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

namespace {

// The fallback stands in for an absent field only; a field that is present but empty stays empty.
std::string detailFieldOf(const TakeoutFakeOrder& o, const std::string& name, const std::string& fallback = "") {
    const auto it = o.fields.find(name);
    return it == o.fields.end() ? fallback : it->second;
}

// "13:20" -> "오후 1시 20분"; noon and midnight as the twelve-hour clock writes them, "12:50"
// -> "오후 12시 50분" and "00:10" -> "오전 12시 10분", as the vendor's server answers.
std::string pickupWords(const std::string& hhmm) {
    // Only the length and the two hour digits are checked, as std::stoi needs them. The minutes
    // are copied as text, so "13:05" gives "오후 1시 05분".
    if (hhmm.size() < 5 || !std::isdigit(static_cast<unsigned char>(hhmm[0])) ||
        !std::isdigit(static_cast<unsigned char>(hhmm[1])))
        return std::string();
    const int hour = std::stoi(hhmm.substr(0, 2));
    // Hours 0, 12 and 24 all leave 0 and are written as 12. A stored "24:30" therefore reads "오후
    // 12시 30분".
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return std::string(hour < 12 ? "오전 " : "오후 ") + std::to_string(twelve) + "시 " + hhmm.substr(3, 2) + "분";
}

// "오후 1시 20분" -> "13:20"; "" when the words are not an hour and a minute item. Noon is
// "오후 0시" in the entry windows and "오후 12시" in some hour lists: both read as 12.
std::string clockOf(const std::string& words) {
    // Without a blank, first + 1 wraps round to 0 and the second search finds nothing either, so
    // the check below refuses the text.
    const size_t first = words.find(' ');
    const size_t second = words.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return std::string();
    const std::string half = words.substr(0, first);
    const std::string hour = words.substr(first + 1, second - first - 1);
    const std::string minute = words.substr(second + 1);
    // Reads "20분" with the unit "분" as 20. A missing unit, no digits, or more than two digits
    // gives -1, which the range check below refuses; the limit of two also keeps std::stoi in
    // range.
    const auto number = [](const std::string& text, const std::string& unit) {
        if (text.size() <= unit.size() || text.compare(text.size() - unit.size(), unit.size(), unit) != 0) return -1;
        const std::string digits = text.substr(0, text.size() - unit.size());
        if (digits.empty() || digits.size() > 2 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return -1;
        return std::stoi(digits);
    };
    const int h = number(hour, "시"), m = number(minute, "분");
    if ((half != "오전" && half != "오후") || h < 0 || h > 12 || m < 0 || m > 59) return std::string();
    char out[8];
    // The remainder makes twelve the start of each half: "오전 12시" gives 00, "오후 12시" gives 12 and
    // "오후 1시" gives 13.
    std::snprintf(out, sizeof out, "%02d:%02d", h % 12 + (half == "오후" ? 12 : 0), m);
    return out;
}

// Goes through TakeoutFake, so the sample orders are there even when an edit is the first request.
// The pointer is for changing the order in place and must not outlive a change of the vector.
TakeoutFakeOrder* detailOrder(FakeStore& store, const std::string& num) {
    for (TakeoutFakeOrder& o : TakeoutFake(store).orders)
        if (std::to_string(o.num) == num) return &o;
    return nullptr;
}

// One edit of one order: the login, the forced reply of a test, the order, then the change.
template <class Change>
FakeResponse detailEdit(const FakeRequest& req, FakeStore& store, const char* numberKey, Change change) {
    // A handler that checks its own fields does so before calling this, so a malformed request
    // gets its 실패 even when the login is wrong too.
    if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
    const TakeoutDetailFakeState& s = TakeoutDetailFake(store);
    if (!s.editReply.empty()) return FakeResponse::text(s.editReply);
    TakeoutFakeOrder* o = detailOrder(store, req.field(numberKey));
    if (!o) return FakeResponse::text("실패 주문 없음");
    // Reached only with an order found, so the change functions need no check of their own.
    change(*o);
    return FakeResponse::text("성공");
}

}  // namespace

std::string FakeTimeWords(const std::string& hhmm) { return pickupWords(hhmm); }
std::string FakeClockOf(const std::string& words) { return clockOf(words); }

// Tries the words first. "11:00~12:00" has no blanks and fails there, then its first five
// characters read as a time and give "11:00". "25:00" fails both ways and gives "".
std::string FakeSentClock(const std::string& sent) {
    const std::string words = clockOf(sent);
    if (!words.empty()) return words;
    const QTime t = QTime::fromString(QString::fromStdString(sent.substr(0, 5)), QStringLiteral("HH:mm"));
    return t.isValid() ? sent.substr(0, 5) : std::string();
}

FakeEntryTimeState& FakeEntryTime(FakeStore& store) { return store.area<FakeEntryTimeState>("entry_time"); }

// "오후 12시 30분" reads as 12:30, but its beginning marks the end of the day, so it becomes 00:30 of
// the next day. "오후 0시 30분" lacks that beginning and stays 12:30, half past noon, on the same day.
std::pair<std::string, std::string> FakeEntryMoment(FakeStore& store, const std::string& day, const std::string& time) {
    const std::string dayEnd = "오후 12시 ";
    const std::string clock = FakeSentClock(time);
    // The size check keeps an unreadable minute out of the substr calls below: the clock is then
    // empty and is returned so with the unchanged day.
    if (time.rfind(dayEnd, 0) != 0 || clock.size() != 5) return {day, clock};
    // Only the hour is replaced: "12:30" keeps ":30" and becomes "24:30".
    if (FakeEntryTime(store).dayEndAsTwentyFour) return {day, "24" + clock.substr(2)};
    const QDate d = QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return {day, clock};
    return {d.addDays(1).toString(QStringLiteral("yyyy-MM-dd")).toStdString(), "00" + clock.substr(2)};
}

int FakeMinutesUntil(const std::string& day, const std::string& hhmm) {
    const QDateTime at(QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd")),
                       QTime::fromString(QString::fromStdString(hhmm), QStringLiteral("HH:mm")));
    return at.isValid() ? SampleMinutesUntil(at) : 0;
}

// Both fields must be there before anything is written. An older value, such as the samples' fixed
// "15", is overwritten; 45 minutes left with the unit "분" gives "45분".
void FakeCountMinutesLeft(std::map<std::string, std::string>& fields, const std::string& unit) {
    const auto day = fields.find("regdatess"), clock = fields.find("regdatess3");
    if (day != fields.end() && clock != fields.end())
        fields["timeeffect"] = std::to_string(FakeMinutesUntil(day->second, clock->second)) + unit;
}

TakeoutDetailFakeState& TakeoutDetailFake(FakeStore& store) {
    return store.area<TakeoutDetailFakeState>("takeout_detail");
}

std::string TakeoutFakeDetail(const TakeoutFakeOrder& o) {
    // The place as the lists write it ("매장식사" for an eat-in order), "포장" for none.
    const std::string listWhere = detailFieldOf(o, "where");
    const std::string where = listWhere.empty() ? "포장" : listWhere;
    // A vector keeps this order in the reply, where a map would sort by name. The words under
    // "time" come from the last time edit if there was one, else from the stored clock.
    const std::vector<std::pair<std::string, std::string>> detail = {
        {"num", std::to_string(o.num)},
        {"mnums", detailFieldOf(o, "mnums", "0")},
        {"requestname", detailFieldOf(o, "requestname")},
        {"memo", detailFieldOf(o, "memo")},
        {"regdate", detailFieldOf(o, "regdates") + " " + detailFieldOf(o, "regdates3")},
        {"YN", o.state},
        {"daytimes", detailFieldOf(o, "regdatess") + " " + detailFieldOf(o, "regdatess3")},
        {"phone", detailFieldOf(o, "phone")},
        {"CARnumber", detailFieldOf(o, "CARnumber")},
        {"tocarNumber", detailFieldOf(o, "tocarNumber")},
        {"tocarKind", detailFieldOf(o, "tocarKind")},
        {"tocarColor", detailFieldOf(o, "tocarColor")},
        {"TOWhereYNs", "Y"},
        {"TOWhereYN", where},
        {"pay", detailFieldOf(o, "pay")},
        {"buyerbankt", detailFieldOf(o, "buyerbankt")},
        {"timeeffect", detailFieldOf(o, "timeeffect")},
        {"TODTGet", detailFieldOf(o, "TODTGet", "N")},
        {"day", detailFieldOf(o, "regdatess")},
        {"time", detailFieldOf(o, "time", pickupWords(detailFieldOf(o, "regdatess3")))},
        {"where", where},
        {"personcount", detailFieldOf(o, "personcount")},
    };
    std::string out;
    std::set<std::string> written;
    for (const auto& [name, value] : detail) {
        out += " " + name + "[" + value + "]" + name;
        written.insert(name);
    }
    // Adds what the fixed part did not name, such as the serial number. The set of written names
    // keeps a field from appearing twice, for example a "num" that a test put among the fields.
    for (const auto& [name, value] : o.fields)
        if (!written.count(name) && name != "menu") out += " " + name + "[" + value + "]" + name;
    // The reply always ends with the menu.
    return out + " menu[" + detailFieldOf(o, "menu") + "]menu ";
}

KVFAKE_ENDPOINTS(takeout_detail) {
    server.on("/Admin/toedit.php", [](const FakeRequest& req, FakeStore& store) {
        if (req.field("checks1") != "personcount") return FakeResponse::text("실패 잘못된 요청");
        return detailEdit(req, store, "tonum", [&](TakeoutFakeOrder& o) { o.fields["personcount"] = req.field("checks2"); });
    });
    server.on("/Admin/toedittime.php", [](const FakeRequest& req, FakeStore& store) {
        // Takes words only, so "11:00~12:00" is refused here. "오후 12시 30분" means half past noon of
        // the given day; the end-of-day rule of FakeEntryMoment does not apply.
        const std::string clock = clockOf(req.field("time"));
        if (req.field("day").size() != 10 || clock.empty()) return FakeResponse::text("실패 잘못된 요청");
        return detailEdit(req, store, "tonum", [&](TakeoutFakeOrder& o) {
            // The three belong together: the day and clock feed the count of minutes left, while
            // the detail prefers the stored words. Without the last line it would go on showing
            // the words of an earlier edit.
            o.fields["regdatess"] = req.field("day");
            o.fields["regdatess3"] = clock;
            o.fields["time"] = req.field("time");
        });
    });
    server.on("/Admin/to119msg.php", [](const FakeRequest& req, FakeStore& store) {
        // The order itself stays as it was; it is looked up so that a message for an unknown
        // number is refused and not recorded.
        return detailEdit(req, store, "zzimnum", [&](TakeoutFakeOrder& o) {
            TakeoutDetailFake(store).messages.emplace_back(std::to_string(o.num), req.field("msgt"));
        });
    });
    server.on("/Admin/toeditpay.php", [](const FakeRequest& req, FakeStore& store) {
        // Narrower than what an order may hold: sample order 1005 carries "5", which this edit
        // does not accept.
        static const std::set<std::string> codes{"0", "1", "2", "3", "4"};
        if (!codes.count(req.field("paytype"))) return FakeResponse::text("실패 잘못된 결제방법");
        return detailEdit(req, store, "tonum", [&](TakeoutFakeOrder& o) { o.fields["pay"] = req.field("paytype"); });
    });
    server.on("/Admin/toeditwhere.php", [](const FakeRequest& req, FakeStore& store) {
        // The list keeps "매장식사" for an eat-in order and no word for a takeout one.
        static const std::map<std::string, std::string> places{{"포장", ""}, {"매장식사", "매장식사"}, {"드라이브쓰루", "드라이브쓰루"}};
        // "포장" is stored as an empty place, and TakeoutFakeDetail turns the empty place back into
        // "포장".
        const auto place = places.find(req.field("wheret"));
        if (place == places.end()) return FakeResponse::text("실패 잘못된 주문유형");
        return detailEdit(req, store, "tonum", [&](TakeoutFakeOrder& o) { o.fields["where"] = place->second; });
    });
    server.on("/Admin/TOTimeEditAdmin.php", [](const FakeRequest& req, FakeStore& store) {
        // Each request is appended, so asking twice for one order leaves its number in the list
        // twice.
        return detailEdit(req, store, "tonum", [&](TakeoutFakeOrder& o) {
            TakeoutDetailFake(store).pickupTimeRequests.push_back(std::to_string(o.num));
        });
    });
}
