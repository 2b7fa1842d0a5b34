#pragma once
#include "common/server_request.h"
#include "points/member_lookup.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Settling a payment with the server for the member of the points dialog: points saved by
// the payment type, and the chosen coupon and the points typed used, in one request to
// "/program/SavingUSECouponCash.php". The request, the checks before it and the reading of
// the reply; no widget here.

inline const QString kPointPaymentPath = QStringLiteral("/program/SavingUSECouponCash.php");

enum class PayType { Cash, Card, CashReceipt };

struct PayKind {
    QString routine;   // the name in trace and error lines
    QString paytype;   // sent as paytype
    QString question;  // asked before sending
    // After a reply that the coupon or the points are lacking the points box is set to
    // "0" (cash, cash receipt); the card payment keeps the points typed.
    bool keepsPointsOnRefresh;
    // The cash receipt goes out once with the bounded single-attempt time-outs and writes
    // no trace lines of its own.
    bool singleAttempt;
};
const PayKind& PayKindOf(PayType type);

// The checks made before the question.
enum class PaymentRefusal {
    None,
    Amount,   // "금액은 1원이상이여야 합니다."
    Minimum,  // "최소 사용가능 포인트를 확인해주세요."
    Lacking,  // "사용된 쿠폰 또는 포인트가 부족합니다."
};
// total: the amount box; points: the points box; minimum: the least usable points of the
// member; held: the member's points. Both boxes are read by the rule for typed numbers (the
// window has refused a box that breaks it): an amount of 0 is refused. An empty points box
// always passes. Points typed are from 1 up to the points held: anything else is refused as
// below the minimum, more than held as lacking. A minimum or a holding that is not a number (no
// member looked up) bounds nothing, for every payment type alike.
PaymentRefusal CheckPayment(const QString& total, const QString& points, const QString& minimum,
                            const QString& held = QString());
QString RefusalText(PaymentRefusal refusal);
// Points typed while the code box is empty: nothing is sent.
inline const QString kPaymentNoCodeText = QStringLiteral("인증번호를 입력해주세요.");

// The nine fields in their order; the code goes out as a secret. couponNum is left out,
// name and all, when no coupon entry is selected at all.
struct PaymentFields {
    QString memberNum;
    std::optional<QString> couponNum;  // "" for "사용안함"
    QString points;
    QString code;
    QString caller;
    QString total;  // the amount before the coupon and the points
};
RequestBody PaymentBody(const PayKind& kind, const PaymentFields& fields);

struct PaymentOutcome {
    enum class Kind {
        WrongCode,     // "문자열틀림"
        MinimumShort,  // "최소포인트부족"
        Lacking,       // "쿠폰모잘람" or "포인트모잘람": the dialog is refreshed from the reply
        Done,          // "완료": the dialog closes after the message
        Nothing,       // a whole reply without any of the words
        // The reply was lost or not status 200 after the request may have reached the
        // server: the payment may have been settled. The member is looked up again before
        // anything can be paid again; nothing re-sends it.
        Unknown,
        Failed,  // no connection was made: nothing reached the server
    };
    Kind kind = Kind::Nothing;
    QString message;  // the box to show; empty for Nothing
    // For Lacking: the member's points now (absent: the points line stays) and coupons.
    std::optional<QString> pointnumbers;
    QList<MemberCouponRow> coupons;
};
// The words are tested in this order, the first found decides. A reply that is not a
// whole answer (a status other than 200), or a whole one without any of the words, is
// Unknown, or Failed when no connection was made. The text alone gives Nothing for no word.
PaymentOutcome ReadPaymentReply(const ServerReply& reply);
PaymentOutcome ReadPaymentReply(const QString& replyText);
inline const QString kPaymentUnknownText = QStringLiteral("결제 결과를 확인하지 못했습니다. 회원 정보를 다시 불러옵니다.");
inline const QString kPaymentFailedText = QStringLiteral("결제에 실패했습니다. 잠시후 다시 이용해주세요.");

// Whether a payment whose outcome is unknown was settled, read from the member as a look-up
// made just before sending and the one after show them: the chosen coupon gone, or no coupon
// to spend, and the points moved exactly as this payment moves them (PossibleSavings less the
// points used). Any other change (the member's points moved by something else meanwhile) is
// unclear: staff check the points history. No clock and no other trace of the payment is used.
struct MemberStanding {
    QString points;       // as the look-up gives them
    QStringList coupons;  // the numbers of the coupons held
};
struct PaymentSent {
    QString coupon;  // the coupon number; "" for none
    double points = 0;  // the points used
    double total = 0;   // the amount before the coupon and the points
    QString rate;       // the saving rate of the payment type, percent
    QString couponDiscount;  // the chosen coupon's discount and saving, as the dialog keeps them
    QString couponSaving;
    QString pointUseYN;  // "Y": the store saves by the rate whatever is used
};
enum class PaymentSeen {
    Paid,     // moved by this payment
    NotPaid,  // unchanged, where this payment would have moved something
    Unclear,  // no member to compare, another change, or a payment that moves nothing visible
};
PaymentSeen PaymentSeenIn(const std::optional<MemberStanding>& before, const std::optional<MemberStanding>& after,
                          const PaymentSent& sent);

// The member as the look-up shows them now: their points and coupons; nothing when the
// look-up failed or shows no single member of that number.
std::optional<MemberStanding> LookUpStanding(const QString& caller, const QString& phone, const QString& memberNum);
QString PaymentSeenText(PaymentSeen seen);

// Sends the payment the way its type does (traced and with the usual attempts for cash and
// card, once with bounded time-outs and no trace for the cash receipt). Never sent twice.
ServerReply SendPayment(const PayKind& kind, const RequestBody& body);
