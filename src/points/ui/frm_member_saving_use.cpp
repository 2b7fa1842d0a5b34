/*
 * Runs the modal dialog in which staff look up a member by phone number and take a payment that
 * saves or uses points and coupons. 번호_조회 starts from the narrow window and fills the member's
 * fields; payments, codes and figures work from those, so m_memberShown must be set before a
 * payment or a code goes out. Requests share m_busy through UserRequestScope, and the dialog is
 * tested for being alive after waits, since it may be gone by then. A payment with an unknown
 * outcome leads to another look-up, whose comparison decides whether the payment buttons come
 * back.
 */
#include "points/ui/frm_member_saving_use.h"

#include "common/error_line.h"
#include "common/files.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/number_box.h"
#include "common/ui/ui_font.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/write_road.h"
#include "points/confirm_code.h"
#include "points/payment_calc.h"
#include "points/ui/points_panel.h"
#include "state/program_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

namespace {
// Serves as the window's object name, as the key given to FirstActivation and as the prefix of log
// lines, so a change here shows in all three.
const QString kPointsForm = QStringLiteral("frmMemberSavingUSE");

const QColor kPointsHeader(0x3A, 0x3F, 0x4B);
const QColor kPointsBody(0xF2, 0xF2, 0xF2);

// A frame with its caption label in front of a field, as every row of the dialog has.
QLabel* captionFrame(QWidget* parent, const QString& caption, const QRect& place) {
    // The frame belongs to the parent and the label to the frame, so Qt deletes both with the
    // dialog and callers may ignore the returned label.
    auto* frLabel = new QFrame(parent);
    frLabel->setObjectName(QStringLiteral("frLabel"));
    frLabel->setGeometry(place);
    frLabel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* lblLabel = new QLabel(caption, frLabel);
    lblLabel->setObjectName(QStringLiteral("lblLabel"));
    lblLabel->setGeometry(frLabel->rect());
    lblLabel->setAlignment(Qt::AlignCenter);
    return lblLabel;
}

QLabel* valueLabel(QWidget* parent, const char* name, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(place);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the label would not paint its own background and the white set in its palette
    // would not show.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::white);
    label->setPalette(p);
    label->setIndent(6);
    return label;
}

QFrame* layer(QWidget* parent, int index, const QRect& place) {
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("frLayer%1").arg(index));
    f->setGeometry(place);
    return f;
}

// Works on a copy of the label's palette and sets it back, so the other colours stay and no other
// label is touched.
void setColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}
}  // namespace

// Builds the whole window once, at its wide layout, and leaves it narrow with the member and
// payment layers hidden. The build methods have to run before the loop that connects the commands,
// because between them they create the panels that loop walks through.
frmMemberSavingUSE::frmMemberSavingUSE(const QString& caller, QWidget* parent) : QDialog(parent), m_Caller(caller) {
    setObjectName(kPointsForm);
    setWindowTitle(QStringLiteral("적립/사용"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFont(NanumFont(11.25));

    lblTitle = new QLabel(QStringLiteral("적립 / 사용"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(NanumFont(21.75, true));
    lblTitle->setGeometry(20, 8, 300, 48);
    setColour(lblTitle, Qt::white);

    // There is a close picture for each width: index 0 sits at the right edge of the wide window,
    // index 1 at that of the narrow one. narrow() and showMember swap them, so one is visible at a
    // time.
    for (int i = 0; i < 2; ++i) {
        auto* close = new ClickLabel(QStringLiteral("✕"), this);
        close->setObjectName(QStringLiteral("picTerminate%1").arg(i));
        close->setGeometry(i == 0 ? 760 : 350, 6, 65, 48);
        close->setAlignment(Qt::AlignCenter);
        close->setFont(NanumFont(20, true));
        close->setCursor(Qt::PointingHandCursor);
        setColour(close, Qt::white);
        connect(close, &ClickLabel::clicked, this, [this] { reject(); });
        picTerminate[i] = close;
    }
    picTerminate[0]->hide();

    shpVLine = new QFrame(this);
    shpVLine->setObjectName(QStringLiteral("shpVLine"));
    shpVLine->setAutoFillBackground(true);
    QPalette line = shpVLine->palette();
    line.setColor(QPalette::Window, QColor(0x5A, 0x5A, 0x5A));
    shpVLine->setPalette(line);

    frLayer[2] = layer(this, 2, QRect(15, 65, 388, 52));
    txt번호 = new QLineEdit(frLayer[2]);
    txt번호->setObjectName(QStringLiteral("txt번호"));
    txt번호->setGeometry(0, 2, 268, 48);
    txt번호->setFont(NanumFont(15.75));
    // Lets eventFilter catch Enter in the number box before the line edit or the dialog handles
    // it.
    txt번호->installEventFilter(this);
    CMD[0] = new PointsPanel(QStringLiteral("번호조회"), frLayer[2]);
    CMD[0]->setGeometry(274, 2, 114, 48);

    buildMemberPanel();
    buildMemberList();
    buildRightPanel();

    Label21 = new QLabel(this);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label27 = new QLabel(this);
    Label27->setObjectName(QStringLiteral("Label27"));
    Label29 = new QLabel(this);
    Label29->setObjectName(QStringLiteral("Label29"));
    // These labels are not shown; they hold text, such as the minimum points in Label21 and the
    // number picked from the list in Label27.
    for (QLabel* hidden : {Label21, Label27, Label29}) hidden->hide();

    for (int i = 0; i < static_cast<int>(CMD.size()); ++i) {
        CMD[i]->setObjectName(QStringLiteral("CMD%1").arg(i));
        // The index is captured by value, so each panel keeps its own number after the loop has
        // moved on; CMD_Click picks the action by it.
        connect(CMD[i], &PointsPanel::clicked, this, [this, i] { CMD_Click(i); });
    }

    // Placed at the full width over the calling window; the narrow window keeps that corner.
    setFixedSize(kWideWidth, kHeight);
    // Centring has to come while the window has its wide size: over a caller 1000 wide, a dialog
    // 800 wide starts 100 from the left edge. Computed at the narrow width, the window would run
    // off centre once a member widens it. Without this caller or a parent, no position is set
    // here.
    if (m_Caller == QStringLiteral("포장") && parent) {
        const QRect over = parent->window()->geometry();
        move(over.left() + (over.width() - width()) / 2, over.top() + (over.height() - height()) / 2);
    }
    const QString skin = g_Shell.g_SkinFolder + QStringLiteral("/0405.gif");
    // If no skin is found or it does not load, the pixmap stays null and paintEvent falls back to
    // plain colours.
    if (!g_Shell.g_SkinFolder.isEmpty() && FileExists(skin)) m_background.load(skin);
    setFixedSize(kNarrowWidth, kHeight);
    shpVLine->setGeometry(415, 0, 5, kHeight);
    shpVLine->show();
    // The list lies exactly over the member panel, so the two share one place and the list covers
    // it when raised.
    frLayer[3]->move(frLayer[0]->pos());
    frLayer[0]->hide();
    frLayer[1]->hide();
    frLayer[3]->hide();
}

// Lays out the left side with the member's data. Rows are 48 apart from a top of 4, so row 3
// starts at 148, and the memo at 244 is where a sixth row would begin; a change of the row height
// has to move the memo and the boxes too.
void frmMemberSavingUSE::buildMemberPanel() {
    QFrame* panel = frLayer[0] = layer(this, 0, QRect(15, 125, 388, 538));
    // Creates the caption and its value field together and returns the field, which is the one
    // showMember writes to later.
    const auto row = [panel](int i, const QString& caption, const char* name) {
        captionFrame(panel, caption, QRect(0, 4 + i * 48, 110, 42));
        return valueLabel(panel, name, QRect(116, 4 + i * 48, 272, 42));
    };
    Label10 = row(0, QStringLiteral("고 객 명"), "Label10");
    Label12 = row(1, QStringLiteral("성      별"), "Label12");
    Label14 = row(2, QStringLiteral("생년월일"), "Label14");
    Label17 = row(3, QStringLiteral("휴대폰번호"), "Label17");
    Label19 = row(4, QStringLiteral("회원등급"), "Label19");
    captionFrame(panel, QStringLiteral("메      모"), QRect(0, 244, 110, 42));
    Text8 = new QPlainTextEdit(panel);
    Text8->setObjectName(QStringLiteral("Text8"));
    Text8->setGeometry(116, 244, 272, 160);
    Text8->setFont(NanumFont(9.75));
    Text8->setReadOnly(true);
    Text8->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QStringList sns{QStringLiteral("인스타"), QStringLiteral("페이스북"), QStringLiteral("블로그"), QStringLiteral("기타")};
    std::array<QCheckBox*, 4> boxes{};
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QCheckBox(sns[i], panel);
        boxes[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        boxes[i]->setGeometry(i * 97, 414, 95, 36);
        // They show the member's data; staff do not change it here.
        boxes[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        boxes[i]->setFocusPolicy(Qt::NoFocus);
    }
    Check1 = boxes[0];
    Check2 = boxes[1];
    Check3 = boxes[2];
    Check4 = boxes[3];
    CMD[6] = new PointsPanel(QStringLiteral("포인트 구매"), panel);
    CMD[6]->setGeometry(0, 476, 388, 56);
}

// Builds the list shown when a look-up finds several members. Commands 7 to 9 belong to it: down,
// up and choose, in the order of the captions, which CMD_Click relies on.
void frmMemberSavingUSE::buildMemberList() {
    QFrame* panel = frLayer[3] = layer(this, 3, QRect(15, 125, 388, 538));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    L2View = new QTreeWidget(panel);
    L2View->setObjectName(QStringLiteral("L2"));
    L2View->setGeometry(12, 12, 366, 456);
    L2View->setColumnCount(3);
    L2View->setHeaderLabels({QString(), QStringLiteral("이름"), QStringLiteral("번호")});
    L2View->setRootIsDecorated(false);
    // The hidden column holds the member number, which takeListedMember reads back as text(0).
    // Moving or dropping the column would break that read.
    L2View->setColumnHidden(0, true);
    L2View->setColumnWidth(1, 150);
    L2View->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click anywhere in the list, on a row or not.
    L2View->viewport()->installEventFilter(this);
    const std::array<QString, 3> captions{QStringLiteral("▼"), QStringLiteral("▲"), QStringLiteral("선  택")};
    for (int i = 0; i < 3; ++i) {
        CMD[7 + i] = new PointsPanel(captions[i], panel);
        CMD[7 + i]->setGeometry(12 + i * 124, 476, 118, 52);
    }
}

// Builds the payment side, hidden until a member is shown: amount, coupon, points, expected
// savings, code row and the three payment commands.
void frmMemberSavingUSE::buildRightPanel() {
    QFrame* panel = frLayer[1] = layer(this, 1, QRect(423, 65, 393, 598));

    frLayer[4] = layer(panel, 4, QRect(0, 0, 393, 50));
    captionFrame(frLayer[4], QStringLiteral("금      액"), QRect(0, 2, 110, 46));
    txt금액 = new QLineEdit(frLayer[4]);
    txt금액->setObjectName(QStringLiteral("txt금액"));
    txt금액->setGeometry(116, 2, 277, 46);
    txt금액->setFont(NanumFont(15.75));
    MakeNumberBox(txt금액, QStringLiteral("금액"));

    frLayer[5] = layer(panel, 5, QRect(0, 56, 393, 150));
    captionFrame(frLayer[5], QStringLiteral("보유쿠폰"), QRect(0, 2, 110, 46));
    Combo1 = new QComboBox(frLayer[5]);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(116, 2, 277, 46);
    Combo1->setFont(NanumFont(15.75));
    // activated fires for a choice made by the user and not for setCurrentIndex, which is why
    // showMember and refreshAfterPayment call Combo1_Click themselves after selecting entry 0.
    connect(Combo1, &QComboBox::activated, this, HandedOn(this, [this] { Combo1_Click(); }));
    Label3 = new QLabel(QStringLiteral("사용할 쿠폰을 선택하세요."), frLayer[5]);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(116, 52, 277, 24);
    setColour(Label3, QColor(0x00, 0x00, 0x80));
    const std::array<QString, 3> values{QStringLiteral("할  인"), QStringLiteral("적  립"), QStringLiteral("상  품")};
    for (int i = 0; i < 3; ++i) {
        captionFrame(frLayer[5], values[i], QRect(i * 131, 80, 127, 30));
        lblValue[i] = valueLabel(frLayer[5], "lblValue", QRect(i * 131, 112, 127, 36));
        // Replaces the shared name given by valueLabel with a numbered one, so that the three
        // value fields can be told apart by object name.
        lblValue[i]->setObjectName(QStringLiteral("lblValue%1").arg(i));
        lblValue[i]->setAlignment(Qt::AlignCenter);
    }

    frLayer[6] = layer(panel, 6, QRect(0, 212, 393, 100));
    captionFrame(frLayer[6], QStringLiteral("보유포인트"), QRect(0, 2, 110, 46));
    txt보유금액 = new QLineEdit(frLayer[6]);
    txt보유금액->setObjectName(QStringLiteral("txt보유금액"));
    txt보유금액->setGeometry(116, 2, 277, 46);
    txt보유금액->setFont(NanumFont(15.75));
    MakeNumberBox(txt보유금액, QStringLiteral("보유포인트"));
    // Typed points show in the figures at once, and the commands follow them as they follow
    // the choice of no coupon: points to use want the code first.
    connect(txt보유금액, &QLineEdit::textEdited, this, [this] {
        followPoints();
        showFigures();
    });
    lbl보유 = new QLabel(frLayer[6]);
    lbl보유->setObjectName(QStringLiteral("lbl보유"));
    lbl보유->setGeometry(116, 52, 277, 22);
    Label4 = new QLabel(QStringLiteral("0포인트 이상 사용가능."), frLayer[6]);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(116, 76, 277, 22);
    Label4->setFont(NanumFont(9.75, true));
    setColour(Label4, QColor(0xC0, 0x40, 0x00));

    frLayer[7] = layer(panel, 7, QRect(0, 318, 393, 116));
    lbl적립1 = new QLabel(frLayer[7]);
    lbl적립1->setObjectName(QStringLiteral("lbl적립1"));
    lbl적립1->setGeometry(0, 2, 393, 28);
    lbl적립1->setAlignment(Qt::AlignCenter);
    lbl적립1->setAutoFillBackground(true);
    QPalette rates = lbl적립1->palette();
    rates.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));
    lbl적립1->setPalette(rates);
    lbl적립2 = new QLabel(frLayer[7]);
    lbl적립2->setObjectName(QStringLiteral("lbl적립2"));
    // Up to five lines: the head, three rates and the coupon.
    lbl적립2->setGeometry(0, 32, 393, 84);
    lbl적립2->setFont(NanumFont(9.75));
    lbl적립2->setAlignment(Qt::AlignCenter);
    setColour(lbl적립2, QColor(0xC0, 0x40, 0x00));

    Label26 = new QLabel(panel);
    Label26->setObjectName(QStringLiteral("Label26"));
    Label26->setGeometry(0, 436, 393, 26);
    Label26->setAlignment(Qt::AlignCenter);
    Label26->setFont(NanumFont(12));

    CMD[5] = new PointsPanel(QStringLiteral("인증번호 전송"), panel);
    CMD[5]->setGeometry(0, 466, 393, 54);
    // Occupies the same rectangle as the send command above, so the two must not be visible
    // together; showCodeRow makes the switch.
    frLayer[11] = layer(panel, 11, QRect(0, 466, 393, 54));
    captionFrame(frLayer[11], QStringLiteral("인증번호"), QRect(0, 3, 110, 48));
    txt인증번호 = new QLineEdit(frLayer[11]);
    txt인증번호->setObjectName(QStringLiteral("txt인증번호"));
    txt인증번호->setGeometry(116, 3, 160, 48);
    txt인증번호->setAlignment(Qt::AlignCenter);
    // Typed and pasted text alike: digits only.
    txt인증번호->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txt인증번호));
    CMD[4] = new PointsPanel(QStringLiteral("재전송"), frLayer[11]);
    CMD[4]->setGeometry(282, 3, 111, 48);
    frLayer[11]->hide();

    const std::array<QString, 3> pays{QStringLiteral("현  금"), QStringLiteral("카  드"), QStringLiteral("현금영수증")};
    for (int i = 0; i < 3; ++i) {
        // The offset of 1 ties cash, card and cash receipt to commands 1 to 3, the range that
        // CMD_Click and setPaymentsEnabled use.
        CMD[1 + i] = new PointsPanel(pays[i], panel);
        CMD[1 + i]->setGeometry(i * 132, 528, 129, 66);
    }
}

// ---------------------------------------------------------------------------------------
// Activation, keys, dragging

void frmMemberSavingUSE::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    scheduleActivation();
}

bool frmMemberSavingUSE::event(QEvent* e) {
    // Activation also comes back after a message box or another window closes, so this can happen
    // many times for one opening.
    if (e->type() == QEvent::WindowActivate) scheduleActivation();
    return QDialog::event(e);
}

// A show and the activation that follows it are one activation, run once the event behind it
// is done, and not at all for a window closed meanwhile.
void frmMemberSavingUSE::scheduleActivation() {
    if (m_activationPending) return;
    m_activationPending = true;
    // With the dialog as context object, Qt drops the pending call if the dialog is destroyed
    // first. The flag is cleared before Form_Activate runs, so an activation raised during it can
    // be scheduled again.
    QTimer::singleShot(0, this, [this] {
        m_activationPending = false;
        if (isVisible()) Form_Activate();
    });
}

void frmMemberSavingUSE::Form_Activate() {
    QApplication::processEvents();
    update();
    // Returning to the window must not look the member up again, as that would narrow the window
    // and drop what is shown; m_FirstActivated keeps the look-up to the first time.
    if (FirstActivation(kPointsForm, m_FirstActivated)) 번호_조회();
}

bool frmMemberSavingUSE::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txt번호 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Handed on as a command click, so that Enter follows the same path as the 번호조회 panel,
            // with its check for a disabled command. Returning true keeps the key from the line
            // edit.
            HandOn(this, [this] { CMD_Click(0); });
            return true;
        }
    }
    if (watched == L2View->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        HandOn(this, [this] { L2_DblClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void frmMemberSavingUSE::keyPressEvent(QKeyEvent* e) {
    // The dialog closes by its close pictures and its commands only.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmMemberSavingUSE::mousePressEvent(QMouseEvent* e) {
    // Pressed on the window's own surface: moved as by a caption bar.
    if (QWindow* handle = windowHandle()) handle->startSystemMove();
    e->accept();
}

void frmMemberSavingUSE::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_background.isNull()) {
        // The pixmap is drawn unscaled from the top left corner, so the narrow window shows the
        // left part of the same picture.
        p.drawPixmap(0, 0, m_background);
        return;
    }
    p.fillRect(rect(), kPointsBody);
    p.fillRect(0, 0, width(), 60, kPointsHeader);
}

// ---------------------------------------------------------------------------------------
// Commands

void frmMemberSavingUSE::CMD_Click(int Index) {
    // Checked first because the index is used on the array straight away in the next test.
    if (Index < 0 || Index >= static_cast<int>(CMD.size())) return;
    // Callers other than the panel itself, such as Enter in the number box, also end here, so the
    // enabled state is tested again and not left to the panel.
    if (!CMD[Index]->isEnabled()) {
        WriteLog(kPointsForm + QStringLiteral("→CMD_Click Disabled ... Quit"));
        return;
    }
    switch (Index) {
    case 0:
        번호_조회();
        break;
    case 1:
        현금_계산();
        break;
    case 2:
        카드_계산();
        break;
    case 3:
        현금영수증_계산();
        break;
    case 4:
        인증번호_재전송();
        break;
    case 5:
        인증번호_전송();
        break;
    case 6:
        // No point-purchase window belongs to this program.
        WriteLog(QStringLiteral("  [") + kPointsForm + QStringLiteral("→CMD_Click] 포인트 구매 ") + m_MemberNum);
        break;
    case 7:
        moveInList(1);
        break;
    case 8:
        moveInList(-1);
        break;
    case 9:
        if (!takeListedMember())
            LogError(kPointsForm, QStringLiteral("CMD_Click"), 0, 91, QStringLiteral("선택된 항목이 없습니다."));
        break;
    default:
        break;
    }
}

void frmMemberSavingUSE::moveInList(int step) {
    QTreeWidgetItem* current = L2View->currentItem();
    // A tree can have a current item that is not selected. Both are required, so a step starts
    // from a row staff can see highlighted.
    if (!current || !current->isSelected()) {
        LogError(kPointsForm, QStringLiteral("CMD_Click"), 0, 91, QStringLiteral("선택된 항목이 없습니다."));
        return;
    }
    const int row = L2View->indexOfTopLevelItem(current) + step;
    // At either end the selection stays put without a message: with three rows, a step down from
    // row 2 asks for row 3 and is ignored.
    if (row < 0 || row >= L2View->topLevelItemCount()) return;
    L2View->setCurrentItem(L2View->topLevelItem(row));
}

bool frmMemberSavingUSE::takeListedMember() {
    QTreeWidgetItem* current = L2View->currentItem();
    // Returns false without telling staff, because the two callers answer differently: the command
    // writes an error line, the double-click shows a box.
    if (!current || !current->isSelected()) return false;
    // Only the number is kept; the picked member is not loaded.
    Label27->setText(current->text(0));
    frLayer[3]->hide();
    return true;
}

void frmMemberSavingUSE::L2_DblClick() {
    if (!takeListedMember()) MsgBox(QStringLiteral("리스트를 선택해주세요."));
}

// Takes over the coupon at the current entry. L1 runs parallel to the combo box, with a blank row
// for "사용안함" at 0, so the same index serves both; whoever fills one has to fill the other.
void frmMemberSavingUSE::Combo1_Click() {
    const int entry = Combo1->currentIndex();
    if (entry < 0) return;
    // value() gives a blank coupon where L1 has no such row, while operator[] would be out of
    // bounds.
    const CouponChoice choice = ChooseCoupon(entry, L1.value(entry));
    lblValue[0]->setText(choice.discountShown);
    lblValue[1]->setText(choice.savingShown);
    lblValue[2]->setText(choice.giftShown);
    m_CouponDiscount = choice.discount;
    m_CouponSaving = choice.saving;
    // Going back to no coupon lets the typed points alone decide the commands again; choosing a
    // coupon leaves their state as it is.
    if (entry == 0) followPoints();
    showFigures();
}

// Links points and verification: points that need a code enable the send command and hold the
// payments back until a code has gone out. With no such points, the send command is off and
// payments are open, unless m_paymentsHeld keeps them shut.
void frmMemberSavingUSE::followPoints() {
    const bool needCode = PointsNeedCode(txt보유금액->text());
    CMD[5]->setEnabled(needCode);
    setPaymentsEnabled(!needCode || m_codeSent);
}

// Collects the boxes, the chosen coupon and the member's rates into one input and shows what the
// calculation returns. It reads the stored coupon and rate fields, so those have to be set before
// it is called.
void frmMemberSavingUSE::showFigures() {
    PaymentCalcInput in;
    in.total = txt금액->text();
    in.points = txt보유금액->text();
    in.couponChosen = Combo1->currentIndex() != 0;
    in.couponDiscount = m_CouponDiscount;
    in.couponSaving = m_CouponSaving;
    in.savingShown = lblValue[1]->text();
    in.pointUse = m_PointUse;
    in.pointUseYN = m_PointUseYN;
    in.rateCash = m_RateCash;
    in.rateCard = m_RateCard;
    in.rateCashReceipt = m_RateCashReceipt;
    const PaymentFigures figures = ComputePaymentFigures(in);
    Label26->setText(figures.amountLine);
    lbl적립2->setText(figures.expectedText);
}

// ---------------------------------------------------------------------------------------
// The payments

void frmMemberSavingUSE::현금_계산() { pay(PayType::Cash); }
void frmMemberSavingUSE::카드_계산() { pay(PayType::Card); }
void frmMemberSavingUSE::현금영수증_계산() { pay(PayType::CashReceipt); }

// Split in two so that payOnce has given up m_busy by the time settleUnknownPayment starts; 번호_조회
// takes the same flag and would otherwise turn away at once.
void frmMemberSavingUSE::pay(PayType type) {
    // Message boxes and waits run an event loop in which the dialog may be destroyed. The guarded
    // pointer then turns null, and no member is touched after that.
    QPointer<frmMemberSavingUSE> self(this);
    std::optional<MemberStanding> before;
    // The look-up runs once the payment's own wait is over; until it has answered the
    // payment commands stay disabled (and the right panel hidden while it runs).
    const std::optional<PaymentSent> sent = payOnce(type, before);
    if (sent && self) settleUnknownPayment(before, *sent);
}

// Makes a snapshot from what the dialog holds after a look-up, in the same form as LookUpStanding,
// so that PaymentSeenIn can compare the two.
MemberStanding frmMemberSavingUSE::standing() const {
    MemberStanding s;
    s.points = m_MemberPoints;
    // Row 0 is "사용안함".
    for (int i = 1; i < L1.size(); ++i) s.coupons << L1[i].num;
    return s;
}

// Finds out by a fresh look-up whether the lost payment went through. The sent record was copied
// beforehand, because this look-up overwrites the coupon and rate fields it was taken from.
void frmMemberSavingUSE::settleUnknownPayment(const std::optional<MemberStanding>& before, const PaymentSent& sent) {
    QPointer<frmMemberSavingUSE> self(this);
    const QString member = m_MemberNum;
    번호_조회();
    if (!self) return;
    std::optional<MemberStanding> after;
    // A failed look-up or a different member leaves the second snapshot empty, which PaymentSeenIn
    // answers with Unclear, and the payments stay held.
    if (m_memberShown && m_MemberNum == member) after = standing();
    const PaymentSeen seen = PaymentSeenIn(before, after, sent);
    // Paid, or not known to be unpaid: the commands stay off for this opening, so the order
    // is never paid twice from it.
    m_paymentsHeld = seen != PaymentSeen::NotPaid;
    // Passing true does not enable by itself: setPaymentsEnabled also consults m_paymentsHeld, so
    // the buttons return after NotPaid and stay off otherwise.
    setPaymentsEnabled(true);
    WriteLog(kPointsForm + QStringLiteral(" 결제 결과 확인 ") + PaymentSeenText(seen));
    MsgBox(PaymentSeenText(seen), seen == PaymentSeen::Paid ? MsgIcon::Information : MsgIcon::Exclamation);
}

// Makes one payment attempt and returns a record of it just when the outcome is unknown; a
// refusal, a cancelled question, a failure and a completed payment all return nothing. The member
// snapshot taken before sending is handed back through the second parameter.
std::optional<PaymentSent> frmMemberSavingUSE::payOnce(PayType type, std::optional<MemberStanding>& before) {
    const PayKind& kind = PayKindOf(type);
    // A payment goes for the member the last look-up showed, and for none where it showed none.
    if (!m_memberShown) return std::nullopt;
    // Held from the checks to the reply: a second press meanwhile pays nothing.
    UserRequestScope request(this, m_busy);
    if (!request.acquired()) return std::nullopt;
    // The amount and the points go out as typed, once they keep the rule for numbers.
    if (!TypedNumbersOf(txt보유금액->text().isEmpty() ? QList<QLineEdit*>{txt금액} : QList<QLineEdit*>{txt금액, txt보유금액}))
        return std::nullopt;
    const PaymentRefusal refusal = CheckPayment(txt금액->text(), txt보유금액->text(), m_MinPoints, m_MemberPoints);
    if (refusal != PaymentRefusal::None) {
        MsgBox(RefusalText(refusal));
        return std::nullopt;
    }
    // Points are never used without the code sent to the member.
    if (PointsNeedCode(txt보유금액->text()) && txt인증번호->text().trimmed().isEmpty()) {
        MsgBox(kPaymentNoCodeText);
        return std::nullopt;
    }
    // The answer and the dialog's survival are tested together, because the window can go away
    // while the question is open.
    if (MsgBox(kind.question, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes || !request.alive())
        return std::nullopt;

    PaymentFields fields;
    fields.memberNum = m_MemberNum;
    const int entry = Combo1->currentIndex();
    // Entry 0 sends the blank coupon's number, so the field is present though no coupon is used.
    // With no entry selected the optional stays empty and PaymentBody leaves the field out.
    if (entry >= 0 && entry < L1.size()) fields.couponNum = L1[entry].num;
    // The cash receipt is sent whole or not at all.
    if (kind.singleAttempt && !fields.couponNum) return std::nullopt;
    fields.points = txt보유금액->text();
    fields.code = txt인증번호->text();
    fields.caller = m_Caller;
    fields.total = txt금액->text();
    // What the payment is judged against should its reply be lost: the member as the server
    // holds them now, not as an earlier look-up showed them.
    before = LookUpStanding(m_Caller, txt번호->text(), m_MemberNum);
    if (!request.alive()) return std::nullopt;
    const ServerReply reply = SendPayment(kind, PaymentBody(kind, fields));
    if (!request.alive()) return std::nullopt;

    const PaymentOutcome outcome = ReadPaymentReply(reply);
    if (outcome.kind == PaymentOutcome::Kind::Nothing) return std::nullopt;
    // The server may have settled it: a second press could pay the order twice.
    const bool unknown = outcome.kind == PaymentOutcome::Kind::Unknown;
    // Switched off before the message box opens, so the buttons are already dead while staff read
    // the message.
    if (unknown) setPaymentsEnabled(false);
    MsgBox(outcome.message);
    if (!request.alive()) return std::nullopt;
    if (outcome.kind == PaymentOutcome::Kind::Lacking) refreshAfterPayment(kind, outcome);
    if (outcome.kind == PaymentOutcome::Kind::Done) accept();
    if (!unknown) return std::nullopt;
    // Built from the fields that were sent and not from the boxes, which could have been edited
    // during the wait. An empty points box becomes 0 points used.
    PaymentSent sent;
    sent.coupon = fields.couponNum.value_or(QString());
    sent.points = ReadTypedNumber(fields.points).value_or(0);
    sent.total = ReadTypedNumber(fields.total).value_or(0);
    // The server saves by payment type, so the comparison needs the rate of the type just used;
    // with another rate the expected move in points would be wrong.
    sent.rate = type == PayType::Card ? m_RateCard : type == PayType::CashReceipt ? m_RateCashReceipt : m_RateCash;
    sent.couponDiscount = m_CouponDiscount;
    sent.couponSaving = m_CouponSaving;
    sent.pointUseYN = m_PointUseYN;
    return sent;
}

// The member's points and coupons as the server now has them, with no coupon chosen.
void frmMemberSavingUSE::refreshAfterPayment(const PayKind& kind, const PaymentOutcome& outcome) {
    Combo1->clear();
    Combo1->addItem(QStringLiteral("사용안함"));
    L1 = {MemberCouponRow{}};
    // Has to come before Combo1_Click, which reads the box for the commands and the figures.
    if (!kind.keepsPointsOnRefresh) txt보유금액->setText(QStringLiteral("0"));
    Combo1->setCurrentIndex(0);
    Combo1_Click();
    if (outcome.pointnumbers) {
        lbl보유->setText(QStringLiteral("보유 : ") + *outcome.pointnumbers);
        // CheckPayment compares against this field and not the label, so both must be updated for
        // the next attempt to be held to the new points.
        m_MemberPoints = *outcome.pointnumbers;
    }
    for (const MemberCouponRow& coupon : outcome.coupons) {
        Combo1->addItem(coupon.name);
        L1.append(coupon);
    }
}

// ---------------------------------------------------------------------------------------
// The verification code

void frmMemberSavingUSE::인증번호_전송() { sendCode(false); }
void frmMemberSavingUSE::인증번호_재전송() { sendCode(true); }

// The code row takes the send command's place for the rest of the dialog's life.
void frmMemberSavingUSE::showCodeRow() {
    m_codeSent = true;
    CMD[5]->hide();
    frLayer[11]->show();
}

void frmMemberSavingUSE::setPaymentsEnabled(bool on) {
    // The hold left by an uncertain payment wins over any request to enable, so callers such as
    // followPoints and sendCodeOnce need not know about it.
    for (int i = 1; i <= 3; ++i) CMD[i]->setEnabled(on && !m_paymentsHeld);
}

// The first send enables the payment commands once the member has a code; the send again
// leaves them as they are.
void frmMemberSavingUSE::sendCode(bool again) {
    QPointer<frmMemberSavingUSE> self(this);
    // A code that may have gone out is not offered as failed: the member is looked up again,
    // and a second send tells whether one went ("있음") before anything is sent again.
    if (sendCodeOnce(again) && self)
        SettleWrite(this, WriteOutcome::Unknown,
                    {UnknownWriteText(QStringLiteral("인증번호 전송"), QStringLiteral("회원 정보를")), [this] { 번호_조회(); }});
}

// Asks, sends and handles the answer. Returns true only when it is unknown whether a code went
// out, which makes sendCode look the member up again; cancelled, failed and successful sends
// return false.
bool frmMemberSavingUSE::sendCodeOnce(bool again) {
    // A code goes to the member the last look-up showed, and to none where it showed none.
    if (!m_memberShown) return false;
    UserRequestScope request(this, m_busy);
    if (!request.acquired()) return false;
    if (MsgBox(QStringLiteral("인증번호를 전송하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes ||
        !request.alive())
        return false;
    const QString routine = again ? QStringLiteral("인증번호_재전송") : QStringLiteral("인증번호_전송");
    const ServerReply reply = PostConfirmCode(routine + QStringLiteral("(1)"), kConfirmCodePath, ConfirmCodeBody(m_MemberNum));
    if (!request.alive()) return false;
    switch (ReadConfirmCodeReply(reply)) {
    case ConfirmCodeAnswer::AlreadySent: {
        // A code already exists, so payments open before the question about another one. Staff who
        // decline can still use the earlier code in the row shown next.
        if (!again) setPaymentsEnabled(true);
        showCodeRow();
        if (MsgBox(QStringLiteral("이미 전송내역이 있습니다. 재전송하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) !=
                MsgResult::Yes ||
            !request.alive())
            return false;
        // The repeat goes to a path of its own and names the member by the phone number on show,
        // where the first request used the member number.
        const ServerReply resent = PostConfirmCode(QStringLiteral("인증번호_재전송(2)"), kConfirmCodeRefreshPath,
                                                   ConfirmCodeRefreshBody(Label17->text()));
        if (!request.alive()) return false;
        if (!again) setPaymentsEnabled(true);
        return ReadConfirmCodeReply(resent) == ConfirmCodeAnswer::Unknown;
    }
    case ConfirmCodeAnswer::Sent:
        showCodeRow();
        if (!again) setPaymentsEnabled(true);
        return false;
    case ConfirmCodeAnswer::Failed:
        MsgBox(QStringLiteral("error! 재시도해주세요"));
        return false;
    case ConfirmCodeAnswer::Unknown: return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// The look-up

void frmMemberSavingUSE::narrow() {
    picTerminate[1]->show();
    shpVLine->show();
    frLayer[0]->hide();
    frLayer[1]->hide();
    picTerminate[0]->hide();
    setFixedSize(kNarrowWidth, kHeight);
    // Lets the smaller window be drawn before the request starts. Events handled here can also
    // close the dialog, so the caller checks its pointer afterwards.
    QApplication::processEvents();
}

// Looks up the typed number and shows one member, a list to pick from, or a message. The result
// does not say that a member was found: false means the dialog went away or another request was
// running, and m_memberShown carries the finding.
bool frmMemberSavingUSE::번호_조회() {
    QPointer<frmMemberSavingUSE> self(this);
    // Cleared before anything can return early, so that after an empty box, a failed request or a
    // list, payOnce and sendCodeOnce refuse to act for the member shown earlier.
    m_memberShown = false;
    narrow();
    if (!self) return false;
    if (txt번호->text().isEmpty()) {
        MsgBox(QStringLiteral("휴대폰번호를 입력해주세요!"));
        return true;
    }
    UserRequestScope request(this, m_busy);
    if (!request.acquired()) return false;
    // Copied before the wait, so the reply is read against the number that was sent even if the
    // box is edited meanwhile.
    const QString phone = txt번호->text();
    const ServerReply reply =
        ServerPost(QStringLiteral("번호_조회"), kMemberLookupPath, MemberLookupBody(m_Caller, phone), QStringLiteral("_WinHttp"));
    if (!request.alive()) return false;
    // A failed request is read as no reply at all: an empty list of members.
    const MemberLookupReply found = ReadMemberLookupReply(reply.ok() ? reply.text : QString(), phone);
    switch (found.kind) {
    case MemberLookupReply::Kind::NoMember:
        if (MsgBox(QStringLiteral("회원이 존재하지않습니다.\r\n해당번호로 가입하시곘습니까?"), MsgIcon::Question,
                   MsgButtons::YesNo) != MsgResult::Yes)
            return true;
        if (!self) return true;
        // No sign-up window belongs to this program.
        WriteLog(QStringLiteral("  [") + kPointsForm + QStringLiteral("→번호_조회] 회원가입 ") + txt번호->text());
        reject();
        return true;
    case MemberLookupReply::Kind::OneMember:
        showMember(found);
        // Set after the fields are filled, so the flag does not vouch for a member that is half
        // loaded.
        m_memberShown = true;
        return true;
    case MemberLookupReply::Kind::MemberList:
        showMemberList(found.members);
        return true;
    case MemberLookupReply::Kind::Unreadable:
        // Clears the old member's data before the message box opens, so nothing of it remains
        // behind the message or for later use.
        forgetMember();
        MsgBox(kLoadFailedText);
        return true;
    }
    return true;
}

// Fills the dialog from one found member and widens it. The typed amount and points are left
// alone, so a look-up made to settle an uncertain payment does not lose them.
void frmMemberSavingUSE::showMember(const MemberLookupReply& found) {
    const MemberFields& m = found.member;
    Combo1->clear();
    Combo1->addItem(QStringLiteral("사용안함"));
    L1 = {MemberCouponRow{}};
    m_PointUseYN = m.PointUSEYN;
    m_PointUse = m.PointUSE;
    // One member's code never goes out with another member's payment.
    if (m.nums != m_MemberNum) txt인증번호->clear();
    m_MemberNum = m.nums;
    for (const MemberCouponRow& coupon : found.coupons) {
        // The combo entry and the L1 row are added as a pair, which keeps the coupon index valid
        // in Combo1_Click and payOnce.
        Combo1->addItem(coupon.name);
        L1.append(coupon);
    }
    Label10->setText(m.name);
    Label12->setText(m.sex);
    Label14->setText(m.birthday);
    Label17->setText(m.phone);
    // Hyphens are taken out, so "12-34" goes into the box as "1234", and later look-ups send the
    // number in that form.
    txt번호->setText(QString(m.phone).remove(QLatin1Char('-')));
    Label19->setText(m.level);
    Text8->setPlainText(m.memo);
    lbl보유->setText(QStringLiteral("보유 : ") + m.pointnumbers);
    m_MemberPoints = m.pointnumbers;
    lbl적립1->setText(PointRatesLine(m));
    m_RateCash = m.pcash;
    m_RateCard = m.pcard;
    m_RateCashReceipt = m.scashcard;
    Label21->setText(m.minscore);
    Label4->setText(MinimumPointsLine(m));
    m_MinPoints = m.minscore;
    Check1->setChecked(m.sns[0]);
    Check2->setChecked(m.sns[1]);
    Check3->setChecked(m.sns[2]);
    Check4->setChecked(m.sns[3]);

    frLayer[0]->show();
    frLayer[3]->hide();
    Combo1->setCurrentIndex(0);
    // Called by hand because setCurrentIndex does not fire activated. It comes after the rates and
    // point settings are stored, since the figures are computed from them, and it also resets the
    // coupon values of the previous member.
    Combo1_Click();
    picTerminate[1]->hide();
    shpVLine->hide();
    frLayer[1]->show();
    picTerminate[0]->show();
    setFixedSize(kWideWidth, kHeight);
}

// Empties all that showMember fills, so no number, rate or coupon of an earlier member is left to
// be used. The amount box keeps its text, as it belongs to the order and not to the member.
void frmMemberSavingUSE::forgetMember() {
    Combo1->clear();
    Combo1->addItem(QStringLiteral("사용안함"));
    L1 = {MemberCouponRow{}};
    for (QString* value : {&m_PointUseYN, &m_PointUse, &m_MemberNum, &m_RateCash, &m_RateCard, &m_RateCashReceipt,
                           &m_MinPoints, &m_MemberPoints})
        value->clear();
    // Reset to "0" and not cleared like the other fields, so that the coupon amounts remain
    // readable as numbers.
    m_CouponDiscount = m_CouponSaving = QStringLiteral("0");
    for (QLabel* label : {Label10, Label12, Label14, Label17, Label19, lbl보유, lbl적립1, lbl적립2, Label21, Label4, Label26,
                          lblValue[0], lblValue[1], lblValue[2]})
        label->clear();
    Text8->clear();
    for (QCheckBox* check : {Check1, Check2, Check3, Check4}) check->setChecked(false);
    txt보유금액->clear();
    txt인증번호->clear();
    // Clearing the points box raises no textEdited, so followPoints does not run and the commands
    // have to be switched off here.
    setPaymentsEnabled(false);
    CMD[5]->setEnabled(false);
}

// Shows the matches over the left side, with payments still refused because m_memberShown stays
// false. The number goes into column 0, the hidden one that takeListedMember reads.
void frmMemberSavingUSE::showMemberList(const QList<MemberListRow>& members) {
    frLayer[3]->show();
    frLayer[3]->raise();
    L2View->clear();
    L2 = members;
    for (const MemberListRow& m : members) L2View->addTopLevelItem(new QTreeWidgetItem({m.nums, m.name, m.phone}));
    // Preselecting the first row gives the arrows and the choose command something to work on at
    // once. An empty list, which a failed request also leads to, has no selection.
    if (L2View->topLevelItemCount() > 0) {
        L2View->setCurrentItem(L2View->topLevelItem(0));
        L2View->topLevelItem(0)->setSelected(true);
    }
}
