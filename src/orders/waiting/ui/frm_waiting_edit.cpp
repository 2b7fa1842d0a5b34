#include "orders/waiting/ui/frm_waiting_edit.h"

#include "common/message_box.h"
#include "common/server_request.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/command_button.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "common/ui/ui_font.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/write_road.h"
#include "orders/detail/detail_press.h"
#include "orders/entry/ui/order_entry_form.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "orders/waiting/waiting_board.h"
#include "orders/waiting/waiting_entry.h"
#include "orders/waiting/waiting_registration.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/menu_picker_main.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A refusal after a load that was cut or failed: nothing was saved.
const QString& kWaitingEditLoadFailed = kLoadFailedText;
constexpr int kWaitingEditWidth = 910;
constexpr int kWaitingEditHeight = 405;
const QRect kWaitingEditPersonPlace(20, 130, 420, 90);

// The detail dialog's edit command opens this window.
const WaitingEditRegistration kWaitingEditOpener([](const WaitingEditOpening& o) {
    OpenWaitingEdit(o.over, o.entry, o.name);
});

// A persons frame: per count its caption, its box (starting at "0") and "명", one under the
// other. A box takes any key: a count that is no number is refused when the edit is saved,
// with the count it had before back in the box.
QFrame* waitingEditPersons(QWidget* window, const QList<std::pair<QString, QLineEdit*>>& boxes) {
    auto* inputs = new QWidget(window);
    auto* grid = new QGridLayout(inputs);
    grid->setContentsMargins(8, 4, 8, 4);
    int row = 0;
    for (const auto& [caption, box] : boxes) {
        box->setAlignment(Qt::AlignCenter);
        box->setText(QStringLiteral("0"));
        box->setFixedWidth(80);
        MakeNumberBox(box, caption.chopped(2));
        grid->addWidget(new QLabel(caption, inputs), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("명"), inputs), row, 2);
        ++row;
    }
    grid->setColumnStretch(3, 1);
    return AddEntryRow(window, QStringLiteral("인   원"), inputs, kWaitingEditPersonPlace);
}

QLineEdit* waitingEditBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

}  // namespace

frm웨이팅_수정2::frm웨이팅_수정2(QWidget* detail)
    : QDialog(detail, Qt::Dialog | Qt::FramelessWindowHint),
      m_held(this, &WaitingBoardKind(), [this] { return g_MemberID; }, {&m_shownReply, &m_shownLook, &m_shownLoads}) {
    setObjectName(QStringLiteral("frm웨이팅_수정2"));
    EntryWindowLook look;
    look.skin = QStringLiteral("0406.gif");
    look.size = QSize(kWaitingEditWidth, kWaitingEditHeight);
    look.titleWidth = 155;
    look.closeLeft = 850;
    look.over = detail;
    const EntryWindowParts frame = DressEntryWindow(this, QStringLiteral("???"), look);
    setWindowTitle(QStringLiteral("웨이팅 수정"));
    setFont(NanumFont(11));
    lblTitle = frame.title;
    lblTerminate = frame.terminate;
    picWait = frame.wait;

    Text6 = waitingEditBox(this, "Text6");
    Text6->setAlignment(Qt::AlignCenter);
    AddEntryRow(this, QStringLiteral("연 락 처"), Text6, QRect(20, 70, 420, 49));

    Text8 = waitingEditBox(this, "Text8");
    Text1 = waitingEditBox(this, "Text1");
    Text2 = waitingEditBox(this, "Text2");
    Text4 = waitingEditBox(this, "Text4");
    Text3 = waitingEditBox(this, "Text3");
    // The three persons frames lie on one spot.
    fra총인원 = waitingEditPersons(this, {{QStringLiteral("총인원 :"), Text8}});
    fra남여 = waitingEditPersons(this, {{QStringLiteral("남성 :"), Text1}, {QStringLiteral("여성 :"), Text2}});
    fra대소 = waitingEditPersons(this, {{QStringLiteral("대인 :"), Text4}, {QStringLiteral("소인 :"), Text3}});

    auto* sharing = new QWidget(this);
    auto* pair = new QVBoxLayout(sharing);
    pair->setContentsMargins(8, 4, 8, 4);
    Check5 = new QCheckBox(QStringLiteral("붙여서 앉아야 돼요"), sharing);
    Check6 = new QCheckBox(QStringLiteral("떨어져 앉아도 돼요"), sharing);
    pair->addWidget(Check5);
    pair->addWidget(Check6);
    AddEntryRow(this, QStringLiteral("합석여부"), sharing, QRect(20, 230, 420, 90));
    connect(Check5, &QCheckBox::clicked, this, HandedOn(this, [this] { Check5_Click(); }));
    connect(Check6, &QCheckBox::clicked, this, HandedOn(this, [this] { Check6_Click(); }));

    const std::pair<QString, QRect> commands[] = {{QStringLiteral("메뉴 선택"), QRect(458, 70, 433, 52)},
                                                  {QStringLiteral("수  정"), QRect(20, 330, 420, 62)}};
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = MakeEntryCommand(this, i, commands[i].first, commands[i].second);
        m_held.wire(b, [this, i] { CMD_Click(i); });
        CMD << b;
    }

    m_grid = WaitingOrderGrid::make(this, QRect(458, 130, 433, 258));
    SPR = m_grid.SPR;
    B1 = m_grid.B1;
    frame.background->lower();

    // Every opening starts without a menu; the load brings the entry's own.
    g_Selection.g_MenuSelectionDone = false;
    g_Selection.g_MenuSelection.clear();
}

bool frm웨이팅_수정2::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) scheduleActivation();
    return QDialog::event(e);
}

void frm웨이팅_수정2::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    scheduleActivation();
}

// A show and the activation that follows it are one activation, run once the event that
// caused it is done, so the load never runs inside a show.
void frm웨이팅_수정2::scheduleActivation() {
    if (m_activationPending) return;
    m_activationPending = true;
    QTimer::singleShot(0, this, [this] {
        m_activationPending = false;
        if (isVisible()) Form_Activate();
    });
}

void frm웨이팅_수정2::Form_Activate() {
    update();
    if (FirstActivation(objectName(), m_FirstActivated)) Load_웨이팅데이터();
}

void frm웨이팅_수정2::Check5_Click() { Check6->setChecked(!Check5->isChecked()); }

void frm웨이팅_수정2::Check6_Click() { Check5->setChecked(!Check6->isChecked()); }

bool frm웨이팅_수정2::Disp_메뉴(const QString& selection) { return m_grid.Disp_메뉴(selection); }

void frm웨이팅_수정2::CMD_Click(int index) {
    QPushButton* b = CMD.value(index);
    if (!b) return;
    // The window takes no input while its command runs, so a second press sends nothing twice.
    RunCommandButton(b, index, [this, index] {
        UserRequestScope request(this);
        runCommand(index);
    });
}

bool frm웨이팅_수정2::editAllowed() {
    if (m_loadCheck == OrderReplyVerdict::Whole) return true;
    // A reply a customer's text shaped is no failure a retry mends: staff are told what it is.
    if (OwnReplyNeedsLook(true, m_shownReply)) {
        const BoardKind& kind = WaitingBoardKind();
        MsgBox(NeedsLookSentence(kind.listWord, kind.entryWord, QString::number(g_MemberID), kWaitingEditHeldBack),
               MsgIcon::Exclamation);
        return false;
    }
    MsgBox(kWaitingEditLoadFailed, MsgIcon::Exclamation);
    return false;
}

bool frm웨이팅_수정2::editAsShown(const QString& notDone) {
    const WindowGuard<frm웨이팅_수정2> self(this);
    WaitingEntry now;
    {
        UserRequestScope request(this);
        now = LoadWaitingEntry(g_MemberID);
        if (!request.alive()) return false;
    }
    OwnOrderLoad load;
    load.reply = now.text;
    load.answered = now.received;
    load.whole = now.menuField.whole();
    // A dialog opened on an entry whose state it cannot read holds no save.
    const auto opens = [](const QString& reply) { return ReadWaitingEntry(reply).editable().value_or(true); };
    // The save writes back the persons, the sharing choice and the menu, whole.
    const QList<SentField> sends{{QStringLiteral("인원"), {QStringLiteral("personcounts")}},
                                 {QStringLiteral("합석여부"), {QStringLiteral("CheckTable")}}};
    DetailPressVerdict verdict = JudgeDetailEdit(WaitingBoardKind(), g_MemberID, m_shownReply, false, load,
                                                 {.allows = opens, .wholeMenu = true, .notDone = notDone, .sends = sends});
    if (verdict.press == DetailPress::Go && now.editCheck != OrderReplyVerdict::Whole)
        verdict = {DetailPress::LoadFailed, kWaitingEditLoadFailed};
    if (verdict.press == DetailPress::Go) return true;
    if (verdict.press != DetailPress::LoadFailed) {
        Load_웨이팅데이터();
        if (!self) return false;
    }
    MsgBox(verdict.text, verdict.press == DetailPress::Moved ? MsgIcon::Information : MsgIcon::Exclamation);
    return false;
}

void frm웨이팅_수정2::runCommand(int index) {
    if (index == 0) {
        // What staff pick from a cut menu could never be saved, nor from a menu another device
        // changed since the dialog loaded it: the picker starts from the menu the server holds.
        if (!editAllowed() || !editAsShown(QStringLiteral("메뉴 선택을 열지 않았습니다."))) return;
        const WindowGuard<frm웨이팅_수정2> self(this);
        g_Selection.g_MenuSelection = m_selection;
        const bool confirmed = OpenMenuPicker(QStringLiteral("웨이팅"));
        if (!self) return;
        if (confirmed) m_selection = g_Selection.g_MenuSelection;
        // A cancelled picker left the menu as it was: the grid shows it again.
        Disp_메뉴(m_selection);
    } else if (index == 1) {
        Save_웨이팅데이터();
    }
}

bool frm웨이팅_수정2::Load_웨이팅데이터() {
    WaitingEntry entry;
    {
        UserRequestScope request(this);
        entry = LoadWaitingEntry(g_MemberID);
        if (!request.alive()) return false;
    }
    m_loadCheck = entry.editCheck;
    m_shownReply = entry.text;
    ++m_shownLoads;
    // A closed entry takes no edit: the save follows the state each load shows.
    if (const auto editable = entry.editable()) HoldCommand(CMD[1], !*editable);
    // A reply without the entry's persons fills nothing.
    if (!entry.carriesPersons) return true;
    if (entry.phone) Text6->setText(*entry.phone);
    m_EntryPersonType = entry.personType();
    const PersonBoxes counts = PersonCount::parse(entry.persons.value_or(QString())).boxesFor(m_EntryPersonType);
    const int frame = PersonFrameOf(m_EntryPersonType);
    if (frame >= 0) {
        QFrame* const frames[] = {fra총인원, fra남여, fra대소};
        for (int i = 0; i < 3; ++i) frames[i]->setVisible(i == frame);
        if (frame == 0) Text8->setText(counts.total);
        if (frame == 1) {
            Text1->setText(counts.men);
            Text2->setText(counts.women);
        }
        if (frame == 2) {
            Text4->setText(counts.adults);
            Text3->setText(counts.children);
        }
    }
    // Ticking a box in code raises no click: the pair is made exclusive here.
    Check5->setChecked(entry.mustSitTogether());
    Check5_Click();
    // A cut load shows no lines: those that came before the break are not the entry's menu.
    m_selection = m_loadCheck == OrderReplyVerdict::Whole ? entry.selection : QString();
    g_Selection.g_MenuSelection = m_selection;
    Disp_메뉴(m_selection);
    return true;
}

void frm웨이팅_수정2::Save_웨이팅데이터() {
    if (!editAllowed()) return;
    const PersonBoxes boxes = PersonBoxEdits{Text8, Text1, Text2, Text4, Text3}.fillEmpty();
    // Without a loaded entry there is nothing to edit: a save would wipe the entry's menu.
    if (m_EntryPersonType.isEmpty()) {
        MsgBox(QStringLiteral("실패! 다시 시도해주세요."));
        return;
    }
    // The counts of the entry's persons type are read by the rule for typed numbers.
    const QList<QLineEdit*> counted = m_EntryPersonType == u'0'   ? QList<QLineEdit*>{Text8}
                                      : m_EntryPersonType == u'1' ? QList<QLineEdit*>{Text1, Text2}
                                      : m_EntryPersonType == u'2' ? QList<QLineEdit*>{Text4, Text3}
                                                                  : QList<QLineEdit*>{};
    if (!TypedNumbersOf(counted)) return;
    const WindowGuard<frm웨이팅_수정2> self(this);
    const MsgResult answer = MsgBox(QStringLiteral("주문건을 수정하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo);
    if (!self || answer != MsgResult::Yes) return;

    if (!editAsShown()) return;
    WaitingEdit edit;
    edit.entry = g_MemberID;
    edit.persons = WaitingEditPersons(m_EntryPersonType, boxes);
    edit.selection = m_selection;
    edit.together = Check5->isChecked();
    WriteOutcome outcome = WriteOutcome::Refused;
    {
        UserRequestScope request(this);
        outcome = ServerWrite(QStringLiteral("cmd수정"), QStringLiteral("/vbPHP/Waittingorderedit.php"), WaitingEditBody(edit),
                              QStringLiteral("_WinHttp"))
                      .outcome;
        if (!request.alive()) return;
    }
    // Staff see the entry as the server holds it before they can send the edit again.
    if (SettleWrite(this, outcome,
                    {UnknownWriteText(QStringLiteral("수정"), QStringLiteral("주문 내용을")), [this] { Load_웨이팅데이터(); },
                     QStringLiteral("실패! 다시 시도해주세요.")}) != WriteOutcome::Done)
        return;
    MsgBox(QStringLiteral("수정완료!"));
    if (self) accept();
}

void OpenWaitingEdit(QWidget* detail, qint32 entry, const QString& title) {
    QPointer<frm웨이팅_수정2> edit = new frm웨이팅_수정2(detail);
    edit->m_FirstActivated = true;
    edit->g_MemberID = entry;
    edit->lblTitle->setText(title);
    edit->exec();
    if (edit) edit->deleteLater();
}
