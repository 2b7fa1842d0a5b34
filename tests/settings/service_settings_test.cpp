/*
 * Tests the functions between the settings pages and the server without opening a page or sending
 * a request. Replies carry fields written as name[value]name, which the readers turn into options;
 * the other direction builds the form bodies and the values in them. Much of the checking is about
 * input at the edge: absent, empty or unknown values, numbers past 16 bits and names that begin
 * alike.
 */
#include "settings/reservation_settings.h"
#include "settings/takeout_settings.h"
#include "settings/unavailable_periods.h"
#include "settings/waiting_settings.h"

#include <gtest/gtest.h>

#include <utility>

namespace service_settings_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// A body without its login pair.
QString afterLogin(const RequestBody& body) {
    // The inner search finds the ampersand before PassWord, and the + 1 steps past it, so the
    // outer search stops at the next one. ID=a&PassWord=b&type=x therefore gives &type=x, with its
    // leading ampersand.
    const QString text = body.text();
    return text.mid(text.indexOf(QLatin1Char('&'), text.indexOf(u("&PassWord=")) + 1));
}

TEST(ReservationDeadline, MinutesSplitIntoHoursAndMinutes) {
    struct Case {
        const char* value;
        const char* hours;
        const char* minutes;
    };
    // Minutes are rounded to a whole number with halves going to the even one, so 90.5 counts as
    // 90 and 91.5 as 92. The split truncates toward zero and the rest keeps the sign: -65 is -1
    // hour and -5 minutes. The value must fit 16 signed bits: 32767 is 546 * 60 + 7, while 32768
    // reads as 0 and 0, like text that is no number.
    const Case cases[] = {
        {"150", "2", "30"},   {"-5", "0", "-5"},      {"-65", "-1", "-5"}, {"59", "0", "59"},
        {"90.5", "1", "30"},  {"91.5", "1", "32"},    {"abc", "0", "0"},   {"32767", "546", "7"},
        {"32768", "0", "0"},  {"-32768", "-546", "-8"}, {" 60 ", "1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DeadlineFromMinutes(u(c.value)), (DeadlineBoxes{u(c.hours), u(c.minutes)}));
    }
    EXPECT_EQ(FixedNoticeText(u("2"), u("30")),
              u("예약일 : 자동\r\n예약자 : ***님 예약완료 되었습니다\r\n예약 변경/취소는 2 : 30분 까지만 가능합니다."));
}

TEST(ReservationDeadline, BoxesGoOutAsTotalAndHoursTimesSixty) {
    struct Case {
        double hours;
        double minutes;
        const char* total;
        const char* text2;
    };
    // The total is hours * 60 + minutes, and text2 keeps the two parts separate: 2 and 30 give 150
    // and 120:30. Negative minutes are converted here, although the rule for typed minutes below
    // refuses them.
    const Case cases[] = {
        {2, 30, "150", "120:30"}, {1.5, 0, "90", "90:0"}, {0.1, 1000, "1006", "6:1000"},
        {546, 7, "32767", "32760:7"}, {0, -5, "-5", "0:-5"}, {1, -5, "55", "60:-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const std::optional<DeadlineSave> d = DeadlineToSave(c.hours, c.minutes);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->total, u(c.total));
        EXPECT_EQ(d->text2, u(c.text2));
    }
    // What staff may type into the boxes (the page refuses the rest, naming the box).
    for (const char* hours : {"1.5", "546", " 2 "}) EXPECT_TRUE(ReadTypedNumber(u(hours), kDeadlineHoursRule)) << hours;
    for (const char* minutes : {"1,000", "0"}) EXPECT_TRUE(ReadTypedNumber(u(minutes), kDeadlineMinutesRule)) << minutes;
    // Hours may have one decimal but not two, so 1.5 passes and 1.25 does not. Spaces are accepted
    // around the number but not inside it.
    for (const char* hours : {" 1 2", "x", "1.25", "-1"}) EXPECT_FALSE(ReadTypedNumber(u(hours), kDeadlineHoursRule)) << hours;
    for (const char* minutes : {"-5", "3분", "2.5"}) EXPECT_FALSE(ReadTypedNumber(u(minutes), kDeadlineMinutesRule)) << minutes;
    // Past 16 bits: in the hours times sixty, the minutes, or their sum.
    EXPECT_FALSE(DeadlineToSave(546, 8).has_value());
    // 547 * 60 is 32820, past 32767 before any minutes are added; 546 and 8 fail only in the sum,
    // 32768.
    EXPECT_FALSE(DeadlineToSave(547, 0).has_value());
    EXPECT_FALSE(DeadlineToSave(0, 40000).has_value());
}

// A deadline left alone goes back as the store holds it; the second field, which no box shows,
// as the reply had it, else from the numbers the load put into the boxes.
TEST(ReservationDeadline, OneLeftAloneGoesBackAsLoaded) {
    EXPECT_EQ(DeadlineAsLoaded({u("-5"), u("0:-5"), u("0"), u("-5")}).total, u("-5"));
    // Values that are no numbers still go back exactly as they came, so an untouched deadline is
    // not rewritten.
    EXPECT_EQ(DeadlineAsLoaded({u("Y"), u("x:y"), u("0"), u("0")}).text2, u("x:y"));
    // With the second field absent it is rebuilt from the boxes, an empty hours box counting as 0.
    // The total stays empty and does not become 0.
    const DeadlineSave empty = DeadlineAsLoaded({u(""), std::nullopt, u(""), u("0")});
    EXPECT_EQ(empty.total, u(""));
    EXPECT_EQ(empty.text2, u("0:0"));
    EXPECT_EQ(DeadlineAsLoaded({u("150"), std::nullopt, u("2"), u("30")}).text2, u("120:30"));
}

TEST(ReservationReply, AbsentFieldsStayAbsent) {
    const ReservationOptionsRead r = ReadReservationOptions(
        u("zzimtimeselect[1]zzimtimeselect zzimtime[]zzimtime zzimedittime[]zzimedittime persontype[3]persontype "
          "standshit[y]standshit ZZimText[a!줄바꿈!b]ZZimText"));
    EXPECT_EQ(r.daysAfterToday, true);
    EXPECT_EQ(r.bookFrom, u("0"));
    // An empty deadline is recorded apart from a missing one: the flag is set while the deadline
    // itself holds no value.
    EXPECT_TRUE(r.deadlineEmpty);
    EXPECT_FALSE(r.deadline.has_value());
    // 3 is not an accepted person type, so it is treated as if nothing had come.
    EXPECT_FALSE(r.personType.has_value());
    // The switch is on only for a capital Y; the lower-case y reads as off.
    EXPECT_EQ(r.seatKinds, false);
    EXPECT_EQ(r.guide, u("a\r\nb"));
    EXPECT_FALSE(r.howTo.has_value());
    EXPECT_FALSE(r.menuChoice.has_value());
    EXPECT_TRUE(r.anyField);
    // anyField tells a reply with nothing readable in it from one whose fields are merely off or
    // empty.
    EXPECT_FALSE(ReadReservationOptions(u("")).anyField);
}

TEST(WaitingReply, MissingSwitchesClearAndMissingTextsStay) {
    const WaitingOptionsRead r =
        ReadWaitingOptions(u("persontype[1]persontype WaitYN[Y]WaitYN WaitYN2[N]WaitYN2 WaitTableYN[y]WaitTableYN "
                             "waitText[a!줄바꿈!b]waitText waitnoshow[1!줄바꿈!2]waitnoshow"));
    EXPECT_EQ(r.personType, 1);
    EXPECT_TRUE(r.atStore);
    // WaitYN is the beginning of WaitYN2, so the differing values show that each name is matched
    // whole.
    EXPECT_FALSE(r.inApp);
    EXPECT_FALSE(r.seatAndPay);
    EXPECT_FALSE(r.menuChoice);
    EXPECT_EQ(r.waitText, u("a\r\nb"));
    EXPECT_EQ(r.noShow, u("1!줄바꿈!2"));  // a number box shows what came
    EXPECT_FALSE(r.doneText.has_value());
    EXPECT_EQ(ReadWaitingOptions(u("persontype[3]persontype")).personType, std::nullopt);
}

TEST(TakeoutReply, KitchenPartsAndEditState) {
    EXPECT_EQ(KitchenPartsText({true, false, true}), u("1[Y]12[N]23[Y]3"));
    EXPECT_EQ(ReadKitchenParts(u("1[Y]12[N]23[Y]3")), (std::array<bool, 3>{true, false, true}));
    // Each part is looked up by its own digit, so a lone second part sets only the second switch
    // and the absent ones read as off.
    EXPECT_EQ(ReadKitchenParts(u("2[Y]2")), (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(ReadKitchenParts(std::nullopt), (std::array<bool, 3>{}));
    EXPECT_TRUE(ReadTakeoutOptions(u("TOEditState[준비]TOEditState")).lockAfterReady);
    // Only the exact word 준비 locks after ready; another word or a missing field gives false, which
    // is saved as 접수.
    for (const char* v : {"TOEditState[접수]TOEditState", "TOEditState[ready]TOEditState", "TOTime[5]TOTime"})
        EXPECT_FALSE(ReadTakeoutOptions(u(v)).lockAfterReady) << v;
    const TakeoutOptionsRead r = ReadTakeoutOptions(u("TakeOutText2[b]TakeOutText2 TOPersonYN[y]TOPersonYN"));
    // TakeOutText2 must not be taken for TakeOutText, whose name it begins with.
    EXPECT_FALSE(r.text.has_value());
    EXPECT_EQ(r.text2, u("b"));
    EXPECT_FALSE(r.eatInPersons);
}

TEST(TakeoutBody, EmptyBoxesKeepTheirKeysAndThePickupPlaceKeepsRawBreaks) {
    TakeoutOptions o;
    o.text = u("첫 줄\n둘째 줄");
    o.dtWhere = u("정문\n주차장");
    o.kitchen = {true, false, true};
    const QString body = TakeoutOptionsBody(o).text();
    EXPECT_TRUE(body.contains(u("&TakeOutText=첫 줄!줄바꿈!둘째 줄&")));
    EXPECT_TRUE(body.contains(u("&tonoshow=&TOTime=&")));
    EXPECT_TRUE(body.contains(u("&TODTWhere=정문%0D%0A주차장&TODTKitchen=1[Y]12[N]23[Y]3&TOEditState=접수")));
}

TEST(Periods, PeriodTexts) {
    struct Case {
        const char* type;
        const char* start;
        const char* end;
        const char* day;
        const char* text;
    };
    // 24:00 at both ends stands for the whole day. At the start alone it is printed as an ordinary
    // time, as the last case shows.
    const Case cases[] = {
        {"매일", "24:00", "24:00", "", "매일 - 하루종일"},
        {"매일", "09:00", "18:00", "", "매일 09:00 ~ 18:00"},
        {"선택", "24:00", "24:00", "2026-12-24", "2026-12-24 - 하루종일"},
        {"선택", "24:00", "12:00", "2026-12-24", "2026-12-24 - 24:00 ~ 12:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeriodText({u("1"), u("사유"), u(c.type), u(c.start), u(c.end), u(c.day)}), u(c.text)) << c.text;
}

TEST(Periods, EachServiceReadsOnlyItsOwnRecords) {
    // The takeout record comes first and its tag begins like the reservation one, so a loose tag
    // match would return number 5 for reservations.
    const QString reply = u("zzimYN[Y]zzimYN <holidayd>num[5]num reason[기타]reason type[매일]type start[1]start "
                            "end[2]end day[x]day</holidayd><holiday>num[7]num reason[휴가]reason type[선택]type "
                            "start[24:00]start end[24:00]end day[2026-01-02]day</holiday>");
    const QList<UnavailablePeriod> zzim = ReadUnavailablePeriods(reply, UnavailablePeriodKind::Reservation());
    ASSERT_EQ(zzim.size(), 1);
    EXPECT_EQ(zzim[0], (UnavailablePeriod{u("7"), u("휴가"), u("선택"), u("24:00"), u("24:00"), u("2026-01-02")}));
    const QList<UnavailablePeriod> takeout = ReadUnavailablePeriods(reply, UnavailablePeriodKind::Takeout());
    ASSERT_EQ(takeout.size(), 1);
    EXPECT_EQ(takeout[0].num, u("5"));
    EXPECT_EQ(takeout[0].day, u(""));  // not read for "매일"
    EXPECT_TRUE(ReadUnavailablePeriods(u("<holidayd></holidayd>"), UnavailablePeriodKind::Reservation()).isEmpty());
}

TEST(Periods, AddBodies) {
    // The minute fields are list positions, not minutes: 0 gives 00 and 3 gives 30.
    PeriodInput daily{u("매일"), u("쉬는시간"), QDate(2026, 3, 4), false, 15, 0, 17, 3};
    EXPECT_EQ(afterLogin(PeriodAddBody(daily)),
              u("&type=매일&reason=쉬는시간&day=20260304&starthour=15&startminute=00&endhour=17&endminute=30"));
    // The whole-day flag overrides the chosen times, 9 and 10 o'clock here, with 24 and 00 at both
    // ends.
    PeriodInput wholeDay{u("선택"), u("휴가"), QDate(2026, 12, 24), true, 9, 2, 10, 1};
    EXPECT_EQ(afterLogin(PeriodAddBody(wholeDay)),
              u("&type=선택&reason=휴가&day=20261224&starthour=24&startminute=00&endhour=24&endminute=00"));
    // From 0 to 24 without the flag keeps its own hours, so it is not turned into the whole-day
    // form.
    PeriodInput midnight{u("매일"), u("기타"), QDate(2026, 1, 1), false, 0, 0, 24, 0};
    EXPECT_TRUE(PeriodAddBody(midnight).text().endsWith(u("&starthour=0&startminute=00&endhour=24&endminute=00")));
}

}  // namespace service_settings_test
