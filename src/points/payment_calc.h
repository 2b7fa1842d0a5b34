#pragma once
#include "points/member_lookup.h"

#include <QList>
#include <QString>

// The payment amount and the points a member can expect, as the points dialog shows them
// beside the coupon choice. Display only: the payments send the order total, the coupon and
// the points typed, never these figures. No widget here.

// What the chosen coupon puts into the three value boxes and the dialog's two coupon texts.
// Entry 0 ("사용안함") empties the boxes and sets both texts to "0".
struct CouponChoice {
    QString discountShown;  // 할인 box
    QString savingShown;    // 적립 box
    QString giftShown;      // 상품 box
    QString discount;       // kept for the amount: a percentage when it holds "%"
    QString saving;         // kept for the coupon line
};
CouponChoice ChooseCoupon(int entry, const MemberCouponRow& row);

// With entry 0 chosen: points typed (a box that reads at least 1 by the rule for typed
// numbers) ask for the verification
// code first, so the code command is enabled and the payment commands are not; otherwise
// the reverse. A coupon entry leaves the commands as they are.
bool PointsNeedCode(const QString& pointsTyped);

// Everything the figures are worked out from, as the dialog holds it.
struct PaymentCalcInput {
    QString total;           // the amount box, digit-group commas allowed ("15,000")
    QString points;          // the points box
    bool couponChosen = false;  // an entry other than "사용안함"
    QString couponDiscount;  // "0" with no coupon
    QString couponSaving;
    QString savingShown;     // the 적립 box: empty when the coupon saves nothing
    QString pointUse;        // "1": the points are earned on the amount to pay, else on the total
    QString pointUseYN;      // "Y": the rates by payment type are shown whatever is used
    QString rateCash, rateCard, rateCashReceipt;  // percent
};

struct PaymentFigures {
    QString amountLine;    // "결제금액 : 8100원"
    QString expectedText;  // lines joined by "\n", or "적립없음"
};
PaymentFigures ComputePaymentFigures(const PaymentCalcInput& in);

// Every saving a settled payment may have given, by the bases the figures are worked out on
// (the total, the total less the points, the amount to pay), each with and without the
// coupon's own saving, and none at all where points or a coupon were used and the store does
// not save whatever is used (pointUseYN not "Y"): a payment moves the member's points by one
// of these less the points used. Sorted, each once.
QList<double> PossibleSavings(double total, double points, const QString& couponDiscount, const QString& couponSaving,
                              const QString& rate, bool couponChosen, const QString& pointUseYN);
