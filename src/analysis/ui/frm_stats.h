#pragma once
#include "common/ui/child_form.h"

#include <QString>

// The statistics window, as far as the boards use it so far: a board names its order kind
// and shows it modally. Its contents come later.
class frm통계 : public ModalForm {
public:
    explicit frm통계(QWidget* parent = nullptr);
    // The order kind whose statistics it shows ("포장", "배달", …).
    QString m_Kind;
};
