/*
 * Shows the store's whole menu list in an editable grid and writes the changed rows back one at a
 * time. Construction places the controls and builds the grid columns; the rows come with the first
 * activation, when the menus are read from the server and the grid is filled from the shared
 * catalogue tables. An edit turns its row red, and that colour is the sole record that the row is
 * to be saved. The word search hides rows in place, while the category and badge searches reload
 * first and so discard unsaved edits. Server calls and event processing can outlive the window,
 * hence the repeated checks that it still exists.
 */
#include "menu_settings/ui/frm_menu_list.h"

#include "common/ui/widget_events.h"
#include "common/ui/window_table.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/menu_loader.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/text_utils.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "menu_settings/menu_item_save.h"
#include "menu_settings/ui/window_frame.h"
#include "state/program_state.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

const QString kMenuListObject = QStringLiteral("frm메뉴설정_전체리스트");
const QColor kMenuListBlue(0, 141, 238);

// Column widths in pixels, columns 1 to 29.
constexpr int kMenuListWidths[MenuListCol::Count] = {50, 45, 120, 50, 40, 65, 40, 2,  25, 25, 25, 25, 35, 2, 25,
                                                     25, 25, 25, 35, 70, 45, 15, 70, 45, 30, 30, 45, 70, 60};
// Heading texts by column, column c reading entry c - 1 as in the width table. The empty entries
// are positions that a neighbouring heading's span covers or that separate two groups. A column
// inserted in one table has to be inserted in the other at the same place.
const char* const kMenuListHeads[MenuListCol::Count] = {
    "AN",   "대분류", "메뉴명", "판매가", "옵션메뉴", "뱃지설정", "고객요청", "",     "사용중", "",
    "",     "",       "",       "",       "매진",     "",         "",         "",     "",       "매진시작",
    "시작", " ",      "매진종료", "종료", "할인",     "적립",     "수정",     "대분류순서", "메뉴순서"};
// Second-row headings, used once for the five columns from UseQR and again from SoldQR. Their
// order is the column order, which rowValues also relies on when it fills use[k] and sold[k].
const char* const kMenuListGroupHeads[5] = {"QR", "포장", "배달", "예약", "웨이팅"};

// The class's catch blocks end here, so a standard exception becomes a log entry under the given
// routine name and the window carries on. The text of what() is read in the platform's local 8-bit
// encoding.
void MenuListLogError(const QString& routine, const std::exception& e) {
    LogError(kMenuListObject, routine, 0, 0, QString::fromLocal8Bit(e.what()));
}

}  // namespace

frm메뉴설정_전체리스트::frm메뉴설정_전체리스트(QWidget* parent)
    : ModalForm(QStringLiteral("frm메뉴설정_전체리스트"), QStringLiteral("전체 메뉴리스트"), parent) {
    // The window places its controls itself.
    if (QLayout* l = layout()) {
        // An active layout would override the fixed geometry set in Form_Load, so it is emptied
        // and removed first. The widget goes before its layout item because the item is what leads
        // to it.
        while (QLayoutItem* item = l->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        delete l;
    }
    Form_Load();
}

void frm메뉴설정_전체리스트::Form_Load() {
    // The size is fixed before the move because the centring uses width() and height(). With a
    // main window at (100, 50) of 1280 x 800, x is 100 + (1280 - 1024) / 2 = 228 and y is 50 +
    // (800 - 720) / 2 + 20 = 110.
    setFixedSize(1024, 720);
    // Over the main window, centred across and 20 pixels below its middle; the editor opens
    // the window without a parent.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : MainWindowWidget())
        move(main->x() + (main->width() - width()) / 2, main->y() + (main->height() - height()) / 2 + 20);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(14, 8, 400, 28);
    lblTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    lblTerminate = new ClickLabel(QStringLiteral("X"), this);
    lblTerminate->setObjectName(QStringLiteral("lblTerminate"));
    lblTerminate->setAlignment(Qt::AlignCenter);
    lblTerminate->setGeometry(width() - 40, 8, 28, 28);
    QObject::connect(lblTerminate, &ClickLabel::clicked, this, [this] { reject(); });

    auto* label1 = new QLabel(QStringLiteral("대분류"), this);
    label1->setGeometry(14, 48, 50, 28);
    cob대분류 = new QComboBox(this);
    cob대분류->setObjectName(QStringLiteral("cob대분류"));
    cob대분류->setGeometry(66, 48, 160, 28);
    auto* label2 = new QLabel(QStringLiteral("단어검색"), this);
    label2->setGeometry(316, 48, 60, 28);
    txt단어검색 = new QLineEdit(this);
    txt단어검색->setObjectName(QStringLiteral("txt단어검색"));
    txt단어검색->setGeometry(378, 48, 160, 28);
    auto* label3 = new QLabel(QStringLiteral("뱃지검색"), this);
    label3->setGeometry(628, 48, 60, 28);
    cob뱃지 = new QComboBox(this);
    cob뱃지->setObjectName(QStringLiteral("cob뱃지"));
    cob뱃지->setGeometry(690, 48, 130, 28);

    // Positions by button index, not from left to right: 0 sits beside the category box, 1 is the
    // save button at the far right, 2 follows the word box and 3 the badge box. CMD_Click switches
    // on the same indexes.
    const int buttonX[4] = {230, 920, 542, 824};
    for (int i = 0; i < 4; ++i) {
        auto* b = new PanelButton(i, this);
        b->setObjectName(QStringLiteral("CMD_%1").arg(i));
        b->setText(i == 1 ? QStringLiteral("저 장") : QStringLiteral("검 색"));
        b->setAlignment(Qt::AlignCenter);
        b->setGeometry(buttonX[i], 48, i == 1 ? 90 : 70, 28);
        b->setColours(Qt::white, kMenuListBlue);
        b->setBorder(kMenuListBlue, 3);
        b->setCorner(3);
        // The second pair repeats the colours set above, so a released button returns to its
        // normal look, and the first pair swaps them while it is pressed.
        b->setPressRelease(PressRelease{{kMenuListBlue, Qt::white}, {Qt::white, kMenuListBlue}});
        QObject::connect(b, &PanelButton::clicked, this, [this](int index) { CMD_Click(index); });
        CMD[i] = b;
    }

    SPR = new Grid(this);
    SPR->setObjectName(QStringLiteral("SPR_0"));
    SPR->setGeometry(14, 88, width() - 28, height() - 102);
    auto* border = new QLabel(this);
    border->setObjectName(QStringLiteral("BD_0"));
    // The frame is a label of its own, one pixel outside the grid at the left and top. It is
    // lowered so that it stays behind the grid and doesn't cover the cells.
    border->setGeometry(SPR->x() - 1, SPR->y() - 1, SPR->width() + 3, SPR->height() + 3);
    border->setStyleSheet(QStringLiteral("border: 1px solid rgb(136, 136, 136);"));
    border->lower();

    picWait = new QLabel(this);
    picWait->setObjectName(QStringLiteral("picWait"));
    picWait->setAlignment(Qt::AlignCenter);
    picWait->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(136, 136, 136);"));
    picWait->resize(160, 60);

    // Enter in the word box runs the word search; elsewhere it moves on like TAB, but the
    // grid keeps its Enter.
    QObject::connect(txt단어검색, &QLineEdit::returnPressed, this, HandedOn(this, [this] {
        QCoreApplication::processEvents();
        CMD_Click(2);
    }));
    new EnterAsTab(this, [this](QWidget* focused) {
        if (focused == txt단어검색) return EnterAsTab::Rule::LeaveToControl;
        // Focus may be in a child of the grid, such as a cell editor, so the parents are walked up
        // to find out whether the grid contains it.
        for (QWidget* w = focused; w; w = w->parentWidget())
            if (w == SPR) return EnterAsTab::Rule::LeaveToControl;
        return EnterAsTab::Rule::MoveOn;
    });

    // Func_ReadSkin catches its own exceptions, so a failure there still lets the category box be
    // filled below.
    try {
        FormRound(this, 11);
        Func_ReadSkin();
        lblTitle->setText(QStringLiteral("전체 메뉴리스트"));
        cob대분류->clear();
        // The entry for all categories must stay first: fillGrid hands the box's texts and its
        // current index to MenuListRows, so with this entry at 0 the first category of the table
        // is index 1.
        cob대분류->addItem(QStringLiteral("전체"));
        for (const CategoryTable::Row& c : g_Catalogue.g_CategoryTable.rows()) cob대분류->addItem(c[CategoryTable::Name]);
        cob대분류->setCurrentIndex(0);
        ComboDisplayNo2(this, cob대분류, 20);
    } catch (const std::exception& e) {
        MenuListLogError(QStringLiteral("Form_Load"), e);
    }
}

bool frm메뉴설정_전체리스트::Func_ReadSkin() {
    try {
        // Each image is optional. Without the background the plain dialog stays, and without the
        // line image m_separator remains null and fillGrid sets no separator pictures. The style
        // rule names this dialog's object name so that child widgets don't take the background
        // too.
        const QString background = g_Shell.g_SkinFolder + QStringLiteral("/0411e.gif");
        if (QFileInfo::exists(background))
            setStyleSheet(QStringLiteral("QDialog#frm메뉴설정_전체리스트 { background-image: url(%1); }").arg(background));
        const QString wait = g_Shell.g_SkinFolder + QStringLiteral("/0106.gif");
        if (QFileInfo::exists(wait)) picWait->setPixmap(QPixmap(wait));
        const QString line = g_Shell.g_SkinFolder + QStringLiteral("/lnV02.gif");
        if (QFileInfo::exists(line)) m_separator = QImage(line);
        picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2);
        picWait->hide();
        cob뱃지->addItems(MenuListBadges());
        cob뱃지->setCurrentIndex(0);
        ComboDisplayNo2(this, cob뱃지, 25);
        buildGrid();
        return true;
    } catch (const std::exception& e) {
        MenuListLogError(QStringLiteral("Func_ReadSkin"), e);
        return false;
    }
}

// Sets up columns, headings and signals, but no rows. It is meant to run once per grid: a second
// call would connect the click and change signals again, and each handler would then run twice.
void frm메뉴설정_전체리스트::buildGrid() {
    using namespace MenuListCol;
    Grid* g = SPR;
    g->clearRows();
    g->setMaxCols(Count);
    g->setRowSelectMode(true);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g->verticalHeader()->setDefaultSectionSize(22);
    QFont f = g->font();
    f.setPointSize(9);
    g->setFont(f);
    g->horizontalHeader()->setFont(f);
    g->setHeaderRows(2);
    g->horizontalHeader()->setFixedHeight(44);
    g->setColumnHeading(0, 1, QStringLiteral("NO"));
    for (int c = 1; c <= Count; ++c) g->setColumnHeading(c, 1, QString::fromUtf8(kMenuListHeads[c - 1]));
    for (int k = 0; k < 5; ++k) {
        g->setColumnHeading(UseQR + k, 2, QString::fromUtf8(kMenuListGroupHeads[k]));
        g->setColumnHeading(SoldQR + k, 2, QString::fromUtf8(kMenuListGroupHeads[k]));
    }
    // Columns outside the two groups and the two time ranges get one heading across both header
    // rows. The groups instead span five columns in the first row only, which leaves the second
    // row for QR, 포장, 배달, 예약 and 웨이팅. Each time range joins its hour and minute columns over both
    // rows.
    for (int c = 1; c <= Count; ++c)
        if (c <= HallCheck || c == Separator1 || c == Separator2 || c == Tilde || c >= Discount) g->addHeadingSpan(c, 1, 1, 2);
    g->addHeadingSpan(UseQR, 1, 5, 1);
    g->addHeadingSpan(SoldQR, 1, 5, 1);
    g->addHeadingSpan(StartHour, 1, 2, 2);
    g->addHeadingSpan(EndHour, 1, 2, 2);
    g->verticalHeader()->setFixedWidth(25);
    g->horizontalHeader()->setMinimumSectionSize(1);  // the separator columns are 2 pixels wide
    // Widths are set by zero-based column, while the headings and styles above count from 1.
    for (int c = 1; c <= Count; ++c) g->setColumnWidth(c - 1, kMenuListWidths[c - 1]);

    const QString badges = MenuListBadges().join(u'\t');
    const QString hours = MenuListHours().join(u'\t');
    const QString minutes = MenuListMinutes().join(u'\t');
    SpreadSetColumn(g, AN, ColKind::StaticCentre);
    SpreadSetColumn(g, Category, ColKind::StaticCentre);
    SpreadSetColumn(g, Title, ColKind::StaticCentre);
    SpreadSetColumn(g, Price, ColKind::AmountRight);
    SpreadSetColumn(g, Options, ColKind::StaticCentre);
    SpreadSetColumn(g, Badge, ColKind::DropDown, badges);
    for (int c : {HallCheck, UseQR, UseTO, UseDelivery, UseZZim, UseWait, SoldQR, SoldTO, SoldDelivery, SoldZZim, SoldWait,
                  Discount, Saving})
        SpreadSetColumn(g, c, ColKind::Check);
    SpreadSetColumn(g, Separator1, ColKind::Picture);
    SpreadSetColumn(g, Separator2, ColKind::Picture);
    SpreadSetColumn(g, StartHour, ColKind::DropDown, hours);
    SpreadSetColumn(g, StartMinute, ColKind::DropDown, minutes);
    SpreadSetColumn(g, EndHour, ColKind::DropDown, hours);
    SpreadSetColumn(g, EndMinute, ColKind::DropDown, minutes);
    SpreadSetColumn(g, Result, ColKind::StaticCentre);
    SpreadSetColumn(g, CategoryOrder, ColKind::NumberCentre);
    SpreadSetColumn(g, MenuOrder, ColKind::NumberCentre);
    for (int c : {Badge, StartHour, EndHour}) {
        ColumnStyle s = g->columnStyle(c);
        s.dropMaxRows = 30;
        g->setColumnStyle(c, s);
    }
    // These cells work with the position in their list rather than the entry's text. badgeSearch
    // and rowValues depend on it, since they turn the cell text straight into a number.
    for (int c : {Badge, StartHour, StartMinute, EndHour, EndMinute}) g->setDropDownByPosition(c, true);
    // The hidden columns are still in use: AN holds the menu number and the row's mark, MenuOrder
    // gives the table row for saving, and both order columns drive the sort. Result is shown while
    // a save reports its outcomes.
    for (int c : {AN, Result, CategoryOrder, MenuOrder}) g->setColVisible(c, false);
    // Four frozen columns keep category, name and price in view when scrolling sideways; the
    // fourth is the hidden AN.
    g->setFrozenCols(4);
    스프레드_색상초기화41_F(g);
    g->setHeadingPainter([](QPainter& p, const Grid::HeadingCell& cell, const QRect& rect, const QString& text) {
        paintHeading(p, cell.col, cell.row, cell.rows, rect, text);
    });
    QObject::connect(g, &Grid::cellClicked, this, [this](int c, int r) { SPR_Click(c, r); });
    QObject::connect(g, &Grid::cellChanged, this, [this](int c, int r) { SPR_Change(c, r); });
}

// The 사용중 and 매진 groups (and the line between them) in blue with white text; every
// other heading a blue-grey gradient, with the first row's bottom edge drawn in three lines.
void frm메뉴설정_전체리스트::paintHeading(QPainter& p, int col, int headerRow, int rows, const QRect& rect,
                                         const QString& text) {
    // Just the one-row-high headings in the first row qualify, which are the group titles 사용중 and
    // 매진. Their sub-headings have headerRow 2 and get the gradient.
    if (headerRow == 1 && rows == 1 && col >= MenuListCol::UseQR && col <= MenuListCol::SoldWait) {
        p.fillRect(rect, QColor(79, 129, 189));
        p.setPen(Qt::white);
    } else {
        const int h = rect.height();
        for (int y = 0; y < h; ++y) {
            QColor c;
            if (y == 0) c = QColor(246, 247, 251);
            else if (y == 1) c = QColor(209, 218, 233);
            else {
                // The blend starts at y = 2, reaches its end colour at y = 21 and stays there for
                // taller headings. At y = 12, t is 10 / 19, about 0.526, which gives the colour
                // (210, 221, 235).
                const double t = std::min(y - 2, 19) / 19.0;
                c = QColor(int(189 + (229 - 189) * t), int(206 + (236 - 206) * t), int(226 + (244 - 226) * t));
            }
            // The last three pixel lines replace the gradient colour. For a heading 44 pixels
            // high, y = 41, 42 and 43 pick edge entries 0, 1 and 2.
            if (headerRow == 1 && y >= h - 3) {
                static const QColor edge[3] = {QColor(239, 244, 250), QColor(205, 217, 231), QColor(152, 176, 200)};
                c = edge[y - (h - 3)];
            }
            p.fillRect(QRect(rect.left(), rect.top() + y, rect.width(), 1), c);
        }
        p.setPen(Qt::black);
    }
    // The corner and the two narrow columns 옵션메뉴 and 고객요청 take a smaller text.
    if (col == 0 || col == MenuListCol::Options || col == MenuListCol::HallCheck) {
        QFont f = p.font();
        f.setPointSize(8);
        p.setFont(f);
    }
    p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void frm메뉴설정_전체리스트::showEvent(QShowEvent* e) {
    if (!m_FirstActivated) WriteLog(QStringLiteral("  [frm메뉴설정_전체리스트→Form_Activate] Quit"));
    ModalForm::showEvent(e);
}

// The list is loaded here rather than in the constructor, so the window is already up when the
// wait label appears. Loading and processEvents can both let the window be destroyed, so self is
// tested after each before a member is touched.
void frm메뉴설정_전체리스트::firstActivation() {
    WriteLog(QStringLiteral("  [frm메뉴설정_전체리스트→Form_Activate] Enter"));
    QPointer<frm메뉴설정_전체리스트> self(this);
    Load_메뉴리스트();
    if (!self) return;
    QCoreApplication::processEvents();
    if (self) txt단어검색->setFocus();
}

// The label is raised above the grid and events are processed so that it is painted before the
// caller starts waiting for the server. Other handlers may run in that moment too.
void frm메뉴설정_전체리스트::showWait() {
    picWait->raise();
    picWait->show();
    QCoreApplication::processEvents();
}

// Reads the menus of all categories whatever the category box says; the choice is applied
// afterwards in fillGrid. The result tells whether the grid was filled, not whether the load was
// complete, which is kept in m_loaded.
bool frm메뉴설정_전체리스트::Load_메뉴리스트() {
    {
        // The reload waits for the server; the window takes no input meanwhile.
        UserRequestScope hold(this);
        showWait();
        // Starts as false so that a read which doesn't report a whole load leaves m_loaded false,
        // and saveMarkedRows then refuses to write.
        bool whole = false;
        Read_메뉴(QStringLiteral("전체"), &whole);
        if (!hold.alive()) return false;
        m_loaded = whole;
        picWait->hide();
    }
    return fillGrid();
}

// Rebuilds the rows from the catalogue's menu table for the chosen category. The old rows go with
// their red marks and unsaved edits. Redrawing is switched off meanwhile and is switched on again
// after a caught exception as well.
bool frm메뉴설정_전체리스트::fillGrid() {
    using namespace MenuListCol;
    bool done = false;
    SPR->setReDraw(false);
    try {
        SPR->clearRows();
        // Undoes the column swap that saveMarkedRows makes to show its results.
        SPR->setColVisible(Options, true);
        SPR->setColVisible(Result, false);
        QStringList categories;
        for (int i = 0; i < cob대분류->count(); ++i) categories << cob대분류->itemText(i);
        const QVector<QStringList> rows = MenuListRows(g_Catalogue.g_MenuTable, categories, cob대분류->currentIndex());
        SPR->verticalHeader()->setDefaultSectionSize(28);
        SPR->setMaxRows(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            SPR->writeRow(r + 1, rows[r], QColor());
            if (!m_separator.isNull()) {
                SPR->setPicture(Separator1, r + 1, m_separator);
                SPR->setPicture(Separator2, r + 1, m_separator);
            }
        }
        // After sorting, a grid row no longer tells the item's place in the menu table. That is
        // why saving takes the table row from the MenuOrder cell instead of the grid row number.
        SPR->sortRows({{CategoryOrder, true}, {MenuOrder, true}, {Title, true}});
        done = true;
    } catch (const std::exception& e) {
        MenuListLogError(QStringLiteral("Load_메뉴리스트"), e);
    }
    SPR->setReDraw(true);
    if (SPR->maxRows() > 0) {
        SPR->setActiveRow(1);
        // The model counts rows and columns from 0, the grid's own calls from 1. The category
        // column is chosen because AN, the first column, is hidden.
        SPR->setCurrentIndex(SPR->model()->index(0, Category - 1));
    }
    return done;
}

// The red text of the AN cell is the mark itself; no separate flag exists. Code that colours a row
// red for another reason would send it to the server, and recolouring a marked row would drop its
// save.
bool frm메뉴설정_전체리스트::isRowMarked(int row) const { return SPR->cellFore(MenuListCol::AN, row) == QColor(Qt::red); }

void frm메뉴설정_전체리스트::markRow(int row) {
    if (!isRowMarked(row)) SPR->setRowFore(row, Qt::red);
}

// Columns 1 to 3 select the whole row, and the others switch the grid to selecting single cells.
// Positions outside the data rows and columns are ignored.
void frm메뉴설정_전체리스트::SPR_Click(int Col, int Row) {
    if (Row < 1 || Col < 1 || Row > SPR->maxRows() || Col > MenuListCol::Count) return;
    SPR->setRow(Row);
    if (Col <= 3) SPR->setRowSelectMode(true);
    else if (SPR->rowSelectMode()) SPR->setRowSelectMode(false);
    // A click in a check column marks the row without comparing values, so ticking a box and
    // clearing it again still leaves the row to be saved.
    if (IsMenuListCheckColumn(Col)) markRow(Row);
}

void frm메뉴설정_전체리스트::SPR_Change(int Col, int Row) {
    if (Row < 1 || Col < 1 || Row > SPR->maxRows() || Col > MenuListCol::Count) return;
    markRow(Row);
}

// Runs one command per button and keeps that button disabled until it ends. The commands process
// events, so a second click or Enter could otherwise start the same command inside the first.
void frm메뉴설정_전체리스트::CMD_Click(int Index) {
    if (Index < 0 || Index >= int(CMD.size())) return;
    PanelButton* button = CMD[Index];
    WriteLog(QStringLiteral("CMD_Click Start CMD(") + QString::number(Index) + QStringLiteral(").Enabled := ") +
             (button->isEnabled() ? QStringLiteral("True") : QStringLiteral("False")));
    if (!button->isEnabled()) return;
    // The command may end with the window and its buttons gone; the guard then turns null and the
    // button isn't enabled again.
    QPointer<PanelButton> guard(button);
    button->setEnabled(false);
    WriteLog(QStringLiteral("CMD_Click NextStep"));
    try {
        switch (Index) {
        case 0: Load_메뉴리스트(); break;
        case 1: saveMarkedRows(); break;
        case 2: wordSearch(); break;
        case 3: badgeSearch(); break;
        default: break;
        }
    } catch (const std::exception& e) {
        MenuListLogError(QStringLiteral("CMD_Click"), e);
    }
    if (guard) guard->setEnabled(true);
}

// Filters the rows already in the grid without a reload, so edits and marks survive. Hidden rows
// that are marked are still saved, because saveMarkedRows walks every row regardless of
// visibility.
void frm메뉴설정_전체리스트::wordSearch() {
    if (SPR->maxRows() == 0) return;
    SPR->setReDraw(false);
    const QString word = txt단어검색->text();
    // An empty word brings all rows back. As a search clears the box when it ends, pressing Enter
    // there once more undoes the filter.
    if (word.isEmpty()) {
        for (int r = 1; r <= SPR->maxRows(); ++r) SPR->setRowVisible(r, true);
        SPR->setCurrentIndex(SPR->model()->index(0, MenuListCol::Category - 1));
        SPR->setReDraw(true);
        return;
    }
    // Visibility is set for each row, so a new search replaces the previous one instead of
    // narrowing it. The word may stand anywhere in the name: 라떼 finds 카페라떼.
    for (int r = 1; r <= SPR->maxRows(); ++r)
        SPR->setRowVisible(r, SPR->text(MenuListCol::Title, r).contains(word, Qt::CaseSensitive));
    SPR->setReDraw(true);
    txt단어검색->clear();
    QPointer<frm메뉴설정_전체리스트> self(this);
    QCoreApplication::processEvents();
    if (self) txt단어검색->setFocus();
}

// Goes back to all categories and reloads before filtering, so the badge is looked for in the
// whole list and unsaved edits are lost.
void frm메뉴설정_전체리스트::badgeSearch() {
    QPointer<frm메뉴설정_전체리스트> self(this);
    cob대분류->setCurrentIndex(0);
    Load_메뉴리스트();
    if (!self || SPR->maxRows() == 0 || cob뱃지->currentIndex() < 0) return;
    // The box and the grid's badge column are filled from the same list, so their positions
    // compare directly: choosing the third badge gives 2 and keeps the rows whose cell reads 2.
    const int badge = cob뱃지->currentIndex();
    SPR->setReDraw(false);
    for (int r = 1; r <= SPR->maxRows(); ++r)
        SPR->setRowVisible(r, ToNumber(SPR->text(MenuListCol::Badge, r)) == badge);
    SPR->setReDraw(true);
    txt단어검색->clear();
    QCoreApplication::processEvents();
    if (self) txt단어검색->setFocus();
}

// Collects the editable cells of one grid row for saving. The price stays as the cell's text,
// while the badge and the times are list positions.
MenuListRowValues frm메뉴설정_전체리스트::rowValues(int row) const {
    using namespace MenuListCol;
    MenuListRowValues v;
    v.price = SPR->text(Price, row);
    v.discount = SPR->isChecked(Discount, row);
    v.saving = SPR->isChecked(Saving, row);
    v.hallCheck = SPR->isChecked(HallCheck, row);
    v.badge = ToNumber(SPR->text(Badge, row));
    for (int k = 0; k < 5; ++k) {
        v.use[k] = SPR->isChecked(UseQR + k, row);
        v.sold[k] = SPR->isChecked(SoldQR + k, row);
    }
    v.startHour = ToNumber(SPR->text(StartHour, row));
    v.startMinute = ToNumber(SPR->text(StartMinute, row));
    v.endHour = ToNumber(SPR->text(EndHour, row));
    v.endMinute = ToNumber(SPR->text(EndMinute, row));
    return v;
}

// Saves the red rows from top to bottom and reports at the end. One row's failure doesn't stop the
// walk; it ends early only when the window is gone.
void frm메뉴설정_전체리스트::saveMarkedRows() {
    using namespace MenuListCol;
    // A row carries the item's other fields from the catalogue as loaded: after a failed or
    // partial load they would overwrite the store's items.
    if (!m_loaded) {
        MsgBox(QStringLiteral("저장실패, 잠시후 다시 이용해주세요."));
        return;
    }
    // The result column takes the place of the options column and stays visible until the next
    // fillGrid.
    SPR->setColVisible(Options, false);
    SPR->setColVisible(Result, true);
    // The walk waits for the server row by row; the window takes no input meanwhile, so no
    // search rebuilds the grid under it.
    UserRequestScope hold(this);
    // Both tallies are filled by Save_메뉴 and belong to a single walk, so they are reset before it
    // starts.
    m_unknownSaves = 0;
    m_namelessSaves.clear();
    const int count = SPR->maxRows();
    for (int r = 1; r <= count; ++r) {
        if (!isRowMarked(r)) continue;
        Save_메뉴(SPR->text(AN, r), r, ToNumber(SPR->text(MenuOrder, r)));
        if (!hold.alive()) return;
    }
    if (!m_namelessSaves.isEmpty())
        MsgBox(kNamelessMenuText + QStringLiteral("\n(메뉴번호: ") + m_namelessSaves.join(QStringLiteral(", ")) +
               QLatin1Char(')'));
    // The message box above may have been open for a while, so the window is checked again before
    // its members are used.
    if (!hold.alive()) return;
    // Rows whose outcome is unknown are not offered again before the list shows the server's items.
    if (m_unknownSaves > 0)
        SettleWrite(this, WriteOutcome::Unknown,
                    {UnknownWriteText(QString::number(m_unknownSaves) + QStringLiteral("건의 저장"), QStringLiteral("메뉴를")),
                     [this] { Load_메뉴리스트(); }});
}

// Saves one row and writes the outcome into its Result cell. True means the row was dealt with,
// even if the server refused it; false means that the window is gone or an exception was logged.
bool frm메뉴설정_전체리스트::Save_메뉴(const QString& number, int gridRow, int tableRow) {
    QPointer<frm메뉴설정_전체리스트> self(this);
    try {
        SPR->setActiveRow(gridRow);
        // A row reported as nameless isn't sent. Its number is collected for the single message
        // after the walk, instead of a box for each such row.
        if (MenuListRowStateOf(g_Catalogue.g_MenuTable, number, tableRow) == MenuListRowState::Nameless) {
            m_namelessSaves << number;
            SPR->setText(MenuListCol::Result, gridRow, QStringLiteral("실패"));
            return true;
        }
        // The cells are read before showWait processes events, so the values sent are those the
        // row held when its turn came.
        const MenuListRowValues values = rowValues(gridRow);
        showWait();
        const WriteOutcome outcome = SaveMenuListRow(g_Catalogue.g_MenuTable, number, tableRow, values);
        if (!self) return false;
        picWait->hide();
        if (outcome == WriteOutcome::Unknown) ++m_unknownSaves;
        // The texts are indexed by the numeric value of WriteOutcome and must keep its order. A
        // further outcome needs a further text, or the index would run past the array.
        static const QString results[] = {QStringLiteral("성공"), QStringLiteral("실패"), QStringLiteral("확인불가")};
        SPR->setText(MenuListCol::Result, gridRow, results[static_cast<int>(outcome)]);
        return true;
    } catch (const std::exception& e) {
        MenuListLogError(QStringLiteral("Save_메뉴"), e);
        return false;
    }
}
