#pragma once
#include "common/ui/child_form.h"

#include <QtGlobal>

class QLabel;

// The detail dialog of one waiting entry, as far as the board uses it so far: the board sets
// the entry (and, after a double-click, the title) and shows it modally. Its contents come
// later.
class frm웨이팅_수정 : public ModalForm {
public:
    explicit frm웨이팅_수정(QWidget* parent = nullptr);
    // The waiting entry the dialog shows.
    qint32 g_MemberID = 0;
    QLabel* lblTitle;
};

// The dialog that registers a walk-in by hand, as far as the board uses it so far: the board
// hands it the store's person type and shows it modally.
class frm웨이팅_수기등록 : public ModalForm {
public:
    explicit frm웨이팅_수기등록(QWidget* parent = nullptr);
    // The store's person type (0 total, 1 men and women, 2 adults and children).
    qint32 m_PersonType = 0;
};
