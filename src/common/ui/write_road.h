#pragma once
#include "common/message_box.h"
#include "common/server_request.h"

#include <QList>
#include <QString>

#include <algorithm>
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
    // A write the reload can show (a row added to a list): whether the reloaded view holds
    // it. When it does staff are told so (kAddedRowFoundText) and the outcome is Done: the
    // window does what it does after a success, but for the reload it has had.
    std::function<bool()> tookEffect = {};
};
inline const QString kAddedRowFoundText =
    QStringLiteral("결과를 확인하지 못해 목록을 다시 불러왔습니다.\r\n보낸 내용이 목록에 추가되어 있습니다.");

// Whether a list read again after an add holds more rows equal to the one sent than the list
// of before: a row already there, however alike, is never taken for the add.
template <class Row, class Same>
bool ListGainedRow(const QList<Row>& before, const QList<Row>& after, Same same) {
    return std::count_if(after.begin(), after.end(), same) > std::count_if(before.begin(), before.end(), same);
}

// A command that what the window last loaded takes away (the entry it edits is closed): off,
// and left off by the click guards that enable a button again after its command ran.
void HoldCommand(QWidget* command, bool held);
bool CommandHeld(const QWidget* command);
// After an add the reloaded list showed, its command is held until staff change one of the
// inputs it sends: a second press would only add the same row again.
void HoldUntilChanged(QWidget* command, const QList<QWidget*>& inputs);

// The road every write that staff start from a window ends on. Done and refused are handed
// back for the window's own texts; a refusal shows the step's refusal box first, when it has one. An unknown outcome is settled here, alike for every window:
// staff are told that the result could not be confirmed, then what the write touched is loaded
// again, both while the window takes no input, so a press before the reload has answered sends
// nothing: such a press (held for its turn, common/ui/held_input.h) is named to staff instead. The
// write itself is never sent again. After Unknown the caller touches the window
// only when it still exists.
WriteOutcome SettleWrite(QWidget* window, WriteOutcome outcome, const UnknownWriteStep& unknown);

// A send that nothing the program loads shows again (a message to a customer): no reload can
// tell whether it went out, so after an unknown outcome the next press of the same send asks
// staff before it goes out again. A send named for an order keeps that mark with the order
// (its name and the order's number) for the rest of the day the program runs, whichever window
// sends it next; an unnamed one keeps it for the object's life.
class UnreadableSend {
public:
    UnreadableSend() = default;
    explicit UnreadableSend(const QString& send) : m_send(send) {}
    // Before the send: true when it may go, asking first when an earlier send may have gone.
    bool mayGo(const QString& order = QString()) const;
    // After the send: an unknown outcome may have gone out; a done one settles the question.
    void settled(WriteOutcome outcome, const QString& order = QString());

private:
    QString m_send;
    bool m_maybeSent = false;
};
inline const QString kResendQuestion = QStringLiteral("이미 보냈을 수 있습니다. 다시 보내시겠습니까?");
