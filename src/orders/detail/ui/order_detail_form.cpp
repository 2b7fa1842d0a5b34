/*
 * Builds the common body of an order detail dialog, loads its order and checks what staff send
 * from it. A load through requestOrder() records the reply, its menu verdict and whether a
 * customer's text shaped it, and those members decide what may be shown, summed or edited. State
 * commands pass orderAsShown() and edits editAsShown(): both first judge a press held behind the
 * window's own command, then load the order again and compare. finishEdit() closes an edit with a
 * reload. The window may be gone after a wait, so the guard or the empty result is tested before
 * its members are touched again.
 */
#include "orders/detail/ui/order_detail_form.h"

#include "catalogue/order_text.h"
#include "common/files.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/tagged_reply.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "common/user_registry.h"
#include "orders/detail/detail_press.h"
#include "orders/detail/pickup_items.h"
#include "orders/entry/ui/order_entry_form.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/menu_picker_main.h"
#include "state/program_state.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// A refusal after a load that was cut or failed: nothing was saved, the order was not loaded.
const QString& kDetailLoadFailed = kLoadFailedText;
const QString kDetailSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");
// In place of the sum of an order whose reply broke off.
const QString& kDetailCutAmount = kUnreadText;
// The rectangles below are plain pixels on this fixed size; no layout moves them, so another size
// means working them out again.
constexpr int kDetailWidth = 1024;
constexpr int kDetailHeight = 768;
const QString kDetailFace = QStringLiteral("나눔고딕");
const QString kDetailRegistryApp = QStringLiteral("kvOrder");
const QString kDetailButtonStyle = QStringLiteral(
    "QPushButton { background: #F4F6FA; border: 1px solid #98B0C8; border-radius: 4px; color: #2F3542; }"
    "QPushButton:disabled { color: #A0A8B4; }");

QLineEdit* detailCountBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// One persons frame: a caption, a box and "명" for each count, and its "적용" button.
QFrame* detailPersonsFrame(QWidget* panel, const char* name, const QList<std::pair<QString, QLineEdit*>>& boxes,
                           QPushButton*& apply, const char* applyName) {
    // The persons frames made here share this one place in the 480 pixel wide panel (90 + 300 +
    // 90), so showPersonsFrame must leave just one of them visible.
    auto* frame = new QFrame(panel);
    frame->setObjectName(QString::fromUtf8(name));
    frame->setGeometry(90, 140, 300, 120);
    for (int i = 0; i < boxes.size(); ++i) {
        auto* caption = new QLabel(boxes[i].first, frame);
        caption->setObjectName(QStringLiteral("Label14"));
        caption->setGeometry(0, 8 + 40 * i, 80, 30);
        // The box was made on the panel and moves into the frame here. setParent puts it at the
        // new parent's corner, so its geometry has to be set after this line.
        boxes[i].second->setParent(frame);
        MakeNumberBox(boxes[i].second, boxes[i].first);
        boxes[i].second->setGeometry(85, 8 + 40 * i, 80, 30);
        auto* unit = new QLabel(QStringLiteral("명"), frame);
        unit->setObjectName(QStringLiteral("lblPS"));
        unit->setGeometry(170, 8 + 40 * i, 30, 30);
    }
    apply = new QPushButton(QStringLiteral("적용"), frame);
    apply->setObjectName(QString::fromUtf8(applyName));
    // Tall enough for two rows: it ends at 8 + 70 = 78, where the second row ends too (8 + 40 +
    // 30).
    apply->setGeometry(210, 8, 80, 70);
    apply->setAutoDefault(false);
    apply->setStyleSheet(kDetailButtonStyle);
    return frame;
}
}  // namespace

// The held presses get the addresses of m_shownReply, m_needsLook and m_shownLoads, not copies.
// They read them when a press is held and carried out, and for the run of a held press may put the
// older reply and look flag in their place.
OrderDetailForm::OrderDetailForm(const Shape& shape, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_shape(shape),
      m_held(this, shape.board, [this] { return shownOrderNo(); },
             {&m_shownReply, &m_needsLook, &m_shownLoads}) {
    setObjectName(shape.formName);
    setWindowTitle(shape.title);
    setModal(true);
    setFixedSize(kDetailWidth, kDetailHeight);
    setFont(QFont(kDetailFace, 11));
    // Laid over the main window's top left corner; without a main window the dialog keeps the
    // place it is given by default.
    if (QWidget* main = MainWindowWidget()) move(main->frameGeometry().topLeft());

    // Qt stacks later children above earlier ones, so the order of creation here is the stacking
    // order: background, title and state frames, grid, shadow, popup panels, wait sign. A widget
    // added afterwards lands on top, which is why the shadow and the panels are raised again when
    // they open.
    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("detailBackground"));
    background->setGeometry(rect());
    const QString skin = EntrySkinFile(QStringLiteral("0404.gif"));
    if (!skin.isEmpty()) {
        background->setPixmap(QPixmap(skin));
        background->setScaledContents(true);
    } else {
        background->setStyleSheet(QStringLiteral("background: #EEF1F6;"));
    }

    // Empty until a load names the order from its own reply.
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(20, 12, 600, 40);
    lblTitle->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 20));
    lblTitle->setStyleSheet(QStringLiteral("color: #2F3542;"));
    lblTerminate = new ClickLabel(QStringLiteral("✕"), this);
    lblTerminate->setObjectName(QStringLiteral("lblTerminate"));
    lblTerminate->setGeometry(960, 0, 60, 55);
    lblTerminate->setAlignment(Qt::AlignCenter);
    lblTerminate->setFont(QFont(kDetailFace, 20));
    lblTerminate->setCursor(Qt::PointingHandCursor);
    // Does nothing while a request of this window runs, so the window is not closed in the middle
    // of its wait.
    connect(lblTerminate, &ClickLabel::clicked, this, [this] {
        if (!UserRequestScope::isBlocked(this)) closeDialog();
    });

    // The three state panels lie on the same rectangle; showStatePanel shows one of them at most.
    for (int i = 0; i < 3; ++i) {
        picFrame[i] = new QFrame(this);
        picFrame[i]->setObjectName(QStringLiteral("picFrame_%1").arg(i));
        picFrame[i]->setGeometry(35, 610, 955, 145);
        picFrame[i]->setStyleSheet(QStringLiteral("QFrame#picFrame_%1 { background: white; border: 1px solid #C8CED8; }").arg(i));
        picFrame[i]->hide();
    }

    buildGrid();

    picShadow = new QLabel(this);
    picShadow->setObjectName(QStringLiteral("picShadow"));
    picShadow->setGeometry(rect());
    picShadow->hide();

    buildPersonsPanel();
    buildDateTimePanel();

    picWait = new QLabel(QStringLiteral("잠시만 기다려 주세요..."), this);
    picWait->setObjectName(QStringLiteral("picWait"));
    picWait->setAlignment(Qt::AlignCenter);
    picWait->setFixedSize(200, 100);
    const QString waitSkin = EntrySkinFile(QStringLiteral("0106.gif"));
    if (!waitSkin.isEmpty()) picWait->setPixmap(QPixmap(waitSkin).scaled(64, 64, Qt::KeepAspectRatio));
    picWait->setStyleSheet(QStringLiteral("background: white; border: 2px solid #98b0c8;"));
    picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2);
    picWait->hide();
}

// Makes a hidden panel in the middle of the window: (1024 - 480) / 2 = 272 across and (768 - 320)
// / 2 = 224 down. The window's size must be fixed before this runs. The close label comes back
// through `close`, and the caller names and connects it.
QFrame* OrderDetailForm::popupPanel(const char* name, const QString& title, ClickLabel*& close) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QString::fromUtf8(name));
    panel->setFixedSize(480, 320);
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 2px solid #98B0C8; border-radius: 8px; }")
                             .arg(QString::fromUtf8(name)));
    const QString skin = EntrySkinFile(QStringLiteral("0407.gif"));
    if (!skin.isEmpty()) {
        auto* picture = new QLabel(panel);
        picture->setGeometry(panel->rect());
        picture->setPixmap(QPixmap(skin));
        picture->setScaledContents(true);
    }
    auto* caption = new QLabel(title, panel);
    caption->setGeometry(20, 15, 300, 36);
    caption->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 16));
    close = new ClickLabel(QStringLiteral("✕"), panel);
    close->setGeometry(420, 5, 55, 50);
    close->setAlignment(Qt::AlignCenter);
    close->setCursor(Qt::PointingHandCursor);
    panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
    panel->hide();
    return panel;
}

void OrderDetailForm::buildPersonsPanel() {
    fra인원 = popupPanel("fra인원", QStringLiteral("인원 수정"), lbl인원Close);
    lbl인원Close->setObjectName(QStringLiteral("lbl인원Close"));
    Text8 = detailCountBox(fra인원, "Text8");
    Text9 = detailCountBox(fra인원, "Text9");
    Text10 = detailCountBox(fra인원, "Text10");
    Text11 = detailCountBox(fra인원, "Text11");
    Text12 = detailCountBox(fra인원, "Text12");
    fra총인원 = detailPersonsFrame(fra인원, "fra총인원", {{QStringLiteral("총인원"), Text8}}, cmd총원_확정, "cmd총원_확정");
    fra남여 = detailPersonsFrame(fra인원, "fra남여", {{QStringLiteral("남자"), Text9}, {QStringLiteral("여자"), Text10}},
                                 Command18, "Command18");
    fra대소 = detailPersonsFrame(fra인원, "fra대소", {{QStringLiteral("대인"), Text11}, {QStringLiteral("소인"), Text12}},
                                 Command19, "Command19");
    showPersonsFrame(0);
    connect(lbl인원Close, &ClickLabel::clicked, this, [this] { closePersons(); });
}

// Today's date is only a starting value here; the earliest date allowed is set again at each
// opening, since the window object may outlive the day it was made on.
void OrderDetailForm::buildDateTimePanel() {
    fra예약일시 = popupPanel("fra예약일시", QStringLiteral("예약일시 수정"), lbl예약일시Close);
    lbl예약일시Close->setObjectName(QStringLiteral("lbl예약일시Close"));
    DTPicker1 = new QDateEdit(QDate::currentDate(), fra예약일시);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setGeometry(40, 90, 400, 40);
    Combo3 = new QComboBox(fra예약일시);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->addItems(DetailHourItems());
    Combo3->setGeometry(40, 150, 190, 40);
    Combo4 = new QComboBox(fra예약일시);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo4->addItems(DetailMinuteItems());
    Combo4->setGeometry(250, 150, 190, 40);
    cmd예약일시_확정 = addButton(fra예약일시, "cmd예약일시_확정", QStringLiteral("날짜 수정"), QRect(40, 220, 400, 60));
    connect(lbl예약일시Close, &ClickLabel::clicked, this, [this] { closeDateTime(); });
}

void OrderDetailForm::buildGrid() {
    SPR = new Grid(this);
    SPR->setObjectName(QStringLiteral("SPR"));
    SPR->setGeometry(540, 110, 450, 300);
    // The columns add up to 400 and the row heading takes 30, so 430 of the 450 pixels are used
    // and the horizontal bar can stay off.
    SetUpOrderLineGrid(SPR, {35, 185, 60, 80, 40}, 30, GridHeaderPaint::DetailGradient);
    SPR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SPR->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SPR->setCornerHeading(QStringLiteral("NO"));
    B1 = new QFrame(this);
    B1->setFrameShape(QFrame::Box);
    B1->setStyleSheet(QStringLiteral("color: rgb(176, 176, 176);"));
    // The box reaches one pixel out on the left and top and two on the right and bottom, and lies
    // under the grid, so only its edge shows as a border.
    B1->setGeometry(SPR->x() - 1, SPR->y() - 1, SPR->width() + 3, SPR->height() + 3);
    B1->stackUnder(SPR);
}

// Gives the grid another place and other columns after it was built. The border box is a separate
// widget and does not follow the grid, so it is moved in the same step.
void OrderDetailForm::shapeMenuGrid(const QRect& place, const std::array<int, 5>& widths, int rowHeadingWidth,
                                    GridHeaderPaint header) {
    SPR->setGeometry(place);
    SetUpOrderLineGrid(SPR, widths, rowHeadingWidth, header);
    B1->setGeometry(SPR->x() - 1, SPR->y() - 1, SPR->width() + 3, SPR->height() + 3);
}

// Makes a caption cell and a value cell side by side and returns the value cell, two pixels to the
// right of the caption. A row 490 wide with a caption of 100 gets a value cell at 102 that is 388
// wide. The name frLayer given to that cell is what addButton looks for, so it must stay the same
// in both.
QFrame* OrderDetailForm::addRow(const QString& caption, const QRect& place, int captionWidth, QLabel** captionLabel) {
    auto* cell = new QFrame(this);
    cell->setObjectName(QStringLiteral("frLabel"));
    cell->setGeometry(place.left(), place.top(), captionWidth, place.height());
    cell->setStyleSheet(QStringLiteral("QFrame#frLabel { background: #E5ECF4; border: 1px solid #C8CED8; }"));
    auto* text = new QLabel(caption, cell);
    text->setObjectName(QStringLiteral("lblLabel"));
    text->setGeometry(cell->rect());
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);"));
    if (captionLabel) *captionLabel = text;
    auto* value = new QFrame(this);
    value->setObjectName(QStringLiteral("frLayer"));
    value->setGeometry(place.left() + captionWidth + 2, place.top(), place.width() - captionWidth - 2, place.height());
    value->setStyleSheet(QStringLiteral("QFrame#frLayer { background: white; border: 1px solid #C8CED8; }"));
    return value;
}

QPushButton* OrderDetailForm::addButton(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(place);
    // A dialog clicks its default or auto-default button on Enter; with both off, no command
    // starts from that key.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setStyleSheet(kDetailButtonStyle);
    // A value shown in the same row ends before the button, so a long value is never hidden under it.
    if (parent->objectName() == QStringLiteral("frLayer")) {
        // Only labels already in the row are shortened, so a value label has to be added before
        // its button. One reaching from 8 to 300 with a button at 220 ends at 216 afterwards; a
        // label that starts at or right of the button's left edge is left alone.
        for (QLabel* value : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRect r = value->geometry();
            if (r.intersects(place) && r.left() < place.left()) value->setGeometry(r.adjusted(0, 0, place.left() - 4 - r.right(), 0));
        }
    }
    return b;
}

QLabel* OrderDetailForm::addValueLabel(QWidget* frame, const char* name, const QString& text) {
    auto* label = new QLabel(text, frame);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(frame->rect().adjusted(8, 2, -8, -2));
    return label;
}

QPlainTextEdit* OrderDetailForm::addTextBox(QWidget* parent, const char* name, const QRect& place) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(place);
    box->setTabChangesFocus(true);
    return box;
}

QCheckBox* OrderDetailForm::addCloseSwitchCheck(QWidget* parent, const char* name, const QRect& place) {
    auto* box = new QCheckBox(QStringLiteral("상태 변경시 창닫기"), parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(place);
    return box;
}

// ---------------------------------------------------------------------------------------
// Opening and activation

void OrderDetailForm::prepareOpening() {
    // Every opening reads the switch and the remembered reason as they are now.
    DTPicker1->setMinimumDate(QDate::currentDate());
    // This sets the ticks but writes nothing back: the stored switch changes only when staff click
    // a box.
    setCloseSwitch(OpenCloseSwitch(m_shape.closeSwitch, m_shape.closeRule));
    // A window may have the many-line reason box, the one-line one or neither, so both pointers
    // are tested.
    if (m_reasonBox) m_reasonBox->setPlainText(rememberedReason());
    if (m_reasonLine) m_reasonLine->setText(rememberedReason());
    fra인원->hide();
    fra예약일시->hide();
    picShadow->hide();
    picWait->hide();
}

void OrderDetailForm::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, as when a minimised window is restored. It
    // must not prepare the opening again, or a reason staff had typed would be overwritten and an
    // open panel closed.
    if (!e->spontaneous()) {
        // Every text the window shows is shown as it stands: a customer's text is never read as
        // markup (a value such as "<b>…" or "<img …>").
        for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
        prepareOpening();
    }
    QDialog::showEvent(e);
    m_opening.shown();
    scheduleActivation();
}

bool OrderDetailForm::event(QEvent* e) {
    if (m_opening.activates(e)) scheduleActivation();
    return QDialog::event(e);
}

// QDialog itself would reject the dialog on Escape and click a default button on Enter, so these
// keys are taken here and not passed on.
void OrderDetailForm::keyPressEvent(QKeyEvent* e) {
    // The window closes only by its close label or a command.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// A show and the activation that follows it are one activation; it runs once the event that
// caused it is done, and not at all for a window that was closed meanwhile.
void OrderDetailForm::scheduleActivation() {
    if (m_activationPending) return;
    m_activationPending = true;
    // The timer is bound to the window, so it does not fire for one already destroyed. The flag is
    // cleared before the activation runs, so an activation that comes up during the load can be
    // scheduled again.
    QTimer::singleShot(0, this, [this] {
        m_activationPending = false;
        if (isVisible()) Form_Activate();
    });
}

void OrderDetailForm::Form_Activate() {
    // Not every activation loads: where FirstActivation answers no, the window keeps what it
    // shows.
    if (FirstActivation(m_shape.formName, m_FirstActivated)) reload();
}

void OrderDetailForm::reload() {
    // The load waits for the server and the window can end meanwhile. The guard is therefore
    // tested before m_loadFailed, which is a member of the window.
    const WindowGuard<OrderDetailForm> self(this);
    // What staff press while the order loads waits for the window to show it.
    UserRequestScope hold(this);
    m_loadFailed = false;
    load();
    if (self && m_loadFailed) showLoadFailed();
}

// ---------------------------------------------------------------------------------------
// Wait sign, shadow, panels

void OrderDetailForm::showWait(bool on) { ShowWaitSign(picWait, on); }

// Raises the shadow above all other children, so whoever opens a panel must call this first and
// raise the panel after it; the other way round the panel would lie under the shade.
void OrderDetailForm::showShadow() {
    picShadow->show();
    picShadow->raise();
    // Waiting events are handled here, so other handlers may run before the panel is shown.
    QCoreApplication::processEvents();
    QColor shade(0, 0, 0);
    ShowShadow(picShadow, shade, 0, 0);
}

void OrderDetailForm::hideShadow() { picShadow->hide(); }

void OrderDetailForm::openPanel(QFrame* panel) {
    showShadow();
    panel->show();
    panel->raise();
}

void OrderDetailForm::closePanel(QFrame* panel) {
    panel->hide();
    hideShadow();
}

void OrderDetailForm::openPersons() {
    showShadow();
    fra인원->show();
    fra인원->raise();
}

void OrderDetailForm::closePersons() {
    fra인원->hide();
    hideShadow();
}

void OrderDetailForm::openDateTime() {
    showShadow();
    fra예약일시->show();
    fra예약일시->raise();
}

void OrderDetailForm::closeDateTime() {
    fra예약일시->hide();
    hideShadow();
}

void OrderDetailForm::showTimeWords(const QString& time) {
    const PickupWords words = PickupWordsOf(time);
    selectHourItem(words.hour);
    selectMinuteItem(words.minute);
}

// Builds the minute list anew for each order, so an odd minute of the order shown before does not
// stay in it. 59분 gives seven entries and selects the last. An empty word leaves the list and its
// choice as they are.
void OrderDetailForm::selectMinuteItem(const QString& minuteWord) {
    if (minuteWord.isEmpty()) return;
    const QStringList items = DetailMinuteItemsWith(minuteWord);
    Combo4->clear();
    Combo4->addItems(items);
    Combo4->setCurrentIndex(int(items.indexOf(minuteWord)));
}

// Looks by meaning where the text differs: 오후 12시 selects 오후 0시, entry 12 of the list. Words that
// name no hour leave the earlier choice standing.
void OrderDetailForm::selectHourItem(const QString& hourWords) {
    QStringList items;
    for (int i = 0; i < Combo3->count(); ++i) items << Combo3->itemText(i);
    if (const int i = HourItemIndex(items, hourWords); i >= 0) Combo3->setCurrentIndex(i);
}

// 0 is the total, 1 men and women, 2 adults and children; typedPersons uses the same numbers, so
// both must change together.
void OrderDetailForm::showPersonsFrame(int frame) {
    fra총인원->setVisible(frame == 0);
    fra남여->setVisible(frame == 1);
    fra대소->setVisible(frame == 2);
}

// Only the boxes of the chosen frame must hold proper numbers; when they do not, the result is
// empty and the caller must send nothing. All five boxes are then handed on together with the
// frame number, and a box without text counts as 0.
std::optional<PersonCount> OrderDetailForm::typedPersons(int frame) {
    const QList<QLineEdit*> counted = frame == 1   ? QList<QLineEdit*>{Text9, Text10}
                                      : frame == 2 ? QList<QLineEdit*>{Text11, Text12}
                                                   : QList<QLineEdit*>{Text8};
    if (!TypedNumbersOf(counted)) return std::nullopt;
    const auto count = [](const QLineEdit* box) {
        const QString text = NumberBoxText(box);
        return text.isEmpty() ? QStringLiteral("0") : text;
    };
    const PersonBoxes boxes{count(Text8), count(Text9), count(Text10), count(Text11), count(Text12)};
    return PersonCount::fromBoxes(QString::number(frame), boxes);
}

// An index outside 0 to 2 matches no panel and hides all three; showLoadFailed passes -1 for that.
void OrderDetailForm::showStatePanel(int index) {
    for (int i = 0; i < 3; ++i) picFrame[i]->setVisible(i == index);
}

void OrderDetailForm::showOrderMenu(const OrderMenuRows& menu, const QString& selection) {
    // Only a whole menu is shown and kept for the picker. Otherwise the shared selection is
    // emptied, so that the menu of an order opened earlier is not taken for this one's.
    if (m_loadVerdict != OrderReplyVerdict::Whole) {
        g_Selection.g_MenuSelection.clear();
        return;
    }
    g_Selection.g_MenuSelection = selection;
    fillMenuGrid(menu);
}

// Adds its rows below those already in the grid, so the rows must have been cleared before, as
// requestOrder does. Calling it twice for one load would list the menu twice.
void OrderDetailForm::fillMenuGrid(const OrderMenuRows& menu) {
    for (const OrderMenuRow& line : menu.rows) {
        const int row = SPR->maxRows() + 1;
        SPR->setMaxRows(row);
        SPR->setText(2, row, line.menu);
        SPR->setText(3, row, line.count);
        SPR->setText(4, row, line.price);
        // Column 5 carries the row's kind, and the loop below reads it back to choose colour and
        // size. Changing the words of kind() without that comparison would paint main rows as
        // options.
        SPR->setText(5, row, line.kind());
    }
    for (int row = 1; row <= SPR->maxRows(); ++row) {
        const bool main = SPR->text(5, row) == QStringLiteral("main");
        for (int col = 1; col <= 5; ++col)
            SPR->setCellColours(col, row, QColor(), main ? QColor(Qt::black) : QColor(80, 80, 80));
        SPR->setRowFontSize(row, main ? 11 : 10);
    }
}

// ---------------------------------------------------------------------------------------
// Close-after-change switch and remembered reason

void OrderDetailForm::addCloseSwitchBox(QCheckBox* box) {
    m_switchBoxes << box;
    // Connected to clicked, which setChecked does not raise. setCloseSwitch can therefore tick
    // every box alike without running this again or writing the switch at each opening.
    connect(box, &QCheckBox::clicked, this, HandedOn(this, [this](bool on) {
        setCloseSwitch(on ? 1 : 0);
        m_shape.closeSwitch.write(m_AutoCancel);
    }));
}

void OrderDetailForm::setCloseSwitch(int value) {
    m_AutoCancel = value;
    for (QCheckBox* box : m_switchBoxes) box->setChecked(value == 1);
}

// What follows a state change: only the value 1 closes the window, and any other loads the order
// again so that it shows its new state.
void OrderDetailForm::closeOrReload() {
    if (m_AutoCancel == 1)
        closeDialog();
    else
        reload();
}

// The close label and a finished command both end here, so the Accepted result does not tell which
// of them closed the window.
void OrderDetailForm::closeDialog() {
    fra인원->hide();
    fra예약일시->hide();
    picShadow->hide();
    picWait->hide();
    done(QDialog::Accepted);
}

QString OrderDetailForm::rememberedReason() const {
    return UserRegistryValue(kDetailRegistryApp, QStringLiteral("AutoText"), m_shape.reasonKey);
}

// Kept under the window's own reasonKey, the one rememberedReason reads, so the next opening fills
// the reason box with it.
void OrderDetailForm::rememberReason(const QString& reason) {
    SaveUserRegistryValue(kDetailRegistryApp, QStringLiteral("AutoText"), m_shape.reasonKey, reason);
}

// ---------------------------------------------------------------------------------------
// Requests

std::optional<QString> OrderDetailForm::requestOrder(const QString& routine, const QString& path,
                                                     const QString& numberField, qint32 orderNo,
                                                     const QString& channel, PosBoard board,
                                                     const OrderReplyShape& shape) {
    RequestBody body;
    body.add(numberField, orderNo);
    ServerReply order;
    // An empty result here means that the window is gone. It returns before any member is touched,
    // and unlike the empty reply below it does not mark the load as failed.
    const bool alive = withWait([&] { order = ServerPost(routine, path, body, channel); });
    if (!alive) return std::nullopt;
    // A failed request is read as an empty reply, so both take the same way out below.
    const QString reply = order.ok() ? order.text : QString();
    // The order of these three steps matters. noteLoad sets the verdict from the menu field,
    // noteShaped may lower it to Cut, and the hand-over text is noted with the verdict that
    // results. With the first two swapped, a shaped reply could count as whole.
    noteLoad(ReadOrderMenuField(reply, shape));
    noteShaped(reply);
    NotePosText(PosHandoffFile(board, reply, orderNo), m_loadVerdict);
    if (reply.trimmed().isEmpty()) {
        // Nothing of the reply is applied: the window keeps what it showed, so no default
        // (cash, no menu, 0원) stands beside the order's values as if it had been loaded.
        markLoadFailed();
        return std::nullopt;
    }
    // Painting is still off when the reply is returned, so the load that asked for it has to turn
    // it on again once the rows are filled.
    SPR->setReDraw(false);
    SPR->clearRows();
    g_Selection.g_MenuSelection.clear();
    return reply;
}

// Leaves the window readable but takes its input away: panels closed, state panels hidden, and
// buttons, lists and boxes disabled. Painting is turned on first because the load may have stopped
// while it was off. The close label is none of the disabled kinds, so staff can still leave.
void OrderDetailForm::showLoadFailed() {
    SPR->setReDraw(true);
    closePersons();
    closeDateTime();
    showStatePanel(-1);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            w->setEnabled(false);
    }
    MsgBox(kDetailLoadFailed, MsgIcon::Exclamation);
}

// Runs one request under the wait sign with the window's input held. False means that the window
// is gone, and the caller must then return without touching it. The guard is tested before the
// request as well, so nothing is sent for a window that ended while the sign came up.
bool OrderDetailForm::withWait(const std::function<void()>& request) {
    const WindowGuard<OrderDetailForm> self(this);
    UserRequestScope hold(this);
    showWait(true);
    if (!self) return false;
    request();
    // An unload during the wait (a logout, the board's end) leaves the window standing until
    // the wait is over, but it is gone for everything after it.
    if (!self) return false;
    showWait(false);
    return true;
}

WriteOutcome OrderDetailForm::settleWrite(WriteOutcome outcome, const QString& command) {
    return SettleWrite(this, outcome, {UnknownWriteText(command, QStringLiteral("주문 내용을")), [this] { reload(); }});
}

// Refuses an edit at once, without asking the server, when the window's own load was cut; a shaped
// reply counts as cut here too. An order that showed no menu may still have its other fields
// edited, while menuEditAllowed demands a whole menu.
bool OrderDetailForm::fieldEditAllowed(qint32 orderNo, const DetailEdit& edit, const std::function<void()>& closePanels) {
    if (m_loadVerdict == OrderReplyVerdict::Cut) {
        MsgBox(kDetailLoadFailed, MsgIcon::Exclamation);
        return false;
    }
    return editAsShown(orderNo, edit, closePanels);
}

// Checks the order twice around the picker, once before it opens and once before the choice is
// handed back, so a confirmed pick costs two extra loads. Both checks use the same rules and
// differ only in what staff are told was not done. An empty result means that nothing is to be
// sent, and staff have already been told where there was something to tell.
std::optional<QString> OrderDetailForm::pickMenuAsShown(qint32 orderNo, const QString& caller, const DetailEdit& edit) {
    const WindowGuard<OrderDetailForm> self(this);
    DetailEdit opening = edit;
    opening.notDone = QStringLiteral("메뉴 선택을 열지 않았습니다.");
    if (!menuEditAllowed() || !editAsShown(orderNo, opening)) return std::nullopt;
    // The menu the window shows, which the check just found the server holding still.
    g_Selection.g_MenuSelection = TOKEN_Order(m_shownReply);
    const bool confirmed = OpenMenuPicker(caller);
    if (!self || !confirmed) return std::nullopt;
    // Copied before the second check, because that check waits for a load and the selection is
    // shared by the whole program.
    const QString chosen = g_Selection.g_MenuSelection;
    // The picker stood open while staff chose: another device may have changed the menu meanwhile.
    if (!editAsShown(orderNo, edit)) return std::nullopt;
    return chosen;
}

// Two comparisons cover two stretches of time. For a press held behind the window's own command,
// what was shown at the press is compared with what is shown now; then what is shown now is
// compared with a fresh load. A window without a board kind has nothing to compare by, and the
// edit goes.
bool OrderDetailForm::editAsShown(qint32 orderNo, const DetailEdit& edit, const std::function<void()>& closePanels) {
    const BoardKind* kind = m_shape.board;
    if (!kind) return true;
    // Set down before the write goes, because finishEdit knows only the outcome and takes from
    // here which fields the edit wrote.
    m_editSets = {};
    for (const SentField& field : edit.sends) m_editSets.fields << field.names;
    m_editSets.menu = edit.wholeMenu;
    if (!behindOwnCommandsLeft(orderNo, false, edit, QStringLiteral("수정을 보내지 않음"), closePanels)) return false;
    const std::optional<OwnOrderLoad> now = loadAtPress(orderNo);
    if (!now) return false;
    const DetailPressVerdict verdict = JudgeDetailEdit(*kind, orderNo, m_shownReply, m_needsLook, *now, edit);
    if (verdict.press == DetailPress::Go) return true;
    refuseAtPress(orderNo, verdict, QStringLiteral("수정을 보내지 않음"), closePanels);
    return false;
}

// Ends an edit after its write. An unknown outcome goes to settleWrite with the panels closed, and
// is not counted as the window's own change. The other outcomes load the order again, a refused
// one too, so that the boxes hold the server's values when staff read the message.
void OrderDetailForm::finishEdit(WriteOutcome outcome, const std::function<void()>& closePanels) {
    const WindowGuard<OrderDetailForm> self(this);
    if (outcome == WriteOutcome::Unknown) {
        if (closePanels) closePanels();
        settleWrite(outcome, QStringLiteral("수정"));
        return;
    }
    // Noted before the reload, since the window may end during it. Presses held behind this edit
    // then take the changed fields as the window's own and not as a change made elsewhere.
    if (outcome == WriteOutcome::Done) ownCommandWent(m_editSets);
    reload();
    if (!self) return;
    if (closePanels) closePanels();
    showWait(false);
    if (outcome == WriteOutcome::Refused) MsgBox(kDetailSaveFailed, MsgIcon::Exclamation);
}

void OrderDetailForm::noteShaped(const QString& reply) {
    m_shownReply = reply;
    // A held press compares this count before and after its run. If it did not move, the press
    // loaded nothing, and the window is put back to what it showed before; every load that sets
    // the reply must therefore count.
    ++m_shownLoads;
    m_needsLook = OwnReplyNeedsLook(true, reply);
    // A shaped reply is never whole, whatever its menu field read: nothing of it is edited,
    // summed, printed or handed over.
    if (m_needsLook) m_loadVerdict = OrderReplyVerdict::Cut;
    // The three widgets are made together in showNeedsLook, so testing one pointer answers for all
    // of them.
    if (m_needsLook || !lblLook) return;
    lblLook->hide();
    txtLook->hide();
    cobLookPanel->hide();
}

// Puts the raw reply and a list of state panels where the order's fields would stand. The widgets
// are made at first need and fill the column above the state panel: notice 70 to 126, text 130 to
// 560, list 566 to 604, panel from 610. The entries of `panels` must follow the order of picFrame,
// because the chosen index is used as the panel's number.
void OrderDetailForm::showNeedsLook(const QString& listWord, const QString& entryWord, qint32 orderNo,
                                    const QString& reply, const QStringList& panels) {
    const QString number = QString::number(orderNo);
    if (!lblLook) {
        lblLook = new QLabel(this);
        lblLook->setObjectName(QStringLiteral("lblLook"));
        lblLook->setGeometry(35, 70, 490, 56);
        lblLook->setWordWrap(true);
        lblLook->setTextFormat(Qt::PlainText);
        lblLook->setStyleSheet(QStringLiteral("background: #FFF4E0; color: #B03000; border: 1px solid #E0A060;"));
        txtLook = new QPlainTextEdit(this);
        txtLook->setObjectName(QStringLiteral("txtLook"));
        txtLook->setGeometry(35, 130, 490, 430);
        txtLook->setReadOnly(true);
        cobLookPanel = new QComboBox(this);
        cobLookPanel->setObjectName(QStringLiteral("cobLookPanel"));
        cobLookPanel->setGeometry(35, 566, 490, 38);
        connect(cobLookPanel, &QComboBox::activated, this, HandedOn(this, [this](int index) { showStatePanel(index); }));
    }
    // Nothing the customer's text may have written stands as the order's: the number is the
    // row's, and the reply is shown as the text it is.
    lblTitle->setText(listWord + u' ' + number + QStringLiteral("번 ") + entryWord);
    lblLook->setText(NeedsLookSentence(listWord, entryWord, number) + QStringLiteral(" 상태는 아래에서 골라 바꿔주세요."));
    txtLook->setPlainText(reply);
    cobLookPanel->clear();
    cobLookPanel->addItems(panels);
    cobLookPanel->setCurrentIndex(panels.isEmpty() ? -1 : 0);
    cobLookPanel->setVisible(!panels.isEmpty());
    // Setting the index in code does not raise activated, so the first panel has to be shown by
    // hand.
    if (!panels.isEmpty()) showStatePanel(0);
    for (QWidget* w : std::initializer_list<QWidget*>{lblLook, txtLook, cobLookPanel}) w->raise();
    lblLook->show();
    txtLook->show();
    // The look widgets were just raised above everything, so the shadow, the popup panels and the
    // wait sign go back on top, in that order.
    picShadow->raise();
    fra인원->raise();
    fra예약일시->raise();
    picWait->raise();
}

// The check before a state command; true means that it may be sent. It follows the steps of
// editAsShown, but also asks that the state be the one shown, or the one the window's own commands
// should have left.
bool OrderDetailForm::orderAsShown(qint32 orderNo, const QList<SentField>& sends, const HandStep& step) {
    const BoardKind* kind = m_shape.board;
    if (!kind) return true;
    if (!behindOwnCommandsLeft(orderNo, true, {.sends = sends}, QStringLiteral("명령을 보내지 않음"), {})) return false;
    const std::optional<OwnOrderLoad> now = loadAtPress(orderNo);
    if (!now) return false;
    const DetailPressVerdict verdict = JudgeDetailPress(*kind, orderNo, m_shownReply, m_needsLook, *now, sends);
    if (verdict.press != DetailPress::Go) {
        refuseAtPress(orderNo, verdict, QStringLiteral("명령을 보내지 않음"), {});
        return false;
    }
    // An ordinary window is done here. Where a customer's text shaped the reply shown, staff chose
    // the step by hand, and HandStepConfirmed decides with the reply just loaded.
    return !m_needsLook || HandStepConfirmed(*kind, orderNo, now->reply, step, m_shape.formName);
}

// True for an ordinary press, which was not held behind a command of this window. For a held one
// it compares two replies already at hand and sends no request. The board kind is used without a
// test, so callers must have found it set.
bool OrderDetailForm::behindOwnCommandsLeft(qint32 orderNo, bool state, const DetailEdit& edit, const QString& what,
                                            const std::function<void()>& closePanels) {
    const DetailHeldPresses::Behind* behind = m_held.behindOwnCommands();
    // A window that shows a reply a customer's text shaped takes nothing of it as the order's.
    if (!behind || m_needsLook) return true;
    const DetailPressVerdict verdict =
        JudgeBehindOwnCommands(*m_shape.board, orderNo, behind->pressed, m_shownReply, behind->set, state, edit);
    if (verdict.press == DetailPress::Go) return true;
    refuseAtPress(orderNo, verdict, what, closePanels);
    return false;
}

// Empty only when the window is gone; a load that failed still comes back as a value, for the
// judge to turn into LoadFailed. The result is not applied to the window, whose shown reply stays
// the thing to compare with.
std::optional<OwnOrderLoad> OrderDetailForm::loadAtPress(qint32 orderNo) {
    OwnOrderLoad now;
    const OwnOrderPointer shown = OwnOrderPointerOfReply(*m_shape.board, orderNo, m_shownReply);
    if (!withWait([&] { now = LoadOwnOrder(*m_shape.board, shown); })) return std::nullopt;
    return now;
}

// Tells staff why nothing was sent. After a failed load the panels stay open and the window is not
// loaded again, so typed values are still there for another try. In the other cases the panels
// close and the order is reloaded first, so the message is read beside the order as it now stands.
void OrderDetailForm::refuseAtPress(qint32 orderNo, const DetailPressVerdict& verdict, const QString& what,
                                    const std::function<void()>& closePanels) {
    const WindowGuard<OrderDetailForm> self(this);
    if (verdict.press != DetailPress::LoadFailed) {
        WriteLog(m_shape.formName + QStringLiteral(" ... 주문 ") + QString::number(orderNo) +
                 QStringLiteral(": 창에 보인 주문과 달라 ") + what + QStringLiteral(" (") + verdict.text + u')');
        if (closePanels) closePanels();
        // The window shows the server's truth before it takes a command again.
        reload();
        if (!self) return;
    }
    MsgBox(verdict.text, verdict.press == DetailPress::Moved ? MsgIcon::Information : MsgIcon::Exclamation);
}

// m_loadAnswered is set for an empty or failed reply as well, because requestOrder calls this
// before it looks at the text. It tells that a request came back, not that the order was loaded.
void OrderDetailForm::noteLoad(const OrderMenuField& load) {
    m_loadVerdict = load.verdict;
    m_loadAnswered = true;
}

// A sum over a menu that broke off would be too low, so any verdict but Whole shows the unread
// text in its place.
QString OrderDetailForm::amountShown(const QString& sum) const {
    return m_loadVerdict == OrderReplyVerdict::Whole ? sum : kDetailCutAmount;
}

bool OrderDetailForm::menuEditAllowed() {
    if (m_loadVerdict == OrderReplyVerdict::Whole) return true;
    MsgBox(kDetailLoadFailed, MsgIcon::Exclamation);
    return false;
}

// Runs a command with the window's input held from its first check to its last reload, so no
// second command slips in between its waits. The result tells whether the work was started, not
// whether the command succeeded.
bool OrderDetailForm::command(const std::function<void()>& work) {
    if (UserRequestScope::isBlocked(this)) return false;
    UserRequestScope hold(this);
    if (!hold.acquired()) return false;
    work();
    return true;
}
