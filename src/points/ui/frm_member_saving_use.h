#pragma once
#include "common/ui/child_form.h"

class QLabel;
class QLineEdit;

// The points dialog of a payment (saving and using points and coupons), as far as its openers
// use it so far: the opener fills the members below and shows it modally; nothing comes back.
// Its look-up and point requests come later.
class frmMemberSavingUSE : public ModalForm {
public:
    explicit frmMemberSavingUSE(QWidget* parent = nullptr);

    // The order kind ("포장"), sent with the point requests.
    QString m_Caller;
    QLabel* Label29;   // the order kind
    QLineEdit* txt번호; // the member's phone number, digits only
    QLineEdit* txt금액; // the amount to pay, without "원"
    QLabel* Label27;   // the order's member number
};
