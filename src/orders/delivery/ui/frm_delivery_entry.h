#pragma once
#include "orders/delivery/delivery_entry.h"
#include "orders/delivery/ui/frm_delivery_address_search.h"
#include "orders/entry/ui/order_entry_form.h"

class OrderBoardForm;

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The delivery telephone-order entry on the shared entry window: the delivery day and time in
// the frame the store's settings call for, the request, the address chosen in the address
// search with the extra address, the payment, the delivery type where the store offers it, the
// order amount and the delivery fee. Every opening is a new window: nothing of an earlier
// order stays. (No Q_OBJECT: the meta-object compiler does not take Korean names.)
class frm배달_수기등록 : public OrderEntryForm, public AddressSearchCaller {
public:
    explicit frm배달_수기등록(QWidget* parent = nullptr);

    // The store's settings as the first activation loaded them.
    DeliveryEntrySettings m_Settings;
    // The frame shown (None until the settings were read).
    DeliveryTimeFrame m_Frame = DeliveryTimeFrame::None;
    // The order amount as digits ("" until the menu was shown) and the fee held for it.
    QString m_OrderAmount;
    QString m_TipAmount;

    QFrame* fr당일_즉시;
    QFrame* fr당일_일괄;
    QFrame* fr지정일_즉시;
    QFrame* fr지정일_일괄;
    QDateEdit* dtp당일_일괄;
    QComboBox* cob당일_일괄_시분;
    QDateEdit* dtp지정일_즉시;
    QComboBox* cob지정일_즉시_시;
    QComboBox* cob지정일_즉시_분;
    QDateEdit* dtp지정일_일괄;
    QComboBox* cob지정일_일괄_시분;
    QPlainTextEdit* txt요청사항;
    QFrame* frDT;
    QPlainTextEdit* txt주소;
    QLineEdit* txt주소2;
    // The parts of the chosen address; before a choice they hold "address", "addressnew",
    // "addressdong", "x", "y".
    QLabel* DeliveryAddT1;
    QLabel* DeliveryAddT2;
    QLabel* DeliveryAddT4;
    QLabel* DeliveryAddT5;
    QLabel* DeliveryAddT6;
    QFrame* fr배달타입;
    QComboBox* cob배달타입;
    QLabel* lbl배달팁;
    QLabel* lbl주문금액;

    // Loads the store's delivery settings and shows their time frame; closes the window when
    // the store has no fixed time to offer.
    void Load_설정();
    // The fee of the chosen address, shown and held.
    void Disp_배달팁();
    // The six parts as the window holds them now.
    DeliveryAddressParts addressParts() const;

    void addressChosen(const FoundAddress& address) override;

protected:
    void firstActivation() override { Load_설정(); }
    void 수기등록() override;
    std::optional<RegistrationFacts> enteredFacts() const override;
    void otherCommand(int index) override;
    void orderLinesShown(const OrderLines& lines) override;

private:
    QFrame* addTimeFrame(QWidget* inputs);
    void showTimeFrame();
    DeliveryEntry entry() const;
};

// The board's manual-entry command: the dialog, modally, over the board's window, as one of
// the board's dialogs.
void OpenDeliveryManualEntry(OrderBoardForm* board);
