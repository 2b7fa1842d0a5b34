/*
 * Edits the store's recommended menus with two grids: SPR[1] on the left holds the candidates and
 * SPR[0] on the right the chosen items. loadAll() fetches the server's record, refills the
 * candidates, then hides those already chosen. A click in column 5 moves an item between the grids
 * and starts a save, while the arrow buttons reorder rows that go out with the next save. Saving
 * needs a complete record from the last load, and m_waiting keeps clicks out while a request runs.
 * The window can go away during such a wait, hence the checks that follow one.
 */
#include "menu_settings/ui/frm_menu_recommended.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/menu_loader.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/server_request.h"
#include "common/text_utils.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/ui_font.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/write_road.h"
#include "menu_settings/recommended_menus.h"
#include "menu_settings/ui/menu_dialog_frame.h"
#include "menu_settings/ui/window_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace {

const QString kRecommendedObject = QStringLiteral("frm메뉴설정_추천메뉴");
const QString kRecommendedSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");
const QColor kRecommendedRed(255, 0, 0);
constexpr int kRecommendedCols = 7;

template <class W>
W* PlaceRecommended(W* w, const QString& name, int x, int y, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(x, y, width, height);
    return w;
}

void RecommendedRowFore(Grid* grid, int row, const QColor& fore) {
    for (int col = 1; col <= grid->maxCols(); ++col) grid->setCellColours(col, row, QColor(), fore);
}

QStringList RecommendedRowTexts(const Grid* grid, int row) {
    QStringList texts;
    for (int col = 1; col <= grid->maxCols(); ++col) texts << grid->text(col, row);
    return texts;
}

// Columns beyond the given texts keep what they had: four or five texts leave the hidden order
// columns alone. Colours and the hidden state of the row are untouched too.
void WriteRecommendedRow(Grid* grid, int row, const QStringList& texts) {
    for (int col = 1; col <= texts.size(); ++col) grid->setText(col, row, texts[col - 1]);
}

// Shifts the texts below the removed row up by one and cuts the last row. With 4 rows and row = 2,
// row 3 goes to 2 and 4 to 3, then the grid shrinks to 3.
void RemoveRecommendedRow(Grid* grid, int row) {
    const int n = grid->maxRows();
    for (int r = row; r < n; ++r) WriteRecommendedRow(grid, r, RecommendedRowTexts(grid, r + 1));
    grid->setMaxRows(n - 1);
}

// Column 2 is chosen because column 1, the item number, is hidden in both grids. An empty grid is
// left as it is.
void ActivateRecommendedFirstRow(Grid* grid) {
    if (grid->maxRows() < 1) return;
    grid->setRow(1);
    grid->setCol(2);
    grid->setActiveRow(1);
}

}  // namespace

frm메뉴설정_추천메뉴::frm메뉴설정_추천메뉴(QWidget* parent)
    : ModalForm(kRecommendedObject, QStringLiteral("추천메뉴 등록"), parent) {
    traceActivations();
    Form_Load();
}

void frm메뉴설정_추천메뉴::buildControls() {
    setFont(NanumFont(9));
    lblTitle = PlaceRecommended(new QLabel(QStringLiteral("추천메뉴 등록"), this), QStringLiteral("lblTitle"), 13, 16, 306, 36);
    lblTitle->setFont(NanumFont(16, true));
    lblTerminate = MakeMenuDialogClose(this, 785, 60, 55);

    PlaceRecommended(new QLabel(QStringLiteral("대분류"), this), QStringLiteral("Label1"), 15, 68, 38, 21);
    cob대분류 = PlaceRecommended(new QComboBox(this), QStringLiteral("cob대분류"), 55, 65, 102, 23);
    PlaceRecommended(new QLabel(QStringLiteral("단어검색"), this), QStringLiteral("Label2"), 215, 68, 55, 21);
    txt단어검색 = PlaceRecommended(new QLineEdit(this), QStringLiteral("txt단어검색"), 270, 65, 94, 23);
    for (int i = 0; i < 2; ++i) SPR[i] = new Grid(this);
    PlaceRecommended(SPR[1], QStringLiteral("SPR"), 10, 91, 410, 522);
    PlaceRecommended(SPR[0], QStringLiteral("SPR"), 428, 91, 410, 497);
    sspTitle = PlaceRecommended(new QLabel(QStringLiteral("선택된 상품 리스트"), this), QStringLiteral("sspTitle"), 428, 65, 410, 25);
    sspTitle->setAlignment(Qt::AlignCenter);
    sspTitle->setFont(NanumFont(10, true));
    sspTitle->setStyleSheet(QStringLiteral("background: rgb(232, 246, 255);"));

    auto* frame = PlaceRecommended(new QFrame(this), QStringLiteral("Frame1"), 10, 620, 551, 76);
    frame->setFrameShape(QFrame::StyledPanel);
    PlaceRecommended(new QLabel(QStringLiteral(" 추천메뉴 설정"), frame), QStringLiteral("lblFrame1"), 6, 2, 200, 20);
    PlaceRecommended(new QLabel(QStringLiteral("대분류명"), frame), QStringLiteral("sspLabel"), 15, 25, 179, 21)
        ->setAlignment(Qt::AlignCenter);
    대분류명 = PlaceRecommended(new QLineEdit(frame), QStringLiteral("대분류명"), 15, 45, 179, 25);
    PlaceRecommended(new QLabel(QStringLiteral("태블릿 보기"), frame), QStringLiteral("sspLabel"), 195, 25, 90, 21)
        ->setAlignment(Qt::AlignCenter);
    태블릿보기 = PlaceRecommended(new QComboBox(frame), QStringLiteral("태블릿보기"), 195, 45, 90, 25);
    태블릿보기->addItems(kRecommendedLayouts);
    추천메뉴사용 = PlaceRecommended(new QCheckBox(QStringLiteral("추천메뉴사용"), frame), QStringLiteral("추천메뉴사용"), 300, 32, 126, 28);

    const char* const captions[6] = {"▲", "▼", "순서저장", "저장하기", "검색", "검색"};
    // Button 3 is a child of the frame, so its 440, 26 counts from the frame's corner; the other
    // five are placed in the dialog.
    const QRect places[6] = {{570, 592, 80, 40}, {655, 592, 80, 40}, {740, 592, 100, 40},
                             {440, 26, 100, 40}, {157, 65, 50, 23},  {364, 65, 50, 23}};
    for (int i = 0; i < 6; ++i) {
        CMD[i] = MakeMenuDialogButton(i, QString::fromUtf8(captions[i]), i == 3 ? static_cast<QWidget*>(frame) : this);
        CMD[i]->setGeometry(places[i]);
        CMD[i]->setFont(NanumFont(i < 4 ? 11 : 9, i < 4));
        // A double click on ▲ or ▼ is one more step; on the other buttons it is one click.
        CMD[i]->setDoubleClickActsAsClick(i < 2);
        QObject::connect(CMD[i], &PanelButton::clicked, this, [this](int k) { CMD_Click(k); });
    }
    for (int i = 0; i < 2; ++i)
        QObject::connect(SPR[i], &Grid::cellClicked, this, [this, i](int col, int row) { SPR_Click(i, col, row); });
    // The borders around the two grids, the row above each included.
    for (int i = 0; i < 2; ++i) {
        auto* border = new QFrame(this);
        border->setObjectName(QStringLiteral("BD"));
        const QRect g = SPR[i]->geometry();
        // For SPR[0] at 428, 91 with 410 by 497 this gives 427, 64 with 413 by 527: 27 pixels
        // above take in the title row and 3 remain below.
        border->setGeometry(g.left() - 1, g.top() - 27, g.width() + 3, g.height() + 30);
        border->setStyleSheet(QStringLiteral("QFrame#BD { border: 1px solid rgb(0, 141, 238); }"));
        border->setAttribute(Qt::WA_TransparentForMouseEvents);
        border->lower();
    }

    QObject::connect(txt단어검색, &QLineEdit::returnPressed, this, HandedOn(this, [this] {
        QCoreApplication::processEvents();
        CMD_Click(5);
    }));
    // Enter in the search box stays with the box, so that its returnPressed starts the word
    // search; elsewhere Enter moves the focus on.
    new EnterAsTab(this, [this](QWidget* focused) {
        return focused == txt단어검색 ? EnterAsTab::Rule::LeaveToControl : EnterAsTab::Rule::MoveOn;
    });
}

void frm메뉴설정_추천메뉴::Form_Load() {
    PrepareMenuDialog(this, 850, 710, 10, QStringLiteral("0401b.gif"));
    FormRound(this, 7);
    buildControls();
    Func_ReadSkin();
    cob대분류->clear();
    // Position 0 stands for all categories, and the table's own categories follow in order.
    // Load_메뉴리스트() hands these texts and the chosen position to BuildCandidates.
    cob대분류->addItem(QStringLiteral("전체"));
    for (const CategoryTable::Row& r : g_Catalogue.g_CategoryTable.rows()) cob대분류->addItem(r[CategoryTable::Name]);
    cob대분류->setCurrentIndex(0);
    ComboDisplayNo2(this, cob대분류, 20);
}

bool frm메뉴설정_추천메뉴::Func_ReadSkin() {
    picWait = MakeMenuDialogWait(this);
    const char* const headings[kRecommendedCols] = {"AN", "대분류", "상품명", "가격", "선택", "대분류순서", "메뉴순서"};
    const int widths[kRecommendedCols] = {35, 80, 150, 70, 52, 70, 60};
    for (int i = 0; i < 2; ++i) {
        Grid* g = SPR[i];
        g->setMaxCols(kRecommendedCols);
        g->setMaxRows(0);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        g->verticalHeader()->setDefaultSectionSize(30);
        g->verticalHeader()->setFixedWidth(35);
        g->horizontalHeader()->setFixedHeight(25);
        QFont f = g->font();
        f.setPointSize(10);
        g->setFont(f);
        g->horizontalHeader()->setFont(f);
        g->setCornerHeading(QStringLiteral("NO"));
        for (int col = 1; col <= kRecommendedCols; ++col) {
            g->setColumnHeading(col, QString::fromUtf8(headings[col - 1]));
            g->setColumnWidth(col - 1, widths[col - 1]);
        }
        // Column 5 is the click target of both grids: it removes from the chosen list and adds
        // from the candidates. This heading replaces the one set in the loop.
        g->setColumnHeading(5, i == 0 ? QStringLiteral("삭제") : QStringLiteral("선택"));
        for (int col : {1, 2, 3, 5}) SpreadSetColumn(g, col, ColKind::StaticCentre);
        SpreadSetColumn(g, 4, ColKind::AmountRight);
        if (i == 1) {
            SpreadSetColumn(g, 6, ColKind::NumberCentre);
            SpreadSetColumn(g, 7, ColKind::NumberCentre);
        }
        // The hidden columns still carry data: column 1 holds the item number by which rows are
        // matched and saved. The visible widths come to 80 + 150 + 70 + 52 = 352, plus 35 for the
        // row numbers.
        for (int col : {1, 6, 7}) g->setColumnHidden(col - 1, true);
        스프레드_색상초기화7(g);
        g->horizontalHeader()->setStyleSheet(
            QStringLiteral("QHeaderView::section { background: rgb(0, 141, 238); color: white; border: 0px; }"));
        g->setCol(2);
    }
    return true;
}

void frm메뉴설정_추천메뉴::firstActivation() {
    loadAll();
}

// The order matters: hiding compares the two grids, so both have to be filled first. The dialog is
// disabled throughout and enabled again before the search box takes the focus, which a disabled
// widget cannot.
void frm메뉴설정_추천메뉴::loadAll() {
    QPointer<frm메뉴설정_추천메뉴> self(this);
    setEnabled(false);
    Load_추천메뉴();
    if (!self) return;
    Load_메뉴리스트();
    if (!self) return;
    메뉴리스트_추천메뉴_안보이게();
    setEnabled(true);
    focusSearch();
}

void frm메뉴설정_추천메뉴::focusSearch() {
    QPointer<frm메뉴설정_추천메뉴> self(this);
    QCoreApplication::processEvents();
    if (self) txt단어검색->setFocus();
}

void frm메뉴설정_추천메뉴::mousePressEvent(QMouseEvent* e) {
    ModalForm::mousePressEvent(e);
    DragWindowByBody(this);
}

// ---- Loads ----

bool frm메뉴설정_추천메뉴::Load_추천메뉴() {
    Grid* list = SPR[0];
    list->setReDraw(false);
    list->setMaxRows(0);
    // Declared outside the block so the request scope ends before the reply is put on screen.
    ServerReply reply;
    {
        UserRequestScope hold(this, m_waiting);
        if (!hold.acquired()) {
            // Redraw was switched off above and has to come back on this early way out as well.
            list->setReDraw(true);
            return false;
        }
        ShowMenuDialogWait(picWait);
        reply = ServerPost(QStringLiteral("Load_추천메뉴"), QStringLiteral("/Admin/recommendMenuLoading.php"), RequestBody(),
                           QStringLiteral("_WinHttp"));
        if (!hold.alive()) return false;
    }
    picWait->hide();
    // A reply that is no record changes no control and leaves the list empty; a record that
    // lacks a field fills what it holds, but a save from it would wipe the rest.
    m_recordLoaded = false;
    if (reply.ok() && !reply.text.isEmpty()) {
        const RecommendedRecord record = ParseRecommendedReply(reply.text);
        // Save_추천메뉴() refuses to send while this is false, so a failed, empty or partial reply
        // blocks saving until a later load succeeds.
        m_recordLoaded = record.complete;
        if (record.used) 추천메뉴사용->setChecked(*record.used);
        if (record.title) 대분류명->setText(*record.title);
        if (record.tabletview) {
            if (const std::optional<int> pos = LayoutPosition(*record.tabletview)) 태블릿보기->setCurrentIndex(*pos);
        }
        list->setMaxRows(int(record.numbers.size()));
        for (int i = 0; i < record.numbers.size(); ++i) {
            const RecommendedRow row = RecommendedRowOf(g_Catalogue.g_MenuTable, record.numbers[i]);
            // The number is written even when the catalogue yields no texts for it. Such a row
            // looks blank but still counts in recommendedNumbers(), so the next save keeps the
            // item.
            list->setText(1, i + 1, row.num);
            if (row.name.isEmpty() && row.category.isEmpty() && row.price.isEmpty()) continue;
            WriteRecommendedRow(list, i + 1, {row.num, row.category, row.name, row.price, QStringLiteral("X")});
        }
    }
    list->setReDraw(true);
    ActivateRecommendedFirstRow(list);
    // True means the request was made, not that a record came; m_recordLoaded tells that.
    return true;
}

bool frm메뉴설정_추천메뉴::Load_메뉴리스트() {
    {
        UserRequestScope hold(this, m_waiting);
        if (!hold.acquired()) return false;
        ShowMenuDialogWait(picWait);
        Read_메뉴(QStringLiteral("전체"));
        if (!hold.alive()) return false;
    }
    picWait->hide();
    Grid* candidates = SPR[1];
    candidates->setReDraw(false);
    candidates->setMaxRows(0);
    QStringList box;
    for (int i = 0; i < cob대분류->count(); ++i) box << cob대분류->itemText(i);
    const QList<MenuCandidate> rows = BuildCandidates(g_Catalogue.g_MenuTable, box, cob대분류->currentIndex());
    candidates->setMaxRows(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const MenuCandidate& c = rows[i];
        // Seven texts for seven columns; the last two, the category position and the menu row,
        // land in the hidden columns 6 and 7.
        WriteRecommendedRow(candidates, i + 1,
                      {c.row.num, c.row.category, c.row.name, c.row.price, QStringLiteral("→"),
                       QString::number(c.categoryPos), QString::number(c.menuRow)});
        candidates->setRowHeight(i, 28);
    }
    candidates->setReDraw(true);
    ActivateRecommendedFirstRow(candidates);
    return true;
}

bool frm메뉴설정_추천메뉴::메뉴리스트_추천메뉴_안보이게() {
    Grid* candidates = SPR[1];
    // With nothing chosen there is nothing to hide. This function hides rows and never shows them
    // again, so a caller that wants rows back has to unhide them beforehand, as wordSearch() does.
    if (SPR[0]->maxRows() > 0) {
        const QList<qint32> keys = RecommendedKeys(recommendedNumbers());
        candidates->setReDraw(false);
        for (int row = 1; row <= candidates->maxRows(); ++row) {
            if (!IsRecommended(keys, candidates->text(1, row))) continue;
            RecommendedRowFore(candidates, row, kRecommendedRed);
            candidates->setRowHidden(row - 1, true);
        }
    }
    candidates->setReDraw(true);
    ActivateRecommendedFirstRow(candidates);
    return true;
}

// Reads the hidden column 1 from top to bottom, so the row order on screen is the order handed to
// the save.
QStringList frm메뉴설정_추천메뉴::recommendedNumbers() const {
    QStringList numbers;
    for (int row = 1; row <= SPR[0]->maxRows(); ++row) numbers << SPR[0]->text(1, row);
    return numbers;
}

// ---- Save ----

bool frm메뉴설정_추천메뉴::Save_추천메뉴() {
    // Without the server's record the lists are not the store's: writing them would
    // replace what the server holds.
    if (!m_recordLoaded) {
        MsgBox(kRecommendedSaveFailed);
        return false;
    }
    const QString title = TrimSpaces(대분류명->text());
    // The trimmed title goes back into the box, so staff see the text that is checked and sent.
    대분류명->setText(title);
    const QString refusal = RecommendedSaveRefusal(title, 태블릿보기->currentIndex());
    if (!refusal.isEmpty()) {
        MsgBox(refusal);
        picWait->hide();
        return false;
    }
    const RequestBody body =
        RecommendedSaveBody(title, 추천메뉴사용->isChecked(), 태블릿보기->currentIndex(), recommendedNumbers());
    ServerReply reply;
    {
        UserRequestScope hold(this, m_waiting);
        if (!hold.acquired()) return false;
        ShowMenuDialogWait(picWait);
        reply = ServerPost(QStringLiteral("Save_추천메뉴"), QStringLiteral("/Admin/recommendMenuEdit.php"), body,
                           QStringLiteral("_WinHttp"));
        if (!hold.alive()) return false;
    }
    picWait->hide();
    // The save names no success word: the load that follows shows what the server kept.
    return SettleWrite(this, WriteOutcomeOf(reply, WriteWords{QString()}),
                       {UnknownWriteText(QStringLiteral("저장"), QStringLiteral("추천메뉴를")), [this] { Load_추천메뉴(); },
                        kRecommendedSaveFailed}) != WriteOutcome::Unknown;
}

// ---- Clicks ----

void frm메뉴설정_추천메뉴::SPR_Click(int Index, int Col, int Row) {
    if (Index < 0 || Index > 1) return;
    // A click while the record is on its way would change the lists under the request.
    if (m_waiting) return;
    Grid* grid = SPR[Index];
    if (Row < 1 || Col < 1 || Row > grid->maxRows() || Col > grid->maxCols()) return;
    grid->setRow(Row);
    grid->setActiveRow(Row);
    if (grid->maxRows() < 1 || Col != 5) return;
    QPointer<frm메뉴설정_추천메뉴> self(this);
    Grid* candidates = SPR[1];
    if (Index == 0) {
        // Read before the removal, which moves the next row's number into this place.
        const QString num = grid->text(1, Row);
        RemoveRecommendedRow(grid, Row);
        // True covers a refused save as well as a done one, so the list is read again and shows
        // the server's state. An unknown outcome returns false, as SettleWrite was handed its own
        // reload for it.
        if (Save_추천메뉴() && self) Load_추천메뉴();
        if (!self) return;
        const int at = candidates->findRow(1, num);
        if (at < 1) return;
        RecommendedRowFore(candidates, at, Qt::black);
        candidates->setRowHidden(at - 1, false);
        candidates->setRow(at);
        candidates->setCol(2);
        candidates->setActiveRow(at);
        return;
    }
    // The first four texts, number to price, are carried over; the arrow in column 5 gives way to
    // the X of the chosen list, and the two order columns are dropped.
    const QStringList texts = RecommendedRowTexts(candidates, Row).mid(0, 4);
    RecommendedRowFore(candidates, Row, kRecommendedRed);
    candidates->setRowHidden(Row - 1, true);
    Grid* list = SPR[0];
    // A new item goes to the end, so it is saved as the last of the sequence.
    const int added = list->maxRows() + 1;
    list->setMaxRows(added);
    WriteRecommendedRow(list, added, texts + QStringList{QStringLiteral("X")});
    if (Save_추천메뉴() && self) Load_추천메뉴();
}

void frm메뉴설정_추천메뉴::CMD_Click(int Index) {
    if (Index < 0 || Index >= int(CMD.size())) return;
    PanelButton* button = CMD[Index];
    WriteLog(QStringLiteral("CMD_Click Start CMD(") + QString::number(Index) + QStringLiteral(").Enabled := ") +
             (button->isEnabled() ? QStringLiteral("True") : QStringLiteral("False")));
    if (!button->isEnabled() || m_waiting) return;
    // Kept disabled while the command runs, because waits inside it may process events and a
    // second press would start the command again.
    button->setEnabled(false);
    WriteLog(QStringLiteral("CMD_Click NextStep"));
    QPointer<frm메뉴설정_추천메뉴> self(this);
    switch (Index) {
    case 0: moveRow(-1); break;
    case 1: moveRow(1); break;
    case 2:
    // Both buttons send the whole record: rows, title, layout and the use flag go out together.
    case 3:
        if (Save_추천메뉴() && self) Load_추천메뉴();
        break;
    case 4: loadAll(); break;
    case 5: wordSearch(); break;
    default: break;
    }
    if (self) button->setEnabled(true);
}

// Swaps the texts of the active row with its neighbour's and moves the active row along, so
// repeated presses carry one item on. With 3 rows, row 3 and step 1 give to = 4 and nothing
// happens. Nothing is sent here; the new order waits for a save.
void frm메뉴설정_추천메뉴::moveRow(int step) {
    Grid* list = SPR[0];
    const int n = list->maxRows();
    const int r = list->activeRow();
    const int to = r + step;
    if (n < 2 || r < 1 || to < 1 || to > n) return;
    const QStringList here = RecommendedRowTexts(list, r);
    WriteRecommendedRow(list, r, RecommendedRowTexts(list, to));
    WriteRecommendedRow(list, to, here);
    list->setRow(to);
    list->setCol(2);
    list->setActiveRow(to);
}

void frm메뉴설정_추천메뉴::wordSearch() {
    Grid* candidates = SPR[1];
    if (candidates->maxRows() < 1) return;
    setEnabled(false);
    candidates->setReDraw(false);
    const QString word = txt단어검색->text();
    // Each row's hidden state is set afresh from the word, matched against the item name with case
    // respected; an empty word shows all rows.
    for (int row = 1; row <= candidates->maxRows(); ++row)
        candidates->setRowHidden(row - 1, !word.isEmpty() && !candidates->text(3, row).contains(word, Qt::CaseSensitive));
    if (word.isEmpty()) ActivateRecommendedFirstRow(candidates);
    // Needed after the loop, which also uncovers candidates that are already chosen.
    메뉴리스트_추천메뉴_안보이게();
    setEnabled(true);
    txt단어검색->clear();
    focusSearch();
}
