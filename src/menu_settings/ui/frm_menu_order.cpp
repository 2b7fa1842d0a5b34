/*
 * Shows entries in their display order, lets staff type new numbers, and sends the resulting
 * sequence to the server. Opening runs in two steps: the constructor builds the controls and a
 * blank grid, then the first activation sets the final title and asks the derived class to load
 * its entries. Pressing the button commits the open cell, sorts, redraws and saves, and the grid
 * itself is the store from which the entries are read back. m_saved, not the save's return value,
 * decides whether the dialog closes.
 */
#include "menu_settings/ui/frm_menu_order.h"

#include "catalogue/catalogue_tables.h"
#include "common/error_line.h"
#include "common/message_box.h"
#include "common/ui/grid.h"
#include "common/ui/write_road.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>

#include <exception>

namespace {

// Counted from 1, as the grid's text calls count; model indexes count from 0 and need kOrderColumn
// - 1.
constexpr int kOrderColumn = 3;

}  // namespace

MenuOrderDialog::MenuOrderDialog(OrderDialogKind kind)
    : MenuSettingsDialog(OrderDialogSpecOf(kind).objectName, 680, 600), m_kind(kind) {
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(13, 16, 510, 36);
    lblTitle->setFont(titleFont(15));
    // A white dialog over the white category window: its outline keeps the two apart.
    auto* outline = new QFrame(this);
    outline->setObjectName(QStringLiteral("shpOutline"));
    outline->setGeometry(rect());
    outline->setStyleSheet(QStringLiteral("QFrame#shpOutline { border: 2px solid rgb(120, 120, 120); }"));
    // The outline spans the whole dialog and must let mouse events through to what lies under it.
    outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpBorder = new QFrame(this);
    shpBorder->setObjectName(QStringLiteral("shpBorder"));
    shpBorder->setGeometry(114, 68, 452, 447);
    shpBorder->setStyleSheet(QStringLiteral("QFrame#shpBorder { border: 1px solid rgb(204, 204, 204); }"));
    // Wide enough for the row numbers and the three columns beside the scroll bar, so the
    // order column is never cut off.
    SPR = new Grid(this);
    SPR->setObjectName(QStringLiteral("SPR"));
    SPR->setGeometry(115, 69, 450, 445);
    const PressRelease colours = OrderDialogButtonColours();
    PanelButton* button = addButton(0, QStringLiteral("순 서   변 경"), colours, colours.release.face, 3);
    button->setGeometry(114, 525, 452, 52);
    button->setFont(titleFont(13));
    new EnterAsTab(this, nullptr);

    // Form_Load
    try {
        placeAndRound(spec().corner);
        Func_ReadSkin();
        // category() is virtual, and during construction the call reaches the base version with
        // its empty text. The title set here is therefore provisional, and firstActivation() sets
        // it again.
        lblTitle->setText(spec().title);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Form_Load"), QString::fromLocal8Bit(e.what()));
    }
}

bool MenuOrderDialog::Func_ReadSkin() {
    loadSkin(QStringLiteral("/0411a.gif"));

    SPR->setMaxRows(0);
    SPR->setMaxCols(3);
    SPR->setSelectionMode(QAbstractItemView::SingleSelection);
    SPR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SPR->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    styleHeadings(SPR, 30, 25);
    QFont f(QStringLiteral("나눔고딕"));
    f.setPointSize(10);
    SPR->setFont(f);
    SPR->horizontalHeader()->setFont(f);
    SPR->verticalHeader()->setFont(f);
    SPR->setCornerHeading(QStringLiteral("NO"));
    SPR->setColumnHeading(1, QStringLiteral("AN"));
    SPR->setColumnHeading(2, QStringLiteral("메뉴"));
    SPR->setColumnHeading(3, QStringLiteral("순서"));
    SPR->verticalHeader()->setFixedWidth(25);
    // Widths count columns from 0: 50 + 295 + 60 = 405, and 25 for the row numbers makes 430 of
    // the grid's 450, which leaves 20 for the scroll bar and frame.
    SPR->setColumnWidth(0, 50);
    SPR->setColumnWidth(1, 295);
    SPR->setColumnWidth(2, 60);
    SpreadSetColumn(SPR, 1, ColKind::StaticCentre);
    SpreadSetColumn(SPR, 2, ColKind::StaticCentre);
    SpreadSetColumn(SPR, kOrderColumn, ColKind::NumberCentre);
    스프레드_색상초기화7(SPR);
    return true;
}

void MenuOrderDialog::showEntries(const QVector<OrderEntry>& entries) {
    SPR->setReDraw(false);
    SPR->setMaxRows(int(entries.size()));
    for (int r = 1; r <= int(entries.size()); ++r) {
        const OrderEntry& e = entries[r - 1];
        SPR->setText(1, r, e.number);
        SPR->setText(2, r, e.name);
        SPR->setText(kOrderColumn, r, e.order);
    }
    SPR->setReDraw(true);
}

bool MenuOrderDialog::fillGrid(const QVector<OrderEntry>& entries) {
    try {
        showEntries(entries);
        return true;
    } catch (const std::exception& e) {
        // showEntries() may have thrown between switching redraw off and on again; without this
        // the grid would stay frozen.
        SPR->setReDraw(true);
        logError(QStringLiteral("Load"), QString::fromLocal8Bit(e.what()));
        return false;
    }
}

QVector<OrderEntry> MenuOrderDialog::shownEntries() const {
    QVector<OrderEntry> entries;
    for (int r = 1; r <= SPR->maxRows(); ++r) entries.append({SPR->text(1, r), SPR->text(2, r), SPR->text(kOrderColumn, r)});
    return entries;
}

void MenuOrderDialog::firstActivation() {
    // The opener names the category after the window was made.
    lblTitle->setText(spec().title);
    loadGrid();
    SPR->setActiveRow(1);
    // Row 0 and column 2 of the model: the cursor starts in the first entry's order cell, ready
    // for typing.
    SPR->setCurrentIndex(SPR->model()->index(0, kOrderColumn - 1));
    picWait->hide();
}

void MenuOrderDialog::runCommand(int index) {
    if (index != 0) return;
    // A cell still being typed into counts: moving the cell pointer commits it.
    SPR->setCurrentIndex(QModelIndex());
    // The rows move whole; the row headings keep numbering from the top.
    QVector<OrderEntry> entries = shownEntries();
    SortOrderEntries(entries);
    showEntries(entries);
    // Cleared first so that an earlier press cannot close the dialog. The return value below is
    // ignored because an unknown outcome returns false and yet sets m_saved.
    m_saved = false;
    Save_순서();
    if (m_saved) accept();
}

bool MenuOrderDialog::Save_순서() {
    const QPointer<MenuOrderDialog> self(this);
    const QVector<OrderEntry> entries = shownEntries();
    // Checked before the request: a list that cannot be sent gets a message, and the dialog stays
    // open with its sorted rows.
    if (!OrderEntriesSendable(spec(), entries)) {
        MsgBox(kNamelessCategoryOrderText);
        return false;
    }
    const WriteOutcome outcome = SaveDisplayOrder(spec(), entries);
    if (!self) return outcome == WriteOutcome::Done;
    // After an unknown outcome the dialog closes as after a save: its opener shows the
    // server's order again before anything more is sent.
    // Refused, the grid stays sorted; a second press sends the whole list again.
    if (SettleWrite(this, outcome,
                    {UnknownWriteText(QStringLiteral("순서 변경"), QStringLiteral("목록을")), [this] { m_saved = true; },
                     QStringLiteral("수정에 실패했습니다!")}) != WriteOutcome::Done)
        return false;
    m_saved = true;
    return true;
}

void MenuOrderDialog::logError(const QString& routine, const QString& description) {
    LogError(objectName(), routine, 0, 0, description);
}

frm메뉴설정_대분류_순서변경::frm메뉴설정_대분류_순서변경(QWidget*) : MenuOrderDialog(OrderDialogKind::Categories) {}

bool frm메뉴설정_대분류_순서변경::Load_대분류() { return fillGrid(CategoryOrderEntries(g_Catalogue.g_CategoryTable)); }

frm메뉴설정_순서변경::frm메뉴설정_순서변경(QWidget*) : MenuOrderDialog(OrderDialogKind::Items) {}

// m_분류 has to be set before the first activation, since that is when the entries are picked from
// the menu table by it.
bool frm메뉴설정_순서변경::Load_메뉴() { return fillGrid(ItemOrderEntries(g_Catalogue.g_MenuTable, m_분류)); }
