/*
 * Keeps the store's reservations as one list in the fake store and answers the board's list, the
 * detail request and the telephone registration from it. Access goes through ReservationFake,
 * which puts the samples in the first time, so a test's later changes are not overwritten. The
 * list request filters and counts in a single pass over the records, while the registration
 * appends a record that the next list or detail then shows. The list form of a record is written
 * here; the detail text comes from ReservationFakeDetailText, which reads the same records.
 */
#include "fake_server/endpoints_reservation.h"

#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_reservation_detail.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"

#include <QDate>
#include <QTime>

#include <array>
#include <cstdlib>

namespace {

// The server's own day: what it stamps and what it counts as past follow one clock.
std::string reservationToday(const FakeStore& store, const ReservationFakeState& s) {
    // A day set by a test wins over the store's clock. The "yyyy-MM-dd" form matters: the list
    // compares days as plain text, and only this fixed width makes text order the same as date
    // order.
    return s.today.empty() ? FakeNow(store).date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() : s.today;
}

// For example, "scount" with "2" gives "scount[2]scount".
std::string reservationTagged(const std::string& name, const std::string& value) {
    return name + "[" + value + "]" + name;
}

// A reservation for the day at the time, received on the day `received` at its clock time.
ReservationFakeRecord sampleReservation(int num, const std::string& day, const std::string& time,
                                        const std::string& state, const std::string& name, const std::string& seat,
                                        const std::string& persons, const std::vector<FakeMenuLine>& menu,
                                        const std::pair<std::string, std::string>& received) {
    // The number, day and state are members of their own because the filters and look-ups use
    // them; the other values go into `fields` only to be written out.
    ReservationFakeRecord r;
    r.num = num;
    r.day = day;
    r.state = state;
    // The names starting with "regdates" come in two sets: regdates, regdates2 and regdates3 are
    // the day, weekday and clock time of receipt, while regdatess, regdatess2 and regdatess3
    // (double s) are those of the reserved visit. The phone and check count follow from the
    // number: 2001 gives 010-5555-1001 and a checkcount of 1.
    r.fields = {{"regdates", received.first},
                {"regdates2", FakeWeekday(received.first)},
                {"regdates3", received.second},
                {"regdatess", day},
                {"regdatess2", FakeWeekday(day)},
                {"regdatess3", time},
                {"requestname", name},
                {"requestoz", "동창회"},
                {"phone", "010-5555-" + std::to_string(1000 + num % 1000)},
                {"personcount", persons},
                {"table", seat},
                {"memo", "창가 자리!줄바꿈!유아 의자"},
                {"checkcount", std::to_string(num % 4)},
                {"menu", FakeOrderMenu(menu)},
                {"xytext", "2층 안쪽"},
                {"ZZimBookingOrderT1", "10,000"},
                {"ZZimBookingOrderT2", name},
                {"ZZimBookingOrderT3", "직원"}};
    return r;
}

// The moment the sample's fixed times were written for: the morning's reservations are over.
const QTime kReservationSampleNow(11, 30);

void addReservationSamples(ReservationFakeState& s, const FakeStore& store) {
    // The person count has three forms, told apart by persontype: 0 gives one total, 1 gives men
    // and women, 2 gives big and small. The samples use all three.
    const std::string total = "<persontype>0</persontype><totalcount>4</totalcount>";
    const std::string sexes = "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>3</sexfemale>";
    const std::string ages = "<persontype>2</persontype><big>2</big><small>1</small>";
    // Every reservation was received this morning, the ones for later days too.
    const QDate today = SampleToday(s.today);
    // Computed once and shared, so all samples carry the same moment of receipt whatever day they
    // are reserved for.
    const QDateTime receivedAt = SampleTime(store, today, QTime(9, 30), kReservationSampleNow);
    const std::pair<std::string, std::string> received{SampleDay(receivedAt), SampleClock(receivedAt)};
    const auto reservation = [&](int num, int days, const QTime& time, const std::string& state, const std::string& name,
                                 const std::string& seat, const std::string& persons,
                                 const std::vector<FakeMenuLine>& menu) {
        // Day and clock time are both read back from the one computed moment, not from `days` and
        // `time`, so they stay a matching pair even if the shift to the store's clock crosses
        // midnight.
        const QDateTime at = SampleTime(store, today.addDays(days), time, kReservationSampleNow);
        return sampleReservation(num, SampleDay(at), SampleClock(at), state, name, seat, persons, menu, received);
    };
    s.reservations = {
        reservation(2001, 0, QTime(18, 30), "S", "김예약", "", total,
                    {{"불고기", 2, 30000, {{"맵기", {"보통", "매운맛"}}}}, {"냉면", 1, 9000, {}}}),
        reservation(2002, 0, QTime(12, 0), "Y", "이확정", "A-3", sexes, {{"갈비탕", 3, 36000, {}}}),
        reservation(2003, 1, QTime(19, 0), "N", "박거절", "", ages, {{"냉면", 2, 18000, {}}}),
        reservation(2004, 2, QTime(13, 0), "X", "최취소", "B-1", total, {}),
        reservation(2005, 0, QTime(11, 0), "noshow", "정노쇼", "", sexes, {{"비빔밥", 1, 9000, {}}}),
        reservation(2006, 0, QTime(10, 0), "finish", "한완료", "C-2", ages, {{"불고기", 1, 15000, {}}}),
        reservation(2007, 3, QTime(17, 30), "S", "윤대기", "D-4", total, {{"갈비탕", 2, 24000, {}}}),
    };
    // Index 6 is reservation 2007, the only sample counted as edited. The flag goes by position,
    // so a sample inserted before it would move the flag to another reservation.
    s.reservations[6].edited = true;
}

// The number and state are handed over separately because they are not kept in `fields`.
std::string reservationRecordText(const ReservationFakeRecord& r) {
    return ListRecordText({{"num", std::to_string(r.num)}, {"YN", r.state}}, r.fields, r.listOrder, r.spaced);
}

}  // namespace

ReservationFakeState& ReservationFake(FakeStore& store) {
    ReservationFakeState& s = store.area<ReservationFakeState>("reservation");
    // The flag, not an empty list, decides whether samples are added, so a test that clears the
    // reservations keeps an empty board. The sample days are computed from `today` as it stands at
    // this first call; setting `today` afterwards changes what counts as past but does not move
    // the samples.
    if (!s.sampled) {
        s.sampled = true;
        addReservationSamples(s, store);
    }
    return s;
}

// Goes by the first record with the number, and writes it exactly as the list does, without the
// element the list wraps around it.
std::string ReservationFakeRecordText(const ReservationFakeState& s, int num) {
    for (const ReservationFakeRecord& r : s.reservations)
        if (r.num == num) return reservationRecordText(r);
    return std::string();
}

// With waiting 2 and all 5, reservations 3000 and 3001 are "S" and 3002 to 3004 are "Y". A waiting
// count above `all` simply makes all of them waiting.
void SetReservationFakeCounts(FakeStore& store, int waiting, int all) {
    ReservationFakeState& s = ReservationFake(store);
    const std::string today = reservationToday(store, s);
    // The samples are already in at this point, since ReservationFake ran above, so they are
    // removed here and do not come back.
    s.reservations.clear();
    for (int i = 0; i < all; ++i)
        s.reservations.push_back(
            sampleReservation(3000 + i, today, "12:00", i < waiting ? "S" : "Y", "손님", "", "", {}, {today, "09:30"}));
}

KVFAKE_ENDPOINTS(reservation) {
    server.on("/vbPHP/zzimorderload.php", [](const FakeRequest& req, FakeStore& store) {
        // The start-up copy of every past reservation asks with its own filter.
        if (IsAnalysisListRequest(req)) return AnalysisOrderList(req, store, 0);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const ReservationFakeState& s = ReservationFake(store);
        const std::string day = req.field("day"), day2 = req.field("day2"), select = req.field("select");
        // "Y" hides the days before today.
        const bool skipOld = req.field("noshowt") == "Y";
        const std::string today = reservationToday(store, s);
        // allcount, scount, ycount, ncount, xcount, fcount by state; editcount apart.
        static const std::array<std::string, 6> states{"", "S", "Y", "N", "X", "finish"};
        // Runs parallel to `states`: the count at an index is written under the tag at the same
        // index. Index 0 has no state and holds the total, which is why the state loop starts at
        // 1.
        static const std::array<std::string, 6> tags{"allcount", "scount", "ycount", "ncount", "xcount", "fcount"};
        std::array<int, 6> counts{};
        int edited = 0;
        std::string records;
        for (const ReservationFakeRecord& r : s.reservations) {
            // "all" as the first day switches the period off; otherwise both ends belong to it.
            if (day != "all" && (r.day < day || r.day > day2)) continue;
            // Goes by the day alone: a reservation of today stays in even when its hour has
            // passed.
            if (skipOld && r.day < today) continue;
            // The counts are taken after the period filters but before `select` is looked at, so
            // they stay the same whichever state the board lists.
            ++counts[0];
            // The 완료 tile stands for the no-shows too, and counts them with the finished visits;
            // its filter lists the finished only.
            for (size_t i = 1; i < states.size(); ++i)
                if (r.state == states[i] || (states[i] == "finish" && r.state == "noshow")) ++counts[i];
            // Apart from the state, so one reservation can count twice: sample 2007 is in both
            // scount and editcount.
            if (r.edited) ++edited;
            // "all" and "edits" are special words; any other value must equal the state exactly,
            // so "noshow" lists the no-shows and an unknown word lists nothing while the counts
            // are still sent.
            const bool listed = select == "all" || (select == "edits" ? r.edited : select == r.state);
            if (listed) records += "<menurzzs>" + reservationRecordText(r) + "</menurzzs>";
        }
        std::string reply = "성공 ";
        // With the untouched samples and the period "all", the counts are allcount 7, scount 2,
        // ycount 1, ncount 1, xcount 1, fcount 2 (2005 and 2006) and editcount 1.
        for (size_t i = 0; i < tags.size(); ++i) reply += reservationTagged(tags[i], std::to_string(counts[i]));
        reply += reservationTagged("editcount", std::to_string(edited));
        return FakeResponse::text(reply + records);
    });
    // One reservation's detail: what the detail dialog shows and the POS program receives.
    server.on("/Admin/zzimstateload.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        // A missing or non-numeric number becomes 0, which no sample has, and ends in the refusal
        // below.
        const std::string detail = ReservationFakeDetailText(store, std::atoi(req.field("zzimnum").c_str()));
        if (detail.empty()) return FakeResponse::text("실패 예약 없음");
        // No separator is needed, because the detail text begins with a blank.
        return FakeResponse::text("성공" + detail);
    });
    // The telephone entry's registration: a new waiting reservation of the day sent, received
    // now, at the clock time of the hour and minute items sent (kept in those words too, as
    // the detail reads them).
    server.on("/vbPHP/zzimorder.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        ReservationFakeState& s = ReservationFake(store);
        // Answered before anything is stored or numbered, so a forced refusal leaves the board
        // unchanged.
        if (!s.registrationAnswer.empty()) return FakeResponse::text(s.registrationAnswer);
        const std::string day = req.field("day");
        // Needs a real calendar day in this exact form, since the list's text comparison relies on
        // it. The check comes before the number is taken, so a refused day does not use one up.
        if (!QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd")).isValid())
            return FakeResponse::text("실패 날짜");
        ReservationFakeRecord r;
        r.num = s.nextNum++;
        r.day = day;
        r.state = "S";
        const std::string today = reservationToday(store, s);
        // The record gets the same field names as the samples, so the list and detail need no
        // special case: the sent "ordertext" is stored as the memo and "menus" as the menu. The
        // time is kept twice, as clock time for the list and in the words sent for the detail.
        r.fields = {{"regdates", today},
                    {"regdates2", FakeWeekday(today)},
                    {"regdates3", FakeNow(store).toString(QStringLiteral("HH:mm")).toStdString()},
                    {"regdatess", day},
                    {"regdatess2", FakeWeekday(day)},
                    {"regdatess3", FakeClockOf(req.field("time"))},
                    {"time", req.field("time")},
                    {"requestname", req.field("requestname")},
                    {"requestoz", req.field("requestoz")},
                    {"phone", req.field("phone")},
                    {"personcount", req.field("personcount")},
                    {"table", req.field("table")},
                    {"memo", req.field("ordertext")},
                    {"checkcount", "0"},
                    {"menu", req.field("menus")},
                    {"xytext", req.field("xytext")},
                    {"ZZimBookingOrderT1", req.field("ZZimBookingOrderT1")},
                    {"ZZimBookingOrderT2", req.field("ZZimBookingOrderT2")},
                    {"ZZimBookingOrderT3", req.field("ZZimBookingOrderT3")}};
        // The edited mark stays off, so a new registration raises scount but not editcount.
        s.reservations.push_back(r);
        return FakeResponse::text("성공");
    });
}
