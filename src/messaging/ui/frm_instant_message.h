#pragma once
#include "common/ui/child_form.h"

// The instant-message window. Its contents come with its own work; the main window opens and
// unloads it through the members below. (No Q_OBJECT: the meta-object compiler does not
// take Korean names, and the window adds no signals.)
class frm즉시문자 : public ModalForm {
public:
    explicit frm즉시문자(QWidget* parent = nullptr);
};
