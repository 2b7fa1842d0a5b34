#pragma once
#include "orders/detail/ui/order_detail_form.h"
#include "orders/reservation/reservation_detail.h"

#include <QtGlobal>

class QCheckBox;
class RequestBody;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The detail dialog of one reservation: the reservation as the server holds it, its
// field-by-field edits, its date and time, its menu and its state changes. The board sets
// m_FirstActivated, g_MemberID and the customer's name in lblTitle, then runs it modally; in
// link mode a command that hands the reservation to the POS program leaves its request in
// g_PosAction. (No Q_OBJECT: the meta-object compiler does not take Korean names, and the
// window adds no signals.)
class frm예약_수정 : public OrderDetailForm {
public:
    explicit frm예약_수정(QWidget* parent = nullptr);

    // The reservation the dialog shows.
    qint32 g_MemberID = 0;
    qint32 shownOrderNo() const override { return g_MemberID; }
    // The store uses neither group names nor persons ("ZZimPersonSetting" "Y").
    bool m_TeamPersonNotView = false;

    QLabel* 접수일시;
    QLabel* 예약일시;
    QPushButton* cmd예약일시_수정;
    QComboBox* Combo1;       // seat kind
    QPushButton* Command10;
    QLabel* Label7;          // number of reservations
    QLabel* Label9;          // previous reservation
    QLineEdit* Text1;        // seat
    QPushButton* Command2;
    QLineEdit* txt고객명;
    QPushButton* Command11;
    QLineEdit* txt연락처;
    QPushButton* Command12;
    QLineEdit* txt모임명;
    QPushButton* Command13;
    QLabel* Label20;         // persons
    QPushButton* Command14;
    QPlainTextEdit* Text7;   // request
    QPushButton* Command15;
    QLineEdit* Text13;       // location
    QPushButton* Command24;
    QLabel* Label12;         // "합계금액"
    QLabel* Label36;         // the menu's total
    QPushButton* cmd메뉴수정;
    QLabel* lbl예약금;
    QLabel* lbl입금자명;
    QLabel* lbl접수자명;
    QLabel* lbl메모;
    QPushButton* Command23;  // edit history

    // Panel 0: accept or refuse.
    QPushButton* cmd예약수락;
    QPushButton* cmd예약거절;
    QPlainTextEdit* Text2;
    QPushButton* cmd예약거절_상용구;
    QCheckBox* Check2;
    // Panel 1: cancel or complete the visit.
    QCheckBox* Check1;       // "NO SHOW 처리"
    QPushButton* cmd예약취소;
    QPushButton* cmd계산완료;
    QPlainTextEdit* Text3;
    QPushButton* Command21;
    QLabel* Label29;         // no-show count
    QCheckBox* Check3;
    // Panel 2: back to waiting.
    QPushButton* Command7;

    // What a load leaves for the commands: the state code, the reserved day ("yyyy-MM-dd")
    // and the edit history.
    QString m_StateCode;
    QString m_ReservedDay;
    QString m_ChangeText;

    bool Load_예약데이터();
    bool load() override { return Load_예약데이터(); }
    // The member's memo for a phone number; false when the reply held none.
    bool Load_메모(const QString& phone);

    // Field edits.
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command15_Click();
    void Command24_Click();
    void Command2_Click();
    void Command16_Click();  // persons, total
    void Command18_Click();  // men and women
    void Command19_Click();  // adults and children
    void cmd예약일시_확정_Click();
    void cmd메뉴수정_Click();
    void Command23_Click();
    // Stock phrases for the two answer boxes.
    void cmd예약거절_상용구_Click();
    void Command21_Click();

    // State commands.
    void cmd예약수락_Click();
    void cmd예약거절_Click();
    void cmd예약취소_Click();
    void cmd계산완료_Click();
    void Command7_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildFields();
    void buildStatePanels();
    void wireCommands();
    void applyReply(const QString& reply);
    void applyState(const QString& code);
    // One edit: the request behind the wait sign, the reload, then a refusal shown.
    // An edit's save, checked at its press against what a window opened on the reservation now
    // would take (`edit`; none: every state takes it) and against what it writes back (`sends`).
    void saveEdit(const QString& label, const QString& path, const RequestBody& body,
                  std::optional<ReservationEdit> edit, const SentField& sends, bool closesPanels = false);
    FreshEditRule editRule(std::optional<ReservationEdit> edit) const;
    void saveField(const QString& label, const QString& field, const QString& value);
    void pickPhrase(const QString& title);
    // One state change, once the reservation was found where the window showed it
    // (orderAsShown); false when it was not, the server refused it (shown) or the window is gone.
    bool changeState(const QString& label, const QString& code, const QString& reason);

    // The remembered cancel answer goes into its box after the first load of an opening.
    bool m_reasonPending = false;
};
