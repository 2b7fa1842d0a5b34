/*
 * Runs the dialog in which staff list, add, change, delete and reorder menu categories. The grid
 * mirrors the loaded category table, and the controls beside it hold one category, exchanged as a
 * CategoryFields value by fields and showFields. Buttons arrive in runCommand; a write collects
 * the fields, sends them and passes the outcome to finishWrite, which reloads the grid or settles
 * an unclear result. The name tags remember the category as it was loaded, apart from what is
 * typed over it. Loads, messages and event processing can outlast the window, so the methods hold
 * a QPointer to it and stop once it is null.
 */
#include "menu_settings/ui/frm_menu_category.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/category_io.h"
#include "catalogue/nuv_escape.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "common/ui/window_effects.h"
#include "common/ui/write_road.h"
#include "menu_settings/ui/frm_menu_order.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "state/program_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

// Serves as the window's object name and as its name in the log, so both change together.
const QString kCategoryWindow = QStringLiteral("frm메뉴설정_대분류");

// Returns the control it was given, so that one can be created, placed and stored in a member in a
// single statement.
template <class W>
W* PlaceCategoryControl(W* w, const QString& name, int x, int y, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(x, y, width, height);
    return w;
}

// Captions of the buttons by index; 0 lies below the window's edge.
const char* const kCategoryCaptions[8] = {"닫  기", "등  록", "수  정", "삭  제", "선  택", "▲", "▼", "순서변경"};

struct CategoryButtonLook {
    QColor text, face, border;
};

// Indexes 1 to 4 have looks of their own. The row steps, the order button and index 0 share the
// default with black text and a grey border.
CategoryButtonLook CategoryButtonLookAt(int index) {
    const QColor white(255, 255, 255), blue(0, 141, 238);
    switch (index) {
    case 1: return {white, blue, blue};
    case 2: return {QColor(255, 181, 0), white, QColor(255, 181, 0)};
    case 3: return {QColor(184, 0, 0), white, QColor(184, 0, 0)};
    case 4: return {blue, white, blue};
    default: return {QColor(0, 0, 0), white, QColor(204, 204, 204)};
    }
}

}  // namespace

// The parent argument is unnamed and not passed on. The controls are built before anything else
// because the rest of the constructor uses them.
frm메뉴설정_대분류::frm메뉴설정_대분류(QWidget*) : MenuSettingsDialog(kCategoryWindow, 870, 600) {
    buildControls();
    // Form_Load
    WriteLog(QStringLiteral("  [") + kCategoryWindow + QStringLiteral("] Load"));
    // A failure in here is logged and does not leave the constructor, so the window still comes up
    // with what was set until then.
    try {
        placeAndRound(7);
        ReadSkin();
        // The time boxes are still empty at this point; the two loops below fill them and select
        // their first entries.
        ClearTEXT();
        분류명2->setEnabled(g_Shell.g_MenuTitleCustom);
        styleButtons();
        for (QComboBox* hours : 적용시) {
            hours->clear();
            hours->addItems(OpenHourItems());
            hours->setCurrentIndex(0);
        }
        for (QComboBox* minutes : 적용분) {
            minutes->clear();
            minutes->addItems(OpenMinuteItems());
            minutes->setCurrentIndex(0);
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("Form_Load"), QString::fromLocal8Bit(e.what()));
    }
    WriteLog(kCategoryWindow + QStringLiteral("->Form_Load END"));
}

void frm메뉴설정_대분류::buildControls() {
    setStyleSheet(QStringLiteral("QDialog { background: white; } QLabel#lblHint { color: rgb(128, 128, 128); }"));
    lblTitle = PlaceCategoryControl(new QLabel(QStringLiteral("대분류 등록/수정"), this), QStringLiteral("lblTitle"), 13, 16,
                                    510, 36);
    lblTitle->setFont(titleFont(15));
    SPR = PlaceCategoryControl(new Grid(this), QStringLiteral("SPR"), 12, 65, 596, 440);
    // Passing this as the context object ends the connection when the window is destroyed.
    QObject::connect(SPR, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(col, row); });

    // A hint gets the object name lblHint, by which the style sheet above colours it grey, and a
    // smaller font. The name has to match the one in that style sheet.
    auto label = [this](const QString& text, int x, int y, int w, int h = 24, bool hint = false) {
        auto* l = PlaceCategoryControl(new QLabel(text, this), hint ? QStringLiteral("lblHint") : QStringLiteral("lblLabel"), x,
                                       y, w, h);
        if (hint) l->setFont(QFont(QStringLiteral("나눔고딕"), 7));
        return l;
    };
    const int lx = 620, fx = 712, fw = 146;
    AN = PlaceCategoryControl(new QLabel(this), QStringLiteral("AN"), 700, 40, 105, 20);
    AN->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(QStringLiteral("분류명"), lx, 65, 70);
    분류명 = PlaceCategoryControl(new QLineEdit(this), QStringLiteral("분류명"), fx, 65, fw, 26);
    label(QStringLiteral("누브명"), lx, 100, 70);
    분류명2 = PlaceCategoryControl(new QLineEdit(this), QStringLiteral("분류명2"), fx, 100, fw, 26);
    사용 = PlaceCategoryControl(new QCheckBox(QStringLiteral("사용"), this), QStringLiteral("사용"), lx, 138, 90, 24);
    label(QStringLiteral("대분류 사용 여부"), fx, 138, fw, 24, true);
    펼쳐보기 = PlaceCategoryControl(new QCheckBox(QStringLiteral("펼쳐보기"), this), QStringLiteral("펼쳐보기"), lx, 172, 90, 24);
    label(QStringLiteral("QR 주문시 대분류 특징에 따라\n펼치거나 접을 수 있습니다."), fx, 168, fw, 34, true);
    label(QStringLiteral("태블릿 뷰"), lx, 214, 70);
    표시메뉴수 = PlaceCategoryControl(new QComboBox(this), QStringLiteral("표시메뉴수"), fx, 214, 130, 26);
    표시메뉴수->addItems(TabletViewItems());
    label(QStringLiteral("태블릿 주문시 대분류에 따라\n표시되는 메뉴 수를 결정합니다.\n(숫자가 작을수록 크게보입니다)"), fx, 244,
          fw, 50, true);
    label(QStringLiteral("할인율"), lx, 306, 70);
    할인율 = PlaceCategoryControl(new QLineEdit(this), QStringLiteral("할인율"), fx, 306, 90, 26);
    label(QStringLiteral("적립율"), lx, 341, 70);
    적립율 = PlaceCategoryControl(new QLineEdit(this), QStringLiteral("적립율"), fx, 341, 90, 26);
    MakeNumberBox(할인율, QStringLiteral("할인율"), kCategoryRateRule);
    MakeNumberBox(적립율, QStringLiteral("적립율"), kCategoryRateRule);
    적용시간사용 = PlaceCategoryControl(new QCheckBox(QStringLiteral("적용시간 사용"), this), QStringLiteral("적용시간사용"), lx,
                                        385, 150, 24);
    // Each line holds a start and an end time. Boxes 0 and 1 belong to the first line, 2 and 3 to
    // the second: w = 1 and end = 0 give k = 2. fields and showFields use the same four indexes.
    for (int w = 0; w < 2; ++w) {
        const int y = 420 + w * 36;
        label(w == 0 ? QStringLiteral("①") : QStringLiteral("②"), lx, y, 16, 26);
        for (int end = 0; end < 2; ++end) {
            const int k = w * 2 + end;
            const int x = lx + 16 + end * 112;
            적용시[k] = PlaceCategoryControl(new QComboBox(this), QStringLiteral("적용시"), x, y, 50, 26);
            적용분[k] = PlaceCategoryControl(new QComboBox(this), QStringLiteral("적용분"), x + 52, y, 50, 26);
        }
        label(QStringLiteral("~"), lx + 119, y, 10, 26);
    }

    // Buttons 7 to 1 in one row from left to right; 0 below the window's bottom edge.
    for (int i = 0; i < 8; ++i) {
        const ButtonColours plain{QColor(0, 0, 0), QColor(255, 255, 255)};
        PanelButton* b = addButton(i, QString::fromUtf8(kCategoryCaptions[i]), {plain, plain}, QColor(204, 204, 204), 1);
        b->setPressRelease(CategoryWindowButtonColours(i));
        b->setFont(titleFont(11));
        // A double click on a row step steps twice; on the other buttons it is one click.
        b->setDoubleClickActsAsClick(i == 5 || i == 6);
        // Button 7 stands leftmost at x = 12 and each lower index 122 further right, so button 1
        // lies at 12 + 6 * 122 = 744. Button 0 sits at y = 620 in a window 600 high.
        if (i == 0)
            b->setGeometry(15, 620, 110, 48);
        else
            b->setGeometry(12 + (7 - i) * 122, 525, 112, 48);
    }
    // Enter in the grid reaches the grid.
    new EnterAsTab(this, [this](QWidget* focused) {
        // In the other controls Enter moves on to the next one, as Tab does.
        return focused == SPR ? EnterAsTab::Rule::LeaveToControl : EnterAsTab::Rule::MoveOn;
    });
}

void frm메뉴설정_대분류::styleButtons() {
    // Starts at 1, so button 0 keeps the plain look from buildControls. The buttons must exist by
    // now, as this works on the ones added there.
    for (std::size_t i = 1; i < CMD.size(); ++i) {
        const CategoryButtonLook look = CategoryButtonLookAt(int(i));
        CMD[i]->setColours(look.text, look.face);
        CMD[i]->setBorder(look.border, 1);
        CMD[i]->setCorner(3);
    }
}

// ---- Grid and fields ----

bool frm메뉴설정_대분류::ReadSkin() {
    try {
        loadSkin(QStringLiteral("/0411c.gif"));

        namespace G = CategoryGridColumn;
        // The rows go first, so the columns are set up on an empty grid.
        SPR->setMaxRows(0);
        SPR->setMaxCols(G::Count);
        SPR->setSelectionMode(QAbstractItemView::SingleSelection);
        SPR->setSelectionBehavior(QAbstractItemView::SelectRows);
        SPR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QFont f(QStringLiteral("나눔고딕"));
        f.setPointSize(10);
        f.setBold(true);
        SPR->setFont(f);
        SPR->horizontalHeader()->setFont(f);
        SPR->verticalHeader()->setFont(f);
        styleHeadings(SPR, 30, 30);
        SPR->verticalHeader()->setFixedWidth(35);
        // A width of 0 means that none is set; it belongs to OpenTime, which is hidden below.
        const struct {
            int col;
            const char* heading;
            int width;
        } columns[] = {{G::Num, "AN", 35},       {G::Name, "대분류명", 140},    {G::DisplayName, "누브명", 140},
                       {G::InUse, "사용", 35},   {G::Unfolded, "QR 대분류", 65}, {G::TabletView, "태블릿 뷰", 60},
                       {G::OpenTime, "", 0},     {G::Discount, "할인율", 50},    {G::Saving, "적립율", 50}};
        SPR->setCornerHeading(QStringLiteral("번호"));
        for (const auto& c : columns) {
            SPR->setColumnHeading(c.col, QString::fromUtf8(c.heading));
            // The grid's own calls count columns from 1, while the Qt view's calls count from 0,
            // hence the - 1 here and at setColumnHidden.
            if (c.width > 0) SPR->setColumnWidth(c.col - 1, c.width);
        }
        // The hidden columns still hold their texts: gridEntries reads the category's number from
        // one, and LoadTEXT reads both.
        SPR->setColumnHidden(G::Num - 1, true);
        SPR->setColumnHidden(G::OpenTime - 1, true);
        for (int col : {G::Num, G::Name, G::DisplayName, G::InUse, G::Unfolded, G::TabletView, G::Discount, G::Saving})
            SpreadSetColumn(SPR, col, ColKind::StaticCentre);
        스프레드_색상초기화7(SPR);
        SPR->setCol(G::Name);
        return true;
    } catch (const std::exception& e) {
        logError(QStringLiteral("ReadSkin"), QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// Reloads all categories from the server, fills the grid and selects the category called name, or
// the first row when the name is empty or not found. The result is false when the load threw or
// the window went away.
bool frm메뉴설정_대분류::ReadDispData(const QString& name) {
    const QPointer<frm메뉴설정_대분류> self(this);
    bool result = false;
    try {
        showWait(true);
        Read_대분류_전체();
        // The window may have been closed while the load ran; from there on no member may be
        // touched.
        if (!self) return false;
        showWait(false);
        // Remembered for 분류수정, which refuses to send a change from a grid that was filled by a
        // partial load.
        m_gridWhole = g_Catalogue.g_CategoryTable.wholeLoad();
        // Repainting stays off while the rows are replaced. It is switched on again after the try
        // block, so that a load that failed halfway does not leave the grid frozen.
        SPR->setReDraw(false);
        SPR->clearRows();
        const CategoryTable& table = g_Catalogue.g_CategoryTable;
        SPR->setMaxRows(table.rowCount());
        for (int r = 0; r < table.rowCount(); ++r) {
            // The cell texts are indexed from 0, columns and rows of the grid from 1: column 1 of
            // table row 0 is cells[0] in grid row 1.
            const QStringList cells = CategoryGridCells(table.row(r));
            for (int c = 1; c <= CategoryGridColumn::Count; ++c) SPR->setText(c, r + 1, cells[c - 1]);
        }
        result = true;
    } catch (const std::exception& e) {
        if (!self) return false;
        logError(QStringLiteral("ReadDispData"), QString::fromLocal8Bit(e.what()));
    }
    SPR->setReDraw(true);
    // An empty name skips the search and gives 0, which the next line turns into row 1.
    int row = name.isEmpty() ? 0 : SPR->findRow(CategoryGridColumn::Name, name);
    if (row < 1) row = 1;
    SPR->setRow(row);
    SPR->setCol(CategoryGridColumn::Name);
    // In an empty grid row is 1 and maxRows is 0, so nothing is selected.
    if (row <= SPR->maxRows()) {
        SPR->setActiveRow(row);
        SPR->setCurrentIndex(SPR->model()->index(row - 1, CategoryGridColumn::Name - 1));
    }
    return result;
}

bool frm메뉴설정_대분류::ClearTEXT() {
    // Starting from the present fields keeps whatever ClearCategoryFields does not reset. The tags
    // are emptied as well, so the cleared form no longer refers to a loaded category.
    CategoryFields f = fields();
    ClearCategoryFields(f);
    m_nameTag.clear();
    m_displayTag.clear();
    showFields(f);
    return true;
}

bool frm메뉴설정_대분류::LoadTEXT() {
    // The active row decides, not the row last set with setRow.
    const int row = SPR->activeRow();
    // No row chosen (an empty grid): the fields stay as they are.
    if (row < 1) return true;
    SPR->setRow(row);
    // LoadCategoryFields gets the cells in column order, hidden ones included, with column 1 at
    // index 0.
    QStringList cells;
    for (int c = 1; c <= CategoryGridColumn::Count; ++c) cells << SPR->text(c, row);
    CategoryFields f = fields();
    LoadCategoryFields(f, cells);
    // showFields does not write the tags, so they are stored here. They keep the loaded names
    // while staff type over the fields.
    m_nameTag = f.nameTag;
    m_displayTag = f.displayTag;
    showFields(f);
    return true;
}

// Takes a snapshot of the controls and the two tags. Times are passed as the texts of the boxes,
// not as positions; only the tablet view goes by its position.
CategoryFields frm메뉴설정_대분류::fields() const {
    CategoryFields f;
    f.AN = AN->text();
    f.name = 분류명->text();
    f.nameTag = m_nameTag;
    f.display = 분류명2->text();
    f.displayTag = m_displayTag;
    f.discount = 할인율->text();
    f.saving = 적립율->text();
    f.inUse = 사용->isChecked();
    f.unfolded = 펼쳐보기->isChecked();
    f.tabletItem = 표시메뉴수->currentIndex();
    f.openTimeUsed = 적용시간사용->isChecked();
    for (int k = 0; k < 4; ++k) {
        f.hours[k] = 적용시[k]->currentText();
        f.minutes[k] = 적용분[k]->currentText();
    }
    return f;
}

void frm메뉴설정_대분류::showFields(const CategoryFields& f) {
    AN->setText(f.AN);
    분류명->setText(f.name);
    분류명2->setText(f.display);
    할인율->setText(f.discount);
    적립율->setText(f.saving);
    사용->setChecked(f.inUse);
    펼쳐보기->setChecked(f.unfolded);
    표시메뉴수->setCurrentIndex(f.tabletItem);
    적용시간사용->setChecked(f.openTimeUsed);
    for (int k = 0; k < 4; ++k) {
        // A time the box does not offer makes findText return -1, which becomes 0, the first
        // entry, rather than an empty box.
        적용시[k]->setCurrentIndex(std::max(0, 적용시[k]->findText(f.hours[k])));
        적용분[k]->setCurrentIndex(std::max(0, 적용분[k]->findText(f.minutes[k])));
    }
}

// ---- Writes ----

QVector<CategoryGridEntry> frm메뉴설정_대분류::gridEntries() const {
    // Entry i stands for grid row i + 1; followGrid relies on this when it turns an entry's index
    // back into a row.
    QVector<CategoryGridEntry> rows;
    for (int r = 1; r <= SPR->maxRows(); ++r)
        rows.append({SPR->text(CategoryGridColumn::Num, r), SPR->text(CategoryGridColumn::Name, r)});
    return rows;
}

// Handles the three ways a write can end: accepted reloads the grid, refused shows the message,
// and unknown lets SettleWrite find out. True tells runCommand that it may clear the fields, so
// false keeps what staff typed.
bool frm메뉴설정_대분류::finishWrite(const CategoryWriteOutcome& outcome, const CategoryFields& sent, bool isAdd) {
    if (outcome.accepted) {
        ReadDispData(outcome.reloadName);
        return true;
    }
    const QPointer<frm메뉴설정_대분류> self(this);
    if (!outcome.unknown) {
        MsgBox(outcome.refusal, outcome.icon);
        // The message box may have outlived the window, hence the test before the focus is moved.
        if (self && outcome.focusName) focusName();
        return false;
    }
    // The typed fields stay; after an unknown outcome the grid shows whether the write took.
    const QVector<CategoryGridEntry> before = gridEntries();
    // Stays empty for a change or a delete, where no new row is to be expected. It captures locals
    // by reference, which holds because SettleWrite is called within this function.
    std::function<bool()> added;
    if (isAdd)
        added = [&] {
            // The grid shows the name the server lists for what was sent ("국&밥" as "국＆밥").
            const auto named = [&](const CategoryGridEntry& row) { return SameServerSpelling(row.name, sent.name); };
            return ListGainedRow(before, gridEntries(), named);
        };
    // The reload passes the loaded name, not the typed one, so that the category being edited is
    // selected again.
    const WriteOutcome settled = SettleWrite(
        this, WriteOutcome::Unknown, {outcome.refusal, [this] { ReadDispData(fields().nameTag); }, {}, MsgIcon::None, added});
    if (!self) return false;
    if (settled == WriteOutcome::Done) {
        // Added: the rest of it goes as after a success, and the fields are cleared.
        SendAddedCategoryProperties(sent);
        if (!self) return false;
        ReadDispData(sent.name);
        return true;
    }
    // An add that was not confirmed counts as not written. For a change or a delete, the reloaded
    // grid decides.
    return !isAdd && followGrid(sent);
}

// Returns true when the category sent is no longer in the grid, so the fields can be cleared, as
// after a delete that did go through. While it is still listed, the fields stay.
bool frm메뉴설정_대분류::followGrid(const CategoryFields& sent) {
    const int row = LoadedCategoryRow(sent, gridEntries());
    if (row < 0) return true;
    // A second change names the category as the server now calls it.
    m_nameTag = SPR->text(CategoryGridColumn::Name, row + 1);
    return false;
}

// Unlike a change, an add is not held back by a partial load.
bool frm메뉴설정_대분류::분류등록() { return writeFields(AddCategory, true); }
bool frm메뉴설정_대분류::분류수정() {
    // A change sends every field of the category back as the grid holds it: after a load cut
    // short it would store what the load lost.
    if (!m_gridWhole) {
        MsgBox(QStringLiteral("저장실패, 잠시후 다시 이용해주세요."));
        return false;
    }
    return writeFields(ChangeCategory);
}

// Adding and changing share these steps and differ in the function passed as write. That function
// may alter the fields it gets, so the altered copy is what is shown and handed on.
bool frm메뉴설정_대분류::writeFields(CategoryWriteOutcome (*write)(CategoryFields&, const QVector<CategoryGridEntry>&),
                                    bool isAdd) {
    const QPointer<frm메뉴설정_대분류> self(this);
    // Both rates have to pass before the wait display appears or anything is sent.
    if (!TypedNumbersOf({할인율, 적립율})) return false;
    CategoryFields f = fields();
    showWait(true);
    const CategoryWriteOutcome outcome = write(f, gridEntries());
    // The window can be gone once the request returns, so outcome may not be shown then.
    if (!self) return false;
    showWait(false);
    // The trimmed and completed names show as they were sent, also after a refusal.
    showFields(f);
    return finishWrite(outcome, f, isAdd);
}

bool frm메뉴설정_대분류::분류삭제() {
    const QPointer<frm메뉴설정_대분류> self(this);
    showWait(true);
    // A delete neither checks the rate boxes nor writes fields back to the controls, so what was
    // typed there remains until finishWrite reports success.
    const CategoryFields f = fields();
    const CategoryWriteOutcome outcome = DeleteCategory(f);
    if (!self) return false;
    showWait(false);
    return finishWrite(outcome, f);
}

// ---- Window ----

void frm메뉴설정_대분류::firstActivation() {
    const QPointer<frm메뉴설정_대분류> self(this);
    try {
        ReadDispData(QString());
        if (!self) return;
        // Lets pending events run before the focus is set. They may close the window, hence the
        // second test.
        QCoreApplication::processEvents();
        if (!self) return;
        분류명->setFocus();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Form_Activate"), QString::fromLocal8Bit(e.what()));
    }
    WriteLog(kCategoryWindow + QStringLiteral("->Form_Activate END"));
}

void frm메뉴설정_대분류::runCommand(int index) {
    const QPointer<frm메뉴설정_대분류> self(this);
    // Clears the fields after a successful write and leaves them for another try otherwise. The
    // guard is created before the write starts, so it also covers a window closed during it.
    const auto written = [&](bool ok) {
        if (!ok || !self) return;
        ClearTEXT();
        focusName();
    };
    switch (index) {
    case 0: reject(); break;
    case 1: written(분류등록()); break;
    case 2: written(분류수정()); break;
    case 3: written(분류삭제()); break;
    case 4: LoadTEXT(); break;
    case 5: stepTo(PreviousCategoryRow(SPR->row(), SPR->maxRows())); break;
    case 6: stepTo(NextCategoryRow(SPR->row(), SPR->maxRows())); break;
    case 7:
        // With fewer than two categories there is no order to change.
        if (SPR->maxRows() < 2) {
            MsgBox(QStringLiteral("대상이 없습니다!"));
            break;
        }
        openOrderDialog();
        break;
    default: break;
    }
}

void frm메뉴설정_대분류::stepTo(int row) {
    // A row below 1 leaves the selection where it is; the fields are loaded from the active row
    // again either way.
    if (row >= 1) SPR->setActiveRow(row);
    LoadTEXT();
}

void frm메뉴설정_대분류::openOrderDialog() {
    // The order dialog runs before this method goes on, and this window may be gone by then.
    // Unloading the dialog uses no member, so it can come before the test.
    const QPointer<frm메뉴설정_대분류> self(this);
    auto* dialog = Form<frm메뉴설정_대분류_순서변경>();
    dialog->m_FirstActivated = true;
    RunMenuDialog(dialog);
    UnloadForm<frm메뉴설정_대분류_순서변경>();
    if (!self) return;
    // Whether it saved or was closed, the grid shows the server's order again.
    ReadDispData(QString());
    if (self) focusName();
}

void frm메뉴설정_대분류::SPR_Click(int col, int row) {
    const QPointer<frm메뉴설정_대분류> self(this);
    // LoadTEXT reads the grid's active row rather than the row passed here, so the click has to
    // have made its row active by the time it is called.
    QCoreApplication::processEvents();
    if (!self) return;
    // A heading cell is no row.
    if (row < 1 || row > SPR->maxRows() || col < 1 || col > SPR->maxCols()) return;
    SPR->setRow(row);
    LoadTEXT();
    focusName();
}

void frm메뉴설정_대분류::focusName() {
    // Processing events can destroy the window, so the field is reached only through the guard.
    // Callers have to allow for the same after this call.
    const QPointer<frm메뉴설정_대분류> self(this);
    QCoreApplication::processEvents();
    if (self) 분류명->setFocus();
}

void frm메뉴설정_대분류::logError(const QString& routine, const QString& description) {
    LogError(kCategoryWindow, routine, 0, 0, description, QStringLiteral("E)"));
}

void frm메뉴설정_대분류::mousePressEvent(QMouseEvent* e) {
    // The base class sees the press first; the window is then dragged for the left button alone.
    MenuSettingsDialog::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) DragWindowByBody(this);
}
