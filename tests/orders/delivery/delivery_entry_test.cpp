/*
 * Checks the rules behind entering a delivery order by hand. DeliveryEntrySettings reads the
 * store's reply into a fee rule, the time choices and the earliest day. DeliveryFeeOf applies such
 * a rule to an order amount or a dong, DeliveryTimeFrameOf picks the time frame from type and
 * mode, and DeliveryOrderBody sends the day and time that frame calls for. Settings, amounts and
 * codes stay strings here, so several cases are about empty or nearly matching text.
 */
#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "orders/delivery/delivery_entry.h"
#include "orders/delivery/delivery_fee.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace delivery_entry_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// 역삼동 is listed twice with different prices, to show which row counts: the later one, 3500.
const char* const kDongTable =
    "<plusdong>역삼동</plusdong><plusprice>3000</plusprice><plusdong>삼성동</plusdong><plusprice>4000</plusprice>"
    "<plusdong>역삼동</plusdong><plusprice>3500</plusprice>";

TEST(DeliveryFeeRule, MinimumAmountAndDongTable) {
    // Both rules hold the same table, minimum and fee and differ only in the mode. With "1" the
    // dong is ignored: 삼성동 at 15000 costs 0, not the 4000 of the table.
    const DeliveryFeeRule minimum{u("1"), u(kDongTable), u("15000"), u("2000")};
    const DeliveryFeeRule byDong{u("0"), u(kDongTable), u("15000"), u("2000")};
    const struct {
        const DeliveryFeeRule* rule;
        const char* orderAmount;
        const char* dong;
        const char* amount;
        const char* label;
    } cases[] = {
        // Below the minimum: the small-order fee; no menu yet counts as 0; reaching it: none.
        {&minimum, "14000", "역삼동", "2000", "배달팁 : 2,000원"},
        {&minimum, "", "역삼동", "2000", "배달팁 : 2,000원"},
        {&minimum, "15000", "삼성동", "0", "배달팁 : 0원"},
        {&minimum, "27000", "", "0", "배달팁 : 0원"},
        // By dong: the last matching row wins; no match, or a trailing blank, is 0.
        {&byDong, "0", "삼성동", "4000", "배달팁 : 4,000원"},
        {&byDong, "0", "역삼동", "3500", "배달팁 : 3,500원"},
        {&byDong, "0", "서교동", "0", "배달팁 : 0원"},
        {&byDong, "0", "삼성동 ", "0", "배달팁 : 0원"},
        {&byDong, "0", "", "0", "배달팁 : 0원"},
    };
    for (const auto& c : cases) {
        const DeliveryFee fee = DeliveryFeeOf(*c.rule, u(c.orderAmount), u(c.dong));
        EXPECT_EQ(fee.amount, u(c.amount)) << c.orderAmount << " " << c.dong;
        EXPECT_EQ(fee.label, u(c.label)) << c.orderAmount << " " << c.dong;
    }
    // Dongs and prices pair by position: a first row without its price shifts the prices up.
    const DeliveryFeeRule shifted{u("2"),
                                  u("<plusdong>A</plusdong><plusdong>B</plusdong><plusprice>4000</plusprice>"
                                    "<plusdong>C</plusdong><plusprice>5000</plusprice>"),
                                  QString(), QString()};
    // A takes 4000, though that price is written after B; B then takes 5000, and C finds no third
    // price and gets 0. The mode "2" goes by the table just as "0" does.
    EXPECT_EQ(DeliveryFeeOf(shifted, QString(), u("A")).amount, u("4000"));
    EXPECT_EQ(DeliveryFeeOf(shifted, QString(), u("B")).amount, u("5000"));
    EXPECT_EQ(DeliveryFeeOf(shifted, QString(), u("C")).amount, u("0"));
}

TEST(DeliveryTimeFrame, TypeAndModeChooseTheFrame) {
    // Only an exact "0" counts as the same day for the type, and as the free choice for the mode.
    // Empty text is something else: an empty mode gives a fixed frame, an empty type a frame with
    // a day.
    const struct {
        const char* type;
        const char* mode;
        DeliveryTimeFrame frame;
    } cases[] = {
        {"0", "0", DeliveryTimeFrame::SameDayNow}, {"0", "1", DeliveryTimeFrame::SameDayFixed},
        {"1", "0", DeliveryTimeFrame::DayFree},    {"1", "1", DeliveryTimeFrame::DayFixed},
        {"2", "0", DeliveryTimeFrame::DayFree},    {"2", "1", DeliveryTimeFrame::DayFixed},
        {"0", "", DeliveryTimeFrame::SameDayFixed}, {"", "0", DeliveryTimeFrame::DayFree},
    };
    for (const auto& c : cases) EXPECT_EQ(DeliveryTimeFrameOf(u(c.type), u(c.mode)), c.frame) << c.type << "/" << c.mode;
}

TEST(DeliveryEntrySettingsReply, TheTimeBlockFollowsTheTimeType) {
    // Both time blocks are filled, with different modes and times, so reading the wrong one shows
    // at once. Type 2 must lead to the second block, whose own SettingText brackets are nested
    // inside it.
    const QString reply =
        u("성공 DeliveryQuickSetting[y]DeliveryQuickSetting DeliverySetting2[1]DeliverySetting2 DeliveryTip[]DeliveryTip "
          "DeliveryMinPrice[15000]DeliveryMinPrice DeliveryMinPrice2[2000]DeliveryMinPrice2 "
          "DeliveryTimeSettingType[2]DeliveryTimeSettingType "
          "DeliveryTimeSetting1[SettingText[0]SettingText<time1>A</time1>]DeliveryTimeSetting1 "
          "DeliveryTimeSetting2[SettingText[1]SettingText<time1>오후 6시</time1><time1>오후 7시</time1>]DeliveryTimeSetting2 "
          "regdates[2026-12-20]regdates");
    DeliveryEntrySettings s;
    // Starts as true so that the false below can only come from reading the reply.
    s.quickDelivery = true;
    s.read(reply);
    // "y" is not "Y".
    EXPECT_FALSE(s.quickDelivery);
    EXPECT_TRUE(s.fee.byMinimum());
    EXPECT_EQ(s.fee.smallOrderFee, u("2000"));
    EXPECT_EQ(s.timeType, u("2"));
    EXPECT_EQ(s.timeMode, u("1"));
    EXPECT_EQ(s.times, (QStringList{u("오후 6시"), u("오후 7시")}));
    EXPECT_EQ(s.earliest, QDate(2026, 12, 20));

    // Without a time type the same day's block is read; missing fields keep their values.
    DeliveryEntrySettings t;
    // These stand for values from an earlier read. The next reply has neither field, so the type
    // still points to the first block and the fee mode must survive.
    t.timeType = u("0");
    t.fee.mode = u("0");
    t.read(u("성공 DeliveryTimeSetting1[SettingText[1]SettingText]DeliveryTimeSetting1 regdates[?]regdates"));
    EXPECT_EQ(t.timeMode, u("1"));
    EXPECT_TRUE(t.times.isEmpty());
    EXPECT_EQ(t.fee.mode, u("0"));
    // A date that can't be read leaves earliest invalid instead of some made-up day, so it has to
    // be checked before use.
    EXPECT_FALSE(t.earliest.isValid());

    // A time whose shown text is empty, or blank, is not offered: the first offered is a time.
    DeliveryEntrySettings e;
    e.read(u("성공 DeliveryTimeSettingType[0]DeliveryTimeSettingType DeliveryTimeSetting1[SettingText[1]SettingText"
             "<time1></time1><time2>11:00</time2><time1> </time1><time1>오후 6시</time1>]DeliveryTimeSetting1"));
    // Only time1 holds the text that is offered; the 11:00 in time2 does not stand in for the
    // empty time1 before it.
    EXPECT_EQ(e.times, QStringList{u("오후 6시")});
}

TEST(DeliveryOrderBody, EachFrameSendsItsDayAndTime) {
    DeliveryEntry e;
    // The dashes are dropped when the number is sent, so the body holds 0101234.
    e.phone = u("010-12-34");
    e.day = QDate(2026, 3, 5);
    e.time = u("오후 3시 30분");
    // Type and mode are set to values no frame has, to show that the day and time follow the frame
    // alone.
    e.timeType = u("x");
    e.timeMode = u("y");
    const struct {
        DeliveryTimeFrame frame;
        // The closing "&" makes sure that the time ends there. For SameDayNow the time is sent
        // empty although the entry holds one, and for None the day is empty as well.
        const char* dayAndTime;
    } cases[] = {
        {DeliveryTimeFrame::SameDayNow, "&day=today&time=&"},
        {DeliveryTimeFrame::SameDayFixed, "&day=today&time=오후 3시 30분&"},
        {DeliveryTimeFrame::DayFree, "&day=2026-03-05&time=오후 3시 30분&"},
        {DeliveryTimeFrame::DayFixed, "&day=2026-03-05&time=오후 3시 30분&"},
        {DeliveryTimeFrame::None, "&day=&time=&"},
    };
    for (const auto& c : cases) {
        // Only the frame changes between the cases; day and time stay filled in, so an empty value
        // in the body is the frame's doing.
        e.frame = c.frame;
        const QString body = DeliveryOrderBody(e).text();
        EXPECT_TRUE(body.contains(u("&phonet=0101234&menut=") + u(c.dayAndTime))) << body.toStdString();
    }
}

}  // namespace delivery_entry_test
