/*
 * Checks what the detail panel takes from one order's reply and from the settings file.
 * ReadDeliveryDetail turns the reply into texts, menu rows and a total, and DeliveryTimePrefillOf
 * splits a reserved time into day, hour and minute items. ValidDeliveryMinutes and
 * DetailDeliveryMinutes decide which number of minutes is usable, the latter also writing its
 * fallback to the file. Where a value may be missing the result is empty, and the tests tell that
 * apart from a value of its own.
 */
#include "orders/delivery/delivery_detail.h"

#include "common/settings_store.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace delivery_detail_test {

// Wraps the given time in a successful reply whose only field is deliveryregdate, so nothing else
// can influence the prefill.
QString reservedAt(const char* when) { return QStringLiteral("성공 deliveryregdate[%1]deliveryregdate").arg(QString::fromUtf8(when)); }

TEST(DeliveryDetailReply, TimePrefillGivesEveryHourAnItemAndShowsAnOddMinute) {
    // One day before the reserved day of the cases, so a fallback to today can't be mistaken for
    // the day that was read.
    const QDate today(2026, 12, 14);
    const struct {
        const char* when;
        QDate day;
        const char* hour;
        const char* minute;
    } cases[] = {
        {"2026-12-15 00:40:00", {2026, 12, 15}, "오전 0시", "40분"},
        {"2026-12-15 12:40:00", {2026, 12, 15}, "오후 0시", "40분"},
        {"2026-12-15 18:05:00", {2026, 12, 15}, "오후 6시", "05분"},
        {"2026-12-15 09:30:00", {2026, 12, 15}, "오전 9시", "30분"},
        // No reserved time of 19 characters: today and the first items.
        {"2026-12-15 18:05", {2026, 12, 14}, "오전 0시", "00분"},
        {"", {2026, 12, 14}, "오전 0시", "00분"},
    };
    for (const auto& c : cases) {
        const auto prefill = DeliveryTimePrefillOf(reservedAt(c.when), today);
        ASSERT_TRUE(prefill) << c.when;
        EXPECT_EQ(prefill->day, c.day) << c.when;
        EXPECT_EQ(prefill->hour, QString::fromUtf8(c.hour)) << c.when;
        EXPECT_EQ(prefill->minute, QString::fromUtf8(c.minute)) << c.when;
    }
    // A reply without the field is treated like an empty time: today is taken, not an empty
    // result.
    EXPECT_EQ(DeliveryTimePrefillOf(QStringLiteral("성공"), today)->day, today);
    // Nineteen characters that are no time: the panel keeps what it showed.
    EXPECT_FALSE(DeliveryTimePrefillOf(reservedAt("2026-12-15 ab:cd:ef"), today));
}

TEST(DeliveryDetailReply, MinutesAreAPositiveWholeNumber) {
    const struct {
        const char* typed;
        // Commas and outer blanks are removed before storing, so "1,200" gives "1200" and " 20 "
        // gives "20". A unit, a fraction, an exponent, zero or a minus sign makes the text
        // unusable, and so does a number too large for 32 bits.
        const char* stored;  // "" for none
    } cases[] = {
        {"45", "45"}, {"1,200", "1200"}, {" 20 ", "20"}, {"15분", ""}, {"abc", ""}, {"0", ""},
        {"-5", ""},   {"3.5", ""},       {"", ""},       {"1e3", ""},  {"99999999999", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidDeliveryMinutes(QString::fromUtf8(c.typed)).value_or(QString()), QString::fromUtf8(c.stored)) << c.typed;
}

// Gives the test below a program folder to keep its settings file in; the class adds nothing of
// its own.
class DeliveryDetailMinutesFile : public TempProgramFolder {};

TEST_F(DeliveryDetailMinutesFile, AnUnusableStoredValueBecomesThirty) {
    // Reads the file afresh on each call, so the checks see what was really written and not just
    // what DetailDeliveryMinutes returned.
    const auto stored = [] { return ReadIni(QStringLiteral("Set"), QStringLiteral("DeliveryMinute"), g_Settings.GetFileName()); };
    // Nothing has been stored by the test yet, so this covers the missing value. The call has to
    // come before the check of the file, because it is the call that writes the 30.
    EXPECT_EQ(DetailDeliveryMinutes(), QStringLiteral("30"));
    EXPECT_EQ(stored(), QStringLiteral("30"));
    for (const char* bad : {"abc", "0", "-5"}) {
        // Puts the unusable value over the 30 left by the step before; without this each later
        // round would find a usable value.
        WriteIni(QStringLiteral("Set"), QStringLiteral("DeliveryMinute"), QString::fromUtf8(bad), g_Settings.GetFileName());
        EXPECT_EQ(DetailDeliveryMinutes(), QStringLiteral("30")) << bad;
        EXPECT_EQ(stored(), QStringLiteral("30")) << bad;
    }
    // A usable value is returned as it stands, which shows that 30 is a fallback and not a fixed
    // answer.
    WriteIni(QStringLiteral("Set"), QStringLiteral("DeliveryMinute"), QStringLiteral("45"), g_Settings.GetFileName());
    EXPECT_EQ(DetailDeliveryMinutes(), QStringLiteral("45"));
}

TEST(DeliveryDetailReply, MenuRowsFeeAndTotal) {
    const QString menu = QStringLiteral(
        "<menuliner><mnuname>치킨</mnuname><mnucount>2</mnucount><mnuprice>40000</mnuprice>"
        "<menurzz><field>소스</field><submenu>양념</submenu><subprice>+1,000원</subprice>"
        "<submenu>간장</submenu><subprice>+0원</subprice></menurzz>"
        "<menurzz><field>음료</field><submenu>콜라</submenu><subprice>+2,000원</subprice>"
        "<submenu>사이다</submenu><subprice>+2,000원</subprice></menurzz></menuliner>");
    const DeliveryDetail d = ReadDeliveryDetail(QStringLiteral("성공 menu[") + menu +
                                                QStringLiteral("]menu totalprice[45000]totalprice deliverytip[3000]deliverytip"));
    // The rows are gathered by column, so that a failure prints the whole column and shows which
    // row is missing or out of place.
    QStringList names, counts, prices, kinds;
    for (const OrderMenuRow& r : d.menu.rows) {
        names << r.menu;
        counts << r.count;
        prices << r.price;
        kinds << r.kind();
    }
    // An option row is indented by two blanks and repeats its group's name, also for the second
    // choice of the same group. The delivery fee comes last, as a row of its own.
    EXPECT_EQ(names, (QStringList{QStringLiteral("치킨"), QStringLiteral("  소스 - 양념"), QStringLiteral("  소스 - 간장"),
                                  QStringLiteral("  음료 - 콜라"), QStringLiteral("  음료 - 사이다"), QStringLiteral("배달팁")}));
    EXPECT_EQ(counts, (QStringList{QStringLiteral("x 2"), "", "", "", "", QStringLiteral("x1")}));
    // Menu prices are given commas and a unit, option prices stay as sent, and the fee shows the
    // bare "3000" from the reply. Its count "x1" likewise has no blank, unlike "x 2" on the menu
    // row.
    EXPECT_EQ(prices, (QStringList{QStringLiteral("40,000원"), QStringLiteral("+1,000원"), QStringLiteral("+0원"),
                                   QStringLiteral("+2,000원"), QStringLiteral("+2,000원"), QStringLiteral("3000")}));
    EXPECT_EQ(kinds, (QStringList{"main", "sub", "sub", "sub", "sub", "main"}));
    // The total is totalprice plus deliverytip, 45000 + 3000. The options are already inside
    // totalprice: 40000 + 1000 + 0 + 2000 + 2000 makes 45000.
    EXPECT_EQ(d.total, QStringLiteral("48,000원"));

    // No lines and no fee: no rows, and the total is the price alone.
    const DeliveryDetail empty = ReadDeliveryDetail(QStringLiteral("성공 totalprice[9000]totalprice deliverytip[0]deliverytip"));
    EXPECT_TRUE(empty.menu.rows.isEmpty());
    EXPECT_EQ(empty.total, QStringLiteral("9,000원"));
    // Without the fields the total stays as shown.
    EXPECT_FALSE(ReadDeliveryDetail(QString()).total);
}

TEST(DeliveryDetailReply, FieldsOfTheOrder) {
    // DeliveryYN stands before YN on purpose: its name ends in "YN", so a search for "YN[" alone
    // would find the store's "Y" first. The address carries a line break inside its value, to show
    // that it becomes a blank.
    const QString reply = QStringLiteral(
        "성공 DeliveryYN[Y]DeliveryYN phone[0101234567]phone YN[수락]YN quickcheck[일반]quickcheck "
        "memo[벨 누르지 마세요!줄바꿈!문 앞!줄바꿈!감사]memo type1[0]type1 type2[1]type2 deliverytime[]deliverytime "
        "deliveryregdate[2026-12-15 18:05:00]deliveryregdate timeeffect[55]timeeffect "
        "address[서울시\r\n마포구 1]address addressPlus[101호]addressPlus paytype[3]paytype DeliverySetting1[Y]DeliverySetting1");
    const DeliveryDetail d = ReadDeliveryDetail(reply);
    EXPECT_EQ(d.state, QStringLiteral("수락"));  // not the store's switch before it
    EXPECT_EQ(d.title, QStringLiteral("010-123-4567"));
    EXPECT_EQ(d.request, QStringLiteral("벨 누르지 마세요\r\n문 앞\r\n감사"));
    // type2 is 1, which marks a requested time although type1 is 0 and deliverytime is empty.
    EXPECT_EQ(d.reserved, QStringLiteral("2026-12-15 18:05:00"));
    EXPECT_EQ(d.reservedDay, QStringLiteral("2026-12-15"));
    EXPECT_EQ(d.remaining, QStringLiteral("55분전"));
    // The only line break left is the one that joins the address and its extra part.
    EXPECT_EQ(d.address, QStringLiteral("서울시 마포구 1\r\n101호"));
    EXPECT_EQ(d.payment, 3);
    EXPECT_TRUE(d.departEnabled);

    // A same-day delivery without a requested time, an unknown payment, a short phone, no extra address.
    const DeliveryDetail now = ReadDeliveryDetail(QStringLiteral(
        "성공 phone[0101234]phone type1[0]type1 type2[0]type2 deliverytime[]deliverytime timeeffect[5]timeeffect "
        "deliveryregdate[2026-12-15 18:05:00]deliveryregdate address[서울시]address addressPlus[]addressPlus "
        "paytype[7]paytype DeliverySetting1[N]DeliverySetting1"));
    // The reply does carry a deliveryregdate and a timeeffect. They are held back because both
    // types are 0 and deliverytime is empty.
    EXPECT_TRUE(now.reserved.isEmpty());
    EXPECT_TRUE(now.reservedDay.isEmpty());
    EXPECT_TRUE(now.remaining.isEmpty());
    // Seven digits are too few for a phone number, so the title stays empty and doesn't show them
    // raw.
    EXPECT_EQ(now.title, QString());
    EXPECT_EQ(now.address, QStringLiteral("서울시"));
    EXPECT_FALSE(now.payment);
    EXPECT_FALSE(now.departEnabled);
    EXPECT_TRUE(now.state.isEmpty());
}

TEST(DeliveryDetailReply, FinishedOrderQuestion) {
    const QDate today(2026, 12, 14);
    // An order finished on an earlier day names that day and offers the payment check screen. One
    // finished today, or without a known day, offers the order screen and names no day.
    EXPECT_EQ(DeliveryFinishedHandOffQuestion(QStringLiteral("2026-12-13"), today),
              QStringLiteral("2026-12-13에 배달완료된 건입니다.\r\n\r\n포스의 계산확인화면으로 넘기시겠습니까?"));
    for (const char* day : {"2026-12-14", ""})
        EXPECT_EQ(DeliveryFinishedHandOffQuestion(QString::fromUtf8(day), today),
                  QStringLiteral("배달완료된 건입니다.\r\n\r\n포스의 주문화면으로 넘기시겠습니까?"))
            << day;
}

}  // namespace delivery_detail_test
