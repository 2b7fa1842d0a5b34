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
