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

}  // namespace point_payment_test
