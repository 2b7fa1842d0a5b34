/*
 * Builds and runs the dialog of one waiting entry: the constructor lays out the controls, a load
 * fills them from the server's reply, and the button handlers edit the entry or send state
 * commands. Handlers run inside command(), and the five state commands meet in sendCommand(),
 * which checks the entry, posts, and then closes the dialog or reloads it. g_MemberID names the
 * entry for loads and posts alike, so it must be set before either. m_TableYN, read when the
 * dialog is shown, decides whether seat and payment controls appear. The edit dialog is reached
 * through an opener registered elsewhere.
 */
#include "orders/waiting/ui/frm_waiting_detail.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/reset.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/waiting_board.h"
#include "orders/waiting/waiting_entry.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/comment_picker.h"
#include "settings/waiting_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace {
// A function-local static is built on first use, so a registration in another source file can
// store its opener during start-up, whatever order the files are initialised in.
WaitingEditOpener& waitingEditInstalled() {
    static WaitingEditOpener opener;
    return opener;
}
// Kept apart from the installed opener, so clearing it after a test leaves the installed one in
// place.
WaitingEditOpener& waitingEditForTest() {
    static WaitingEditOpener opener;
    return opener;
}
const GlobalReset resetWaitingEditOpener("waitingEditOpener", [] { waitingEditForTest() = nullptr; });

// A free function, because the shape goes to the base constructor before any member of the dialog
// exists.
OrderDetailForm::Shape waitingDetailShape() {
    OrderDetailForm::Shape s{QStringLiteral("frm웨이팅_수정"), QStringLiteral("웨이팅"),
                             IntSetting("Set", "AutoCancelWait", 0), QStringLiteral("Waiting")};
    s.closeRule = CloseSwitchRule::WrittenBack;
    s.board = &WaitingBoardKind();
    return s;
}

// The selector names the panel on purpose: QLabel is itself a QFrame, so a plain QFrame rule would
// also give the labels inside a border and a white ground.
const QString kWaitingPanelStyle =
    QStringLiteral("QFrame#waitingPanel { background: white; border: 1px solid #C8CED8; border-radius: 4px; }");
const QString kWaitingCaptionStyle =
    QStringLiteral("background: #E5ECF4; border: 1px solid #C8CED8; color: rgb(80, 80, 80);");

QFrame* waitingPanel(QWidget* parent, const QRect& place) {
    auto* panel = new QFrame(parent);
    // Must match the name in kWaitingPanelStyle, or the panel loses its border and background.
    panel->setObjectName(QStringLiteral("waitingPanel"));
    panel->setGeometry(place);
    panel->setStyleSheet(kWaitingPanelStyle);
    return panel;
}

QLabel* waitingLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    // Some names are Korean, such as "lbl좌석", so the bytes are read as UTF-8.
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(place);
    label->setAlignment(align);
    return label;
}

// An information panel: its caption box at (6, 6) and the value label to the right of it.
QLabel* waitingInfo(QWidget* parent, const QString& caption, const QRect& place, const char* valueName) {
    QFrame* panel = waitingPanel(parent, place);
    QLabel* box = waitingLabel(panel, "lblLabel", caption, QRect(6, 6, 92, 37), Qt::AlignCenter);
    box->setStyleSheet(kWaitingCaptionStyle);
    // The value starts at 108 and leaves 6 free at the right: in a panel 420 wide it is 306 wide
    // and ends at 414.
    return waitingLabel(panel, valueName, QString(), QRect(108, 6, place.width() - 114, 37));
}
}  // namespace

// The opener is moved into the static and the registration object keeps nothing: a later
// registration replaces the opener, and destroying the object does not remove it.
WaitingEditRegistration::WaitingEditRegistration(WaitingEditOpener opener) { waitingEditInstalled() = std::move(opener); }

void SetWaitingEditOpenerForTest(WaitingEditOpener opener) { waitingEditForTest() = std::move(opener); }

frm웨이팅_수정::frm웨이팅_수정(QWidget* parent) : OrderDetailForm(waitingDetailShape(), parent) {
    lblTitle->setGeometry(13, 11, 400, 36);
    lblTerminate->setGeometry(964, 0, 60, 55);
    buildFields();
    buildCommands();
    // The check box and Text3 are created in buildCommands(); before that call their pointers hold
    // no usable value.
    addCloseSwitchBox(chk상태변경시_창닫기);
    setReasonBox(Text3);
    // The grid stands inside the menu panel; the shadow, the panels and the wait sign above everything.
    B1->raise();
    // Each raise() lifts a widget over its siblings, so the order of these calls is the stacking
    // order and the last one raised ends on top.
    SPR->raise();
    picShadow->raise();
    fra인원->raise();
    fra예약일시->raise();
    picWait->raise();
}

void frm웨이팅_수정::buildFields() {
    cmd수정 = addButton(this, "cmd수정", QStringLiteral("수정"), QRect(815, 8, 105, 40));
    Label3 = waitingInfo(this, QStringLiteral("접수일시"), QRect(70, 65, 420, 49), "Label3");
    Label5 = waitingInfo(this, QStringLiteral("인     원"), QRect(520, 65, 420, 49), "Label5");
    Label9 = waitingInfo(this, QStringLiteral("고 객 명"), QRect(70, 120, 420, 49), "Label9");
    Label7 = waitingInfo(this, QStringLiteral("합석여부"), QRect(520, 120, 420, 49), "Label7");
    // Three panels share this row with gaps of 5: 70 to 390, 395 to 665 and 670 to 940, the same
    // outer edges as the rows of two.
    Label11 = waitingInfo(this, QStringLiteral("전화번호"), QRect(70, 175, 320, 49), "Label11");
    Label13 = waitingInfo(this, QStringLiteral("지난시간"), QRect(395, 175, 270, 49), "Label13");
    lbl좌석 = waitingInfo(this, QStringLiteral("좌     석"), QRect(670, 175, 270, 49), "lbl좌석");

    QFrame* menu = waitingPanel(this, QRect(70, 230, 870, 199));
    waitingLabel(menu, "lblLabel", QStringLiteral("웨이팅 메뉴"), QRect(6, 6, 145, 37), Qt::AlignCenter)
        ->setStyleSheet(kWaitingCaptionStyle);
    Label12 = waitingLabel(menu, "Label12", QStringLiteral("합계금액"), QRect(8, 63, 145, 30));
    Label14 = waitingLabel(menu, "Label14", QString(), QRect(8, 96, 145, 30));
    Label14->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 13));
    // The waiting dialogs' header: two light lines, the gradient, three edge lines.
    shapeMenuGrid(QRect(menu->x() + 160, menu->y() + 11, 702, 176), {35, 300, 200, 140, 40}, 35,
                  GridHeaderPaint::BoardGradient);
}

void frm웨이팅_수정::buildCommands() {
    QFrame* reason = waitingPanel(this, QRect(70, 440, 870, 139));
    auto* strip = new QFrame(reason);
    strip->setGeometry(3, 4, 864, 40);
    strip->setStyleSheet(QStringLiteral("background: #E5ECF4;"));
    waitingLabel(strip, "Label6", QStringLiteral("취소 답변:"), QRect(8, 6, 80, 27));
    Text3 = new QLineEdit(strip);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(90, 6, 679, 27);
    Text3->setStyleSheet(QStringLiteral("background: white;"));
    cmd상용구 = addButton(strip, "cmd상용구", QStringLiteral("상용구"), QRect(778, 6, 73, 27));
    Label26 = waitingLabel(reason, "Label26", QStringLiteral("취소 답변을 먼저 작성후\r\n취소를 눌러주세요."),
                           QRect(10, 65, 220, 44), Qt::AlignLeft | Qt::AlignTop);
    waitingLabel(reason, "Label29", QStringLiteral("NOSHOW : 0회"), QRect(234, 92, 170, 30));
    cmd취소 = addButton(reason, "cmd취소", QStringLiteral("웨이팅 취소"), QRect(419, 50, 202, 77));
    cmd노쇼 = addButton(reason, "cmd노쇼", QStringLiteral("노쇼 처리\r\n(NOSHOW)"), QRect(640, 50, 202, 77));

    QFrame* state = waitingPanel(this, QRect(70, 590, 870, 139));
    waitingLabel(state, "Label19", QStringLiteral("현재 상태"), QRect(3, 4, 94, 40), Qt::AlignCenter)
        ->setStyleSheet(kWaitingCaptionStyle);
    // Empty until a load names the entry's state.
    Label17 = waitingLabel(state, "Label17", QString(), QRect(105, 4, 370, 40));
    Label17->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 13));
    // Holds the seat caption and its box together, so showEvent() hides or shows both with one
    // call.
    fra좌석 = new QFrame(state);
    fra좌석->setObjectName(QStringLiteral("fra좌석"));
    fra좌석->setGeometry(485, 14, 214, 33);
    waitingLabel(fra좌석, "Label18", QStringLiteral("좌석 : "), QRect(0, 2, 60, 29));
    txt좌석 = new QLineEdit(fra좌석);
    txt좌석->setObjectName(QStringLiteral("txt좌석"));
    txt좌석->setGeometry(62, 2, 150, 29);
    cob계산방법 = new QComboBox(state);
    cob계산방법->setObjectName(QStringLiteral("cob계산방법"));
    // The order and the words both count: showEvent() selects index 0 as cash, and cmd계산완료_Click()
    // sends the chosen text itself with the payment.
    cob계산방법->addItems({QStringLiteral("현금"), QStringLiteral("카드")});
    cob계산방법->setGeometry(712, 18, 137, 29);
    cmd안내 = addButton(state, "cmd안내", QStringLiteral("안내"), QRect(250, 57, 89, 57));
    Command9 = addButton(state, "Command9", QStringLiteral("호출"), QRect(346, 57, 97, 57));
    cmd입장완료 = addButton(state, "cmd입장완료", QStringLiteral("입장 완료"), QRect(450, 57, 255, 57));
    cmd계산완료 = addButton(state, "cmd계산완료", QStringLiteral("계산완료"), QRect(712, 57, 137, 57));
    chk상태변경시_창닫기 = new QCheckBox(QStringLiteral("상태 변경시 창닫기"), state);
    chk상태변경시_창닫기->setObjectName(QStringLiteral("chk상태변경시_창닫기"));
    chk상태변경시_창닫기->setGeometry(18, 100, 185, 35);

    const auto on = [this](QPushButton* b, void (frm웨이팅_수정::*f)()) {
        wirePress(b, [this, f] { (this->*f)(); });
    };
    // This button comes from buildFields(), which therefore has to run before buildCommands().
    on(cmd수정, &frm웨이팅_수정::cmd수정_Click);
    on(cmd상용구, &frm웨이팅_수정::cmd상용구_Click);
    on(cmd취소, &frm웨이팅_수정::cmd취소_Click);
    on(cmd노쇼, &frm웨이팅_수정::cmd노쇼_Click);
    on(cmd안내, &frm웨이팅_수정::cmd안내_Click);
    on(Command9, &frm웨이팅_수정::Command9_Click);
    on(cmd입장완료, &frm웨이팅_수정::cmd입장완료_Click);
    on(cmd계산완료, &frm웨이팅_수정::cmd계산완료_Click);
}

void frm웨이팅_수정::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; skipping it keeps the seat and payment method staff had already entered.
    if (!e->spontaneous()) {
        // Each opening starts from cash and reads the seat mode as it is now.
        cob계산방법->setCurrentIndex(0);
        m_TableYN = kWaittingTableYN.read();
        for (QWidget* w : std::initializer_list<QWidget*>{fra좌석, cmd계산완료, cob계산방법}) w->setVisible(seatMode());
        txt좌석->clear();
    }
    // Called last, so whatever the base class does on showing finds the seat mode already read.
    OrderDetailForm::showEvent(e);
}

// ---------------------------------------------------------------------------------------
// Loading

bool frm웨이팅_수정::Load_웨이팅데이터() {
    WaitingEntry e;
    // The reply goes into a local first, so leaving here changes no control.
    if (!withWait([&] { e = LoadWaitingEntry(g_MemberID); })) return false;
    if (!e.received) {
        // Nothing is applied: no state, seating or title of an entry that never loaded.
        markLoadFailed();
        return false;
    }
    // Stops repainting while the rows are replaced. Both exits below must switch it on again, or
    // the grid would stay frozen; the failed load returns before this point.
    SPR->setUpdatesEnabled(false);
    SPR->clearRows();
    // The edit dialog writes this same global, so a selection left from there must not outlive the
    // load.
    g_Selection.g_MenuSelection.clear();
    noteLoad(e.menuField);
    noteShaped(e.text);
    if (needsLook()) {
        // Its commands stand in the window whatever the state: staff choose the one that fits.
        const BoardKind& kind = WaitingBoardKind();
        showNeedsLook(kind.listWord, kind.entryWord, g_MemberID, e.text, {});
        Label14->setText(amountShown(QString()));
        SPR->setUpdatesEnabled(true);
        // Counts as a loaded entry, since a reply did arrive; the ordinary field values below are
        // skipped.
        return true;
    }
    if (e.regdate) Label3->setText(*e.regdate);
    if (e.names) Label9->setText(*e.names);
    if (e.phone) Label11->setText(*e.phone);
    if (const auto minutes = e.minutesText()) Label13->setText(*minutes);
    // Taken from the label rather than the reply, so title and shown name agree even when the
    // reply carries no name.
    lblTitle->setText(Label9->text());
    if (const auto state = e.stateText()) Label17->setText(*state);
    if (const auto editable = e.editable()) cmd수정->setEnabled(*editable);
    if (e.seat) lbl좌석->setText(*e.seat);
    Label5->setText(e.personsText());
    Label7->setText(e.sharingText());
    // The store's choice to count persons lives on the board; without a board it counts none.
    const bool usePerson = FormLoaded<frm웨이팅>() && Form<frm웨이팅>()->m_UsePerson;
    // Hides only the value labels; the panels and their captions stay visible.
    Label5->setVisible(usePerson);
    Label7->setVisible(usePerson);
    showOrderMenu(e.menu, e.selection);
    Label14->setText(amountShown(e.totalText()));
    SPR->setUpdatesEnabled(true);
    return true;
}

// ---------------------------------------------------------------------------------------
// Stock phrases and the edit dialog

void frm웨이팅_수정::pickPhrase() {
    const WindowGuard<frm웨이팅_수정> self(this);
    showShadow();
    const std::optional<PhraseChoice> choice = PickPhrase(this, QStringLiteral("웨이팅"), QStringLiteral("상용구 (웨이팅)"));
    // The picker is modal and the dialog may be gone when it returns, so no member is touched
    // before this check.
    if (!self) return;
    // A phrase chosen for another target leaves the reason as it was.
    if (choice && choice->target == PhraseTarget::Cancel) Text3->setText(choice->phrase);
    hideShadow();
}

void frm웨이팅_수정::cmd상용구_Click() {
    // The wrapping is done here and not in pickPhrase(), because cancelOrNoShow() calls that
    // method from inside a command of its own.
    command([&] { pickPhrase(); });
}

void frm웨이팅_수정::cmd수정_Click() {
    command([&] {
        const WindowGuard<frm웨이팅_수정> self(this);
        // An entry whose own reply a customer's text shaped shows no value of it as the entry's:
        // the edit, which shows and sends back its persons and menu, has nothing to start from,
        // and no retry gives it one. Staff are told so, and handle its state here.
        if (needsLook()) {
            const BoardKind& kind = WaitingBoardKind();
            MsgBox(NeedsLookSentence(kind.listWord, kind.entryWord, QString::number(g_MemberID), kWaitingEditHeldBack),
                   MsgIcon::Exclamation);
            return;
        }
        // The edit dialog holds its save for an entry seated, paid or cancelled since this window
        // showed it, and would say nothing: staff are told here, before they type an edit.
        if (!orderAsShown(g_MemberID)) return;
        showShadow();
        // A test's opener wins over the installed one. With neither set, this refers to an empty
        // function, the call is skipped and the entry is still reloaded.
        const WaitingEditOpener& opener = waitingEditForTest() ? waitingEditForTest() : waitingEditInstalled();
        if (opener) opener({this, g_MemberID, Label9->text()});
        if (!self) return;
        // Whether or not the entry was changed.
        reload();
        if (!self) return;
        hideShadow();
    });
}

// ---------------------------------------------------------------------------------------
// State commands

void frm웨이팅_수정::sendCommand(WaitingCommand command, const std::optional<QString>& extra) {
    const WindowGuard<frm웨이팅_수정> self(this);
    if (!orderAsShown(g_MemberID, {}, WaitingHandStep(command))) return;
    // Starts as refused, so an outcome that was never set cannot pass for success.
    WriteOutcome outcome = WriteOutcome::Refused;
    if (!withWait([&] { outcome = PostWaitingCommand(command, g_MemberID, extra); })) return;
    // Cancel and no-show must come with a value in extra, even an empty text, because it is
    // dereferenced unchecked. The reason is remembered before the outcome is judged, so a refused
    // command keeps it too.
    if (command == WaitingCommand::Cancel || command == WaitingCommand::NoShow) rememberReason(*extra);
    // An unknown outcome ends here, with neither the failure message nor the success path below.
    if (settleWrite(outcome, WaitingCommandOf(command).command) == WriteOutcome::Unknown) return;
    if (outcome == WriteOutcome::Refused) {
        MsgBox(WaitingCommandFailedText());
        return;
    }
    ownCommandWent({.step = WaitingHandStep(command)});
    // With the switch on, the dialog closes without the success message or a reload.
    if (m_AutoCancel != 0) {
        closeDialog();
        return;
    }
    MsgBox(QStringLiteral("처리되었습니다."));
    if (!self) return;
    reload();
    if (!self) return;
    // Only a successful seating empties the box; a refusal returned earlier, so the typed seat is
    // still there for another try.
    if (command == WaitingCommand::Seat && seatMode()) txt좌석->clear();
}

void frm웨이팅_수정::cmd안내_Click() {
    command([&] { sendCommand(WaitingCommand::Guide, std::nullopt); });
}

void frm웨이팅_수정::Command9_Click() {
    command([&] { sendCommand(WaitingCommand::Call, std::nullopt); });
}

void frm웨이팅_수정::cmd입장완료_Click() {
    command([&] {
        // Stays without a value outside seat mode, so the command is then sent with no seat.
        std::optional<QString> seat;
        if (seatMode()) {
            // Blanks are a seat; only an empty box is none.
            if (txt좌석->text().isEmpty()) {
                MsgBox(QStringLiteral("좌석을 입력하세요."));
                return;
            }
            seat = txt좌석->text();
        }
        // Asked before sendCommand(), so the check of the entry there runs after the answer,
        // however long the question stood open.
        if (MsgBox(WaitingCommandOf(WaitingCommand::Seat).question, MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes)
            return;
        sendCommand(WaitingCommand::Seat, seat);
    });
}

void frm웨이팅_수정::cmd계산완료_Click() {
    command([&] {
        if (MsgBox(WaitingCommandOf(WaitingCommand::Pay).question, MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes)
            return;
        sendCommand(WaitingCommand::Pay, cob계산방법->currentText());
    });
}

void frm웨이팅_수정::cancelOrNoShow(WaitingCommand command) {
    // The parameter hides the method of the same name, so this-> is required.
    this->command([&] {
        const WindowGuard<frm웨이팅_수정> self(this);
        if (MsgBox(WaitingCommandOf(command).question, MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) return;
        // The picker opens only for an empty box; a reason already typed is sent as it stands.
        if (Text3->text().isEmpty()) pickPhrase();
        if (!self) return;
        // Whatever the box holds now, nothing included, is sent.
        sendCommand(command, Text3->text());
    });
}

void frm웨이팅_수정::cmd취소_Click() { cancelOrNoShow(WaitingCommand::Cancel); }

void frm웨이팅_수정::cmd노쇼_Click() { cancelOrNoShow(WaitingCommand::NoShow); }
