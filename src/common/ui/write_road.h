#pragma once
#include "common/message_box.h"
#include "common/server_request.h"

#include <QString>

#include <functional>

class QWidget;

// What a window does when one of its writes has an unknown outcome: what it tells staff
// (UnknownWriteText) and the reload of what the write touched (the list, the order, the page).
// A window that tells staff of a refusal in a box of its own names the box's text (and icon).
struct UnknownWriteStep {
    QString text;
    std::function<void()> reload;
    QString refused = {};
    MsgIcon refusedIcon = MsgIcon::None;
};

// The road every write that staff start from a window ends on. Done and refused are handed
// back for the window's own texts; a refusal shows the step's refusal box first, when it has one. An unknown outcome is settled here, alike for every window:
// staff are told that the result could not be confirmed, then what the write touched is loaded
// again, both while the window takes no input, so a press before the reload has answered sends
// nothing. The write itself is never sent again. After Unknown the caller touches the window
// only when it still exists.
WriteOutcome SettleWrite(QWidget* window, WriteOutcome outcome, const UnknownWriteStep& unknown);

// A send that nothing the program loads shows again (a message to a customer): no reload can
// tell whether it went out, so after an unknown outcome the next press of the same send asks
// staff before it goes out again.
class UnreadableSend {
public:
    // Before the send: true when it may go, asking first when an earlier send may have gone.
    bool mayGo() const;
    // After the send: an unknown outcome may have gone out; a done one settles the question.
    void settled(WriteOutcome outcome);

private:
    bool m_maybeSent = false;
};
inline const QString kResendQuestion = QStringLiteral("이미 보냈을 수 있습니다. 다시 보내시겠습니까?");
