/*
 * Lets code that asks through message boxes run unattended: show() returns at once, and
 * ScopedMessageBox swaps recorders through SetMessageBoxHandler().
 */
#include "support/recording_message_box.h"

#include "common/ui/widget_events.h"

#include <QStringList>

MsgResult RecordingMessageBox::show(const MsgRequest& request) {
    shown.append(request);
    // A box is a modal loop in the program.
    CheckNoWidgetEventHandler(QStringLiteral("메시지 상자 \"%1\"").arg(request.text));
    // A queued answer is not checked against the request's buttons; a leftover one goes to the
    // next box.
    if (!answers.isEmpty()) return answers.takeFirst();
    switch (request.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    default: return MsgResult::Ok;
    }
}

QStringList RecordingMessageBox::texts() const {
    QStringList t;
    for (const MsgRequest& r : shown) t.append(r.text);
    return t;
}

RecordingMessageBox& RecordingMessageBox::instance() {
    static RecordingMessageBox box;
    return box;
}

void RecordingMessageBox::installDefault() { SetMessageBoxHandler(&instance()); }

// Nested scopes must end in reverse order, since each puts back the handler it found.
ScopedMessageBox::ScopedMessageBox() : m_before(SetMessageBoxHandler(&box)) {}
ScopedMessageBox::~ScopedMessageBox() { SetMessageBoxHandler(m_before); }
