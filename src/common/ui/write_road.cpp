/*
 * Settles how a staff-started write ended and keeps the same write from going out twice unnoticed.
 * SettleWrite hands known outcomes back; for an unknown one it tells staff, reloads, and may turn
 * the outcome into Done. The hold functions keep a command disabled through a property on the
 * widget itself. UnreadableSend covers sends no reload can show: mayGo runs before the send and
 * settled after it, and marks of named sends live in one map shared by all windows.
 */
#include "common/ui/write_road.h"

#include "common/clock.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/reset.h"
#include "common/ui/held_input.h"
#include "common/ui/user_request.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

WriteOutcome SettleWrite(QWidget* window, WriteOutcome outcome, const UnknownWriteStep& unknown) {
    if (outcome == WriteOutcome::Refused && !unknown.refused.isEmpty()) MsgBox(unknown.refused, unknown.refusedIcon);
    if (outcome != WriteOutcome::Unknown) return outcome;
    // A box or the reload may see the window go, so alive() is asked after each one; once it is
    // false neither the window nor the step's callbacks are used again and the outcome stays
    // Unknown.
    UserRequestScope hold(window);
    WriteLog(QStringLiteral("SettleWrite() ... ") + unknown.text);
    MsgBox(unknown.text, MsgIcon::Exclamation);
    if (!hold.alive()) return outcome;
    if (unknown.reload) unknown.reload();
    if (!hold.alive()) return outcome;
    // What staff pressed before the reload had shown the server's truth goes nowhere: they press
    // again on what it shows.
    if (const QStringList presses = HeldInput::setAsidePresses(window); !presses.isEmpty()) {
        WriteLog(QStringLiteral("SettleWrite() ... ") + SetAsidePressesText(presses));
        MsgBox(SetAsidePressesText(presses), MsgIcon::Exclamation);
        if (!hold.alive()) return outcome;
    }
    if (!unknown.tookEffect || !unknown.tookEffect()) return outcome;
    WriteLog(QStringLiteral("SettleWrite() ... ") + kAddedRowFoundText);
    MsgBox(kAddedRowFoundText);
    return WriteOutcome::Done;
}

namespace {
const char* const kHeldProperty = "commandHeld";
}  // namespace

void HoldCommand(QWidget* command, bool held) {
    // The property is separate from the enabled flag: a setEnabled(true) elsewhere does not clear
    // it, so CommandHeld still answers true until HoldCommand is called with false.
    command->setProperty(kHeldProperty, held);
    command->setEnabled(!held);
}

bool CommandHeld(const QWidget* command) { return command->property(kHeldProperty).toBool(); }

void HoldUntilChanged(QWidget* command, const QList<QWidget*>& inputs) {
    // A hold already in place stays as it is, and these inputs get no watcher.
    if (CommandHeld(command)) return;
    HoldCommand(command, true);
    // One watcher for all the inputs: the first change lets the command go and ends it.
    auto* watcher = new QObject(command);
    const QPointer<QWidget> target(command);
    // The watcher is the context of every connection, so its end cuts them all. It goes by
    // deleteLater because this code runs inside a signal delivered to it.
    const auto release = [watcher, target] {
        if (target) HoldCommand(target, false);
        watcher->deleteLater();
    };
    for (QWidget* input : inputs) {
        // An input of another kind is not watched, and a button counts only when its checked state
        // changes; a plain click does not release the command.
        if (auto* c = qobject_cast<QComboBox*>(input))
            QObject::connect(c, &QComboBox::currentIndexChanged, watcher, release);
        else if (auto* d = qobject_cast<QDateTimeEdit*>(input))
            QObject::connect(d, &QDateTimeEdit::dateTimeChanged, watcher, release);
        else if (auto* b = qobject_cast<QAbstractButton*>(input))
            QObject::connect(b, &QAbstractButton::toggled, watcher, release);
        else if (auto* l = qobject_cast<QLineEdit*>(input))
            QObject::connect(l, &QLineEdit::textChanged, watcher, release);
    }
}

namespace {
// The sends to orders that may have gone out, by send and order, with the day each was marked.
QHash<QString, QDate> g_maybeSentToOrders;
const GlobalReset resetMaybeSentToOrders("g_maybeSentToOrders", [] { g_maybeSentToOrders.clear(); });

// The separator keeps pairs apart: without it "a" + "bc" and "ab" + "c" would share one mark.
QString maybeSentKey(const QString& send, const QString& order) { return send + QChar(0x1f) + order; }
}  // namespace

bool UnreadableSend::mayGo(const QString& order) const {
    bool maybeSent = m_maybeSent;
    if (!m_send.isEmpty()) {
        // A mark of an earlier day is over: the program ran past midnight.
        const auto mark = g_maybeSentToOrders.constFind(maybeSentKey(m_send, order));
        maybeSent = mark != g_maybeSentToOrders.constEnd() && *mark == WallNow().date();
    }
    // With no mark the question is skipped; with one, only Yes lets the send go.
    return !maybeSent || MsgBox(kResendQuestion, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

// A refusal changes no mark: after Unknown and then Refused, the first attempt may still have gone
// out, so mayGo keeps asking.
void UnreadableSend::settled(WriteOutcome outcome, const QString& order) {
    if (m_send.isEmpty()) {
        if (outcome == WriteOutcome::Unknown) m_maybeSent = true;
        if (outcome == WriteOutcome::Done) m_maybeSent = false;
        return;
    }
    if (outcome == WriteOutcome::Unknown) g_maybeSentToOrders.insert(maybeSentKey(m_send, order), WallNow().date());
    if (outcome == WriteOutcome::Done) g_maybeSentToOrders.remove(maybeSentKey(m_send, order));
}
