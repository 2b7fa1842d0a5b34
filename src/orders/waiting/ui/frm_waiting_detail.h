#pragma once
#include "orders/detail/ui/order_detail_form.h"
#include "orders/waiting/waiting_state.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// What the edit dialog of one waiting entry is opened with: the dialog it lies over, the entry
// and the customer's name for its title. The opener shows it modally and returns once it closed.
struct WaitingEditOpening {
    QWidget* over = nullptr;
    qint32 entry = 0;
    QString name;
};
using WaitingEditOpener = std::function<void(const WaitingEditOpening&)>;

// The edit dialog's file installs its opener once, at start:
//     namespace { const WaitingEditRegistration kWaitingEdit([](const WaitingEditOpening& o) { ... }); }
// Without one the edit command opens nothing (and still reloads the entry).
class WaitingEditRegistration {
public:
    explicit WaitingEditRegistration(WaitingEditOpener opener);
};
// Tests put an opener of their own in place of the installed one (reset after every test).
void SetWaitingEditOpenerForTest(WaitingEditOpener opener);

// The detail dialog of one waiting entry: the entry as the server holds it, its state
// commands, the stock phrases for the reason, and the edit dialog. The board sets the entry
// (and, after a double-click, the title) and shows it modally; the board reloads its list
// once the dialog has closed. (No Q_OBJECT: the meta-object compiler does not take Korean
// names, and the window adds no signals.)
class frm웨이팅_수정 : public OrderDetailForm {
public:
    explicit frm웨이팅_수정(QWidget* parent = nullptr);

    // The waiting entry the dialog shows.
    qint32 g_MemberID = 0;
    qint32 shownOrderNo() const override { return g_MemberID; }
    // The seat mode as the opening read it ("Y" only turns it on).
    QString m_TableYN;

    QPushButton* cmd수정;
    QLabel* Label3;   // registered
    QLabel* Label5;   // persons
    QLabel* Label7;   // sharing
    QLabel* Label9;   // name
    QLabel* Label11;  // phone
    QLabel* Label13;  // minutes waited
    QLabel* lbl좌석;
    QLabel* Label12;  // "합계금액"
    QLabel* Label14;  // the sum of the menu lines
    QLabel* Label17;  // the state
    QLabel* Label26;
    QLineEdit* Text3;  // the reason of a cancellation or no-show
    QPushButton* cmd상용구;
    QPushButton* cmd취소;
    QPushButton* cmd노쇼;
    QPushButton* cmd안내;
    QPushButton* Command9;  // "호출"
    QPushButton* cmd입장완료;
    QPushButton* cmd계산완료;
    QComboBox* cob계산방법;
    QFrame* fra좌석;
    QLineEdit* txt좌석;
    QCheckBox* chk상태변경시_창닫기;

    bool seatMode() const { return m_TableYN == QStringLiteral("Y"); }

    // Loads the entry and fills the window; a field the reply lacks leaves its control as the opening
    // left it (empty: every opening is a new window).
    bool Load_웨이팅데이터();
    bool load() override { return Load_웨이팅데이터(); }

    void cmd상용구_Click();
    void cmd수정_Click();
    void cmd안내_Click();
    void Command9_Click();
    void cmd입장완료_Click();
    void cmd계산완료_Click();
    void cmd취소_Click();
    void cmd노쇼_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildFields();
    void buildCommands();
    // The phrase chosen in the picker replaces the reason; closing it without one changes nothing.
    void pickPhrase();
    // Sends one command (already asked) once the entry was found where the window showed it
    // (orderAsShown), and ends it: on success the dialog closes when the
    // switch is on, else says so and reloads; a failure says so and leaves the dialog as it is.
    void sendCommand(WaitingCommand command, const std::optional<QString>& extra);
    void cancelOrNoShow(WaitingCommand command);
};
