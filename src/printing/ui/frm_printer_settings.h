#pragma once
#include "common/ui/child_form.h"

// The printer settings window. Its contents come with its own work; the main window opens and
// unloads it through the members below. (No Q_OBJECT: the meta-object compiler does not
// take Korean names, and the window adds no signals.)
class frmO프린터설정 : public ChildForm {
public:
    explicit frmO프린터설정(QWidget* parent = nullptr);
};
