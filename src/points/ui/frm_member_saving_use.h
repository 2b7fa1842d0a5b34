#pragma once
#include "common/busy.h"
#include "points/member_lookup.h"
#include "points/point_payment.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>

#include <array>

class ClickLabel;
class PointsPanel;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

// The points dialog of a payment: finds the customer as a member by phone number and shows
// the member, the member's points and coupons and the store's point rates. Borderless and
// modal, 420 pixels wide (the look-up row, or the list of members sharing a number) or 830
// (a member found: the member on the left, the payment on the right), 680 high.
//
// Opening: make it with the calling order kind over the calling window, set
// m_FirstActivated, txt번호, txt금액 and Label27, and exec(); the first activation looks the
// number up. Nothing comes back to the caller. (No Q_OBJECT: the meta-object compiler does
// not take Korean names; the panels carry the signals.)
class frmMemberSavingUSE : public QDialog {
public:
    // caller: the order kind ("포장" centres the dialog over the calling window).
    explicit frmMemberSavingUSE(const QString& caller, QWidget* parent = nullptr);

    static constexpr int kWideWidth = 830;
    static constexpr int kNarrowWidth = 420;
    static constexpr int kHeight = 680;

    bool m_FirstActivated = false;
    QString m_Caller;

    // What the last one-member look-up left (empty until then).
    QString m_RateCard;
    QString m_RateCash;
    QString m_RateCashReceipt;
    QString m_CouponDiscount;
    QString m_CouponSaving;
    QString m_PointUseYN;
    QString m_PointUse;
    QString m_MemberNum;
    QString m_MinPoints;
    QString m_MemberPoints;  // the member's points as the server last told them

    QLabel* lblTitle;
    std::array<ClickLabel*, 2> picTerminate{};  // (0) wide, (1) narrow
    QFrame* shpVLine;
    // (0) member, (1) right column, (2) look-up row, (3) member list, (4) amount, (5) coupons,
    // (6) points, (7) expected points, (11) verification code; the others are not used.
    std::array<QFrame*, 12> frLayer{};
    std::array<PointsPanel*, 10> CMD{};

    QLineEdit* txt번호;
    // The member.
    QLabel* Label10;  // name
    QLabel* Label12;  // sex
    QLabel* Label14;  // birthday
    QLabel* Label17;  // phone
    QLabel* Label19;  // level
    QPlainTextEdit* Text8;  // memo
    QCheckBox* Check1;  // 인스타
    QCheckBox* Check2;  // 페이스북
    QCheckBox* Check3;  // 블로그
    QCheckBox* Check4;  // 기타
    // The members sharing a number, in reply order; L2View shows them.
    QList<MemberListRow> L2;
    QTreeWidget* L2View;
    // The payment.
    QLineEdit* txt금액;
    QComboBox* Combo1;
    // The coupon table behind Combo1: row k + 1 belongs to entry k; row 0 is the empty row of
    // "사용안함".
    QList<MemberCouponRow> L1;
    QLabel* Label3;
    std::array<QLabel*, 3> lblValue{};  // 할인, 적립, 상품
    QLineEdit* txt보유금액;
    QLabel* lbl보유;
    QLabel* Label4;
    QLabel* lbl적립1;
    QLabel* lbl적립2;
    QLabel* Label26;
    QLineEdit* txt인증번호;
    // Values out of sight.
    QLabel* Label21;  // the minimum of the last member
    QLabel* Label27;  // a member number: the order's, or the one picked from the list
    QLabel* Label29;  // the order kind

    bool isWide() const { return width() == kWideWidth; }

    // Looks the number in txt번호 up and shows what came back. False when it stopped before
    // a reply was read.
    bool 번호_조회();
    void CMD_Click(int Index);
    // The coupon choice: the chosen coupon's values, the payment commands for no coupon, and
    // the amount to pay and the expected points.
    void Combo1_Click();
    // Settle the payment with the server (points saved, coupon and points used).
    void 현금_계산();
    void 카드_계산();
    void 현금영수증_계산();
    // Have the server send the member a verification code (again).
    void 인증번호_전송();
    void 인증번호_재전송();
    // Takes the selected member of the list (the "선  택" panel does the same).
    void L2_DblClick();
    void Form_Activate();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildMemberPanel();
    void buildMemberList();
    void buildRightPanel();
    void narrow();
    void showMember(const MemberLookupReply& reply);
    // A look-up that could not be read: nothing of any member stays shown or goes out (no
    // points, rates, minimum, coupon or code of an earlier look-up either).
    void forgetMember();
    void showMemberList(const QList<MemberListRow>& members);
    bool takeListedMember();
    void moveInList(int step);
    void scheduleActivation();
    void showFigures();
    void pay(PayType type);
    // What was sent when the outcome is unknown and the member is to be looked up again;
    // before: the member as a look-up just before sending showed them.
    std::optional<PaymentSent> payOnce(PayType type, std::optional<MemberStanding>& before);
    // After an unknown outcome: the member looked up again and compared with before.
    void settleUnknownPayment(const std::optional<MemberStanding>& before, const PaymentSent& sent);
    // The code command and the payment commands as the points typed ask: points to use want
    // the code sent first.
    void followPoints();
    MemberStanding standing() const;
    void refreshAfterPayment(const PayKind& kind, const PaymentOutcome& outcome);
    void sendCode(bool again);
    // The send itself; true when its outcome is unknown (the caller settles it).
    bool sendCodeOnce(bool again);
    void showCodeRow();
    // The three payment commands on or off; never on once a payment of this opening may have
    // been settled (m_paymentsHeld).
    void setPaymentsEnabled(bool on);

    QPixmap m_background;
    BusyFlag m_busy;
    // A payment of this opening may have been settled: the payment commands stay off.
    bool m_paymentsHeld = false;
    // Whether the last look-up showed one member (the payment's standing can be read).
    bool m_memberShown = false;
    // The code row is shown: a code went out (or may have) in this opening.
    bool m_codeSent = false;
    bool m_activationPending = false;
};
