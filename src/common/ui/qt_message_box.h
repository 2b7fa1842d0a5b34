#pragma once
#include "common/message_box.h"

// The real boxes, shown with QMessageBox on the user-interface thread.
class QtMessageBoxHandler : public MessageBoxHandler {
public:
    MsgResult show(const MsgRequest& request) override;
};
