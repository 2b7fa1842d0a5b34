#include "support/recording_message_box.h"

#include <QStringList>

MsgResult RecordingMessageBox::show(const MsgRequest& request) {
    shown.append(request);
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

ScopedMessageBox::ScopedMessageBox() : m_before(SetMessageBoxHandler(&box)) {}
ScopedMessageBox::~ScopedMessageBox() { SetMessageBoxHandler(m_before); }
