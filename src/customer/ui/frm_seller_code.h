#pragma once
#include "common/ui/child_form.h"

// The seller-code window. Its contents come with its own work; the main window opens and
// unloads it through the members below. (No Q_OBJECT: the meta-object compiler does not
// take Korean names, and the window adds no signals.)
class frm셀러코드 : public ChildForm {
public:
    explicit frm셀러코드(QWidget* parent = nullptr);
};
