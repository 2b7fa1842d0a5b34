#pragma once
#include "orders/entry/member_requests.h"
#include "orders/entry/ui/order_entry_form.h"
#include "orders/reservation/reservation_entry.h"

#include <QtGlobal>

class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPlainTextEdit;

// The reservation taken by telephone or at the counter: day and time, the persons in the
// store's counting mode, name, group, table, request, location, deposit, depositor and who
// took it, on the shared entry window. (No Q_OBJECT: the meta-object compiler does not take
// Korean names, and the window adds no signals.)
//
// Opening: set m_FirstActivated and the store's person settings, then exec(); the person
// panels follow the settings when the window is shown.
class frm예약_수기등록 : public OrderEntryForm {
public:
    explicit frm예약_수기등록(QWidget* parent = nullptr);

    // The store's person type (0 total, 1 men and women, 2 adults and children).
    qint32 m_PersonType = 0;
    // The store uses neither group names nor person counts.
    bool m_TeamPersonNotView = false;

    QDateEdit* dtp예약일;
    QComboBox* cob예약시;
    QComboBox* cob예약분;
    QFrame* fr총인원;
    QFrame* fr남여;
    QFrame* fr대소;
    QLineEdit* txt인원_총인원;
    QLineEdit* txt인원_남성;
    QLineEdit* txt인원_여성;
    QLineEdit* txt인원_대인;
    QLineEdit* txt인원_소인;
    QLineEdit* txt성함;
    QLineEdit* txt모임명;
    QLineEdit* txt테이블;
    QPlainTextEdit* txt요청사항;
    QPlainTextEdit* txt위치설명;
    QLineEdit* txt예약금;
    QLineEdit* txt입금자명;
    QLineEdit* txt접수자명;

protected:
    void 수기등록() override;
    std::optional<RegistrationFacts> enteredFacts() const override;
    // The entry as the window holds it, but for its persons.
    ReservationEntry shownEntry() const;
    // Once per number while the window is open, whatever the registration's outcome.
    void 준회원등록() override;
    void showEvent(QShowEvent* e) override;

private:
    AssociateMemberRule m_associates;
    // The person panel of m_PersonType, and the person and group boxes greyed while the store
    // collects no persons.
    void applyPersonSettings();
};
