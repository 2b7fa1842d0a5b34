#pragma once
#include "orders/entry/ui/order_entry_form.h"
#include "orders/takeout/takeout_entry.h"

class OrderBoardForm;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPlainTextEdit;

// The takeout telephone-order entry: pick-up date and time, order kind, payment, the
// depositor of a bank transfer, the persons of an eat-in order, the car of a drive-through
// customer and the request, on the shared entry window. (No Q_OBJECT: the meta-object
// compiler does not take Korean names, and the window adds no signals.)
class frm포장_수기등록 : public OrderEntryForm {
public:
    explicit frm포장_수기등록(QWidget* parent = nullptr);

    // The store's person settings, loaded by the first activation.
    QString m_PersonYN;
    QString m_PersonTypeT;

    QDateEdit* dtp포장일;
    QComboBox* cob포장시;
    QComboBox* cob포장분;
    QComboBox* cob유형;
    QFrame* frDT;
    QLineEdit* txt차량번호;
    QLineEdit* txt차종;
    QLineEdit* txt차량색상;
    QFrame* fr총인원;
    QFrame* fr남여;
    QFrame* fr대소;
    QLineEdit* txt인원_총인원;
    QLineEdit* txt인원_남성;
    QLineEdit* txt인원_여성;
    QLineEdit* txt인원_대인;
    QLineEdit* txt인원_소인;
    QPlainTextEdit* txt요청사항;

    // Loads the store's person settings ("/program/toloading.php").
    void Load_설정();

protected:
    void firstActivation() override { Load_설정(); }
    void 수기등록() override;
    std::optional<RegistrationFacts> enteredFacts() const override;
    // The entry as the window holds it, but for its persons.
    TakeoutEntry shownEntry() const;

private:
    void kindChosen(int index);
};

// The board's manual-entry command: the board stops its refresh, shows its backdrop and the
// current work "[ 포장 - 수기등록 ]", runs the dialog, and afterwards shows its state filter's
// first item and reloads its list, whatever happened in the dialog.
void OpenTakeoutManualEntry(OrderBoardForm* board);
