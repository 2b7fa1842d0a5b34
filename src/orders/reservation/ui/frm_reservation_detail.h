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

// The dialog that registers a reservation taken by telephone, as far as the board uses it
// so far: the board hands it the store's person settings and shows it modally.
class frm예약_수기등록 : public ModalForm {
public:
    explicit frm예약_수기등록(QWidget* parent = nullptr);
    // The store's person type (0 total, 1 men and women, 2 adults and children).
    qint32 m_PersonType = 0;
    // The store uses neither group names nor person counts.
    bool m_TeamPersonNotView = false;
};
