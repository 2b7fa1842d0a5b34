/*
 * Builds the two form bodies that ask for a member's verification code, posts either one, and
 * sorts the reply into four answers. The bodies differ only in how they name the member.
 */
#include "points/confirm_code.h"

#include "common/numbered_post.h"
#include "common/order_identity.h"

namespace {
const QString kCodeChannel = QStringLiteral("_WinHttp");
const QString kCodeChecks = QStringLiteral("포인트사용인증");
}  // namespace

RequestBody ConfirmCodeBody(const QString& memberNum) {
    RequestBody body;
    body.add(QStringLiteral("checks"), kCodeChecks).add(QStringLiteral("numt"), memberNum);
    return body;
}

RequestBody ConfirmCodeRefreshBody(const QString& phone) {
    RequestBody body;
    body.add(QStringLiteral("checks"), kCodeChecks).add(QStringLiteral("phonet"), PhoneForLookup(phone));
    return body;
}

ConfirmCodeAnswer ReadConfirmCodeReply(const ServerReply& reply) {
    // ok() is asked first, so a failed request whose page happens to hold the word does not count
    // as a code already sent.
    if (reply.ok() && reply.text.contains(QStringLiteral("있음"))) return ConfirmCodeAnswer::AlreadySent;
    switch (WriteOutcomeOf(reply)) {
    case WriteOutcome::Done: return ConfirmCodeAnswer::Sent;
    case WriteOutcome::Unknown: return ConfirmCodeAnswer::Unknown;
    case WriteOutcome::Refused: break;
    }
    return ConfirmCodeAnswer::Failed;
}

ServerReply PostConfirmCode(const QString& label, const QString& path, const RequestBody& body) {
    return ServerPostNumbered(label, path, body, kCodeChannel);
}
