/*
 * Serves the takeout board: the settings load, the order list with its count per state, and the
 * state change of one order. The handlers share one TakeoutFakeState in the store's "takeout" area
 * and reach it through TakeoutFake, which puts the sample orders in on its first call. A state
 * change writes into the same orders that the next list reads, so the two need no other link. The
 * record and menu helpers turn an order into the text the replies carry.
 */
#include "fake_server/endpoints_takeout.h"

#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_takeout_detail.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

namespace {

// The server's own day: what it stamps and what it counts as past follow one clock.
std::string todayOf(const FakeStore& store, const TakeoutFakeState& s) {
    // A day set by the test wins over the clock, which pins what the list's "noshowt" filter
    // counts as past.
    return s.today.empty() ? FakeNow(store).date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() : s.today;
}

// tagged("TOYN", "Y") gives "TOYN[Y]TOYN". The name is repeated after the closing bracket, so a
// value may hold brackets of its own, as the TODTKitchen setting "1[Y]12[N]23[Y]3" does.
std::string tagged(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

// The moment the sample's fixed times were written for: the last orders came in minutes before.
const QTime kTakeoutSampleNow(11, 30);

// Each call of the inner function appends one order, its placing time taken from the fixed time
// through SampleTime. The weekday fields are worked out from the resulting days, so they agree
// with them.
void addSamples(TakeoutFakeState& s, const FakeStore& store) {
    auto order = [&](int num, const std::string& state, const std::string& name, const std::string& phone,
                     const std::string& where, const std::string& pay, const QTime& time,
                     const std::vector<FakeMenuLine>& menu) {
        const QDateTime placed = SampleTime(store, SampleToday(s.today), time, kTakeoutSampleNow);
        const std::string day = SampleDay(placed), clock = SampleClock(placed);
        // A test's orders are picked up when placed; the live sample's an hour later, so the
        // minutes left count down as the clock runs.
        const QDateTime pickup = store.live() ? placed.addSecs(60 * 60) : placed;
        TakeoutFakeOrder o;
        o.num = num;
        o.day = day;
        o.state = state;
        // The serial comes from the order number: 1001 % 1000 gives "T1", and 1006 gives "T6".
        // TakeoutFakeNextSerial goes on counting from these.
        o.fields = {{"serialnumber", "T" + std::to_string(num % 1000)},
                    {"regdates", day},
                    {"regdates2", FakeWeekday(day)},
                    {"regdates3", clock},
                    {"regdatess", SampleDay(pickup)},
                    {"regdatess2", FakeWeekday(SampleDay(pickup))},
                    {"regdatess3", SampleClock(pickup)},
                    {"timeeffect", "15"},
                    {"requestname", name},
                    {"phone", phone},
                    {"where", where},
                    {"pay", pay},
                    {"toname", "웹주문"},
                    {"menu", FakeOrderMenu(menu)}};
        // A waiting order has not been accepted yet, so it gets no acceptance time. The other
        // samples do, the cancelled one too: the minute of placing plus ten seconds.
        if (state != "대기") o.fields["stateY"] = day + " " + clock + ":10";
        if (where == "매장식사")
            o.fields["personcount"] = "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>1</sexfemale>";
        s.orders.push_back(o);
    };
    // Two samples wait in 대기, and 접수, 준비, 완료 and 취소 have one each. 거절, 픽업 and noshow start with
    // none.
    order(1001, "대기", "김하나", "010--12345678", "", "1", QTime(11, 5),
          {{"짜장면", 2, 14000, {{"맵기", {"보통"}}, {"추가", {"계란", "치즈"}}}}, {"짬뽕", 1, 8000, {}}});
    order(1002, "대기", "이두리", "010-2222-3333", "매장식사", "3", QTime(11, 20), {{"탕수육", 1, 18000, {}}});
    order(1003, "접수", "박세나", "010-4444-5555", "드라이브쓰루", "0", QTime(10, 40), {{"볶음밥", 1, 9000, {}}});
    order(1004, "준비", "최네오", "010-6666-7777", "", "4", QTime(10, 15), {{"짬뽕", 2, 16000, {}}});
    order(1005, "완료", "정다섯", "010-8888-9999", "", "5", QTime(9, 50), {{"짜장면", 1, 7000, {}}});
    order(1006, "취소", "한여섯", "010-1212-3434", "", "2", QTime(9, 30), {{"군만두", 1, 6000, {}}});
}

}  // namespace

// Builds the menu with real line breaks first and escapes them in a second pass, so breaks inside
// a name or an option are escaped too. FakeMenuLine has no price per option, hence the fixed
// "+0원".
std::string FakeOrderMenu(const std::vector<FakeMenuLine>& lines) {
    std::string out;
    for (const FakeMenuLine& l : lines) {
        out += "<menuliner>\r\n<mnuname>" + l.name + "</mnuname>\r\n<mnucount>" + std::to_string(l.count) +
               "</mnucount>\r\n<mnuprice>" + std::to_string(l.price) + "</mnuprice>\r\n";
        for (const auto& [title, options] : l.groups) {
            out += "<menurzz>\r\n<field>" + title + "</field>\r\n";
            for (const std::string& o : options) out += "<submenu>" + o + "</submenu>\r\n<subprice>+0원</subprice>\r\n";
            out += "</menurzz>\r\n";
        }
        out += "</menuliner>\r\n";
    }
    // Line breaks travel escaped, as the server keeps them.
    std::string escaped;
    for (size_t i = 0; i < out.size(); ++i) {
        // Only the pair "\r\n" is replaced; a lone "\n" is copied as it is. The extra step of i
        // skips the second character of the pair. At the last character compare sees a shorter
        // text and does not match.
        if (out.compare(i, 2, "\r\n") == 0) {
            escaped += "!줄바꿈!";
            ++i;
        } else {
            escaped += out[i];
        }
    }
    return escaped;
}

// Numbers are compared as text, so "01001" does not find order 1001. The pointer leads into
// s.orders and stays good only until that vector is changed.
const TakeoutFakeOrder* FindTakeoutFakeOrder(const TakeoutFakeState& s, const std::string& num) {
    for (const TakeoutFakeOrder& o : s.orders)
        if (std::to_string(o.num) == num) return &o;
    return nullptr;
}

std::string TakeoutFakeRecord(const TakeoutFakeOrder& o) {
    // Number, day and state come from the order's own members, so a changed state shows in the
    // next list without touching the fields.
    return ListRecordText({{"num", std::to_string(o.num)}, {"day", o.day}, {"YN", o.state}}, o.fields, o.listOrder, o.spaced);
}

TakeoutFakeState& TakeoutFake(FakeStore& store) {
    TakeoutFakeState& s = store.area<TakeoutFakeState>("takeout");
    // The flag, not an empty list, decides whether samples are added: a test that clears the
    // orders does not get them back. A "today" set after the first call does not move the samples
    // already made.
    if (!s.sampled) {
        s.sampled = true;
        addSamples(s, store);
    }
    // On the live clock the minutes left to each pickup are counted afresh whenever the
    // takeout orders are read.
    if (store.live())
        for (TakeoutFakeOrder& o : s.orders) FakeCountMinutesLeft(o.fields);
    return s;
}

// Counts on from the highest serial of that day and fills no gaps: "T1" and "T6" give "T7", and a
// day without orders gives "T1". Text after the "T" that is no number counts as 0.
std::string TakeoutFakeNextSerial(const TakeoutFakeState& s, const std::string& day) {
    int last = 0;
    for (const TakeoutFakeOrder& o : s.orders) {
        const auto serial = o.fields.find("serialnumber");
        if (o.day == day && serial != o.fields.end() && serial->second.starts_with("T"))
            last = std::max(last, std::atoi(serial->second.c_str() + 1));
    }
    return "T" + std::to_string(last + 1);
}

KVFAKE_ENDPOINTS(takeout) {
    server.on("/program/toloading.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const TakeoutFakeState& s = TakeoutFake(store);
        if (s.emptySettingsLoad) return FakeResponse::text("성공");
        // "TOYN" has no state behind it and goes out as "Y". The settings map follows, sorted by
        // key.
        std::string reply = "성공 " + tagged("TOPersonYN", s.personYN) + tagged("TOYN", "Y") +
                            tagged("TOTime", LoginFake(store).toTime) +
                            tagged("persontype", s.personType);
        for (const auto& [key, value] : s.settings) reply += tagged(key, value);
        return FakeResponse::text(reply);
    });
    server.on("/vbPHP/toorderload.php", [](const FakeRequest& req, FakeStore& store) {
        // The start-up copy of every past order asks with its own filter.
        if (IsAnalysisListRequest(req)) return AnalysisOrderList(req, store, 1);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const TakeoutFakeState& s = TakeoutFake(store);
        const std::string day = req.field("day"), day2 = req.field("day2"), select = req.field("select");
        const bool skipOld = req.field("noshowt") == "Y";
        const std::string today = todayOf(store, s);
        static const std::array<std::string, 8> words{"all", "대기", "거절", "접수", "준비", "픽업", "취소", "완료"};
        // Paired with the words above by index: counts[3] counts 접수 and goes out as "ycount". A
        // change of order in one array must be made in the other.
        static const std::array<std::string, 8> tags{"allcount", "scount", "ncounts", "ycount",
                                                     "sbcount",  "pcount", "xcount",  "fcount"};
        std::array<int, 8> counts{};
        std::string records;
        for (const TakeoutFakeOrder& o : s.orders) {
            // Days are compared as text, which works because "yyyy-MM-dd" sorts by date. Both ends
            // of the period are included, and with "all" day2 is not looked at.
            if (day != "all" && (o.day < day || o.day > day2)) continue;
            if (skipOld && o.day < today) continue;
            ++counts[0];
            // The 취소 box counts the no-show orders (which have no box) with the cancelled ones;
            // its filter lists the cancelled only.
            for (size_t i = 1; i < words.size(); ++i)
                if (o.state == words[i] || (words[i] == "취소" && o.state == "noshow")) ++counts[i];
            // Comes after the counting, so a list filtered to 접수 still gives the numbers of the
            // other boxes. A noshow order adds to "allcount" and "xcount" but is not listed under
            // 취소.
            if (select != "all" && select != o.state) continue;
            records += "<menurzzs>" + TakeoutFakeRecord(o) + "</menurzzs>";
        }
        std::string reply = "성공 ";
        for (size_t i = s.listWithoutAllCount ? 1 : 0; i < tags.size(); ++i) reply += tagged(tags[i], std::to_string(counts[i]));
        return FakeResponse::text(reply + records);
    });
    // The state change of one order; the key is "zzimnum" for takeout orders too. The cancel
    // password of the payment gateway must come with refusals and cancellations.
    server.on("/Admin/TOstatechangeYN.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        TakeoutFakeState& s = TakeoutFake(store);
        if (!s.stateChangeReply.empty()) return FakeResponse::text(s.stateChangeReply);
        static const std::map<std::string, std::string> states = {
            {"N", "거절"}, {"Y", "접수"},   {"H", "준비"},      {"finish", "완료"},
            {"PU", "픽업"}, {"X", "취소"}, {"noshow", "noshow"}, {"SB", "대기"}};
        const auto to = states.find(req.field("YNt"));
        if (to == states.end()) return FakeResponse::text("실패 잘못된 요청");
        const bool cancels = to->first == "N" || to->first == "X" || to->first == "noshow";
        // Works both ways: a cancelling change without the password is refused, and so is an
        // accepting one that carries it. It is checked before the order is looked up.
        if (cancels != req.has("cancelpw")) return FakeResponse::text("실패 결제취소 비밀번호");
        for (TakeoutFakeOrder& o : s.orders) {
            if (std::to_string(o.num) != req.field("zzimnum")) continue;
            // The old state is not looked at, so "SB" puts a finished order back to 대기. Time
            // stamps from earlier changes stay in the fields.
            o.state = to->second;
            // The board shows when an order was accepted, got ready and was picked up.
            static const std::map<std::string, std::string> stamps = {{"Y", "stateY"}, {"H", "stateS"}, {"PU", "statePU"}};
            if (const auto stamp = stamps.find(to->first); stamp != stamps.end())
                o.fields[stamp->second] =
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            return FakeResponse::text("성공");
        }
        return FakeResponse::text("실패 주문 없음");
    });
}

std::string FakeWeekday(const std::string& day) {
    static const char* const names[] = {"월", "화", "수", "목", "금", "토", "일"};
    const QDate d = QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd"));
    // Qt counts Monday as 1 and Sunday as 7, hence the minus one. An invalid day must stop here,
    // since its dayOfWeek is 0 and would index before the array.
    return d.isValid() ? names[d.dayOfWeek() - 1] : "";
}
