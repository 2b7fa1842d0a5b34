#include "common/ui/write_road.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/user_request.h"

#include <QWidget>

WriteOutcome SettleWrite(QWidget* window, WriteOutcome outcome, const UnknownWriteStep& unknown) {
    if (outcome == WriteOutcome::Refused && !unknown.refused.isEmpty()) MsgBox(unknown.refused, unknown.refusedIcon);
    if (outcome != WriteOutcome::Unknown) return outcome;
    UserRequestScope hold(window);
    WriteLog(QStringLiteral("SettleWrite() ... ") + unknown.text);
    MsgBox(unknown.text, MsgIcon::Exclamation);
    if (!hold.alive()) return outcome;
    if (unknown.reload) unknown.reload();
    return outcome;
}

bool UnreadableSend::mayGo() const {
    return !m_maybeSent || MsgBox(kResendQuestion, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

void UnreadableSend::settled(WriteOutcome outcome) {
    if (outcome == WriteOutcome::Unknown) m_maybeSent = true;
    if (outcome == WriteOutcome::Done) m_maybeSent = false;
}
