#pragma once
#include "common/ui/write_road.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/entry/person_count.h"
#include "orders/takeout/takeout_detail.h"

#include <QtGlobal>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The detail dialog of one takeout order: the order as the server holds it, its field edits
// (persons, pickup date and time, payment, place, menu, an urgent message to the customer),
// the stock phrases, and its state changes. In link mode a command that hands the order to
// the POS program leaves its request in g_PosAction for the board. (No Q_OBJECT: the
// meta-object compiler does not take Korean names, and the window adds no signals.)
class frm포장_수정 : public OrderDetailForm {
public:
    explicit frm포장_수정(QWidget* parent = nullptr);

    // The order the dialog shows.
    qint32 g_MemberID = 0;
    qint32 shownOrderNo() const override { return g_MemberID; }
    // The store's person settings, set by every load.
    QString m_PersonYN;
    QString m_PersonTypeT;

    // The order's fields.
    QLabel* 접수일시;
    QLabel* Label9;
    std::array<QLabel*, 2> lbl전화번호{};  // (0) the value, (1) its heading
    QLabel* Label19;
    QComboBox* cob유형;
    QPushButton* Command12;
    QLabel* 예약일시;
    QPushButton* cmd예약일시_수정;
    QComboBox* cob결제;
    QLabel* lbl입금자;
    QPushButton* Command11;
    QLabel* Label7;
    QLabel* Label8;   // the place badge beside the title
    QLabel* Label12;  // "합계금액"
    QLabel* Label13;  // the order's total
    QLabel* Label16;  // the place beside the menu
    QPushButton* Command14;
    QPlainTextEdit* Text1;
    QPushButton* Command8;
    QPushButton* Command10;
    std::array<QLabel*, 3> lbl드라이브쓰루{};
    QLabel* lbl인원;
    QPushButton* cmd인원_수정;
    QLabel* lbl요청사항;

    // Panel 0: a waiting order.
    QPushButton* cmd포장수락;
    QPushButton* cmd포장거절;
    QPlainTextEdit* Text2;
    QPushButton* Command20;
    QCheckBox* Check2;
    // Panel 1: accepted, ready, picked up or finished.
    QPushButton* Command13;
    QPushButton* cmd준비완료;
    QPushButton* cmd포장픽업;
    QPushButton* cmd계산완료;
    QCheckBox* chk노쇼처리;
    QPushButton* cmd포장취소;
    QPushButton* cmd픽업시간요청;
    QPlainTextEdit* Text3;
    QPushButton* Command21;
    QCheckBox* Check3;
    QLabel* lbl상태;
    // Panel 2: refused, cancelled or no-show.
    QPushButton* Command7;

    // What a load leaves for the commands: the state word, the pickup date ("yyyy-MM-dd") and
    // the phone value as received.
    QString m_StateTag;
    QString m_PickupDayTag;
    QString m_PhoneTag;

    // Loads the order (settings first, then the order) and fills the whole window.
    bool Load_포장데이터();
    bool load() override { return Load_포장데이터(); }

    // Field edits.
    void cmd총원_확정_Click();
    void cmd남여_확정_Click();
    void cmd대소_확정_Click();
    void cmd예약일시_확정_Click();
    void 메세지전달();
    void 결제방법수정();
    void 포장여부수정();
    void Command14_Click();
    // Stock phrases: Command8 for the message, Command20 and Command21 for the answer boxes.
    void Command8_Click();
    void Command20_Click();
    void Command21_Click();

    // State commands.
    void cmd포장수락_Click();
    void cmd포장거절_Click();
    void Command13_Click();
    void cmd준비완료_Click();
    void cmd포장픽업_Click();
    void cmd포장취소_Click();
    void Command7_Click();
    void cmd픽업시간요청_Click();
    void cmd계산완료_Click();

private:
    // The order's member number, handed to the points dialog.
    QString m_mnums;
    // The two sends to the customer, which no load of the order shows.
    UnreadableSend m_message{QStringLiteral("to119msg")};
    UnreadableSend m_pickupRequest{QStringLiteral("TOTimeEditAdmin")};

    void buildFields();
    void buildStatePanels();
    void wireCommands();
    void applyReply(const QString& reply);
    void savePersons(const QString& label, const PersonCount& persons);
    // Whether a window opened on a reply would take the edit (checked at the edit's press).
    FreshEditRule editRule(TakeoutEdit edit) const;
    void pickPhrase(const QString& title);
    // One state change with the reason box's text under the label, once the order was found
    // where the window showed it (orderAsShown); false when it was not, was refused or came back
    // with the gateway's message (the dialog then stays as it is).
    bool changeState(int state, const QString& reason, const QString& label);
    void paymentCompletion();
    void offerPointSaving();
};
