/*
 * Pins the text formats in which the delivery settings travel. Reply text goes through the Read
 * functions into structs whose optional members tell a missing field from an empty one, and edited
 * settings go the other way through the Body functions into one form body. Fee rows and time rows
 * have their own small builders, checked here alone and again inside the larger texts. The
 * comparisons are exact, so key order, trailing spaces and line-break markers count as part of the
 * format.
 */
#include "settings/delivery_settings.h"

#include <gtest/gtest.h>

namespace delivery_settings_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// The value of one key in a body built after the login pair.
QString valueOf(const QString& body, const QString& key) {
    // Both delimiters belong to the marker: without the closing equals sign a search for
    // DeliveryMinP would also stop at DeliveryMinPrice.
    const QString marker = QLatin1Char('&') + key + QLatin1Char('=');
    const qsizetype at = body.indexOf(marker);
    // A missing key gives a text of its own, so it cannot pass for a key sent with a blank value.
    if (at < 0) return u("<absent>");
    const qsizetype from = at + marker.size();
    const qsizetype end = body.indexOf(QLatin1Char('&'), from);
    // The last key has no ampersand after it; a length of -1 makes mid take the rest of the body.
    return body.mid(from, end < 0 ? -1 : end - from);
}

TEST(DeliveryFees, TwoRowTipRoundTripsByteIdentical) {
    // The second row has a leading space in its name and no fee. Reading must neither trim nor
    // fill in a 0, and must keep the comma of 2,000, or the text written back would differ.
    const QString tip = u("<plusdong>역삼동</plusdong><plusprice>2,000</plusprice><plusdong> 삼성동</plusdong><plusprice></plusprice>");
    const QList<FeeRow> rows = ReadFeeList(tip);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (FeeRow{u("역삼동"), u("2,000")}));
    EXPECT_EQ(rows[1], (FeeRow{u(" 삼성동"), u("")}));
    EXPECT_EQ(WriteFeeList(rows), tip);
}

// The fee tags decide how many rows there are: three fees with two names give a third row with a
// blank name, while a name without a fee gives no row at all.
TEST(DeliveryFees, RowsAreCountedByFeeTagsAndNamesPairByPosition) {
    const QList<FeeRow> rows = ReadFeeList(
        u("<plusdong>a</plusdong><plusprice>1</plusprice><plusdong>b</plusdong><plusprice>2</plusprice><plusprice>3</plusprice>"));
    EXPECT_EQ(rows, (QList<FeeRow>{{u("a"), u("1")}, {u("b"), u("2")}, {u(""), u("3")}}));
    EXPECT_TRUE(ReadFeeList(u("")).isEmpty());
    EXPECT_TRUE(ReadFeeList(u("<plusdong>x</plusdong>")).isEmpty());
}

TEST(DeliveryFees, AddedRowTrimsTheNameAndReadsTheFeeAsANumber) {
    // The fee is read as a leading number: the comma in 2,500 is skipped, 3천원 stops after the 3,
    // and a blank fee becomes 0. A name of spaces only is reported as missing, though the row
    // still carries its fee.
    struct Case {
        const char* dong;
        const char* fee;
        FeeRow row;
        bool missing;
    } cases[] = {
        {" 역삼동 ", "2,500", {u("역삼동"), u("2500")}, false},
        {"역삼동", "", {u("역삼동"), u("0")}, false},
        {"역삼동", "3천원", {u("역삼동"), u("3")}, false},
        {"   ", "1000", {u(""), u("1000")}, true},
    };
    for (const Case& c : cases) {
        const FeeRowInput in = MakeFeeRow(u(c.dong), u(c.fee));
        EXPECT_EQ(in.row, c.row) << c.dong << c.fee;
        EXPECT_EQ(in.missingName, c.missing) << c.dong;
    }
}

TEST(DeliveryOptionsRead, FieldsAreReadByTheirWholeOpeningTag) {
    // These names contain one another. DeliveryMinPrice itself is not in the text, so freeFrom of
    // the first tariff must stay unset and not pick up the 3000 that belongs to DeliveryMinPrice2.
    const DeliveryOptionsRead r = ReadDeliveryOptions(
        u("DeliveryMinPrice2[3000]DeliveryMinPrice2 DeliveryMinPrice_2[5]DeliveryMinPrice_2 "
          "DeliveryMinPrice2_2[7]DeliveryMinPrice2_2"));
    EXPECT_FALSE(r.tariffs[0].freeFrom.has_value());
    EXPECT_EQ(r.tariffs[0].feeBelow, u("3000"));
    EXPECT_EQ(r.tariffs[1].freeFrom, u("5"));
    EXPECT_EQ(r.tariffs[1].feeBelow, u("7"));
    EXPECT_TRUE(r.anyField);
}

TEST(DeliveryOptionsRead, FlagsModesAndMissingFields) {
    const DeliveryOptionsRead r = ReadDeliveryOptions(
        u("DeliveryQuickSetting[y]DeliveryQuickSetting DeliveryPayTypeNo[Y]DeliveryPayTypeNo DeliverySetting1[]DeliverySetting1 "
          "DeliverySetting2[1]DeliverySetting2 DeliverySetting2_2[3]DeliverySetting2_2 "
          "DeliveryBankT[BANKYN[Y]BANKYN BANKTEXT[줄1!줄바꿈!줄2]BANKTEXT]DeliveryBankT "
          "DeliveryInfoT[가!줄바꿈!나]DeliveryInfoT DeliveryTip[]DeliveryTip"));
    EXPECT_EQ(r.quickParcelCheck, false);  // "y" clears the box
    EXPECT_EQ(r.payTypeNo, true);
    // The tag is present with an empty value, which reads as false and not as missing.
    EXPECT_EQ(r.departStage, false);
    EXPECT_EQ(r.tariffs[0].mode, 1);
    EXPECT_FALSE(r.tariffs[1].mode.has_value());  // "3" leaves the buttons as they were
    EXPECT_EQ(r.bankUse, true);
    // The marker between the two lines becomes a CR LF pair here; the body test checks the
    // opposite direction.
    EXPECT_EQ(r.bankText, u("줄1\r\n줄2"));
    EXPECT_EQ(r.info, u("가\r\n나"));
    EXPECT_FALSE(r.plus.has_value());
    EXPECT_FALSE(r.minOrder.has_value());
    // The fee rows are a plain list, so an empty tag gives an empty list and not an unset value.
    EXPECT_TRUE(r.tariffs[0].fees.isEmpty());
    // Text without a known tag, such as an error page, leaves anyField false, which lets a caller
    // tell it from a real settings reply.
    EXPECT_FALSE(ReadDeliveryOptions(u("")).anyField);
    EXPECT_FALSE(ReadDeliveryOptions(u("<html>500</html>")).anyField);
    // A bank value without the inner tag of one part leaves that part alone.
    const DeliveryOptionsRead partial = ReadDeliveryOptions(u("DeliveryBankT[BANKTEXT[x]BANKTEXT]DeliveryBankT"));
    EXPECT_FALSE(partial.bankUse.has_value());
    EXPECT_EQ(partial.bankText, u("x"));
}

TEST(DeliveryOptionsBody, KeysInOrderWithLineBreaksAndNumbers) {
    DeliveryOptions o;
    o.bankUse = true;
    o.bankText = u("은행\r\n예금주");
    // Each of these four signs has a meaning in a form body, so a value holding them shows whether
    // it is escaped.
    o.info = u("A&B+C%=");
    o.minOrder = u("12,000원");
    o.tariffs[0] = {0, u("30,000"), u("3000"), {{u("역삼동"), u("2000")}}};
    o.tariffs[1] = {1, u(""), u(""), {}};
    const QString body = DeliveryOptionsBody(o).text();
    QStringList keys;
    // Splitting at the ampersand gives the right keys only because the one inside the info text
    // goes out as %26; a raw one would add a false key to the list.
    for (const QString& pair : body.split(QLatin1Char('&'))) keys.append(pair.section(QLatin1Char('='), 0, 0));
    EXPECT_EQ(keys, (QStringList{u("ID"), u("PassWord"), u("DeliveryBankT"), u("DeliveryPayTypeNo"), u("DeliveryInfoT"),
                                 u("DeliveryPlusT"), u("DeliveryWhereT"), u("DeliveryOrderT"), u("DeliverySetting1"),
                                 u("DeliveryQuickSetting"), u("DeliveryMinP"), u("deliveryheadert1"), u("DeliveryETCInfo"),
                                 u("deliveryheadert2"), u("DeliveryETCInfo2"), u("DeliveryBankInfoAlramTEXT"),
                                 u("DeliverySetting2"), u("DeliveryMinPrice"), u("DeliveryMinPrice2"), u("DeliveryTip"),
                                 u("DeliverySetting2_2"), u("DeliveryMinPrice_2"), u("DeliveryMinPrice2_2"),
                                 u("DeliveryTip2")}));
    EXPECT_EQ(valueOf(body, u("DeliveryBankT")), u("BANKYN[Y]BANKYN BANKTEXT[은행!줄바꿈!예금주]BANKTEXT"));
    // A least amount that is no number (the store holds it so) goes back as it came; an
    // amount goes as its plain number, none as 0.
    EXPECT_EQ(valueOf(body, u("DeliveryMinP")), u("12,000원"));
    o.minOrder = u("12,000");
    EXPECT_EQ(valueOf(DeliveryOptionsBody(o).text(), u("DeliveryMinP")), u("12000"));
    o.minOrder.clear();
    EXPECT_EQ(valueOf(DeliveryOptionsBody(o).text(), u("DeliveryMinP")), u("0"));
    // This still looks at the first body, built before the least amount was changed. Unlike
    // DeliveryMinP, this amount keeps its comma.
    EXPECT_EQ(valueOf(body, u("DeliveryMinPrice")), u("30,000"));
    EXPECT_EQ(valueOf(body, u("DeliveryPayTypeNo")), u("N"));
    EXPECT_TRUE(body.contains(u("&DeliveryInfoT=A%26B%2BC%25%3D&")));
    EXPECT_TRUE(body.contains(u("&DeliveryTip2=")));
    // A tariff without rows still sends its key with a blank value.
    o.tariffs[0].fees.clear();
    EXPECT_TRUE(DeliveryOptionsBody(o).text().contains(u("&DeliveryTip=&DeliverySetting2_2=")));
}

TEST(DeliveryHours, AddedRowsAndTheirOrder) {
    EXPECT_EQ(HourItems().size(), 25);
    // The second argument counts tens of minutes, so 3 means 30. The caption uses the twelve-hour
    // form and the clock text the 24-hour one, where hour 24 stays 24:50 and does not wrap to
    // 00:50.
    EXPECT_EQ(MakeTimeRow(14, 3), (TimeRow{u("오후 2시 30분"), u("14:30")}));
    EXPECT_EQ(MakeTimeRow(24, 5), (TimeRow{u("오후 12시 50분"), u("24:50")}));
    EXPECT_EQ(MakeTimeRow(9, 0), (TimeRow{u("오전 9시 00분"), u("09:00")}));
    // The zero-padded clock texts sort in time order, with 24:00 after 23:50. Two equal rows both
    // stay.
    QList<TimeRow> rows{MakeTimeRow(24, 0), MakeTimeRow(13, 0), MakeTimeRow(23, 5), MakeTimeRow(9, 0), MakeTimeRow(13, 0)};
    SortTimeRows(rows);
    QStringList clocks;
    for (const TimeRow& r : rows) clocks.append(r.clock);
    EXPECT_EQ(clocks, (QStringList{u("09:00"), u("13:00"), u("13:00"), u("23:50"), u("24:00")}));
}

TEST(DeliveryHours, SameDayTextOfTheWorkedExample) {
    EXPECT_EQ(SameDayText(false, {MakeTimeRow(11, 3), MakeTimeRow(17, 0)}),
              u("SettingText[1]SettingText <time1>오전 11시 30분</time1><time2>11:30</time2>"
                "<time1>오후 5시 00분</time1><time2>17:00</time2>"));
    // True writes SettingText[0], false writes 1. The space after the closing tag is there even
    // without rows.
    EXPECT_EQ(SameDayText(true, {}), u("SettingText[0]SettingText "));
    EXPECT_EQ(DesignatedDayText(true, u("0"), {}), u("SettingText[0]SettingText SettingTime[0]SettingTime "));
}

TEST(DeliveryHours, DaysBoxIsSentAsItsNumber) {
    // The box is free text: a leading number is taken with its sign, a comma is dropped so that
    // 1,5 gives 15, and text without a number gives 0.
    const std::pair<const char*, const char*> cases[] = {{"3일", "3"}, {"", "0"}, {"일", "0"}, {"-2", "-2"}, {"1,5", "15"}};
    for (const auto& [box, sent] : cases) EXPECT_EQ(DaysBoxValue(u(box)), u(sent)) << box;
    // The first set keeps its defaults, so the expected body also pins what an untouched set
    // sends. The keys of the second set differ by their ending.
    std::array<DeliveryHoursSet, 2> sets;
    sets[1].days = u("3일");
    sets[1].designatedDay = true;
    sets[1].noDateChoice = false;
    const QString body = DeliveryHoursBody(sets).text();
    EXPECT_EQ(body, u("ID=&PassWord=&DeliveryTimeSettingType=0&DeliveryTimeSetting1=SettingText[0]SettingText "
                      "&DeliveryTimeSetting2=SettingText[0]SettingText SettingTime[0]SettingTime "
                      "&DeliveryTimeSetting1_visiblenone=Y&DeliveryTimeSettingType2=1"
                      "&DeliveryTimeSetting1_2=SettingText[0]SettingText "
                      "&DeliveryTimeSetting2_2=SettingText[0]SettingText SettingTime[3]SettingTime "
                      "&DeliveryTimeSetting2_visiblenone=N"));
}

TEST(DeliveryHours, LoadReadsEachTextAloneAndSortsItsRows) {
    // The rows arrive unsorted, and the last caption has no clock text; it gets a blank one and
    // therefore sorts first.
    const DeliveryHoursRead r = ReadDeliveryHours(
        u("DeliveryTimeSettingType[1]DeliveryTimeSettingType DeliveryTimeSetting1_visiblenone[y]DeliveryTimeSetting1_visiblenone "
          "DeliveryTimeSetting1[SettingText[0]SettingText <time1>b</time1><time2>24:00</time2><time1>a</time1><time2>23:50</time2>"
          "<time1>c</time1>]DeliveryTimeSetting1 "
          "DeliveryTimeSetting2[SettingText[1]SettingText SettingTime[-1]SettingTime 첫줄!줄바꿈!]DeliveryTimeSetting2 "
          "DeliveryTimeSettingType2[x]DeliveryTimeSettingType2 DeliveryTimeSetting1_2[]DeliveryTimeSetting1_2"));
    const DeliveryHoursRead::Set& q = r.sets[0];
    EXPECT_EQ(q.designatedDay, true);
    // The body writes a capital Y for true; a small y reads as false.
    EXPECT_EQ(q.noDateChoice, false);
    EXPECT_EQ(q.sameDayAtOnce, true);
    EXPECT_EQ(q.sameDayRows, (QList<TimeRow>{{u("c"), u("")}, {u("a"), u("23:50")}, {u("b"), u("24:00")}}));
    EXPECT_EQ(q.days, u("-1"));
    EXPECT_EQ(q.designatedAtOnce, false);
    const DeliveryHoursRead::Set& p = r.sets[1];
    // An unknown value such as x reads as false, while the tag missing for noDateChoice leaves
    // that option unset.
    EXPECT_EQ(p.designatedDay, false);
    EXPECT_FALSE(p.noDateChoice.has_value());
    EXPECT_FALSE(p.sameDayAtOnce.has_value());  // present but empty: options stay
    EXPECT_FALSE(p.days.has_value());
    EXPECT_TRUE(p.designatedRows.isEmpty());
    EXPECT_FALSE(ReadDeliveryHours(u("")).anyField);
}

}  // namespace delivery_settings_test
