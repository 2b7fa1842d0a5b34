#pragma once
#include "support/recording_message_box.h"

#include <functional>

// Answers like RecordingMessageBox and runs a hook when a Yes / No question is shown, before
// it is answered (a second press made while a window asks, say).
class QuestionHookBox : public RecordingMessageBox {
public:
    std::function<void()> atQuestion;
    MsgResult show(const MsgRequest& request) override {
        if (request.buttons == MsgButtons::YesNo && atQuestion) atQuestion();
        return RecordingMessageBox::show(request);
    }
};

// Answers like RecordingMessageBox and runs a hook when any box is shown, before it is
// answered (a press made while staff read a message, say).
class WatchingBox : public RecordingMessageBox {
public:
    std::function<void(const MsgRequest&)> atBox;
    MsgResult show(const MsgRequest& request) override {
        if (atBox) atBox(request);
        return RecordingMessageBox::show(request);
    }
};
