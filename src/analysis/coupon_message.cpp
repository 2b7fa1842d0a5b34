/*
 * Turns the ticked grid rows into one recipient string, checks that a send may go ahead, and posts
 * the message as a single request. SendCouponMessage drives the rest in a fixed order: recipients,
 * text, credit, the question, the post, the outcome. It knows the window only through the
 * callbacks it is given, and asks alive() after the credit look-up, after a yes and after the
 * reply, since the window may have closed meanwhile.
 */
#include "analysis/coupon_message.h"

#include "analysis/stats_queries.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/text_utils.h"
#include "common/url_encode.h"
#include "orders/message_credit.h"

namespace {
const QString kCouponLine = QStringLiteral("!줄!");
const QString kCouponChannel = QStringLiteral("_WinHttp");
}  // namespace

CouponRecipients ChooseCouponRecipients(const QList<CouponGridRow>& rows) {
    CouponRecipients out;
    for (const CouponGridRow& row : rows) {
        // The dashes count towards the 10: "010-1234-5678" measures 13 here and leaves 11 digits
        // for the list. An empty phone drops out by the same test.
        if (ToNumber(row.tick) != 1 || row.keyIsOrderNumber || row.phone.size() < 10) continue;
        ++out.count;
        QString digits = row.phone;
        digits.remove(QLatin1Char('-'));
        // Member 7 with 010-1234-5678 gives "b[7]ba[01012345678]a"; the next entry follows without
        // a separator.
        out.list += QStringLiteral("b[") + row.memberNum + QStringLiteral("]ba[") + digits + QStringLiteral("]a");
    }
    return out;
}

bool CreditCovers(int credit, const QString& kindText, int count) {
    // A credit of 100 gives 5.0 messages for SMS and covers five; at 45 units it gives 2.2 and
    // covers two, not three.
    const double each = kindText == QStringLiteral("SMS") ? 20.0 : 45.0;
    return double(credit) / each >= double(count);
}

RequestBody CouponMessageBody(const CouponMessage& message) {
    QString coupon = message.couponDescription;
    coupon.replace(QLatin1Char('\n'), kCouponLine);
    // One more mark closes the description: "a" LF "b" becomes "a!줄!b!줄!", and an empty
    // description is sent as a single mark.
    coupon += kCouponLine;
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), kCouponLine);
    RequestBody body;
    // Measured on the text as typed, so a line break counts as its CR LF and not as the mark that
    // replaces it.
    body.add(QStringLiteral("bytec"), LenMbcs(message.text));
    body.add(QStringLiteral("sendphonetext"), message.recipients);
    body.addReady(QStringLiteral("groupText"), UrlEncodeUtf8(message.info));
    body.add(QStringLiteral("couponNum"), message.couponNumber);
    body.addReady(QStringLiteral("couponText"), UrlEncodeUtf8(coupon));
    body.addReady(QStringLiteral("sendTEXT"), UrlEncodeUtf8(text));
    return body;
}

ServerReply PostCouponMessage(const CouponMessage& message) {
    const QString address = CurrentServerAccount().serverURL + QStringLiteral("/program/sendCouponSMS.php");
    const RequestBody body = CouponMessageBody(message);
    WriteLog(QStringLiteral("Send_문자() ... ") + address + QLatin1Char('?') + body.logText(), kCouponChannel);
    const ServerReply reply = GetWinHttpOnce(address, body, true);
    WriteLog(QStringLiteral("Send_문자() ... ResponseStr:\r\n") + reply.text, kCouponChannel);
    return reply;
}

bool SendCouponMessage(const CouponSendInput& input, const CouponSendWindow& window) {
    const CouponRecipients chosen = ChooseCouponRecipients(input.rows);
    window.showSelected(SelectedCountText(chosen.count));
    // Ends a send that a check turned down: the wait panel goes and the result is false.
    const auto stop = [&window] {
        window.showWait(false);
        return false;
    };
    if (chosen.count == 0) {
        MsgBox(QStringLiteral("선택된 회원이 없습니다!"));
        return stop();
    }
    if (TrimSpaces(input.text).isEmpty()) {
        MsgBox(QStringLiteral("보낼 문자를 작성해 주세요!"));
        return stop();
    }
    // Read once and used twice: for the check below and, after an unknown outcome, as the figure
    // to compare with.
    const int credit = NUV_남은문자();
    // A plain return and not stop(), because there is no window left whose panel could be hidden.
    if (!window.alive()) return false;
    if (!CreditCovers(credit, input.kindText, chosen.count)) {
        MsgBox(QStringLiteral("남은 문자가 모자랍니다!\r\n충전해 주세요."));
        return stop();
    }
    if (MsgBox(QStringLiteral("전송하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) return stop();
    if (!window.alive()) return false;
    window.showWait(true);
    const ServerReply reply = PostCouponMessage(
        {chosen.list, input.text, input.info, input.couponNumber, input.couponDescription});
    if (!window.alive()) return false;
    window.showWait(false);
    // Only a reply that says so is a success; one that neither says so nor refuses may have
    // gone out all the same.
    const WriteOutcome outcome = WriteOutcomeOf(reply);
    // Without an unknown callback this outcome falls through to the failure message below.
    if (outcome == WriteOutcome::Unknown && window.unknown) {
        window.unknown(credit);
        return false;
    }
    if (outcome != WriteOutcome::Done) {
        MsgBox(QStringLiteral("실패! 잠시후 다시 시도해주세요."));
        return false;
    }
    MsgBox(QStringLiteral("성공!"));
    return true;
}
