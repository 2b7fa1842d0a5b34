#pragma once
#include "common/ui/child_form.h"

#include <QtGlobal>

// The dialog that registers a walk-in by hand, as far as the board uses it so far: the board
// hands it the store's person type and shows it modally.
class frm웨이팅_수기등록 : public ModalForm {
public:
    explicit frm웨이팅_수기등록(QWidget* parent = nullptr);
    // The store's person type (0 total, 1 men and women, 2 adults and children).
    qint32 m_PersonType = 0;
};
