#pragma once
#include "orders/entry/member_requests.h"
#include "orders/entry/ui/order_entry_form.h"
#include "orders/waiting/waiting_registration.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

// The walk-in registered by hand on the shared entry window: the phone number and its member
// look-up, the persons in the store's person type, whether the party must sit together, the
// menu picked ahead and the memo of a customer who is not yet a member. (No Q_OBJECT: the
// meta-object compiler does not take Korean names, and the window adds no signals.)
class frm웨이팅_수기등록 : public OrderEntryForm {
public:
    explicit frm웨이팅_수기등록(QWidget* parent = nullptr);

    // Set by the opener before the window is shown: the store's person type (0 total, 1 men
    // and women, 2 adults and children; any other shows no persons) and whether the store
    // counts persons at all (otherwise the counts and the sharing choice are hidden and no
    // persons are required).
    qint32 m_PersonType = 0;
    bool m_UsePerson = false;

    QFrame* fr총인원;
    QFrame* fr남여;
    QFrame* fr대소;
    QLineEdit* txt인원_총인원;
    QLineEdit* txt인원_남성;
    QLineEdit* txt인원_여성;
    QLineEdit* txt인원_대인;
    QLineEdit* txt인원_소인;
    QList<QLabel*> lblPerson;
    QFrame* ctFrame1;
    std::array<QRadioButton*, 2> opt합석여부;

    void 준회원등록() override;

protected:
    void showEvent(QShowEvent* e) override;
    void 수기등록() override;
    std::optional<RegistrationFacts> enteredFacts() const override;

private:
    void applyPersonSettings();
    PersonPanels m_persons;
    AssociateMemberRule m_associates;
};
