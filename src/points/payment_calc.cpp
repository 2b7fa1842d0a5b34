#include "points/payment_calc.h"

#include "common/text_utils.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
const QString kPercent = QStringLiteral("%");
const QString kWon = QStringLiteral("원");

// A coupon value as a number: "10%" and "1000원" read 10 and 1000.
double couponValueNumber(const QString& value) {
    return LeadingNumber(QString(value).remove(kPercent).remove(kWon));
}

// The greatest whole number not above the value, written as plain digits ("-901").
QString floorText(double value) {
    // Adding 0 turns a negative zero into zero, so nothing shows "-0".
    return QString::number(std::floor(value) + 0.0, 'f', 0);
}

// The share of the base at a rate in percent; the rate is divided first, as the figures
// have always been worked out.
double share(double base, const QString& rate) {
    const double fraction = LeadingNumber(rate) / 100;
    return std::floor(base * fraction) + 0.0;
}

QString shareText(double base, const QString& rate) { return floorText(share(base, rate)); }

// What is left to pay of the total once the points and the coupon's discount are taken off.
double amountToPay(double total, double points, const QString& couponDiscount) {
    const double discount = couponValueNumber(couponDiscount);
    const double rest = total - points;
    if (couponDiscount.contains(kPercent)) return rest - rest * (discount / 100);
    return rest - discount;
}

// The coupon's saving on a base: a share where it holds "%", else its points.
double couponShare(double base, const QString& couponSaving) {
    const QString saving = QString(couponSaving).remove(kPercent).remove(kWon);
    return couponSaving.contains(kPercent) ? share(base, saving) : LeadingNumber(saving);
}
}  // namespace

CouponChoice ChooseCoupon(int entry, const MemberCouponRow& row) {
    if (entry == 0) return CouponChoice{{}, {}, {}, QStringLiteral("0"), QStringLiteral("0")};
    return CouponChoice{row.discount, row.saving, row.gift, row.discount, row.saving};
}

bool PointsNeedCode(const QString& pointsTyped) { return ReadTypedNumber(pointsTyped).value_or(0) >= 1; }

PaymentFigures ComputePaymentFigures(const PaymentCalcInput& in) {
    // A box that breaks the rule for typed numbers counts as 0 here: the payment refuses it.
    const double total = ReadTypedNumber(in.total).value_or(0);
    const double points = ReadTypedNumber(in.points).value_or(0);
    const double amount = amountToPay(total, points, in.couponDiscount);

    PaymentFigures out;
    out.amountLine = QStringLiteral("결제금액 : ") + floorText(amount) + kWon;
    if (in.total.isEmpty()) {
        out.expectedText = QStringLiteral("적립없음");
        return out;
    }

    // The base is taken at 15 significant digits, so 206.99999999999997 counts as 207.
    const double exact = in.pointUse == QStringLiteral("1") ? amount : total;
    const double base = QString::number(exact, 'g', 15).toDouble();

    const QString head = QStringLiteral(" - 적립예상 - ");
    const QStringList rates{QStringLiteral("현금시 : ") + shareText(base, in.rateCash) + QStringLiteral("P"),
                            QStringLiteral("카드시 : ") + shareText(base, in.rateCard) + QStringLiteral("P"),
                            QStringLiteral("현금영수증시 : ") + shareText(base, in.rateCashReceipt) + QStringLiteral("P")};
    const QString saving = QString(in.couponSaving).remove(kPercent).remove(kWon);
    const QString couponLine = QStringLiteral("쿠폰적립 : ") +
                               (in.couponSaving.contains(kPercent) ? shareText(base, saving) : saving) +
                               QStringLiteral("P");
    const bool couponSaves = !in.savingShown.isEmpty();

    QStringList lines;
    if (in.pointUseYN == QStringLiteral("Y")) {
        lines << head << rates;
        if (couponSaves) lines << couponLine;
    } else if (in.points.isEmpty() && !in.couponChosen) {
        lines << head << rates;
    } else if (!couponSaves) {
        lines << QStringLiteral("적립없음");
    } else {
        lines << head << couponLine;
    }
    out.expectedText = lines.join(QLatin1Char('\n'));
    return out;
}

QList<double> PossibleSavings(double total, double points, const QString& couponDiscount, const QString& couponSaving,
                              const QString& rate, bool couponChosen, const QString& pointUseYN) {
    QList<double> out;
    if ((points > 0 || couponChosen) && pointUseYN != QStringLiteral("Y")) out << 0;
    for (double exact : {total, total - points, amountToPay(total, points, couponDiscount)}) {
        const double base = QString::number(exact, 'g', 15).toDouble();
        out << share(base, rate);
        if (couponChosen) out << share(base, rate) + couponShare(base, couponSaving) << couponShare(base, couponSaving);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
