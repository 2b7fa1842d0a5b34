/*
 * Builds and runs the modal window in which items are chosen for one order kind. OpenMenuPicker
 * sets the opening state and enters exec(); the first activation loads the tables, and
 * Show_MainMenu and Show_Menu fill the category buttons and tiles from what tables() finds for
 * m_Caller. The picked lines live as text in m_SELECTED: a dialog's line, a new count or a
 * deletion goes into that text first, then Draw_Order redraws the frames and totals from it.
 * Confirm copies m_SELECTED to g_Selection; cancel and the idle timeout clear the done flag and
 * leave the stored selection as it was.
 */
#include "pickers/ui/menu_picker_main.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/text_utils.h"
#include "common/thousands.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/user_request.h"
#include "common/ui/window_effects.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/menu_picker_art.h"
#include "pickers/ui/menu_select_sub.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QShowEvent>
#include <QTimer>

namespace {

const QString kWindowName = QStringLiteral("MenuSelectMain");
const QString kButtonGrey = QStringLiteral("background: #CECECE;");
const QString kButtonPressed = QStringLiteral("background: #808080;");

QLabel* label(QWidget* parent, const QRect& place, Qt::Alignment align = Qt::AlignCenter) {
    return PickerLabel(parent, place, align);
}

// The picture of a skin file, or nothing when it is missing (the caller keeps plain styling).
bool setSkin(QLabel* l, const QString& file) {
    const QString path = PickerSkinFile(file);
    if (path.isEmpty()) return false;
    const QPixmap pm(path);
    // A file that exists but cannot be decoded counts as missing, so the caller's plain style
    // applies then too.
    if (pm.isNull()) return false;
    l->setPixmap(pm);
    l->setScaledContents(true);
    return true;
}

// Finds the main window by object name among the top-level widgets. Null when there is none; the
// constructor then does not move the picker.
QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmMainMDI")) return w;
    return nullptr;
}

}  // namespace

// Builds the widgets once for the life of the picker. Siblings stack in order of creation, so the
// background comes first and the shadow last. No menu data is read and the countdown does not
// start here; Form_Activate does both for an opening.
frmMenuSelectMain::frmMenuSelectMain(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmMenuSelectMain"));
    setWindowTitle(QStringLiteral("메뉴선택"));
    setFixedSize(1024, 768);
    // Read once, at construction, not at each opening.
    if (QWidget* main = mainWindow()) move(main->pos());

    auto* background = label(this, rect());
    const bool skinned = setSkin(background, QStringLiteral("0501.gif"));
    if (!skinned) background->setStyleSheet(QStringLiteral("background: #2F3542;"));

    buildCategoryButtons();
    buildTiles();
    buildLineFrames();
    buildCommands();

    페이지 = label(this, QRect(734, 530, 60, 41));
    페이지->setStyleSheet(QStringLiteral("color: white;"));
    img페이지 = label(this, QRect(754, 372, 20, 20));
    img페이지->setPixmap(PickerPicture(2, QSize(20, 20)));
    img페이지->hide();

    주문수 = label(this, QRect(837, 641, 45, 31));
    주문금액 = label(this, QRect(880, 641, 140, 31), Qt::AlignRight | Qt::AlignVCenter);
    ssp타이머 = label(this, QRect(730, 697, 75, 45));
    ssp타이머->setObjectName(QStringLiteral("ssp타이머"));
    ssp타이머->setText(QStringLiteral("30초"));
    for (QLabel* l : {주문수, 주문금액, ssp타이머}) l->setStyleSheet(QStringLiteral("color: white; font-size: 16pt;"));
    // The window's skin picture carries the totals' captions; without it they are written
    // above the figures.
    if (!skinned) {
        // Over the middle of the count and over the right end of the amount, as the figures stand.
        const struct {
            const char* text;
            QRect place;
            Qt::Alignment align;
        } captions[] = {{"주문수", QRect(822, 621, 75, 20), Qt::AlignCenter},
                        {"주문금액", QRect(904, 621, 116, 20), Qt::AlignRight | Qt::AlignVCenter}};
        for (const auto& [text, place, align] : captions) {
            QLabel* caption = label(this, place, align);
            caption->setText(QString::fromUtf8(text));
            caption->setStyleSheet(QStringLiteral("color: #C8CDD7; font-size: 10pt;"));
        }
    }

    // The backdrop under a count or option dialog leaves the order list, its scroll
    // commands and the totals undarkened.
    picShadow = label(this, rect());
    // The shadow is the window minus this rounded rectangle, x 800 to 1025 and y 95 to 680. That
    // spares the list strip, the scroll commands, which end at y 621, and the totals, which end at
    // y 672. If one of them moves, the hole has to move with it.
    QPainterPath hole;
    hole.addRoundedRect(QRectF(800, 95, 225, 585), 10, 10);
    picShadow->setMask(QRegion(rect()).subtracted(QRegion(hole.toFillPolygon().toPolygon())));
    picShadow->hide();

    // Built stopped. Form_Activate starts it, and picMenu_Click halts it while a dialog runs its
    // own countdown.
    Timer3 = new QTimer(this);
    Timer3->setInterval(500);
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3_Timer(); });
}

// A category button is two labels on one rectangle: the picture, and above it a transparent click
// label, created second, for caption and clicks. 대분류_Click reads the caption back as the
// category's key, so it must stay the exact name.
void frmMenuSelectMain::buildCategoryButtons() {
    const int lefts[kCategoryButtons] = {144, 309, 474, 639, 804};
    for (int i = 0; i < kCategoryButtons; ++i) {
        대분류면[i] = label(this, QRect(lefts[i], 5, 156, 89));
        대분류면[i]->setPixmap(PickerPicture(1, 대분류면[i]->size()));
        ClickLabel* b = PickerClickLabel(this, QRect(lefts[i], 5, 156, 89));
        b->setWordWrap(true);
        b->setObjectName(QStringLiteral("대분류%1").arg(i));
        b->setStyleSheet(QStringLiteral("color: white; font-size: 14pt; font-weight: bold; background: transparent;"));
        대분류[i] = b;
        connect(b, &ClickLabel::clicked, this, [this, i] { 대분류_Click(i); });
    }
}

// Lays the tiles in rows of five, 144 pixels apart across and 153 down. Tile 7 is the third in the
// second row, at x 21 + 288 = 309 and y 105 + 153 = 258. They start hidden; Show_Menu shows those
// that get an item.
void frmMenuSelectMain::buildTiles() {
    const QString skin = PickerSkinFile(QStringLiteral("0502.gif"));
    for (int k = 0; k < kItemTiles; ++k) {
        Tile& t = picMenu[k];
        t.picMenu = PickerClickLabel(this, QRect(21 + 144 * (k % 5), 105 + 153 * (k / 5), 132, 141));
        t.picMenu->setObjectName(QStringLiteral("picMenu%1").arg(k));
        if (skin.isEmpty() || !setSkin(t.picMenu, QStringLiteral("0502.gif")))
            t.picMenu->setStyleSheet(QStringLiteral("background: white;"));
        FormRound(t.picMenu, 20);
        t.메뉴사진 = label(t.picMenu, QRect(0, 0, 132, 70));
        t.메뉴사진->setScaledContents(true);
        t.메뉴이름 = label(t.picMenu, QRect(1, 75, 130, 38));
        t.메뉴이름->setWordWrap(true);
        t.메뉴이름->setStyleSheet(QStringLiteral("color: black; font-weight: bold; background: transparent;"));
        t.가격 = label(t.picMenu, QRect(0, 114, 132, 24));
        t.가격->setStyleSheet(QStringLiteral("color: #C0392B; background: transparent;"));
        // A click on the picture, the name or the price is a click on the tile.
        for (QLabel* part : {t.메뉴사진, t.메뉴이름, t.가격}) part->setAttribute(Qt::WA_TransparentForMouseEvents);
        t.picMenu->hide();
        connect(t.picMenu, &ClickLabel::clicked, this, [this, k] { picMenu_Click(k); });
    }
}

// Builds the line frames ahead of use. picBack is the fixed strip and picList the sheet that
// slides inside it, clipped by its parent. Frames are 135 high and 140 apart, so three fill the
// strip exactly: 2 * 140 + 135 = 415. Frame i stands for line i of the selection, which is why the
// click handlers are given i.
void frmMenuSelectMain::buildLineFrames() {
    picBack = new QWidget(this);
    picBack->setGeometry(815, 153, 189, 415);
    picList = new QWidget(picBack);
    picList->setGeometry(0, 0, 189, 415);
    QFont f(QStringLiteral("Mapo당인리발전소"));
    f.setPointSize(12);
    picList->setFont(f);
    for (int i = 0; i < int(lines.size()); ++i) {
        LineFrame& l = lines[i];
        l.SetNum_Frame = new QWidget(picList);
        l.SetNum_Frame->setGeometry(0, 140 * i, 189, 135);
        // Created first in its frame, so the texts and buttons lie above it.
        auto* face = label(l.SetNum_Frame, QRect(0, 0, 189, 135));
        if (!setSkin(face, QStringLiteral("0503.gif"))) face->setStyleSheet(QStringLiteral("background: #F4F1EA; border-radius: 8px;"));
        l.SetSerial = label(l.SetNum_Frame, QRect(0, 2, 20, 19));
        l.SetMenuName = label(l.SetNum_Frame, QRect(15, 25, 160, 39), Qt::AlignHCenter | Qt::AlignTop);
        l.SetMenuName->setWordWrap(true);
        l.SetMenuName->setStyleSheet(QStringLiteral("font-weight: bold;"));
        l.SetPrice = label(l.SetNum_Frame, QRect(10, 54, 170, 20), Qt::AlignRight | Qt::AlignVCenter);
        l.SetOptionMenu = label(l.SetNum_Frame, QRect(10, 66, 170, 43), Qt::AlignLeft | Qt::AlignTop);
        l.SetOptionMenu->setWordWrap(true);
        QFont small = f;
        small.setPointSize(9);
        l.SetOptionMenu->setFont(small);
        l.SetNum_Sub = PickerClickLabel(l.SetNum_Frame, QRect(11, 99, 32, 30), QStringLiteral("-"));
        l.SetNum = label(l.SetNum_Frame, QRect(43, 100, 101, 28));
        l.SetNum_Add = PickerClickLabel(l.SetNum_Frame, QRect(146, 99, 32, 30), QStringLiteral("+"));
        l.Set_Delete = PickerClickLabel(l.SetNum_Frame, QRect(149, 0, 40, 36), QStringLiteral("✕"));
        for (ClickLabel* b : {l.SetNum_Sub, l.SetNum_Add}) {
            b->setStyleSheet(kButtonGrey);
            connect(b, &ClickLabel::pressed, b, [b] { b->setStyleSheet(kButtonPressed); });
            connect(b, &ClickLabel::released, b, [b] { b->setStyleSheet(kButtonGrey); });
        }
        // The second press of a double click is one more press; holding does not repeat.
        connect(l.SetNum_Sub, &ClickLabel::clicked, this, [this, i] { SetNum_Sub_Click(i); });
        connect(l.SetNum_Sub, &ClickLabel::doubleClicked, this, [this, i] { SetNum_Sub_Click(i); });
        connect(l.SetNum_Add, &ClickLabel::clicked, this, [this, i] { SetNum_Add_Click(i); });
        connect(l.SetNum_Add, &ClickLabel::doubleClicked, this, [this, i] { SetNum_Add_Click(i); });
        connect(l.Set_Delete, &ClickLabel::clicked, this, [this, i] { Set_Delete_Click(i); });
        l.SetNum_Frame->hide();
    }
}

// The rectangles, the captions and the switch in CmdLabel_Click share one index, so a command that
// is added or reordered has to change in all three.
void frmMenuSelectMain::buildCommands() {
    const QRect places[8] = {{90, 0, 54, 94},    {960, 0, 64, 94},    {735, 141, 60, 136}, {735, 581, 60, 136},
                             {800, 575, 111, 46}, {913, 575, 111, 46}, {0, 0, 86, 94},      {830, 700, 161, 54}};
    // Their faces are on the window's picture; without it they get plain captions.
    const bool skinned = !PickerSkinFile(QStringLiteral("0501.gif")).isEmpty();
    const QString plain[8] = {QStringLiteral("◀"), QStringLiteral("▶"), QStringLiteral("▲"), QStringLiteral("▼"),
                              QStringLiteral("▲"), QStringLiteral("▼"), QStringLiteral("취소"), QString()};
    for (int i = 0; i < 8; ++i) {
        ClickLabel* c = PickerClickLabel(this, places[i], skinned ? QString() : plain[i]);
        c->setObjectName(QStringLiteral("CmdLabel%1").arg(i));
        c->setStyleSheet(QStringLiteral("color: white; font-size: 16pt; font-weight: bold; background: transparent;"));
        CmdLabel[i] = c;
        connect(c, &ClickLabel::clicked, this, [this, i] { CmdLabel_Click(i); });
        // A double click pages or scrolls once more; it adds nothing to cancel and confirm.
        if (i <= 5) connect(c, &ClickLabel::doubleClicked, this, [this, i] { CmdLabel_Click(i); });
    }
    // Written with and without the skin, which is why its entry in plain is empty.
    CmdLabel[7]->setText(QStringLiteral("선택완료"));
}

// The tables of the calling order kind, or a shared empty set when the kind has none, so callers
// need no null check and simply find no categories. The result refers into g_OfferedMenus; do not
// hold it across a load that may replace the entry.
const OfferedMenuTables& frmMenuSelectMain::tables() const {
    static const OfferedMenuTables none;
    const auto it = g_OfferedMenus.byKind.constFind(m_Caller);
    return it == g_OfferedMenus.byKind.constEnd() ? none : it.value();
}

void frmMenuSelectMain::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The picker is kept for the run and keeps its old place in the stacking order; without a
    // window manager to raise it, it would open behind the window that opened it.
    if (!e->spontaneous()) {
        raise();
        activateWindow();
    }
    scheduleActivation();
}

// Coming back from a count or option dialog activates the window again, so this can fire several
// times in one opening; Form_Activate turns the later ones away.
bool frmMenuSelectMain::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) scheduleActivation();
    return QDialog::event(e);
}

// A show and the activation that follows it are one activation; it runs once the event
// that caused it is done, so its waits never run inside a show.
void frmMenuSelectMain::scheduleActivation() {
    if (m_activationPending) return;
    m_activationPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before Form_Activate, so an activation that arrives while it is loading can be
        // scheduled again.
        m_activationPending = false;
        // A picker hidden in the meantime does not load, and m_FirstActivated stays set.
        if (isVisible()) Form_Activate();
    });
}

// Prepares one opening: load, choose the first category, draw, start the countdown. The order
// matters, since m_Category comes from tables() and so has to follow LoadOfferedMenus, and the
// drawing needs m_Category.
void frmMenuSelectMain::Form_Activate() {
    const QString head = QStringLiteral("  [") + kWindowName + QStringLiteral("→Form_Activate] ");
    if (!m_FirstActivated) {
        WriteLog(head + QStringLiteral("Quit"));
        return;
    }
    WriteLog(head + QStringLiteral("Enter"));
    // Cleared before the loads, so an activation that arrives while they run does not load a
    // second time.
    m_FirstActivated = false;
    UserRequestScope request(this, m_loading);
    if (!request.acquired()) return;
    Read_대분류_전체();
    Read_메뉴(QStringLiteral("전체"));
    LoadOfferedMenus(m_Caller);
    // If the request has ended during the loads, nothing is drawn and the countdown is not
    // started.
    if (!request.alive()) return;
    // value(0) gives an empty name when the kind offers no category; Show_MainMenu then leaves the
    // buttons blank.
    m_Category = tables().g_PickCategoryNames.value(0);
    Show_MainMenu(m_Category, 0);
    m_MenuPage = 0;
    Show_Menu(m_Category, 0);
    Draw_Order();
    // The countdown begins here, so loading takes nothing from the user's time. Forgetting the
    // last caption makes the next tick write the label, which may still show the end of an earlier
    // countdown.
    m_idle.push();
    m_timerCaption.clear();
    Timer3->start();
}

// Fills the category buttons from the position CategoryPageStart returns; callers pass -1 or +1 to
// turn a page and 0 to redraw. A button past the last name keeps its cleared caption, which
// 대분류_Click takes as nothing to select. With start 5 and seven names, buttons 0 and 1 get names 5
// and 6 and the rest stay blank.
void frmMenuSelectMain::Show_MainMenu(const QString& category, int direction) {
    for (ClickLabel* b : 대분류) b->clear();
    const QStringList& names = tables().g_PickCategoryNames;
    if (names.isEmpty()) return;
    const int s = int(names.indexOf(category));
    const int start = CategoryPageStart(names, category, direction);
    for (int k = 0; k < kCategoryButtons; ++k) {
        const int element = start + k;
        const bool selected = element == s;
        대분류[k]->setStyleSheet(QStringLiteral("color: %1; font-size: 14pt; font-weight: bold; background: transparent;")
                                  .arg(selected ? QStringLiteral("rgb(0, 0, 0)") : QStringLiteral("rgb(255, 255, 255)")));
        대분류면[k]->setPixmap(PickerPicture(selected ? 2 : 1, 대분류면[k]->size()));
        if (element < names.size()) 대분류[k]->setText(names[element]);
    }
}

// Fills the tiles with one page of a category. The tile data are cleared before anything else, so
// a tile without an item has an empty itemNum and picMenu_Click ignores it. PageOfItems works out
// the page from m_MenuPage and direction, and its answer goes back into m_MenuPage, from where the
// next page command continues.
void frmMenuSelectMain::Show_Menu(const QString& category, int direction) {
    for (Tile& t : picMenu) {
        t.itemNum.clear();
        t.메뉴이름->clear();
        t.nameTag.clear();
        t.가격->clear();
        t.priceTag.clear();
    }
    페이지->clear();
    const OfferedMenuTables& menus = tables();
    const ItemPage page = PageOfItems(menus.categoryOfRows(), category, m_MenuPage, direction);
    if (!page.any) {
        for (Tile& t : picMenu) t.picMenu->hide();
        img페이지->hide();
        return;
    }
    m_MenuPage = page.page;
    if (page.label.isEmpty()) {
        img페이지->hide();
    } else {
        페이지->setText(page.label);
        img페이지->move(754, page.markerTop);
        img페이지->show();
    }
    using C = OfferedMenuTables;
    // The rows from first to last are taken without another look at their category, so a
    // category's rows must stand together in g_PickMenuItems. With first 20 and last 23, row 22
    // goes to tile 2.
    for (int r = page.first; r <= page.last; ++r) {
        const C::Row& row = menus.g_PickMenuItems[r];
        Tile& t = picMenu[r - page.first];
        t.itemNum = row[C::Num];
        t.메뉴이름->setText(row[C::Name]);
        t.nameTag = row[C::Field1];
        t.가격->setText(FormatThousands(AmountOf(row[C::Price])) + QStringLiteral("원"));
        t.priceTag = row[C::OptionGroups];
        ShowItemPicture(t.메뉴사진, t.itemNum);
        t.picMenu->show();
    }
    // A fuller page may have left these visible.
    for (int k = page.tileCount(); k < kItemTiles; ++k) picMenu[k].picMenu->hide();
}

// Selects the category named by the button's caption and starts at its first item page.
// CmdLabel_Click also calls it for button 0 after turning the category page.
void frmMenuSelectMain::대분류_Click(int index) {
    const QString caption = 대분류[index]->text();
    if (caption.isEmpty()) return;
    m_idle.push();
    m_Category = caption;
    Show_MainMenu(m_Category, 0);
    m_MenuPage = 0;
    Show_Menu(m_Category, 0);
}

void frmMenuSelectMain::CmdLabel_Click(int index) {
    if (index < 0 || index >= int(CmdLabel.size())) return;
    ClickLabel* button = CmdLabel[index];
    // Disabled while the command runs, so a further click cannot enter it again. It is enabled
    // again before the window hides, because the same window serves the next opening.
    button->setEnabled(false);
    bool hide = false;
    switch (index) {
        case 0:
        case 1: {
            // The first caption tells whether the page really turned. If not, the selected
            // category stays and its items go back to the first page.
            const QString before = 대분류[0]->text();
            Show_MainMenu(m_Category, index == 0 ? -1 : +1);
            // The first category of the new page becomes the selected one.
            if (대분류[0]->text() != before) 대분류_Click(0);
            m_MenuPage = 0;
            Show_Menu(m_Category, 0);
            break;
        }
        case 2:
        case 3:
            Show_Menu(m_Category, index == 2 ? -1 : +1);
            break;
        case 4:
        case 5: {
            const int viewport = picBack->height();
            const int height = picList->height();
            int top = 0;
            // A list shorter than the strip goes to the top. Otherwise a click moves three frames,
            // 3 * 140 = 420, and stops at either end: five lines are 695 high, so the lowest
            // position is 415 - 695 = -280, and a click down from 0 ends there. The test also
            // keeps the lower bound at or below 0, as std::clamp requires.
            if (height >= viewport) {
                top = picList->y() + (index == 4 ? 420 : -420);
                top = std::clamp(top, viewport - height, 0);
            }
            picList->move(0, top);
            break;
        }
        case 6:
            // Cancel leaves g_MenuSelection alone; OpenMenuPicker overwrites the edited m_SELECTED
            // at the next opening.
            g_Selection.g_MenuSelectionDone = false;
            hide = true;
            break;
        case 7:
            // An empty selection cannot be confirmed; the picker stays open.
            if (m_SELECTED.isEmpty()) break;
            g_Selection.g_MenuSelectionDone = true;
            g_Selection.g_MenuSelection = m_SELECTED;
            hide = true;
            break;
    }
    button->setEnabled(true);
    m_idle.push();
    if (hide) {
        Timer3->stop();
        // Hiding a dialog ends its exec(), so the done flag and the selection have to be stored
        // before this.
        this->hide();
        QCoreApplication::processEvents();
    }
}

// Opens the dialog for the tile's item and appends the line it hands back. exec() runs a nested
// event loop, so beforehand the tile is disabled, the picker's countdown stopped and the shadow
// raised; afterwards all of this is undone.
void frmMenuSelectMain::picMenu_Click(int index) {
    if (index < 0 || index >= kItemTiles) return;
    Tile& t = picMenu[index];
    if (t.itemNum.isEmpty()) return;
    if (SelectionLines(m_SELECTED).size() >= kMaxSelectionLines) {
        MsgBox(QStringLiteral("메뉴 갯수 한계만큼 주문되었습니다!"), MsgIcon::Critical);
        return;
    }
    t.picMenu->setEnabled(false);
    const MenuTable& table = g_Catalogue.g_MenuTable;
    // The dialog is given the item's row in g_MenuTable, the first one with this number. An
    // offered item that the table lacks ends in a message, and the tile is enabled again.
    int row = -1;
    for (int r = 0; r < table.rowCount(); ++r)
        if (table.at(r, MenuTable::Num) == t.itemNum) {
            row = r;
            break;
        }
    if (row < 0) {
        MsgBox(QStringLiteral("메뉴 오류입니다!\r\n\r\n프로그램 종료 후 다시 시작하세요"), MsgIcon::Critical);
        t.picMenu->setEnabled(true);
        return;
    }
    Timer3->stop();
    picShadow->raise();
    QCoreApplication::processEvents();
    QColor shade(100, 100, 100);
    ShowShadow(picShadow, shade, 0, 0);

    MenuItemDialog* dialog = nullptr;
    if (ToNumber(t.priceTag) == 0)
        dialog = new frmMenuSelectSubA();
    else
        dialog = new frmMenuSelectSubB();
    dialog->m_SRL = t.itemNum;
    dialog->m_메뉴IDX = QString::number(row);
    // Both places leave the order list free, whose strip starts at x 815: the count dialog ends at
    // 78 + 645 = 723, the option dialog at 0 + 805 = 805.
    if (dynamic_cast<frmMenuSelectSubA*>(dialog))
        dialog->move(pos() + QPoint(78, 80));
    else
        dialog->move(pos() + QPoint(0, 10));
    m_openDialog = dialog;
    dialog->exec();
    // The dialog hands its line back; the picker alone writes its selection.
    if (dialog->confirmed()) m_SELECTED = AppendSelectionLine(m_SELECTED, dialog->m_SELECTED);
    m_openDialog = nullptr;
    // The dialog was created without a parent, so it has to be freed here, after its line has been
    // read.
    dialog->deleteLater();

    // The picker's deadline was not pushed while the dialog was open; without this the first tick
    // could close the picker.
    m_idle.push();
    Timer3->start();
    picShadow->hide();
    QCoreApplication::processEvents();
    Draw_Order();
    // Scrolls to the end so that the newest line is in view: four lines are 555 high, so the list
    // moves to 415 - 555 = -140.
    if (picList->height() > picBack->height()) picList->move(0, picBack->height() - picList->height());
    t.picMenu->setEnabled(true);
}

// Rewrites the frames and totals from m_SELECTED. A call made while another one is drawing returns
// false and changes nothing.
bool frmMenuSelectMain::Draw_Order() {
    BusyScope busy(m_Drawing);
    if (!busy.acquired()) return false;
    for (LineFrame& l : lines) l.SetNum_Frame->hide();
    const QStringList all = SelectionLines(m_SELECTED);
    const QFontMetrics metrics(picList->font());
    for (int i = 0; i < all.size() && i < int(lines.size()); ++i) {
        const SelectionLineView v = ViewOfLine(all[i]);
        LineFrame& l = lines[i];
        // The frame of such a line stays hidden and its place empty, so that frame i still stands
        // for line i.
        if (!v.shown) continue;
        l.SetSerial->setText(QString::number(i + 1));
        l.SetMenuName->setText(v.name);
        l.SetPrice->setText(FormatThousands(v.total) + QStringLiteral("원"));
        l.SetNum->setText(v.count);
        l.unitPrice = v.unitPrice;
        l.SetNum_Frame->show();
        l.SetOptionMenu->clear();
        // A name over 159 pixels, in a label 160 wide, gets room for a second row: it starts 10
        // pixels higher and the price stands 5 lower. With options below, both stand higher still.
        const bool wide = metrics.horizontalAdvance(v.name) > 159;
        if (v.hasOptions) {
            l.SetMenuName->move(15, wide ? 5 : 15);
            l.SetPrice->move(10, wide ? 44 : 39);
            l.SetOptionMenu->setText(v.optionText);
        } else {
            l.SetMenuName->move(15, wide ? 15 : 25);
            l.SetPrice->move(10, wide ? 59 : 54);
        }
    }
    // The gap after the last frame is left off: four lines give 4 * 140 - 5 = 555. Scrolling works
    // from this height.
    if (!all.isEmpty()) picList->resize(189, 140 * int(std::min<qsizetype>(all.size(), lines.size())) - 5);
    // Counts lines, not pieces: two lines of three pieces each give 2.
    주문수->setText(QString::number(all.size()));
    주문금액->setText(FormatThousands(SelectionAmount(m_SELECTED)));
    return true;
}

// Writes the count shown in the frame into its selection line, with the unit price that Draw_Order
// stored there. Both come from the frame, so it must have been drawn for the current selection.
bool frmMenuSelectMain::ReGen_Order(int index) {
    return SetSelectionLineCount(m_SELECTED, index, lines[index].SetNum->text(), lines[index].unitPrice);
}

// The label is written first because ReGen_Order reads the count from it; Draw_Order then shows
// line and totals as m_SELECTED holds them. When SteppedCount returns the same number, nothing is
// written.
void frmMenuSelectMain::stepCount(int index, int direction) {
    if (index < 0 || index >= int(lines.size())) return;
    const int n = ToNumber(lines[index].SetNum->text());
    const int next = SteppedCount(n, direction);
    if (next == n) return;
    lines[index].SetNum->setText(QString::number(next));
    ReGen_Order(index);
    Draw_Order();
}

void frmMenuSelectMain::SetNum_Sub_Click(int index) { stepCount(index, -1); }
void frmMenuSelectMain::SetNum_Add_Click(int index) { stepCount(index, +1); }

// The lines behind the deleted one move up by one index while the buttons keep passing their
// frame's index, so the frames must be redrawn at once; otherwise the next click would act on
// another line than the one it shows.
void frmMenuSelectMain::Set_Delete_Click(int index) {
    m_SELECTED = DeleteSelectionLine(m_SELECTED, index);
    Draw_Order();
    if (picList->height() < picBack->height()) {
        picList->move(0, 0);
        Draw_Order();
    }
    // With no line left the list keeps its height; the totals say 0.
}

void frmMenuSelectMain::Timer3_Timer() {
    // A tick that was queued behind a close, or that arrives under a dialog, does nothing.
    if (!isVisible() || m_openDialog || !Timer3->isActive()) return;
    // Running out of time ends like a cancel: the done flag is cleared and hiding ends exec().
    if (m_idle.passed()) {
        g_Selection.g_MenuSelectionDone = false;
        Timer3->stop();
        hide();
        return;
    }
    const QString caption = m_idle.caption();
    // Ticks come twice a second; the label is written only when its text changes.
    if (caption != m_timerCaption) {
        m_timerCaption = caption;
        ssp타이머->setText(caption);
    }
}

frmMenuSelectMain* MenuSelectMain() { return Form<frmMenuSelectMain>(); }

// The three members are set before exec() because the first activation, which runs in its event
// loop, works from them. Without m_FirstActivated it would return before loading and the countdown
// would not start.
bool OpenMenuPicker(const QString& caller) {
    frmMenuSelectMain* picker = MenuSelectMain();
    picker->m_FirstActivated = true;
    picker->m_SELECTED = g_Selection.g_MenuSelection;
    picker->m_Caller = caller;
    picker->exec();
    return g_Selection.g_MenuSelectionDone;
}
