#pragma once
#include "catalogue/order_text.h"
#include "orders/detail/ui/detail_held_presses.h"
#include "orders/waiting/ui/waiting_order_grid.h"

#include <QDialog>
#include <QList>
#include <QString>

class ClickLabel;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The edit of one waiting entry, opened over its detail dialog: the persons in the form the
// entry was registered with, the picked menu and whether the party must sit together, saved
// in one request. The contact is shown, not sent. (No Q_OBJECT: the meta-object compiler does
// not take Korean names, and the window adds no signals.)
class frm웨이팅_수정2 : public QDialog {
public:
    // Centred over `detail` (the detail dialog), or over nothing.
    explicit frm웨이팅_수정2(QWidget* detail = nullptr);

    // Set by the opener: the next activation is the first and loads the entry.
    bool m_FirstActivated = false;
    // The entry's number.
    qint32 g_MemberID = 0;

    QLabel* lblTitle;
    ClickLabel* lblTerminate;
    QLineEdit* Text6;
    QFrame* fra총인원;
    QFrame* fra남여;
    QFrame* fra대소;
    QLineEdit* Text8;  // total
    QLineEdit* Text1;  // men
    QLineEdit* Text2;  // women
    QLineEdit* Text4;  // adults
    QLineEdit* Text3;  // children
    QCheckBox* Check5;  // "붙여서 앉아야 돼요"
    QCheckBox* Check6;  // "떨어져 앉아도 돼요"
    QList<QPushButton*> CMD;
    Grid* SPR;
    QFrame* B1;
    QLabel* picWait;

    // The persons form of the loaded entry ("0", "1", "2"); empty while none was loaded.
    const QString& entryPersonType() const { return m_EntryPersonType; }

    void Form_Activate();
    void CMD_Click(int index);
    // Loads the entry and fills the window. True when it ran to its end.
    bool Load_웨이팅데이터();
    bool Disp_메뉴(const QString& selection);
    // Sends the edit; the window closes after the server took it.
    void Save_웨이팅데이터();
    // A click on one of the pair keeps exactly one of them ticked.
    void Check5_Click();
    void Check6_Click();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void scheduleActivation();
    void runCommand(int index);
    // The menu picker and the save send the entry's menu and fields back, so they start only
    // from a whole load: not from a cut one, nor from one without the menu field (no entry
    // without lines reads so). Otherwise this says "불러오기 실패, 잠시후 다시 이용해주세요." and
    // gives false.
    bool editAllowed();
    // The save's check at its press, and the menu picker's before it opens: the entry loaded
    // again must still take an edit as a dialog opened on it now would (not seated, paid or
    // cancelled elsewhere, nor shaped by a customer's text since), and hold the persons, the
    // sharing choice and the menu the dialog loaded (the save sends them back whole). Otherwise
    // nothing goes: an entry changed elsewhere is loaded again and staff are told what changed
    // and what was not done (`notDone`; "": the save's words). False when nothing may be sent, or
    // the window went meanwhile.
    bool editAsShown(const QString& notDone = QString());

    WaitingOrderGrid m_grid;
    QString m_EntryPersonType;
    OrderReplyVerdict m_loadCheck = OrderReplyVerdict::Cut;
    QString m_shownReply;  // the reply the window was filled from
    // The menu the save sends: the entry's as loaded, or as staff confirmed it in the picker.
    QString m_selection;
    bool m_shownLook = false;  // beside the reply for the held presses: the edit judges no shaped entry
    quint64 m_shownLoads = 0;
    bool m_activationPending = false;
    // A press while the window waits is carried out at its turn, on the entry as it showed it.
    DetailHeldPresses m_held;
};

// The detail dialog's edit command: the edit of the entry it shows, with the customer's name
// as the title, over the detail dialog until it closes (saved or not).
void OpenWaitingEdit(QWidget* detail, qint32 entry, const QString& title);
