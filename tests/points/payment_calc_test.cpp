/*
 * Runs ComputePaymentFigures over a table of dialog inputs and compares the two texts it returns:
 * the amount line and the block of expected points. Two builders supply the inputs, the second
 * derived from the first, and a case then changes just the fields it is about. The table is filled
 * first and one loop checks it, so a new case needs only an input and its expected texts. Texts
 * are compared whole, so wording, line order and digit grouping count as much as the sums.
 */
#include "points/payment_calc.h"

#include <gtest/gtest.h>

namespace payment_calc_test {

// First line of the points block whenever something is earned; with nothing to earn the whole text
// is 적립없음, without this head.
const QString kHead = QStringLiteral(" - 적립예상 - ");

// The worked example's dialog: total 10000, 1000 points, a coupon of 10 % off saving 5 %,
// rates 3, 1 and 2, points earned on the amount to pay, rates shown whatever is used.
PaymentCalcInput workedExample() {
    PaymentCalcInput in;
    in.total = QStringLiteral("10000");
    in.points = QStringLiteral("1000");
    in.couponChosen = true;
    in.couponDiscount = QStringLiteral("10%");
    in.couponSaving = QStringLiteral("5%");
    in.savingShown = QStringLiteral("5%");
    in.pointUse = QStringLiteral("1");
    in.pointUseYN = QStringLiteral("Y");
    in.rateCash = QStringLiteral("3");
    in.rateCard = QStringLiteral("1");
    in.rateCashReceipt = QStringLiteral("2");
    return in;
}

// No coupon chosen, nothing typed.
PaymentCalcInput noCoupon(const QString& total) {
    // Rates 3, 1 and 2 and both point settings stay as in the worked example, so changing them
    // there shifts the cases built here too.
    PaymentCalcInput in = workedExample();
    in.total = total;
    in.points.clear();
    in.couponChosen = false;
    in.couponDiscount = in.couponSaving = QStringLiteral("0");
    in.savingShown.clear();
    return in;
}

// Puts no newline after the last line, as the comparison is exact.
QString lines(std::initializer_list<QString> l) { return QStringList(l).join(QLatin1Char('\n')); }

TEST(PaymentFigures, WorkedCasesGiveTheAmountAndExpectedPoints) {
    struct Case {
        const char* name;
        PaymentCalcInput in;
        QString amount;
        QString expected;  // empty: not checked
    };
    std::vector<Case> cases;
    // Points come off before the percentage: 10000 - 1000 = 9000, less 10 % is 8100; the coupon
    // first would give 8000. Cash then earns 3 % of 8100 = 243.
    cases.push_back({"worked example", workedExample(), QStringLiteral("결제금액 : 8100원"),
                     lines({kHead, QStringLiteral("현금시 : 243P"), QStringLiteral("카드시 : 81P"),
                            QStringLiteral("현금영수증시 : 162P"), QStringLiteral("쿠폰적립 : 405P")})});
    {
        PaymentCalcInput in = workedExample();
        // The base becomes the total of 10000, for the coupon's 5 % as well (500); the amount to
        // pay stays 8100.
        in.pointUse = QStringLiteral("0");
        cases.push_back({"earned on the total", in, QStringLiteral("결제금액 : 8100원"),
                         lines({kHead, QStringLiteral("현금시 : 300P"), QStringLiteral("카드시 : 100P"),
                                QStringLiteral("현금영수증시 : 200P"), QStringLiteral("쿠폰적립 : 500P")})});
    }
    {
        PaymentCalcInput in = workedExample();
        // With points and a coupon used, "N" drops the three rate lines and leaves the coupon's
        // own saving, 5 % of 8100 = 405.
        in.pointUseYN = QStringLiteral("N");
        cases.push_back({"coupon saving only", in, QStringLiteral("결제금액 : 8100원"),
                         lines({kHead, QStringLiteral("쿠폰적립 : 405P")})});
    }
    {
        PaymentCalcInput in = noCoupon(QStringLiteral("5000"));
        // Nothing is clamped at zero: 5000 - 6000 = -1000, and 3 % of that shows as -30P.
        in.points = QStringLiteral("6000");
        cases.push_back({"points above the total", in, QStringLiteral("결제금액 : -1000원"),
                         lines({kHead, QStringLiteral("현금시 : -30P"), QStringLiteral("카드시 : -10P"),
                                QStringLiteral("현금영수증시 : -20P")})});
    }
    {
        PaymentCalcInput in = noCoupon(QStringLiteral("15,000"));
        in.couponChosen = true;
        // A discount in 원 is subtracted as it stands, and the comma in the total is read as
        // grouping: 15000 - 1000 = 14000, written back without a comma.
        in.couponDiscount = QStringLiteral("1000원");
        cases.push_back({"fixed discount on a grouped total", in, QStringLiteral("결제금액 : 14000원"), {}});
    }
    {
        PaymentCalcInput in = noCoupon(QStringLiteral("1000"));
        in.pointUse = QStringLiteral("0");
        // 0.7 % of 1000 is 7 on paper, but the product in floating point falls just short and is
        // cut to 6, not rounded.
        in.rateCash = QStringLiteral("0.7");
        cases.push_back({"rate product just under a whole", in, QStringLiteral("결제금액 : 1000원"),
                         lines({kHead, QStringLiteral("현금시 : 6P"), QStringLiteral("카드시 : 10P"),
                                QStringLiteral("현금영수증시 : 20P")})});
    }
    {
        // 450 less 54 %: the amount is just under 207 and floors to 206; the base counts as 207.
        PaymentCalcInput in = noCoupon(QStringLiteral("450"));
        in.couponChosen = true;
        in.couponDiscount = QStringLiteral("54%");
        // A rate of 100 % makes the base itself visible; at 1 % and 2 %, 206 and 207 would both
        // give 2 and 4.
        in.rateCash = QStringLiteral("100");
        cases.push_back({"base at fifteen digits", in, QStringLiteral("결제금액 : 206원"),
                         lines({kHead, QStringLiteral("현금시 : 207P"), QStringLiteral("카드시 : 2P"),
                                QStringLiteral("현금영수증시 : 4P")})});
    }
    {
        PaymentCalcInput in = workedExample();
        // A fixed saving is no percentage of the base: its text keeps the comma and only the unit
        // changes, 1,000원 to 1,000P.
        in.couponSaving = in.savingShown = QStringLiteral("1,000원");
        cases.push_back({"fixed saving shown as given", in, QStringLiteral("결제금액 : 8100원"),
                         lines({kHead, QStringLiteral("현금시 : 243P"), QStringLiteral("카드시 : 81P"),
                                QStringLiteral("현금영수증시 : 162P"), QStringLiteral("쿠폰적립 : 1,000P")})});
    }
    cases.push_back({"empty total", noCoupon(QString()), QStringLiteral("결제금액 : 0원"), QStringLiteral("적립없음")});
    {
        PaymentCalcInput in = noCoupon(QString());
        // Unlike the case of 5000 less 6000, an empty total gives no negative points, though the
        // amount still goes to -500.
        in.points = QStringLiteral("500");
        cases.push_back({"empty total less points", in, QStringLiteral("결제금액 : -500원"), QStringLiteral("적립없음")});
    }
    {
        PaymentCalcInput in = noCoupon(QStringLiteral("10000"));
        // "N" hides the rates only once points or a coupon are used; here neither is, so all three
        // lines stay.
        in.pointUseYN = QStringLiteral("N");
        cases.push_back({"nothing used, rates only by choice", in, QStringLiteral("결제금액 : 10000원"),
                         lines({kHead, QStringLiteral("현금시 : 300P"), QStringLiteral("카드시 : 100P"),
                                QStringLiteral("현금영수증시 : 200P")})});
        // The table holds copies, so changing this input further leaves the case already added as
        // it was.
        in.points = QStringLiteral("1000");
        cases.push_back({"points used, no coupon saving", in, QStringLiteral("결제금액 : 9000원"), QStringLiteral("적립없음")});
        // Cleared so that the coupon alone is what turns the rates off in the last case.
        in.points.clear();
        in.couponChosen = true;
        // A discount with neither % nor 원 counts as a fixed sum: 10000 - 500 = 9500.
        in.couponDiscount = QStringLiteral("500");
        cases.push_back({"coupon without a saving", in, QStringLiteral("결제금액 : 9500원"), QStringLiteral("적립없음")});
    }
    for (const Case& c : cases) {
        const PaymentFigures f = ComputePaymentFigures(c.in);
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name
        // tells which one failed.
        EXPECT_EQ(f.amountLine, c.amount) << c.name;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(f.expectedText, c.expected) << c.name;
        }
    }
}

}  // namespace payment_calc_test
