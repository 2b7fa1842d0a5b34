/*
 * Coupon text is checked at two levels here: one record turned into a row by CouponRowFromRecord,
 * and a whole reply turned into g_Points.g_CouponList by Load_쿠폰. The load tests first point
 * g_Shell at the fake server with a login, then script the reply through editFake and load again.
 * Both g_Shell and the list are globals, so a second load in the same test also shows that nothing
 * of the first one stays.
 */
#include "../shell/login_fixture.h"

namespace coupons_test {

TEST(CouponRows, DescriptionLinesFollowTheSwitchesAndTheValidityCode) {
    // Returns its text unchanged; the parameter type is what turns the joined literals into a
    // QString.
    const auto rec = [](const QString& fields) { return fields; };
    struct Case {
        QString record;
        QString description;
    };
    // The name line and the switched lines end in \r\n, the period in \n alone. timeText "0" gives
    // 당일, capital "D" gives time1 ~ time2, and other values stand before 일간, so "d" gives "d일간"
    // and a lacking value leaves 일간 bare.
    const Case cases[] = {
        {rec("num[1]num couponname[A]couponname USE[Y]USE discountYN[Y]discountYN discount[10]discount "
             "savingYN[N]savingYN giftYN[N]giftYN timeText[30]timeText"),
         QStringLiteral("쿠폰: A\r\n할인:10\r\n기한 : 30일간\n")},
        {rec("couponname[B]couponname USE[Y]USE savingYN[Y]savingYN saving[5%]saving giftYN[Y]giftYN "
             "giftText[콜라]giftText timeText[0]timeText"),
         QStringLiteral("쿠폰: B\r\n적립:5%\r\n상품:콜라\r\n기한 : 당일\n")},
        {rec("couponname[C]couponname USE[Y]USE timeText[D]timeText time1[2026-01-01]time1 time2[2026-02-01]time2"),
         QStringLiteral("쿠폰: C\r\n기한 : 2026-01-01 ~ 2026-02-01\n")},
        {rec("couponname[D]couponname USE[Y]USE timeText[d]timeText"), QStringLiteral("쿠폰: D\r\n기한 : d일간\n")},
        {rec("couponname[E]couponname USE[Y]USE"), QStringLiteral("쿠폰: E\r\n기한 : 일간\n")},
        // Values without their switch set "Y" stay out.
        {rec("couponname[G]couponname USE[Y]USE discountYN[N]discountYN discount[5]discount savingYN[y]savingYN "
             "saving[1]saving giftText[x]giftText timeText[7]timeText"),
         QStringLiteral("쿠폰: G\r\n기한 : 7일간\n")},
        {rec("couponname[F]couponname couponname2[f]couponname2 num[9]num USE[N]USE discountYN[Y]discountYN"), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(CouponRowFromRecord(c.record)[3], c.description) << c.record.toStdString();
    // Index 6 is the record with USE[N]: its description is empty, but names and number are still
    // filled. A case inserted before it shifts this index.
    const CouponRow f = CouponRowFromRecord(cases[6].record);
    EXPECT_EQ(f[0], QStringLiteral("F"));
    EXPECT_EQ(f[1], QStringLiteral("f"));
    EXPECT_EQ(f[2], QStringLiteral("9"));
}

class CouponLoad : public LoginFixture {};

TEST_F(CouponLoad, EveryLoadReplacesTheList) {
    g_Shell.g_ServerURL = server.baseUrl();
    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("sample");
    EXPECT_TRUE(Load_쿠폰());
    ASSERT_EQ(g_Points.g_CouponList.size(), 2);
    EXPECT_EQ(g_Points.g_CouponList[0][0], QStringLiteral("첫방문"));
    EXPECT_EQ(g_Points.g_CouponList[1][2], QStringLiteral("12"));
    // An empty description does not keep a coupon out of the list.
    EXPECT_TRUE(g_Points.g_CouponList[1][3].isEmpty());

    // A reply without a record is still a successful load, of no coupons.
    editFake([](LoginFakeState& s) { s.couponReply = "쿠폰 없음"; });
    EXPECT_TRUE(Load_쿠폰());
    EXPECT_TRUE(g_Points.g_CouponList.isEmpty());
}

TEST_F(CouponLoad, RowsKeepTheReplyOrderAndAFailedRequestLeavesNone) {
    g_Shell.g_ServerURL = server.baseUrl();
    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("sample");
    editFake([](LoginFakeState& s) {
        // The last record lacks its closing tag.
        s.couponReply = "<menurzzs>num[1]num couponname[가]couponname</menurzzs>"
                        "<menurzzs>num[2]num couponname[나]couponname</menurzzs>"
                        "<menurzzs>num[3]num couponname[다]couponname";
    });
    EXPECT_TRUE(Load_쿠폰());
    ASSERT_EQ(g_Points.g_CouponList.size(), 3);
    QStringList order;
    for (const CouponRow& row : g_Points.g_CouponList) order << row[2] + row[0];
    EXPECT_EQ(order, (QStringList{QStringLiteral("1가"), QStringLiteral("2나"), QStringLiteral("3다")}));

    // The load returns true even on status 500, so callers cannot tell a failure from an empty
    // list by the result.
    server.setForcedStatus(500);
    EXPECT_TRUE(Load_쿠폰());
    EXPECT_TRUE(g_Points.g_CouponList.isEmpty());
    server.setForcedStatus(0);
}

}  // namespace coupons_test
