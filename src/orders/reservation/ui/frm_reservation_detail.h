#pragma once
#include "common/ui/child_form.h"

#include <QtGlobal>

class QLabel;

// The detail dialog of one reservation, as far as the board uses it so far: the board sets
// the reservation and the customer's name and shows it modally. Its contents come later.
class frm예약_수정 : public ModalForm {
public:
    explicit frm예약_수정(QWidget* parent = nullptr);
    // The reservation the dialog shows.
    qint32 g_MemberID = 0;
    QLabel* lblTitle;
};
