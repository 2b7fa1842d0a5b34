/*
 * Measures a message while it is edited and builds and posts the request that sends it.
 * ComposerSizeRule keeps the last accepted text between calls, so the window has to pass it each
 * change and show the text of the returned verdict. Sending does not consult that rule.
 */
#include "messaging/message_composer.h"

#include "common/url_encode.h"

ComposerSizeRule::Verdict ComposerSizeRule::apply(const QString& text) {
    const MessageSize size = MeasureMessage(text);
    Verdict v;
    if (size.overLimit(kComposerSizeLimit)) {
        // Measured again as restored, so the labels describe what the box shows.
        const MessageSize kept = MeasureMessage(m_lastAccepted);
        v.accepted = false;
        v.text = m_lastAccepted;
        v.kindText = kept.kindText();
        v.counterText = kept.counterText();
        return v;
    }
    // Reached by accepted texts alone, so the text to fall back on is within the limit itself.
    // Before the first acceptance it is empty, and a refusal then empties the box.
    m_lastAccepted = text;
    v.text = text;
    v.kindText = size.kindText();
    v.counterText = size.counterText();
    return v;
}

RequestBody ComposerSendBody(const QString& mnum, const QString& phone, const QString& message) {
    QString digits = phone;
    digits.remove(QLatin1Char('-'));
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("!줄!"));
    RequestBody body;
    body.add(QStringLiteral("mnum"), mnum);
    // Measured on the message before line breaks are marked: "a", CR LF, "b" counts 4 bytes, while
    // "a!줄!b" would count 6.
    body.add(QStringLiteral("bytec"), qint64(MeasureMessage(message).ansiSize));
    body.add(QStringLiteral("sendphonetext"), digits);
    body.addReady(QStringLiteral("sendTEXT"), UrlEncodeUtf8(text));
    body.add(QStringLiteral("sendTEXT2"), kComposerSendTag);
    return body;
}

ServerReply PostComposerMessage(const QString& mnum, const QString& phone, const QString& message) {
    const QString channel = QStringLiteral("_WinHttp");
    const QString address = CurrentServerAccount().serverURL + QStringLiteral("/program/sendSMS.php");
    const RequestBody body = ComposerSendBody(mnum, phone, message);
    TraceRequest(QStringLiteral("Send_문자"), address, body, channel);
    const ServerReply reply = GetWinHttpOnce(address, body);
    TraceReply(QStringLiteral("Send_문자"), reply.text, channel);
    return reply;
}
