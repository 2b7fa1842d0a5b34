#pragma once
#include "common/message_box.h"

#include <QList>

// Answers boxes from a queue (the first button when the queue is empty) and keeps
// every box shown, so tests can assert on texts.
class RecordingMessageBox : public MessageBoxHandler {
public:
    MsgResult show(const MsgRequest& request) override;

    QList<MsgRequest> shown;
    QList<MsgResult> answers;

    void reset() { shown.clear(); answers.clear(); }
    QStringList texts() const;

    // The process-wide instance that test_main installs.
    static RecordingMessageBox& instance();
    static void installDefault();
};

// Installs a fresh recorder for the scope of a test and restores the previous one.
class ScopedMessageBox {
public:
    ScopedMessageBox();
    ~ScopedMessageBox();
    RecordingMessageBox box;
private:
    MessageBoxHandler* m_before;
};
