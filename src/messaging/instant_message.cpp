/*
 * Keeps message texts in a one-line stored form, joins one with the store's order link, and sends
 * the result to one number. The link comes from a login request: PostInstantLinkLoad fetches the
 * reply and InstantLinkFrom reads it. The send builds its own body from the raw number and
 * message, so callers need not strip dashes or encode anything first.
 */
#include "messaging/instant_message.h"

#include "common/log.h"
#include "common/tagged_reply.h"
#include "common/url_encode.h"

namespace {
const QString kInstantWinHttp = QStringLiteral("_WinHttp");
const QString kInstantLineMark = QStringLiteral("!줄바꿈!");
}  // namespace

// The pair is replaced before single CRs and LFs are dropped; the other way round no CR LF would
// be left to mark. "a", CR LF, "b", LF, "c" becomes "a!줄바꿈!bc".
QString InstantStoredForm(const QString& boxText) {
    QString text = boxText;
    text.replace(QStringLiteral("\r\n"), kInstantLineMark);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QString InstantStoredRead(const QString& stored) {
    QString text = stored;
    return text.replace(kInstantLineMark, QStringLiteral("\r\n"));
}

QString InstantMessageFrom(const QString& storedText, const QString& link) {
    return storedText + QStringLiteral("\r\n\r\n주문링크\r\n") + link;
}

// Old dashes go first, so a number already grouped can be passed again: "01012345678" gives
// "010-1234-5678", and eight digits "01012345" give "010-1234-5".
QString InstantNumberDisplay(const QString& number) {
    QString digits = number;
    digits.remove(QLatin1Char('-'));
    if (digits.size() > 7) return digits.left(3) + QLatin1Char('-') + digits.mid(3, 4) + QLatin1Char('-') + digits.mid(7);
    if (digits.size() >= 4) return digits.left(3) + QLatin1Char('-') + digits.mid(3);
    return digits;
}

QString TrimBlanks(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == QLatin1Char(' ')) ++from;
    while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}

ServerReply PostInstantLinkLoad() {
    const QString address = CurrentServerAccount().serverURL + QStringLiteral("/program/logins.php");
    const RequestBody body;
    WriteLog(QStringLiteral("Load_설정(1) ... ") + address + QLatin1Char('?') + body.logText(), kInstantWinHttp);
    const ServerReply reply = GetWinHttp(address, body);
    WriteLog(QStringLiteral("Load_설정(1) ... ResponseStr:\r\n") + reply.text, kInstantWinHttp);
    return reply;
}

std::optional<QString> InstantLinkFrom(const ServerReply& reply, const QString& serverURL) {
    if (!reply.loaded()) return std::nullopt;
    QString code;
    ReadNamedField(reply.text, QStringLiteral("QRC"), code);
    return serverURL + QLatin1Char('/') + code;
}

RequestBody InstantMessageBody(const QString& number, const QString& message) {
    QString digits = TrimBlanks(number);
    digits.remove(QLatin1Char('-'));
    QString text = TrimBlanks(message);
    // Marked before the encoding below, which would turn CR LF into escapes this search could not
    // find. This mark differs from the stored one, so a stored text has to pass InstantStoredRead
    // first.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("!줄!"));
    RequestBody body;
    body.add(QStringLiteral("sendphonetext"), digits);
    body.addReady(QStringLiteral("sendTEXT"), UrlEncodeUtf8(text));
    return body;
}

ServerReply PostInstantMessage(const QString& number, const QString& message) {
    const QString address = CurrentServerAccount().serverURL + QStringLiteral("/program/sendSMS2.php");
    const RequestBody body = InstantMessageBody(number, message);
    TraceRequest(QStringLiteral("Send_문자"), address, body, kInstantWinHttp);
    const ServerReply reply = GetWinHttpOnce(address, body);
    TraceReply(QStringLiteral("Send_문자"), reply.text, kInstantWinHttp);
    return reply;
}
