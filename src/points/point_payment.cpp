/*
 * Carries one payment from the first check to a verdict without touching the screen. CheckPayment
 * weighs the typed boxes, PaymentBody turns the fields into a request and SendPayment posts it in
 * the way the PayKind row asks; ReadPaymentReply then sorts the answer by the words in its text.
 * When the outcome stays Unknown, PaymentSeenIn compares a member snapshot taken before sending
 * with one taken after it. Nothing is remembered between calls, so the caller has to keep the
 * first snapshot and a record of what was sent.
 */
#include "points/point_payment.h"

#include "common/member_reply.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "points/payment_calc.h"

#include <QSet>

#include <array>
#include <cmath>

namespace {
const QString kPaymentChannel = QStringLiteral("_WinHttp");

// PayKindOf indexes this table with the enum value, so the rows must stay in the order of PayType:
// Cash, Card, CashReceipt. The two flags at the end are keepsPointsOnRefresh and then
// singleAttempt.
const std::array<PayKind, 3> kPayKinds{{
    {QStringLiteral("현금_계산"), QStringLiteral("현금"), QStringLiteral("현금으로 계산하시겠습니까?"), false, false},
    {QStringLiteral("카드_계산"), QStringLiteral("카드"), QStringLiteral("카드로 계산하시겠습니까?"), true, false},
    {QStringLiteral("현금영수증_계산"), QStringLiteral("현금영수증"), QStringLiteral("현금영수증으로 계산하시겠습니까?"),
     false, true},
}};

// A minimum or a holding that is a number as a whole (digit groups allowed): empty or other
// text (no member looked up) is none.
std::optional<double> pointsNumber(const QString& text) {
    bool ok = false;
    const double value = QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// Leaves pointnumbers and coupons unset; the reading of a Lacking reply fills them in afterwards.
PaymentOutcome paymentOutcomeOf(PaymentOutcome::Kind kind, const QString& message) {
    PaymentOutcome o;
    o.kind = kind;
    o.message = message;
    return o;
}
}  // namespace

const PayKind& PayKindOf(PayType type) { return kPayKinds[static_cast<size_t>(type)]; }

PaymentRefusal CheckPayment(const QString& total, const QString& points, const QString& minimum, const QString& held) {
    // Text that cannot be read as a number counts as 0 here and is refused like an amount of 0.
    if (ReadTypedNumber(total).value_or(0) == 0) return PaymentRefusal::Amount;
    // An empty box means no points are used, so the limits below do not apply. A typed "0" is not
    // empty and is refused as below the minimum.
    if (points.isEmpty()) return PaymentRefusal::None;
    const double used = ReadTypedNumber(points).value_or(0);
    if (used < 1) return PaymentRefusal::Minimum;
    const std::optional<double> least = pointsNumber(minimum);
    // The minimum is tested before the holding, so points that break both limits are reported as
    // Minimum. With a minimum of "1,000" and "2,500" held, 500 gives Minimum, 3000 gives Lacking,
    // and 1000 and 2500 themselves pass.
    if (least && *least > used) return PaymentRefusal::Minimum;
    const std::optional<double> most = pointsNumber(held);
    if (most && used > *most) return PaymentRefusal::Lacking;
    return PaymentRefusal::None;
}

QString RefusalText(PaymentRefusal refusal) {
    switch (refusal) {
    case PaymentRefusal::Amount:
        return QStringLiteral("금액은 1원이상이여야 합니다.");
    case PaymentRefusal::Minimum:
        return QStringLiteral("최소 사용가능 포인트를 확인해주세요.");
    case PaymentRefusal::Lacking:
        return QStringLiteral("사용된 쿠폰 또는 포인트가 부족합니다.");
    case PaymentRefusal::None:
        break;
    }
    return {};
}

RequestBody PaymentBody(const PayKind& kind, const PaymentFields& f) {
    RequestBody body;
    body.add(QStringLiteral("paytype"), kind.paytype).add(QStringLiteral("numt"), f.memberNum);
    // An empty coupon number is still sent, as a field with an empty value; the field is dropped
    // just when the optional holds nothing.
    if (f.couponNum) body.add(QStringLiteral("couponNum"), *f.couponNum);
    body.add(QStringLiteral("PointNum"), f.points)
        .addSecret(QStringLiteral("confirm"), f.code)
        .add(QStringLiteral("textType"), f.caller)
        .add(QStringLiteral("totalPrice"), f.total);
    return body;
}

PaymentOutcome ReadPaymentReply(const ServerReply& reply) {
    if (reply.ok()) {
        // A whole reply without any of the words (a warning page in its place, say) may come
        // from a payment the server settled all the same.
        const PaymentOutcome read = ReadPaymentReply(reply.text);
        if (read.kind != PaymentOutcome::Kind::Nothing) return read;
        return paymentOutcomeOf(PaymentOutcome::Kind::Unknown, kPaymentUnknownText);
    }
    // Only replies that are not ok come this far. The split matters to the caller: Unknown starts
    // a second look at the member, while Failed lets staff press again.
    if (reply.outcomeUnknown()) return paymentOutcomeOf(PaymentOutcome::Kind::Unknown, kPaymentUnknownText);
    return paymentOutcomeOf(PaymentOutcome::Kind::Failed, kPaymentFailedText);
}

PaymentOutcome ReadPaymentReply(const QString& text) {
    using Kind = PaymentOutcome::Kind;
    // The refusal words are tested before "완료", so a text that holds both is read as a refusal and
    // does not close the dialog as paid.
    if (text.contains(QStringLiteral("문자열틀림"))) return paymentOutcomeOf(Kind::WrongCode, QStringLiteral("인증번호를 확인해주세요!"));
    if (text.contains(QStringLiteral("최소포인트부족")))
        return paymentOutcomeOf(Kind::MinimumShort, QStringLiteral("사용 최소포인트이상을 입력해주세요."));
    if (text.contains(QStringLiteral("쿠폰모잘람")) || text.contains(QStringLiteral("포인트모잘람"))) {
        PaymentOutcome o = paymentOutcomeOf(Kind::Lacking, QStringLiteral("사용된 쿠폰 또는 포인트가 부족합니다."));
        // The member as the store has them now, read as the look-up reads a member: from a reply a
        // value's text shaped, no points and no coupon are taken.
        const MemberReply standing(text, QString());
        // The outcome is still Lacking, but without points and coupons: the caller then keeps its
        // points line and ends up with no coupon to choose.
        if (standing.shaped()) return o;
        o.pointnumbers = standing.field(u"pointnumbers");
        for (const QString& record : standing.coupons()) o.coupons.append(MemberCouponRowOf(CouponRecord::read(record)));
        return o;
    }
    if (text.contains(QStringLiteral("완료"))) {
        // Without the server's text the saving is still confirmed before the dialog closes.
        QString msgText;
        const QString head = QStringLiteral("적립완료!");
        if (!ReadNamedField(text, QStringLiteral("msgText"), msgText)) return paymentOutcomeOf(Kind::Done, head);
        // The server's text cannot carry its own line breaks here, so the marker "!줄바꿈!" stands
        // for one: "A!줄바꿈!B" is shown as two lines below the heading.
        return paymentOutcomeOf(Kind::Done, head + QStringLiteral("\r\n\r\n") +
                                       msgText.replace(QStringLiteral("!줄바꿈!"), QStringLiteral("\r\n")));
    }
    return {};
}

PaymentSeen PaymentSeenIn(const std::optional<MemberStanding>& before, const std::optional<MemberStanding>& after,
                          const PaymentSent& sent) {
    if (!before || !after) return PaymentSeen::Unclear;
    // Points that are not a number on either side leave nothing to subtract, so the result is
    // Unclear and not a change of 0.
    const std::optional<double> held = pointsNumber(before->points), now = pointsNumber(after->points);
    if (!held || !now) return PaymentSeen::Unclear;
    // As sets, the coupon lists are compared without regard to order or to a number listed twice.
    const QSet<QString> had(before->coupons.begin(), before->coupons.end());
    const QSet<QString> has(after->coupons.begin(), after->coupons.end());
    // A coupon that came or went otherwise than by this payment: something else happened.
    const QSet<QString> gone = had - has;
    // Tolerated are no change at all or the loss of just the coupon that was sent. A new coupon,
    // two lost ones or a different lost one ends in Unclear.
    if (!(has - had).isEmpty() || gone.size() > 1 || (gone.size() == 1 && !gone.contains(sent.coupon)))
        return PaymentSeen::Unclear;
    const bool couponChosen = !sent.coupon.isEmpty();
    QList<double> moves;
    // Each possible saving less the points used is one change this payment could make. With 500
    // points used and a possible saving of 100 the move is -400, so 2000 held before and 1600
    // after fits.
    for (double saving : PossibleSavings(sent.total, sent.points, sent.couponDiscount, sent.couponSaving, sent.rate,
                                         couponChosen, sent.pointUseYN))
        moves << saving - sent.points;
    const double moved = *now - *held;
    // A coupon missing from the first snapshot cannot be seen to disappear, so it is not asked for
    // as evidence.
    const bool spendsCoupon = couponChosen && had.contains(sent.coupon);
    // A payment that could leave the member as they were cannot be told from none; one that
    // spends a coupon cannot.
    if (moved == 0 && gone.isEmpty())
        return moves.contains(0) && !spendsCoupon ? PaymentSeen::Unclear : PaymentSeen::NotPaid;
    // Points that moved by the right number are not enough when a coupon was to be spent: while it
    // is still held, the change is put down to something else and the result is Unclear.
    const bool couponAsSent = !spendsCoupon || gone.contains(sent.coupon);
    if (couponAsSent && moves.contains(moved)) return PaymentSeen::Paid;
    return PaymentSeen::Unclear;
}

std::optional<MemberStanding> LookUpStanding(const QString& caller, const QString& phone, const QString& memberNum) {
    const ServerReply reply = ServerPost(QStringLiteral("번호_조회"), kMemberLookupPath, MemberLookupBody(caller, phone),
                                         QStringLiteral("_WinHttp"));
    if (!reply.ok()) return std::nullopt;
    const MemberLookupReply found = ReadMemberLookupReply(reply.text, phone);
    // Besides being a single match, the member must carry the expected number, because the phone
    // text may by now lead to another member. Nothing returned here makes the later comparison
    // Unclear.
    if (found.kind != MemberLookupReply::Kind::OneMember || found.member.nums != memberNum) return std::nullopt;
    MemberStanding s;
    s.points = found.member.pointnumbers;
    for (const MemberCouponRow& coupon : found.coupons) s.coupons << coupon.num;
    return s;
}

QString PaymentSeenText(PaymentSeen seen) {
    switch (seen) {
    case PaymentSeen::Paid:
        return QStringLiteral("결제 결과를 확인하지 못해 회원 정보를 확인했습니다.\r\n이 결제는 처리되어 있습니다.");
    case PaymentSeen::NotPaid:
        return QStringLiteral("결제 결과를 확인하지 못해 회원 정보를 확인했습니다.\r\n결제되지 않았습니다. 다시 시도해주세요.");
    // Unclear shares the closing text, which sends staff to the points history and does not claim
    // either result.
    case PaymentSeen::Unclear: break;
    }
    return QStringLiteral("결제 결과를 확인하지 못했습니다.\r\n회원의 포인트 내역에서 결제 여부를 확인해주세요.");
}

ServerReply SendPayment(const PayKind& kind, const RequestBody& body) {
    // The single attempt bypasses ServerPost and so needs the server address put in front of the
    // path here; the other kinds hand over the bare path and their routine name.
    if (kind.singleAttempt)
        return GetWinHttpOnce(CurrentServerAccount().serverURL + kPointPaymentPath, body);
    return ServerPost(kind.routine, kPointPaymentPath, body, kPaymentChannel);
}
