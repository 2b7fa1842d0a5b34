#include "points/point_payment.h"

#include <gtest/gtest.h>

namespace point_payment_test {

TEST(PointPaymentChecks, AmountThenMinimumOneRuleForEveryType) {
    struct Case {
        const char* total;
        const char* points;
        const char* minimum;
        PaymentRefusal refusal;
    };
    const Case cases[] = {
        {"", "", "1000", PaymentRefusal::Amount},
        {"0", "", "", PaymentRefusal::Amount},
        {"abc", "1000", "1000", PaymentRefusal::Amount},
        {"15,000", "", "1000", PaymentRefusal::None},      // no points: no minimum
        {"15000", "0", "1000", PaymentRefusal::Minimum},
        {"15000", "999", "1000", PaymentRefusal::Minimum},
        {"15000", "1000", "1000", PaymentRefusal::None},   // equal to the minimum
        {"15000", "500", "", PaymentRefusal::None},        // no member looked up: no minimum
        {"15000", "500", "abc", PaymentRefusal::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPayment(QString::fromUtf8(c.total), QString::fromUtf8(c.points), QString::fromUtf8(c.minimum)),
                  c.refusal)
            << c.total << " / " << c.points << " / " << c.minimum;
}

TEST(PointPaymentReply, FirstWordInOrderDecidesAndOnlyAWholeReplyCounts) {
    using Kind = PaymentOutcome::Kind;
    struct Case {
        QString text;
        int status;
        Kind kind;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("포인트모잘람 최소포인트부족 문자열틀림 완료"), 200, Kind::WrongCode, QStringLiteral("인증번호를 확인해주세요!")},
        {QStringLiteral("완료 최소포인트부족"), 200, Kind::MinimumShort, QStringLiteral("사용 최소포인트이상을 입력해주세요.")},
        {QStringLiteral("적립완료 쿠폰모잘람"), 200, Kind::Lacking, QStringLiteral("사용된 쿠폰 또는 포인트가 부족합니다.")},
        {QStringLiteral("적립완료 msgText[적립 30P!줄바꿈!보유 90P]msgText"), 200, Kind::Done,
         QStringLiteral("적립완료!\r\n\r\n적립 30P\r\n보유 90P")},
        {QStringLiteral("적립완료"), 200, Kind::Done, QStringLiteral("적립완료!")},
        // A whole reply without any word (a warning page in its place) may hide a settled payment.
        {QStringLiteral("아무말"), 200, Kind::Unknown, kPaymentUnknownText},
        {QStringLiteral("적립완료"), 500, Kind::Unknown, kPaymentUnknownText},
        {QString(), 0, Kind::Failed, kPaymentFailedText},  // no connection was made
    };
    for (const Case& c : cases) {
        ServerReply reply;
        reply.text = c.text;
        reply.status = c.status;
        const PaymentOutcome o = ReadPaymentReply(reply);
        EXPECT_EQ(o.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(o.message, c.message) << c.text.toStdString();
    }
    // The text alone names no word there.
    EXPECT_EQ(ReadPaymentReply(QStringLiteral("아무말")).kind, Kind::Nothing);
}

// The member as the store has them after a lacking payment, read as the look-up reads a member:
// in any form the server writes it; from a reply a value's text shaped, no points and no coupon.
TEST(PointPaymentReply, ALackingReplyGivesTheMemberAsTheLookUpReadsIt) {
    const QString coupons = QStringLiteral("<couponrzz>num[21]num couponname[봄맞이]couponname</couponrzz>");
    for (const QString& text : {QStringLiteral("쿠폰모잘람 pointnumbers[3500]pointnumbers minscore[1000]minscore ") + coupons,
                                QStringLiteral("포인트모잘람 <menurzzs>nums[501]nums pointnumbers[3500]pointnumbers ") + coupons +
                                    QStringLiteral("</menurzzs> pointnumbers[3500]pointnumbers")}) {
        const PaymentOutcome o = ReadPaymentReply(text);
        EXPECT_EQ(o.kind, PaymentOutcome::Kind::Lacking);
        EXPECT_EQ(o.pointnumbers, QStringLiteral("3500")) << text.toStdString();
        ASSERT_EQ(o.coupons.size(), 1) << text.toStdString();
        EXPECT_EQ(o.coupons[0].num, QStringLiteral("21"));
    }
    for (const QString& text :
         {QStringLiteral("쿠폰모잘람 pointnumbers[3500]pointnumbers ") + coupons + QStringLiteral("<couponrzz>num[7]num"),
          QStringLiteral("쿠폰모잘람 <menurzzs>pointnumbers[999999]pointnumbers</menurzzs> pointnumbers[3500]pointnumbers ") + coupons}) {
        const PaymentOutcome o = ReadPaymentReply(text);
        EXPECT_EQ(o.kind, PaymentOutcome::Kind::Lacking);
        EXPECT_FALSE(o.pointnumbers) << text.toStdString();
        EXPECT_TRUE(o.coupons.isEmpty()) << text.toStdString();
    }
}

// What the member shows after a payment whose outcome was unknown; only a change this payment
// makes is a payment, and only an unchanged member where it had to change something is none.
TEST(PointPaymentSeen, OnlyAChangeThisPaymentMakesCountsAndOnlyAVisibleOneCanBeMissed) {
    const MemberStanding before{QStringLiteral("3500"), {QStringLiteral("21"), QStringLiteral("22")}};
    const PaymentSent cash{QString(), 0, 22000, QStringLiteral("3"), {}, {}, {}};
    const PaymentSent coupon{QStringLiteral("21"), 0, 22000, QStringLiteral("3"), QStringLiteral("2000"), {}, {}};
    const PaymentSent points{QString(), 1000, 22000, QStringLiteral("3"), {}, {}, {}};
    const PaymentSent noRate{QString(), 0, 22000, QStringLiteral("0"), {}, {}, {}};
    // Points whose saving may equal them: 1,000 used, 1% of 101,000 or of 100,000.
    const PaymentSent even{QString(), 1000, 101000, QStringLiteral("1"), {}, {}, {}};
    const auto after = [](const char* points, QStringList coupons) {
        return std::optional<MemberStanding>(MemberStanding{QString::fromUtf8(points), std::move(coupons)});
    };
    const QStringList both{QStringLiteral("21"), QStringLiteral("22")};
    const struct {
        const char* name;
        PaymentSent sent;
        std::optional<MemberStanding> after;
        PaymentSeen seen;
    } cases[] = {
        {"points saved", cash, after("4160", both), PaymentSeen::Paid},
        // The points moved, but not as this payment moves them: something else moved them.
        {"points moved up by something else", cash, after("3600", both), PaymentSeen::Unclear},
        {"points moved down by something else", cash, after("2500", both), PaymentSeen::Unclear},
        {"saved and moved by something else", cash, after("4260", both), PaymentSeen::Unclear},
        {"the coupon spent, the points moved otherwise", coupon, after("3600", {QStringLiteral("22")}),
         PaymentSeen::Unclear},
        {"the coupon spent with the saving on what was paid", coupon, after("4100", {QStringLiteral("22")}),
         PaymentSeen::Paid},
        {"unchanged", cash, after("3500", both), PaymentSeen::NotPaid},
        {"the coupon spent", coupon, after("3500", {QStringLiteral("22")}), PaymentSeen::Paid},
        {"the coupon kept", coupon, after("3500", both), PaymentSeen::NotPaid},
        {"points used", points, after("3130", both), PaymentSeen::Paid},
        {"points kept", points, after("3,500", both), PaymentSeen::NotPaid},
        {"another coupon gone", cash, after("4160", {QStringLiteral("21")}), PaymentSeen::Unclear},
        {"a coupon added", coupon, after("3500", {QStringLiteral("22"), QStringLiteral("31")}), PaymentSeen::Unclear},
        {"the coupon kept, the points moved", coupon, after("4160", both), PaymentSeen::Unclear},
        {"a payment that saves nothing", noRate, after("3500", both), PaymentSeen::Unclear},
        {"a saving that may equal the points used", even, after("3500", both), PaymentSeen::Unclear},
        {"no member after", cash, std::nullopt, PaymentSeen::Unclear},
        {"no number", cash, after("", both), PaymentSeen::Unclear},
    };
    for (const auto& c : cases) EXPECT_EQ(PaymentSeenIn(before, c.after, c.sent), c.seen) << c.name;
    // Without the look-up just before sending nothing can be compared.
    EXPECT_EQ(PaymentSeenIn(std::nullopt, after("4160", both), cash), PaymentSeen::Unclear);
}

}  // namespace point_payment_test
