#pragma once
#include "common/ui/child_form.h"

// The customer-voice window. Its contents come with its own work; the main window opens and
// unloads it through the members below. (No Q_OBJECT: the meta-object compiler does not
// take Korean names, and the window adds no signals.)
class frm고객의소리 : public ModalForm {
public:
    explicit frm고객의소리(QWidget* parent = nullptr);
};
