/*
 * Checks both directions of the full menu list without building a window. MenuListRows turns table
 * rows into the texts of the grid cells, and MenuListRowBody joins a table row with the values
 * staff can edit into one save request. SaveMenuListRow is tried just with row numbers that no
 * longer fit the table, where it must refuse. The body tests read the login and the option
 * separator from g_Shell, which their fixture fills and resets.
 */
#include "menu_settings/menu_list.h"

#include "catalogue/separators.h"
#include "state/program_state.h"
#include "support/ended_background.h"

#include <gtest/gtest.h>

namespace menu_list_test {

QString lu(const char* s) { return QString::fromUtf8(s); }

using M = MenuTable;

// An item as the menu loader keeps it: every yes/no "Y", no option group, not sold out.
M::Row ListItem(const QString& num, const QString& title, const QString& category) {
    M::Row r;
    r[M::Num] = num;
    r[M::Title] = title;
    r[M::Price] = QStringLiteral("12000");
    r[M::Category] = category;
    r[M::Type] = lu("단품");
    r[M::MenuMin] = QStringLiteral("1");
    for (int c : {M::Discount, M::Saving, M::HallCheck, M::TOMenuYN, M::ZZimMenuYN, M::WaitMenuYN, M::DeliveryMenuYN,
                  M::QRMenuYN, M::TaxCheck})
        r[c] = QStringLiteral("Y");
    for (int c : {M::SoldoutYN, M::SoldoutYN2, M::SoldoutTO, M::SoldoutZZim, M::SoldoutWait, M::SoldoutDelivery, M::SoldoutQR})
        r[c] = QStringLiteral("N");
    r[M::Round] = QStringLiteral("0");
    r[M::MaxYN] = QStringLiteral("N");
    r[M::MaxCount] = QStringLiteral("999");
    // Three printer positions parted by ";", the last two empty; the flags on the next line follow
    // the same pattern.
    r[M::Printers] = lu("주방;;");
    r[M::PrinterFlags] = QStringLiteral("Y;N;N");
    r[M::FirstOrderMinCount] = QStringLiteral("1");
    r[M::PlusOrderMinCount] = QStringLiteral("1");
    return r;
}

MenuTable Table(QVector<M::Row> rows) {
    MenuTable t;
    t.replaceRows(std::move(rows));
    return t;
}

// The position in this list is the filter number: 0 shows every item and 1 just 분식. The same
// positions become the category order of the rows.
const QStringList kCategories = {lu("전체"), lu("분식"), lu("음료")};

TEST(MenuListRows, CategoryFilterPositionsAndSoldOutTimes) {
    M::Row a = ListItem("1", lu("떡볶이"), lu("분식"));
    M::Row b = ListItem("2", lu("콜라"), lu("음료"));
    M::Row c = ListItem("3", lu("세트"), lu("분식 "));  // not the same text as "분식"
    // The group sits in the third slot with the first two empty, so the option mark must not
    // depend on the first slot alone.
    b[M::Add3] = lu("Y◈맛◈1◈매운맛◈0");
    b[M::SoldoutYN2] = QStringLiteral("Y");
    b[M::SoRegDate1Num] = QStringLiteral("13");
    b[M::SoRegDate1Num2] = QStringLiteral("3");
    b[M::SoRegDate2Num] = QStringLiteral("22");
    b[M::SoRegDate2Num2] = QStringLiteral("5");
    a[M::SoRegDate1Num] = QStringLiteral("13");  // not sold out: the stored times are not shown
    a[M::HallCheck] = QString();                 // a blank yes/no loads ticked
    a[M::QRMenuYN] = QStringLiteral("N");
    a[M::Round] = QStringLiteral("7");
    const MenuTable t = Table({a, b, c});

    const QVector<QStringList> all = MenuListRows(t, kCategories, 0);
    ASSERT_EQ(all.size(), 3);
    // The cell checks below index by column constant, so each row must first be known to have all
    // its columns.
    for (const QStringList& r : all) ASSERT_EQ(r.size(), MenuListCol::Count);
    // Column constants count from one and the string list from zero, hence the minus one; the row
    // index here counts from zero.
    auto cell = [&](int row, int col) { return all[row][col - 1]; };
    using namespace MenuListCol;
    EXPECT_EQ(cell(0, AN), "1");
    EXPECT_EQ(cell(0, Title), lu("떡볶이"));
    EXPECT_EQ(cell(0, Options), "X");
    EXPECT_EQ(cell(1, Options), "O");
    EXPECT_EQ(cell(0, Badge), "7");
    EXPECT_EQ(cell(0, HallCheck), "1");
    EXPECT_EQ(cell(0, UseQR), "0");
    EXPECT_EQ(cell(0, SoldTO), "0");
    // Item 1 has a stored start hour of 13 but no sold-out flag, so its times show as zeros.
    EXPECT_EQ((QStringList{cell(0, StartHour), cell(0, StartMinute), cell(0, Tilde), cell(0, EndHour), cell(0, EndMinute)}),
              (QStringList{"0", "0", "~", "0", "0"}));
    EXPECT_EQ((QStringList{cell(1, StartHour), cell(1, StartMinute), cell(1, EndHour), cell(1, EndMinute)}),
              (QStringList{"13", "3", "22", "5"}));
    // The order is the place in kCategories: 분식 is 1, 음료 is 2, and the unknown text gets 3, the
    // length of the list.
    EXPECT_EQ(cell(0, CategoryOrder), "1");
    EXPECT_EQ(cell(1, CategoryOrder), "2");
    EXPECT_EQ(cell(2, CategoryOrder), "3");  // unknown: after every listed category
    // The menu order is the row's place in the table counted from zero, so the third item has 2.
    EXPECT_EQ(cell(2, MenuOrder), "2");

    const QVector<QStringList> snacks = MenuListRows(t, kCategories, 1);
    // The third item's category ends in a space, so an exact comparison leaves it out and one row
    // remains.
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0][AN - 1], "1");
}

// Holds one table item and one set of edited values that disagree in places, so a body shows which
// side each pair came from. For example, the item has Discount "Y" while the values leave it
// unset, and "menudis=N" is sent.
class MenuListBody : public ::testing::Test {
protected:
    void SetUp() override {
        g_Shell.g_LoginID = QStringLiteral("store");
        g_Shell.g_LoginPW = QStringLiteral("pw");
        g_Shell.g_MenuSep = lu("◈");
        item = ListItem("77", lu("떡볶이&순대"), lu("분식"));
        // The trailing space after 곱빼기 must be trimmed in the body, while both choices keep their
        // order and prices.
        item[M::Add1] = lu("Y◈크기◈1◈곱빼기 ◈1000◈보통◈0");
        item[M::Printers] = lu("주방;음료;");
        item[M::PrinterFlags] = QStringLiteral("Y;N;Y");
        item[M::CustomTitle] = lu("떡볶이");
        values.price = QStringLiteral("12,000");
        values.badge = 3;
        values.hallCheck = true;
        // The order is QR, takeout key TO, delivery, ZZim, wait, as the expected body shows: the
        // one false at index 2 becomes "DeliveryMenuYN=N". The sold-out boxes below use the same
        // positions, so index 1 is "SOCheckboxt1".
        values.use = {true, true, false, true, true};
        values.sold = {false, true, false, false, false};
        values.startHour = 13;
        // A position in steps of ten minutes: 3 goes out as 30 in the date text and as 3 in
        // "MinuteText1num". The end minute 5 likewise gives 50.
        values.startMinute = 3;
        values.endHour = 22;
        values.endMinute = 5;
    }
    void TearDown() override {
        EndBackgroundWork();
        g_Shell = ShellGlobals{};
    }
    QString body() const { return MenuListRowBody(QStringLiteral("77"), item, values).value().text(); }
    M::Row item;
    MenuListRowValues values;
};

TEST_F(MenuListBody, GoldenBodyOfFortyTwoKeys) {
    const QString b = body();
    // Splitting on "&" works because the "&" inside the title is sent as "!123!"; a raw one would
    // add a false pair and shift the keys.
    const QStringList pairs = b.split(u'&');
    // The two login pairs come before the 42 pairs of the item.
    ASSERT_EQ(pairs.size(), 2 + 42);
    QStringList keys;
    for (const QString& p : pairs) keys << p.section(u'=', 0, 0);
    // The key order is checked on its own, so a moved or missing key shows up more clearly than in
    // the comparison of the whole text. The order differs from the item editor's body, for
    // instance with "QRMenuYN" ahead of "TOMenuYN".
    EXPECT_EQ(keys, (QStringList{"ID", "PassWord", "number", "type", "title", "customtitle", "customtitleYN", "price",
                                 "categoryt", "add1", "add2", "add3", "add4", "add5", "menudis", "menusaving", "hallcheck",
                                 "round", "mincount", "maxYN", "maxCount", "MenuinfoText1t", "MenuinfoText2t", "taxcheck",
                                 "QRMenuYN", "TOMenuYN", "DeliveryMenuYN", "ZZimMenuYN", "WaitMenuYN", "SOYN",
                                 "SOCheckboxt5", "SOCheckboxt1", "SOCheckboxt4", "SOCheckboxt2", "SOCheckboxt3",
                                 "SORegdate1", "HourText1num", "MinuteText1num", "SORegdate2", "HourText2num",
                                 "MinuteText2num", "printtext", "firstordermincount", "plusordermincount"}));
    const QString expected = lu(
        "ID=store&PassWord=pw&number=77&type=단품&title=떡볶이!123!순대&customtitle=떡볶이&customtitleYN=Y"
        "&price=12000&categoryt=분식"
        "&add1=<menuadd1><yn>Y</yn><nooption>Y</nooption><field>크기</field><mincount>1</mincount>"
        "<subtitle>곱빼기</subtitle><subprice>1000</subprice><subtitle>보통</subtitle><subprice>0</subprice></menuadd1>"
        "&add2=<menuadd2>없어</menuadd2>&add3=<menuadd3>없어</menuadd3>&add4=<menuadd4>없어</menuadd4>"
        "&add5=<menuadd5>없어</menuadd5>&menudis=N&menusaving=N&hallcheck=Y&round=3&mincount=1&maxYN=N&maxCount=999"
        "&MenuinfoText1t=&MenuinfoText2t=&taxcheck=Y&QRMenuYN=Y&TOMenuYN=Y&DeliveryMenuYN=N&ZZimMenuYN=Y&WaitMenuYN=Y"
        "&SOYN=Y&SOCheckboxt5=N&SOCheckboxt1=Y&SOCheckboxt4=N&SOCheckboxt2=N&SOCheckboxt3=N"
        "&SORegdate1=2020-01-01 13:30:00&HourText1num=13&MinuteText1num=3"
        "&SORegdate2=2050-12-31 22:50:00&HourText2num=22&MinuteText2num=5"
        "&printtext= tia[주방;음료;]tia tib[Y]tib tic[N]tic tid[Y]tid &firstordermincount=1&plusordermincount=1");
    EXPECT_EQ(b, expected);
}

TEST_F(MenuListBody, NoSoldOutBoxSendsTheFixedTimes) {
    // Clears all five boxes but leaves 13:30 and 22:50 in the values, which proves that the times
    // are dropped because no box is ticked.
    values.sold = {};
    const QString b = body();
    for (const char* part : {"&SOYN=N&", "&SORegdate1=2020-01-01 00:00:00&HourText1num=0&MinuteText1num=0&",
                             "&SORegdate2=2050-12-31 00:00:00&HourText2num=0&MinuteText2num=0&"})
        EXPECT_TRUE(b.contains(lu(part))) << part;
}

TEST_F(MenuListBody, BlankYesNoOfTheTableLoadsTickedAndGoesOutAsY) {
    item[M::WaitMenuYN] = QString();
    const QStringList row = MenuListRows(Table({item}), kCategories, 0).value(0);
    // Carries the loaded tick into the values as the window would. If a blank loaded as unticked,
    // saving some other change in the row would turn the flag to "N".
    values.use[4] = row.value(MenuListCol::UseWait - 1) == u'1';
    EXPECT_TRUE(body().contains(QStringLiteral("&WaitMenuYN=Y&")));
}

TEST_F(MenuListBody, StaleTableRowSendsNothing) {
    // No server is configured: a send would fail the same way, so the check is that the
    // table row is compared before anything else.
    const MenuTable t = Table({item});
    // Row indexes count from zero here. The three calls cover a row that now holds another number,
    // an index past the end and a negative index.
    EXPECT_EQ(SaveMenuListRow(t, QStringLiteral("78"), 0, values), WriteOutcome::Refused);
    EXPECT_EQ(SaveMenuListRow(t, QStringLiteral("77"), 1, values), WriteOutcome::Refused);
    EXPECT_EQ(SaveMenuListRow(t, QStringLiteral("77"), -1, values), WriteOutcome::Refused);
}

}  // namespace menu_list_test
