#pragma once
#include "common/ui/child_form.h"

// The message-history window. Its contents come with its own work; the main window opens and
// unloads it through the members below. (No Q_OBJECT: the meta-object compiler does not
// take Korean names, and the window adds no signals.)
class frmNuv문자내역 : public ModalForm {
public:
    explicit frmNuv문자내역(QWidget* parent = nullptr);
};
