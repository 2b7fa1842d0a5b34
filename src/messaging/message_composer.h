#pragma once
#include "common/server_request.h"
#include "messaging/message_size.h"

#include <QString>

// The message composer without its window: the size rule that follows every change of the
// message, and the one send to "/program/sendSMS.php". The window is
// messaging/ui/frm_message_composer.h.

// The largest escaped size a long message may reach.
inline constexpr int kComposerSizeLimit = 5000;
// Sent as sendTEXT2 with every message: the same four digits in every request.
inline const QString kComposerSendTag = QStringLiteral("2580");

// The size rule. Every change of the message goes through apply(): a text within the limit
// is accepted and becomes the last accepted text; a long text past the limit is refused and
// the message goes back, whole, to the last accepted text (a paste past the limit is undone
// entirely, not cut). The kind and the counter always describe the text the box shows.
class ComposerSizeRule {
public:
    struct Verdict {
        bool accepted = true;
        QString text;         // what the box shows now: the new text, or the last accepted one
        QString kindText;     // "SMS" or "LMS"
        QString counterText;  // the counter's caption, "<n> Byte"
    };
    // `text` with its line breaks as CR LF.
    Verdict apply(const QString& text);
    // The last accepted text (empty until the first change).
    const QString& lastAccepted() const { return m_lastAccepted; }

private:
    QString m_lastAccepted;
};

// The send's body: ID, PassWord, mnum, bytec (the ANSI size), sendphonetext (dashes removed),
// sendTEXT (CR LF written "!줄!", percent-encoded as UTF-8) and sendTEXT2.
RequestBody ComposerSendBody(const QString& mnum, const QString& phone, const QString& message);
// Sends once, within the single attempt's time-outs (a message is never sent twice), traced as
// "Send_문자() ... " on "_WinHttp".
ServerReply PostComposerMessage(const QString& mnum, const QString& phone, const QString& message);
