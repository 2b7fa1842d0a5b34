#pragma once
#include "orders/delivery/delivery_detail.h"
#include "orders/delivery/ui/frm_delivery_address_search.h"
#include "orders/detail/ui/order_detail_form.h"

#include <QtGlobal>

#include <optional>

class ClickLabel;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The detail dialog of one delivery order: the order as the server holds it, the edits of
// its reserved time and of its address, and its state changes (accept with the delivery
// minutes, refuse, depart, complete, cancel) with their stock phrases. In link mode a command
// that hands the order to the POS program leaves its request in g_PosAction for the board.
// (No Q_OBJECT: the meta-object compiler does not take Korean names, and the window adds no
// signals.)
class frm배달_수정 : public OrderDetailForm, public AddressSearchCaller {
public:
    explicit frm배달_수정(QWidget* parent = nullptr);

    // The order the dialog shows.
    qint32 g_MemberID = 0;
    qint32 shownOrderNo() const override { return g_MemberID; }

    // The order's fields.
    QLabel* 접수일시;
    QComboBox* Combo1;  // the payment: "현금", "카드", "기타", "선결제", "계좌이체"
    QLabel* lbl입금자;
    QLabel* Label7;     // the remaining time
    QLabel* lbl배달타입;
    QLabel* 예약일시;
    QPushButton* cmd예약일시_수정;
    QLabel* lbl주소;
    QPushButton* cmd주소_수정;
    QLabel* Label15;    // the customer's request
    QPushButton* Command14;  // the menu edit, which a delivery order never offers
    QLabel* Label12;    // "합계금액"
    QLabel* Label13;    // the order's total

    // The accept/refuse panel (state panel 0).
    QFrame* fra수락거절;
    QPushButton* cmd배달수락;
    QPushButton* cmd배달거절;
    QLineEdit* Text1;   // the delivery minutes
    QCheckBox* Check2;
    QFrame* fra수락거절답변;
    QPlainTextEdit* Text2;
    QPushButton* cmd배달거절_상용구;
    // The depart/cancel panel (state panel 1).
    QFrame* fra취소;
    QPushButton* cmd배달출발;
    QPushButton* cmd배달완료;
    QPushButton* cmd배달취소;
    QCheckBox* chk배달출발완료;
    QCheckBox* Check3;
    QPlainTextEdit* Text3;
    QPushButton* cmd배달취소_상용구;

    // The address panel.
    QFrame* fra주소;
    ClickLabel* lbl주소Close;
    QLineEdit* txt주소;
    QLineEdit* txt주소2;
    QPushButton* cmd주소검색;
    QPushButton* cmd주소_확정;

    // What a load leaves for the commands: the state word and the delivery day ("yyyy-MM-dd",
    // empty for a same-day delivery without a requested time).
    QString m_StateTag;
    QString m_DeliveryDayTag;
    // The delivery minutes the acceptance sends: the box's last valid value.
    QString m_Minutes;
    // The address chosen in the search since the dialog opened; the address edit sends it.
    std::optional<FoundAddress> m_SearchedAddress;

    // Loads the order and fills the whole window.
    bool Load_배달데이터();
    bool load() override { return Load_배달데이터(); }

    // The minutes box after each change of its text.
    void Text1_Change();

    // The address search starts from the shown address and hands back the chosen one.
    QString addressSearchStart() const override;
    void addressChosen(const FoundAddress& address) override;

    // Edits.
    void cmd예약일시_확정_Click();
    void cmd주소_수정_Click();
    void cmd주소검색_Click();
    void cmd주소_확정_Click();

    // Stock phrases for the accept/refuse reason and the cancellation reason.
    void cmd배달거절_상용구_Click();
    void cmd배달취소_상용구_Click();

    // State commands.
    // The minutes box keeps the rule for typed numbers; otherwise it shows the minutes it had
    // before the typing again and staff are told.
    bool minutesKept();
    void cmd배달수락_Click();
    void cmd배달거절_Click();
    void cmd배달취소_Click();
    void cmd배달출발_Click();
    void cmd배달완료_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildFields();
    void buildStatePanels();
    void buildAddressPanel();
    void wireCommands();
    void prepareDeliveryOpening();
    void applyReply(const QString& reply);
    void prefillTime(const QString& reply);
    void pickPhrase(const QString& title);
    // Posts one state change with the reason, once the order was found where the window showed
    // it (orderAsShown; `checked`: a change that follows one this press already checked and
    // sent); the failure, or the payment gateway's message, is shown. True when the server took
    // the change and the dialog is still there.
    bool changeState(DeliveryCommand command, const QString& reason, bool checked = false);
    void refuseOrCancel(DeliveryCommand command);
    // The completion, also right after a departure that went through (`departed`): the POS
    // hand-off it leaves then follows a state change.
    void completion(bool departed);
};
