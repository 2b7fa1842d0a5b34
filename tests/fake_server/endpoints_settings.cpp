// The settings pages: the delivery page's options ("/program/deliveryloading.php",
// "/program/deliverysave.php") and hours ("/program/deliverytimeloading.php",
// "/program/deliverytimesave.php"); the reservation, waiting and takeout options (the
// takeout load is the takeout board's "/program/toloading.php"); the periods without
// reservations or takeout orders (listed by the login area's "/Admin/functioncheck.php").
#include "fake_server/endpoints_settings.h"

#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"
#include "fake_server/fake_server.h"

#include <QDate>

#include <algorithm>
#include <cstdlib>

namespace {
// The order of `keys` sets the order of the reply, not the sorted order of the map. A key without
// a value is left out, and the others go one to a line, as in "DeliveryMinP[12000]DeliveryMinP".
std::string tagged(const std::map<std::string, std::string>& values, const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) {
        const auto it = values.find(k);
        if (it != values.end()) out += k + "[" + it->second + "]" + k + "\n";
    }
    return out;
}

// Keeps every known key the body carries; a body without all of them changes nothing.
FakeResponse keep(const FakeRequest& req, const FakeStore& store, std::map<std::string, std::string>& into,
                  const std::vector<std::string>& keys) {
    // Nothing is written to `into` until the login and all keys have passed. Callers that hand in
    // an empty map rely on this: if it is still empty afterwards, the save was refused.
    if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
    for (const std::string& k : keys)
        if (!req.has(k)) return FakeResponse::text("실패");
    // Values are stored as sent, and keys outside the list are ignored.
    for (const std::string& k : keys) into[k] = req.field(k);
    return FakeResponse::text("성공");
}
}  // namespace

// One list serves the load and the save of the options: it orders the reply and names what a save
// must carry. A key added here therefore becomes required in each save.
const std::vector<std::string>& FakeDeliverySettings::optionKeys() {
    static const std::vector<std::string> keys{
        "DeliveryBankT",    "DeliveryPayTypeNo",  "DeliveryInfoT",     "DeliveryPlusT",
        "DeliveryWhereT",   "DeliveryOrderT",     "DeliverySetting1",  "DeliveryQuickSetting",
        "DeliveryMinP",     "deliveryheadert1",   "DeliveryETCInfo",   "deliveryheadert2",
        "DeliveryETCInfo2", "DeliveryBankInfoAlramTEXT", "DeliverySetting2", "DeliveryMinPrice",
        "DeliveryMinPrice2", "DeliveryTip",       "DeliverySetting2_2", "DeliveryMinPrice_2",
        "DeliveryMinPrice2_2", "DeliveryTip2"};
    return keys;
}

// The same double role for the hours. The keys ending in "2", "_2" and "visiblenone" are plain
// entries too; nothing here pairs them up.
const std::vector<std::string>& FakeDeliverySettings::hourKeys() {
    static const std::vector<std::string> keys{
        "DeliveryTimeSettingType",  "DeliveryTimeSetting1",   "DeliveryTimeSetting2",   "DeliveryTimeSetting1_visiblenone",
        "DeliveryTimeSettingType2", "DeliveryTimeSetting1_2", "DeliveryTimeSetting2_2", "DeliveryTimeSetting2_visiblenone"};
    return keys;
}

FakeDeliverySettings::FakeDeliverySettings() {
    // The values are kept in the form in which they are sent, so loads and saves need no
    // conversion: line breaks are "!줄바꿈!", the bank entry holds two bracketed fields of its own,
    // and a tip list alternates district and surcharge. DeliveryTip2 is there but empty, so its
    // field is still written.
    options = {
        {"DeliveryBankT", "BANKYN[Y]BANKYN BANKTEXT[샘플은행 123-456-789012!줄바꿈!예금주 샘플매장]BANKTEXT"},
        {"DeliveryPayTypeNo", "N"},
        {"DeliveryInfoT", "샘플매장 배달 서비스입니다."},
        {"DeliveryPlusT", "2만원 이상 주문 시 음료 증정"},
        {"DeliveryWhereT", "쌀: 국내산!줄바꿈!돼지고기: 국내산"},
        {"DeliveryOrderT", "주문 후 40분 안에 도착합니다."},
        {"DeliverySetting1", "Y"},
        {"DeliveryQuickSetting", "Y"},
        {"DeliveryMinP", "12000"},
        {"deliveryheadert1", "퀵 배달 안내"},
        {"DeliveryETCInfo", "요청사항을 적어주세요."},
        {"deliveryheadert2", "택배 배송 안내"},
        {"DeliveryETCInfo2", "부재 시 문 앞에 놓아주세요."},
        {"DeliveryBankInfoAlramTEXT", "입금 확인 후 조리를 시작합니다."},
        {"DeliverySetting2", "0"},
        {"DeliveryMinPrice", "30000"},
        {"DeliveryMinPrice2", "3000"},
        {"DeliveryTip", "<plusdong>역삼동</plusdong><plusprice>2000</plusprice><plusdong>삼성동</plusdong><plusprice>3000</plusprice>"},
        {"DeliverySetting2_2", "1"},
        {"DeliveryMinPrice_2", "50000"},
        {"DeliveryMinPrice2_2", "4000"},
        {"DeliveryTip2", ""},
    };
    // A time stands in these texts twice, as the words shown and as a 24-hour clock time: "오후 5시
    // 00분" goes with 17:00. The entries named TimeSetting2 also carry a number of days in
    // SettingTime.
    hours = {
        {"DeliveryTimeSettingType", "0"},
        {"DeliveryTimeSetting1", "SettingText[1]SettingText <time1>오전 11시 30분</time1><time2>11:30</time2><time1>오후 5시 00분</time1><time2>17:00</time2>"},
        {"DeliveryTimeSetting2", "SettingText[0]SettingText SettingTime[0]SettingTime "},
        {"DeliveryTimeSetting1_visiblenone", "N"},
        {"DeliveryTimeSettingType2", "1"},
        {"DeliveryTimeSetting1_2", "SettingText[0]SettingText "},
        {"DeliveryTimeSetting2_2", "SettingText[1]SettingText SettingTime[2]SettingTime <time1>오후 2시 00분</time1><time2>14:00</time2>"},
        {"DeliveryTimeSetting2_visiblenone", "Y"},
    };
}

namespace {
// Takes the times in words and adds the clock form of each beside it; no times give an empty text.
std::string deliveryTimeRows(const std::vector<std::string>& times) {
    std::string rows;
    for (const std::string& t : times) rows += "<time1>" + t + "</time1><time2>" + FakeSentClock(t) + "</time2>";
    return rows;
}

// The text between "name[" and "]name" in a text, "" when absent.
std::string deliveryInner(const std::string& text, const std::string& name) {
    // The bracket is part of what is searched for, so a longer name that merely begins the same
    // does not match. From "SettingText[1]SettingText SettingTime[2]SettingTime" the name
    // "SettingTime" gives "2".
    const std::string open = name + "[", close = "]" + name;
    const size_t from = text.find(open);
    if (from == std::string::npos) return std::string();
    // The search for the end starts behind the opening bracket; a field that is never closed
    // counts as absent.
    const size_t to = text.find(close, from + open.size());
    return to == std::string::npos ? std::string() : text.substr(from + open.size(), to - from - open.size());
}
}  // namespace

// Lets a test build an hours value in the stored form. Mode "0" without times gives
// "SettingText[0]SettingText " with its closing blank, exactly the default of
// DeliveryTimeSetting1_2.
std::string FakeDeliverySettings::sameDayText(const std::string& mode, const std::vector<std::string>& times) {
    return "SettingText[" + mode + "]SettingText " + deliveryTimeRows(times);
}

// As sameDayText, with the number of days between the mode and the times; "0", "0" and no times
// give the default of DeliveryTimeSetting2.
std::string FakeDeliverySettings::dayText(const std::string& mode, const std::string& days,
                                          const std::vector<std::string>& times) {
    return "SettingText[" + mode + "]SettingText SettingTime[" + days + "]SettingTime " + deliveryTimeRows(times);
}

// A shorter reply than the settings page gets: the success word, then chosen options and hours
// parted by blanks instead of line breaks, then a computed day. It reads the current values, so a
// save on the page shows up in the next one.
std::string FakeDeliverySettings::entryReply() const {
    std::string reply = "성공 ";
    const auto add = [&reply](const std::map<std::string, std::string>& from, const char* key) {
        const auto it = from.find(key);
        if (it != from.end()) reply += std::string(key) + "[" + it->second + "]" + key + " ";
    };
    for (const char* key : {"DeliveryQuickSetting", "DeliverySetting2", "DeliveryTip", "DeliveryMinPrice", "DeliveryMinPrice2"})
        add(options, key);
    for (const char* key : {"DeliveryTimeSettingType", "DeliveryTimeSetting1", "DeliveryTimeSetting2"}) add(hours, key);
    // The first day a designated-day order may name: the days after today that the page sets.
    const auto dayTimes = hours.find("DeliveryTimeSetting2");
    // Missing hours, a missing SettingTime or text that is no number all count as 0 days.
    const int days = dayTimes == hours.end() ? 0 : std::atoi(deliveryInner(dayTimes->second, "SettingTime").c_str());
    // Counts from the machine's date: 0 names today and 2 the day after tomorrow. A negative
    // number is raised to 0, so the day is never in the past.
    reply += "regdates[" + QDate::currentDate().addDays(std::max(0, days)).toString(QStringLiteral("yyyy-MM-dd")).toStdString() +
             "]regdates";
    return reply;
}

// The page's handlers and a test's changes meet in this one object, held by the store under its
// area name.
FakeDeliverySettings& FakeDeliverySettings::of(FakeStore& store) {
    return store.area<FakeDeliverySettings>("delivery settings");
}

// Orders the load's reply and names what a save must carry, as the delivery page's lists do.
const std::vector<std::string>& FakeReservationSettings::keys() {
    static const std::vector<std::string> keys{
        "ZZimText2",       "zzimServiceT",      "ZZimText",        "ZZimText3",       "zzimurl",
        "zzimedittime",    "zzimedittime2",     "zzimtime",        "zzimtimeselect",  "standshit",
        "zzimMenu",        "ZZimBookingYN",     "ZZimBookingText", "ZZimPersonSetting", "ZZimSMSSetting1",
        "ZZimSMSSetting2", "ZZimSMSText",       "persontype",      "zzimnoshow",      "zzimselect"};
    return keys;
}

FakeReservationSettings::FakeReservationSettings() {
    // Each key has a value here, so a first load gives the complete set. ZZimPersonSetting is
    // separate from the personSetting that the reservation detail sends; a save on this page does
    // not change that reply.
    values = {
        {"ZZimText2", "전화 또는 앱으로 예약하세요."},
        {"zzimServiceT", "예약 시 음료 1잔 무료"},
        {"ZZimText", "예약 시간 10분 전까지 와주세요.!줄바꿈!늦으면 취소될 수 있습니다."},
        {"ZZimText3", "코스 요리 가능"},
        {"zzimurl", "https://booking.example/sample"},
        {"zzimedittime", "150"},
        {"zzimedittime2", "120:30"},
        {"zzimtime", "30"},
        {"zzimtimeselect", "0"},
        {"standshit", "Y"},
        {"zzimMenu", "N"},
        {"ZZimBookingYN", "N"},
        {"ZZimBookingText", "계약금 안내"},
        {"ZZimPersonSetting", "N"},
        {"ZZimSMSSetting1", "Y"},
        {"ZZimSMSSetting2", "Y"},
        {"ZZimSMSText", "예약이 확정되었습니다."},
        {"persontype", "1"},
        {"zzimnoshow", "2"},
        {"zzimselect", "0"},
    };
}

FakeReservationSettings& FakeReservationSettings::of(FakeStore& store) {
    return store.area<FakeReservationSettings>("reservation settings");
}

// The names a save must carry. waituse1 and waituse2 are among them although they are not kept
// with these values: the save hands them to the login state.
const std::vector<std::string>& FakeWaitingSettings::keys() {
    static const std::vector<std::string> keys{
        "waitText",     "waitscm",  "persontype", "waitnoshow",     "WaitMinute",
        "WaitTableYN",  "waitnotpersonuseYN", "waitalramYN", "waitalramNum", "waituse1",
        "waituse2",     "WaitEdit", "WaitTableCount", "WaitTableCountYN", "WaitMenu"};
    return keys;
}

FakeWaitingSettings::FakeWaitingSettings() {
    // The two switches waituse1 and waituse2 are left out on purpose, because the login state
    // holds them and the load adds them from there.
    values = {
        {"waitText", "순서대로 입장합니다.!줄바꿈!잠시만 기다려 주세요."},
        {"waitscm", "접수되었습니다."},
        {"persontype", "0"},
        {"waitnoshow", "3"},
        {"WaitMinute", "10"},
        {"WaitTableYN", "N"},
        {"waitnotpersonuseYN", "N"},
        {"waitalramYN", "Y"},
        {"waitalramNum", "2"},
        {"WaitEdit", "3"},
        {"WaitTableCount", "4"},
        {"WaitTableCountYN", "N"},
        {"WaitMenu", "N"},
    };
}

FakeWaitingSettings& FakeWaitingSettings::of(FakeStore& store) {
    return store.area<FakeWaitingSettings>("waiting settings");
}

FakeUnavailablePeriods::FakeUnavailablePeriods() {
    // In the order number, reason, type, start, end, day. A daily period ("매일") has no day, while
    // one for a chosen day ("선택") names it. A deletion goes by the number.
    reservation = {{"11", "쉬는시간", "매일", "15:00", "17:00", ""},
                   {"12", "휴가", "선택", "24:00", "24:00", "2026-12-24"}};
    takeout = {{"21", "점심시간", "매일", "12:00", "13:00", ""}};
}

FakeUnavailablePeriods& FakeUnavailablePeriods::of(FakeStore& store) {
    return store.area<FakeUnavailablePeriods>("unavailable periods");
}

// Writes both lists into one text, reservations first. Only the element name tells them apart:
// "holiday" for a reservation period, "holidayd" for a takeout one.
std::string FakeUnavailablePeriods::records(FakeStore& store) {
    const FakeUnavailablePeriods& p = of(store);
    const auto write = [](const std::string& tag, const FakeUnavailablePeriod& r) {
        std::string out = "<" + tag + ">num[" + r.num + "]num reason[" + r.reason + "]reason type[" + r.type +
                          "]type start[" + r.start + "]start end[" + r.end + "]end";
        // A period without a day leaves the field out altogether instead of sending it empty.
        if (!r.day.empty()) out += " day[" + r.day + "]day";
        return out + "</" + tag + ">";
    };
    std::string out;
    for (const FakeUnavailablePeriod& r : p.reservation) out += write("holiday", r);
    for (const FakeUnavailablePeriod& r : p.takeout) out += write("holidayd", r);
    return out;
}

KVFAKE_ENDPOINTS(settings) {
    server.on("/program/deliveryloading.php", [](const FakeRequest& req, FakeStore& store) {
        FakeDeliverySettings& d = FakeDeliverySettings::of(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        // The empty reply is given only after a correct login, so a test can tell a load that
        // brings nothing from a refused one.
        return FakeResponse::text(d.emptyLoads ? std::string() : tagged(d.options, FakeDeliverySettings::optionKeys()));
    });
    server.on("/program/deliverysave.php", [](const FakeRequest& req, FakeStore& store) {
        // Loaded and saved names are the same on this page, so the values can go straight into the
        // stored options.
        return keep(req, store, FakeDeliverySettings::of(store).options, FakeDeliverySettings::optionKeys());
    });
    server.on("/program/deliverytimeloading.php", [](const FakeRequest& req, FakeStore& store) {
        FakeDeliverySettings& d = FakeDeliverySettings::of(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(d.emptyLoads ? std::string() : tagged(d.hours, FakeDeliverySettings::hourKeys()));
    });
    server.on("/program/deliverytimesave.php", [](const FakeRequest& req, FakeStore& store) {
        return keep(req, store, FakeDeliverySettings::of(store).hours, FakeDeliverySettings::hourKeys());
    });
    server.on("/program/zzimloading.php", [](const FakeRequest& req, FakeStore& store) {
        FakeReservationSettings& r = FakeReservationSettings::of(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(r.emptyLoads ? std::string() : tagged(r.values, FakeReservationSettings::keys()));
    });
    server.on("/program/zzimsave.php", [](const FakeRequest& req, FakeStore& store) {
        // Straight into the stored values as well; the waiting and takeout saves below cannot do
        // this, because some of their values belong elsewhere.
        return keep(req, store, FakeReservationSettings::of(store).values, FakeReservationSettings::keys());
    });
    server.on("/program/waitloading.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        FakeWaitingSettings& w = FakeWaitingSettings::of(store);
        if (w.emptyLoads) return FakeResponse::text(std::string());
        const LoginFakeState& login = LoginFake(store);
        std::map<std::string, std::string> shown;
        // Built on a copy because the load uses other names than the save: what was saved as
        // "waitscm" is sent as "WaitSCM". The other stored keys keep their names.
        for (const auto& [key, value] : w.values) shown[key == "waitscm" ? "WaitSCM" : key] = value;
        // The two switches come from the login state, so a change made there is seen here too; a
        // save sends them as waituse1 and waituse2.
        shown["WaitYN"] = login.waitYN;
        shown["WaitYN2"] = login.waitYN2;
        std::string reply;
        // Follows the map's sorted order, with capitals before small letters, and parts the fields
        // with blanks, unlike the line breaks of the other settings loads.
        for (const auto& [key, value] : shown) reply += key + "[" + value + "]" + key + " ";
        return FakeResponse::text(reply);
    });
    server.on("/program/waitsave.php", [](const FakeRequest& req, FakeStore& store) {
        // Collected apart first, since not all of these values belong to the waiting settings.
        std::map<std::string, std::string> sent;
        const FakeResponse r = keep(req, store, sent, FakeWaitingSettings::keys());
        // Still empty means that the login or a key was refused; going on would wipe the stored
        // settings and blank both switches.
        if (sent.empty()) return r;
        LoginFakeState& login = LoginFake(store);
        login.waitYN = sent["waituse1"];
        login.waitYN2 = sent["waituse2"];
        // Taken out before the rest is stored, so that the login state stays their only holder and
        // the load does not list them a second time under their save names.
        sent.erase("waituse1");
        sent.erase("waituse2");
        // Replaces the whole map, so an extra key a test had put in is gone after a save.
        FakeWaitingSettings::of(store).values = sent;
        return r;
    });
    server.on("/program/tosave.php", [](const FakeRequest& req, FakeStore& store) {
        // Needed in full for a save. TOPersonYN and TOTime are required like the rest but are
        // stored outside the takeout settings.
        static const std::vector<std::string> keys{
            "TakeOutText", "TakeOutText2", "TakeOutPCText", "TakeOutTimes", "TakeOutCarText", "TOBankInfoAlramTEXT",
            "tonoshow",    "TOTime",       "TakeOutCarYN",  "TOWhereYN",    "TOPayTypeS",     "TODTYN",
            "TOPersonYN",  "TOTodayYN",    "TODTText",      "TODTWhere",    "TODTKitchen",    "TOEditState"};
        std::map<std::string, std::string> sent;
        const FakeResponse r = keep(req, store, sent, keys);
        // A refused save returns here, before the takeout board or the login state is touched.
        if (sent.empty()) return r;
        TakeoutFakeState& t = TakeoutFake(store);
        t.personYN = sent["TOPersonYN"];
        // The login state holds this value, so it goes there and is removed from what the takeout
        // settings keep.
        LoginFake(store).toTime = sent["TOTime"];
        sent.erase("TOPersonYN");
        sent.erase("TOTime");
        // Replaces all former takeout settings with the sent ones, less the two handed on above.
        t.settings = sent;
        return r;
    });
    // One routine for both kinds of period; `takeout` picks the list. The handlers below hold a
    // copy of it, since they are called after this function has ended.
    const auto addPeriod = [](const FakeRequest& req, FakeStore& store, bool takeout) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        FakeUnavailablePeriods& p = FakeUnavailablePeriods::of(store);
        // The day has to be sent for a daily period too, where it may be empty.
        for (const char* k : {"type", "reason", "day", "starthour", "startminute", "endhour", "endminute"})
            if (!req.has(k)) return FakeResponse::text("실패");
        // Gives the same answer as a missing key and comes before a number is taken, so a refused
        // period leaves no gap in the numbering.
        if (p.refuseChanges) return FakeResponse::text("실패");
        const auto clock = [&req](const char* hour, const char* minute) {
            std::string h = req.field(hour);
            // An hour of one digit gets a leading zero, so "9" and "30" become "09:30", the width
            // of the stored times. The minute is used as sent.
            if (h.size() < 2) h = "0" + h;
            return h + ":" + req.field(minute);
        };
        const std::string day = req.field("day");
        // A day of eight characters is taken as year, month and day without separators: "20261224"
        // is stored as "2026-12-24". Text of another length, such as the empty day of a daily
        // period, is kept as it is.
        FakeUnavailablePeriod period{std::to_string(p.nextNum++), req.field("reason"), req.field("type"),
                                     clock("starthour", "startminute"), clock("endhour", "endminute"),
                                     day.size() == 8 ? day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6) : day};
        (takeout ? p.takeout : p.reservation).push_back(period);
        return FakeResponse::text("성공");
    };
    const auto deletePeriod = [](const FakeRequest& req, FakeStore& store, bool takeout) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        FakeUnavailablePeriods& p = FakeUnavailablePeriods::of(store);
        if (p.refuseChanges) return FakeResponse::text("실패");
        // Only the list of the page that asks is searched, so the number of a takeout period sent
        // to the reservation page removes nothing.
        std::vector<FakeUnavailablePeriod>& list = takeout ? p.takeout : p.reservation;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->num != req.field("numt")) continue;
            // Erasing makes the loop's iterator unusable, which is why the reply is returned at
            // once.
            list.erase(it);
            return FakeResponse::text("성공");
        }
        // No period has the number, for example because it was deleted before.
        return FakeResponse::text("실패");
    };
    // The paths come in pairs: without the closing "D" they change the reservation periods, with
    // it the takeout periods.
    server.on("/Admin/holidayzzimadd.php",
              [addPeriod](const FakeRequest& req, FakeStore& store) { return addPeriod(req, store, false); });
    server.on("/Admin/holidayzzimaddD.php",
              [addPeriod](const FakeRequest& req, FakeStore& store) { return addPeriod(req, store, true); });
    server.on("/Admin/holidayzzimdelete.php",
              [deletePeriod](const FakeRequest& req, FakeStore& store) { return deletePeriod(req, store, false); });
    server.on("/Admin/holidayzzimdeleteD.php",
              [deletePeriod](const FakeRequest& req, FakeStore& store) { return deletePeriod(req, store, true); });
}
