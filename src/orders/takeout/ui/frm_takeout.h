#pragma once
#include "common/ui/child_form.h"

// The takeout order board. Its contents come with its own work; the main window opens and
// unloads it through the members below. (No Q_OBJECT: the meta-object compiler does not
// take Korean names, and the window adds no signals.)
class frm포장 : public BoardForm {
public:
    explicit frm포장(QWidget* parent = nullptr);
};
