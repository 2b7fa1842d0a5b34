/*
 * Compares the request text built from a menu item's fields with the exact text expected. An item
 * first passes through PrepareItemForSave, which rewrites its fields in place, and then through
 * MenuItemBody, which turns them into key and value pairs or gives nothing when an option group
 * cannot be read. The login in those pairs comes from the shared g_Shell, so the fixture fills it
 * before each test and clears it afterwards.
 */
#include "menu_settings/menu_item_save.h"
#include "state/program_state.h"
#include "support/ended_background.h"

#include <gtest/gtest.h>

namespace menu_item_save_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class MenuItemSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Shell = ShellGlobals{};
        g_Shell.g_LoginID = u("sample");
        g_Shell.g_LoginPW = u("sample");
    }
    void TearDown() override {
        // Background work ends before the global is reset, because such work could still be
        // reading it.
        EndBackgroundWork();
        g_Shell = ShellGlobals{};
    }

    // A new item as staff typed it: a blank display name, no badge and no sold-out start
    // chosen, the maximum not ticked, a multi-line description and a printer with "&".
    static MenuItemFields Fixture() {
        MenuItemFields f;
        f.상품명 = u("치즈+떡볶이");
        f.상품명2 = u("   ");
        f.가격 = u("1,500원");
        f.인분단품 = 1;
        // After the leading flag come the group name, the minimum count and then pairs of name and
        // price, here " 소 " at 0 and "대" at 500. The spaces around 소 must be gone in the body.
        f.m_OptionMenu[0] = u("Y◈사이즈◈1◈ 소 ◈0◈대◈500");
        f.할인적용 = true;
        f.고객요청 = true;
        f.배지설정 = -1;
        f.최소갯수 = u("1");
        f.최대수량 = u("7");
        f.메뉴구성 = u("국물\n떡볶이");
        f.예약주문 = false;
        f.매진사용 = true;
        f.포장매진 = true;
        // These are list positions, start first and end second, with -1 for no choice. Hour 21 and
        // minute position 3 go out as 21:30:00.
        f.매진시 = {-1, 21};
        f.매진분 = {-1, 3};
        f.프린터 = {u(" K&1 "), QString(), u("카운터")};
        f.계산서_프린터로_출력 = {false, true, false};
        f.첫주문수량 = u("2");
        return f;
    }
};

// "+" travels as "ccdd!!", a line break as "!줄!" and the printer's "&" as "%26", so " K&1 "
// becomes "K%261". The maximum is not ticked, so the long row of nines is sent although the field
// holds 7.
const char* const kAddBody =
    "ID=sample&PassWord=sample&type=단품&title=치즈ccdd!!떡볶이&customtitle=치즈ccdd!!떡볶이&customtitleYN=Y"
    "&price=1500&categoryt=분식ccdd!!"
    "&add1=<menuadd1><yn>Y</yn><nooption>Y</nooption><field>사이즈</field><mincount>1</mincount><subtitle>소</subtitle>"
    "<subprice>0</subprice><subtitle>대</subtitle><subprice>500</subprice></menuadd1>"
    "&add2=<menuadd2>없어</menuadd2>&add3=<menuadd3>없어</menuadd3>&add4=<menuadd4>없어</menuadd4>"
    "&add5=<menuadd5>없어</menuadd5>&menudis=Y&menusaving=N&hallcheck=Y&round=-1&mincount=1&maxYN=N"
    "&maxCount=999999999999999999&MenuinfoText1t=국물!줄!떡볶이&MenuinfoText2t=&taxcheck=N&TOMenuYN=Y"
    "&ZZimMenuYN=N&WaitMenuYN=Y&DeliveryMenuYN=Y&QRMenuYN=Y&SOYN=Y&SOCheckboxt1=Y&SOCheckboxt2=N&SOCheckboxt3=N"
    "&SOCheckboxt4=N&SOCheckboxt5=N&SORegdate1=2020-01-01 00:00:00&HourText1num=0&MinuteText1num=0"
    "&SORegdate2=2050-12-31 21:30:00&HourText2num=21&MinuteText2num=3"
    "&printtext= tia[K%261;;카운터]tia tib[N]tib tic[Y]tic tid[N]tid &firstordermincount=2&plusordermincount=0";

TEST_F(MenuItemSaveTest, AddBodyOfTheFixtureItem) {
    MenuItemFields f = Fixture();
    PrepareItemForSave(f);
    EXPECT_EQ(f.상품명2, u("치즈+떡볶이"));  // the field shows the name from then on
    EXPECT_EQ(f.매진시, (std::array<int, 2>{0, 21}));
    EXPECT_EQ(f.매진분, (std::array<int, 2>{0, 3}));
    const std::optional<RequestBody> body = MenuItemBody(f, u("분식+"), false);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->text(), u(kAddBody));
    EXPECT_TRUE(body->logText().startsWith(u("ID=sample&PassWord=***&type=")));
}

TEST_F(MenuItemSaveTest, ChangeAddsTheNumberThirdAndDeleteHasThreePairs) {
    MenuItemFields f = Fixture();
    f.AN = u("57");
    PrepareItemForSave(f);
    const std::optional<RequestBody> change = MenuItemBody(f, u("분식+"), true);
    ASSERT_TRUE(change);
    QString expected = u(kAddBody);
    // Inserting before "&type=" puts the number right after the login pairs; the rest of a change
    // must equal the add.
    expected.insert(expected.indexOf(u("&type=")), u("&number=57"));
    EXPECT_EQ(change->text(), expected);
    EXPECT_EQ(MenuDeleteBody(u("57")).text(), u("ID=sample&PassWord=sample&number=57"));
}

TEST_F(MenuItemSaveTest, TheRestOfTheValueRules) {
    MenuItemFields f = Fixture();
    f.상품명2 = u(" 오늘의 떡볶이 ");  // trimmed, kept
    f.최대수량사용 = true;
    f.최대수량 = QString();  // ticked and empty: 0
    f.인분단품 = 0;
    f.가격 = u("가격");
    f.배지설정 = 3;
    PrepareItemForSave(f);
    EXPECT_EQ(f.상품명2, u("오늘의 떡볶이"));
    const QString body = MenuItemBody(f, u("분식"), false)->text();
    // The "&" at both ends makes each check cover a whole value, so "&price=0&" would not match a
    // price of 0500.
    for (const char* pair : {"&type=인분&", "&customtitle=오늘의 떡볶이&", "&price=0&", "&round=3&", "&maxYN=Y&maxCount=0&"})
        EXPECT_TRUE(body.contains(u(pair))) << pair;

    int failed = 0;
    // The choice 소 has no price after it, so no body is built. The failing group is reported
    // counting from one: index 2 gives 3.
    f.m_OptionMenu[2] = u("Y◈사이즈◈1◈소");
    EXPECT_FALSE(MenuItemBody(f, u("분식"), false, &failed));
    EXPECT_EQ(failed, 3);

    MenuItemFields none;
    EXPECT_EQ(ItemPrinterText(none), u(" tia[;;]tia tib[N]tib tic[N]tic tid[N]tid "));
}

TEST_F(MenuItemSaveTest, CategoryPrinterBodies) {
    // With no printers given, both separators still go out, so the three positions stay readable.
    EXPECT_EQ(CategoryPrinterBody(u("3"), {}).text(), u("ID=sample&PassWord=sample&categorynum=3&print=;;"));
    EXPECT_EQ(CategoryPrinterText({QString(), u(" 주방 "), QString()}), u(";주방;"));
    EXPECT_EQ(CategoryPrinterText({u("A+B"), u("C"), u("D ")}), u("A+B;C;D"));
}

}  // namespace menu_item_save_test
