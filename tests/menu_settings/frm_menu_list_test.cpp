/*
 * Checks the window that lists the menu items in one grid: its layout, loading and filtering, the
 * marking of changed rows, searching and saving. A load fills the grid; edits and clicks on check
 * columns then mark rows, and saving sends one request per marked row and writes the outcome into
 * that row. The grid depends on the global catalogue tables both for the category order at load
 * and for finding the item again at save, so some tests replace those tables before or after
 * opening.
 */
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "fake_server/fake_server.h"
#include "menu_settings/menu_list_fixture.h"
#include "menu_settings/ui/frm_menu_list.h"
#include "menu_settings/ui/window_frame.h"
#include "state/program_state.h"
#include "support/temp_program_folder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QThread>

namespace frm_menu_list_test {

QString mu(const char* s) { return QString::fromUtf8(s); }

// Saving posts here once per marked row, so the request count tells how many rows were sent.
const char* const kEditPath = "/Admin/menuaddedit.php";

TEST_F(MenuListWindow, GridLayoutHeadingsAndFrozenColumns) {
    open();
    Grid* g = form->SPR;
    EXPECT_EQ(form->size(), QSize(1024, 720));
    EXPECT_EQ(form->lblTitle->text(), mu("전체 메뉴리스트"));
    EXPECT_EQ(g->maxCols(), 29);
    EXPECT_EQ(g->headerRows(), 2);
    EXPECT_EQ(g->frozenCols(), 4);
    for (int c : {1, 27, 28, 29}) EXPECT_FALSE(g->isColVisible(c)) << c;
    for (int c : {2, 3, 4, 5, 6, 22, 26}) EXPECT_TRUE(g->isColVisible(c)) << c;
    EXPECT_EQ(g->columnHeading(0, 1), "NO");
    EXPECT_EQ(g->columnHeading(4, 1), mu("판매가"));
    // A heading cell is given as first column, first row, columns spanned and rows spanned,
    // whichever part of the merged block is asked for. Asking at column 12, row 1 gives {9, 1, 5,
    // 1}, the block over columns 9 to 13.
    EXPECT_EQ(g->headingCell(4, 2), (Grid::HeadingCell{4, 1, 1, 2}));
    EXPECT_EQ(g->headingCell(12, 1), (Grid::HeadingCell{9, 1, 5, 1}));
    EXPECT_EQ(g->columnHeading(9, 1), mu("사용중"));
    EXPECT_EQ(g->columnHeading(13, 2), mu("웨이팅"));
    EXPECT_EQ(g->headingCell(17, 1), (Grid::HeadingCell{15, 1, 5, 1}));
    EXPECT_EQ(g->columnHeading(15, 1), mu("매진"));
    EXPECT_EQ(g->headingCell(21, 2), (Grid::HeadingCell{20, 1, 2, 2}));
    EXPECT_EQ(g->columnHeading(20, 1), mu("매진시작"));
    EXPECT_EQ(g->headingCell(24, 1), (Grid::HeadingCell{23, 1, 2, 2}));
    EXPECT_EQ(g->columnHeading(27, 1), mu("수정"));
    const int widths[] = {50, 45, 120, 50, 40, 65, 40, 2, 25, 25, 25, 25, 35, 2, 25,
                          25, 25, 25, 35, 70, 45, 15, 70, 45, 30, 30, 45, 70, 60};
    // Grid columns count from 1 while columnWidth() and the array count from 0, so column 4 is
    // compared with widths[3], which is 50. Columns 1 and 27 to 29 are left out because Qt reports
    // a width of 0 for hidden columns.
    for (int c = 2; c <= 26; ++c) EXPECT_EQ(g->columnWidth(c - 1), widths[c - 1]) << c;
    EXPECT_EQ(form->cob뱃지->count(), 23);
    EXPECT_EQ(form->cob대분류->itemText(0), mu("전체"));
    g->horizontalHeader()->grab();  // the owner's painter runs over every heading cell
}

// The editor opens the list without a parent: it finds the main window and stands over it,
// centred across and 20 pixels below the middle.
TEST_F(MenuListWindow, OpensCentredOverTheMainWindow20PixelsLow) {
    QWidget main;
    main.setObjectName(QStringLiteral("frmMainMDI"));
    main.setGeometry(130, 60, 1024, 768);
    main.show();
    open();
    // Both windows are 1024 wide, so x does not move; y moves by 24 for centring plus 20, 44 in
    // all.
    EXPECT_EQ(form->pos(), main.pos() + QPoint(0, (768 - 720) / 2 + 20));
}

TEST_F(MenuListWindow, LoadOrdersByCategoryThenMenuAndFilters) {
    // 음료 left out of the category list: its item comes last.
    QVector<CategoryTable::Row> cats;
    for (const auto& c : g_Catalogue.g_CategoryTable.rows())
        if (c[CategoryTable::Name] != mu("음료")) cats << c;
    // The table has to be replaced before open(), as the order of the rows is settled during the
    // load.
    g_Catalogue.g_CategoryTable.replaceRows(std::move(cats));
    open();
    EXPECT_EQ(column(MenuListCol::AN), (QStringList{"101", "102", "301", "302", "104", "201"}));
    EXPECT_EQ(form->SPR->activeRow(), 1);
    // Items are looked up by number because their rows depend on the sorting.
    const int kimbap = rowOf("102"), tteok = rowOf("101"), stew = rowOf("104");
    EXPECT_EQ(form->SPR->text(MenuListCol::Options, tteok), "O");
    EXPECT_EQ(form->SPR->text(MenuListCol::Options, kimbap), "X");
    // displayText() gives the wording staff see, text() the value kept in the cell. Hour 0 reads
    // as 오전 0시, and a kept 13 reads as 오후 1시.
    EXPECT_EQ(form->SPR->displayText(MenuListCol::StartHour, kimbap), mu("오전 10시"));
    EXPECT_EQ(form->SPR->displayText(MenuListCol::StartHour, tteok), mu("오전 0시"));
    EXPECT_EQ(form->SPR->displayText(MenuListCol::StartMinute, tteok), mu("00분"));
    EXPECT_EQ(form->SPR->text(MenuListCol::Tilde, tteok), "~");
    EXPECT_EQ(form->SPR->displayText(MenuListCol::StartHour, stew), mu("오후 6시"));
    EXPECT_EQ(form->SPR->displayText(MenuListCol::StartMinute, stew), mu("30분"));
    EXPECT_EQ(form->SPR->displayText(MenuListCol::Badge, stew), mu("히트상품"));
    EXPECT_EQ(form->SPR->displayText(MenuListCol::Price, stew), "9,500");

    form->cob대분류->setCurrentText(mu("분식"));
    form->CMD_Click(0);
    EXPECT_EQ(column(MenuListCol::AN), (QStringList{"101", "102"}));
    // The category filter takes effect through a load, which is the one request counted; the load
    // at opening is not in the log.
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 1);
}

TEST_F(MenuListWindow, ClicksMarkRowsAndSwitchTheMode) {
    open();
    Grid* g = form->SPR;
    EXPECT_TRUE(g->rowSelectMode());
    // The signal carries the grid's column and row, both counted from 1; 0 stands for the row
    // number or the heading.
    Q_EMIT g->cellClicked(MenuListCol::Price, 2);  // price: a click marks nothing
    EXPECT_FALSE(form->isRowMarked(2));
    // The clicked column decides the selection mode: price and check columns turn row selection
    // off, the title turns it on.
    EXPECT_FALSE(g->rowSelectMode());
    Q_EMIT g->cellClicked(MenuListCol::Title, 2);
    EXPECT_TRUE(g->rowSelectMode());
    Q_EMIT g->cellClicked(MenuListCol::Discount, 3);  // a check column marks even without a change
    EXPECT_TRUE(form->isRowMarked(3));
    // The mark is visible as a red title.
    EXPECT_EQ(g->cellFore(MenuListCol::Title, 3), QColor(Qt::red));
    Q_EMIT g->cellClicked(0, 4);  // row number
    Q_EMIT g->cellClicked(MenuListCol::Saving, 0);  // heading
    EXPECT_FALSE(g->rowSelectMode());  // left as the discount click set it
    EXPECT_FALSE(form->isRowMarked(4));
    // The click on this price cell left the row unmarked; a changed value marks it.
    edit(MenuListCol::Price, 2, "7000");
    EXPECT_TRUE(form->isRowMarked(2));
    edit(MenuListCol::Badge, 5, "3");
    EXPECT_TRUE(form->isRowMarked(5));
    EXPECT_FALSE(form->isRowMarked(1));
}

TEST_F(MenuListWindow, WordSearchAndBadgeSearch) {
    open();
    Grid* g = form->SPR;
    // Badge "-" keeps the items without a badge; the category goes back to "전체".
    form->cob대분류->setCurrentIndex(1);
    form->cob뱃지->setCurrentIndex(0);
    form->CMD_Click(3);
    EXPECT_EQ(form->cob대분류->currentIndex(), 0);
    // The search hides rows instead of removing them, so all 6 remain and 104, which has a badge,
    // is merely invisible.
    EXPECT_EQ(g->maxRows(), 6);
    EXPECT_FALSE(g->isRowVisible(rowOf("104")));
    // A word search re-decides every row, with the letter case as typed.
    form->txt단어검색->setText(mu("세트"));
    form->CMD_Click(2);
    const QStringList sets = visibleTitles();
    EXPECT_EQ(sets.size(), 3);
    EXPECT_TRUE(sets.contains(mu("부대찌개 세트")));  // hidden by the badge search before
    // Each word search empties its box, which is why pressing the command again further down shows
    // all rows.
    EXPECT_TRUE(form->txt단어검색->text().isEmpty());
    g->setText(MenuListCol::Title, 1, QStringLiteral("Abc"));
    form->txt단어검색->setText(QStringLiteral("abc"));
    QTest::keyClick(form->txt단어검색, Qt::Key_Return);  // Enter in the box runs the search
    EXPECT_TRUE(visibleTitles().isEmpty());
    form->txt단어검색->setText(QStringLiteral("Ab"));
    form->CMD_Click(2);
    EXPECT_EQ(visibleTitles(), QStringList{"Abc"});
    form->CMD_Click(2);  // an empty box shows every row
    EXPECT_EQ(visibleTitles().size(), 6);
    // A search leaves the current cell in the category column; the model counts from 0, the column
    // constants from 1.
    EXPECT_EQ(g->currentIndex().column(), MenuListCol::Category - 1);
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 1);  // the word search sends nothing
}

TEST_F(MenuListWindow, SaveWithoutMarkedRowsOnlySwapsTheColumns) {
    open();
    form->CMD_Click(1);
    EXPECT_EQ(server.requestCount(kEditPath), 0);
    // The result column takes the place of the options column after a save, even when no row was
    // sent.
    EXPECT_FALSE(form->SPR->isColVisible(MenuListCol::Options));
    EXPECT_TRUE(form->SPR->isColVisible(MenuListCol::Result));
    form->CMD_Click(0);  // a reload swaps them back
    EXPECT_TRUE(form->SPR->isColVisible(MenuListCol::Options));
    EXPECT_FALSE(form->SPR->isColVisible(MenuListCol::Result));
}

TEST_F(MenuListWindow, MarkedRowsAreSentHiddenOnesTooAndStayMarked) {
    open();
    const int tteok = rowOf("101"), cola = rowOf("201");
    edit(MenuListCol::Price, tteok, "12,000");
    tick(MenuListCol::SoldTO, tteok);
    edit(MenuListCol::StartHour, tteok, "13");
    // The minute cell keeps the number of a choice, not the minutes: 3 goes out as 30, giving
    // 13:30:00 with the hour above.
    edit(MenuListCol::StartMinute, tteok, "3");
    // The tick turns a set check off, so N is sent for this row.
    tick(MenuListCol::UseWait, cola);
    form->txt단어검색->setText(mu("떡볶이"));
    form->CMD_Click(2);  // the cola row is hidden now and still goes
    ASSERT_FALSE(form->SPR->isRowVisible(cola));
    form->CMD_Click(1);
    EXPECT_EQ(server.requestCount(kEditPath), 2);
    EXPECT_EQ(form->SPR->text(MenuListCol::Result, tteok), mu("성공"));
    EXPECT_EQ(form->SPR->text(MenuListCol::Result, cola), mu("성공"));
    // An unmarked row is skipped and its result stays empty.
    EXPECT_EQ(form->SPR->text(MenuListCol::Result, rowOf("102")), "");
    EXPECT_TRUE(form->isRowMarked(tteok));
    const auto sent = server.requests();
    // This relies on the log holding nothing from the opening, so that its first entry is the save
    // of row 101.
    const auto& first = sent.front();
    EXPECT_EQ(first.field("number"), "101");
    // The comma typed into the price is removed before sending.
    EXPECT_EQ(first.field("price"), "12000");
    EXPECT_EQ(first.field("SOYN"), "Y");
    EXPECT_EQ(first.qfield("SORegdate1"), mu("2020-01-01 13:30:00"));
    EXPECT_EQ(sent.back().field("WaitMenuYN"), "N");

    // A successful save does not clear the marks, so both rows go out again and the count rises
    // from 2 to 4.
    form->CMD_Click(1);  // still red: sent again
    EXPECT_EQ(server.requestCount(kEditPath), 4);

    // The server keeps the new values: the next load shows them.
    form->CMD_Click(0);
    const int again = rowOf("101");
    EXPECT_EQ(form->SPR->text(MenuListCol::Price, again), "12000");
    EXPECT_TRUE(form->SPR->isChecked(MenuListCol::SoldTO, again));
    EXPECT_EQ(form->SPR->displayText(MenuListCol::StartHour, again), mu("오후 1시"));
    // Only the load clears the mark here; the save before it did not.
    EXPECT_FALSE(form->isRowMarked(again));
}

TEST_F(MenuListWindow, StaleTableRowFailsWithoutARequest) {
    open();
    const int kimbap = rowOf("102");
    tick(MenuListCol::Discount, kimbap);
    // The same items in other places: the old position still exists but now holds a different
    // item. The save has to notice this, or it would send the values of one item under another.
    QVector<MenuTable::Row> reversed(g_Catalogue.g_MenuTable.rows().rbegin(), g_Catalogue.g_MenuTable.rows().rend());
    g_Catalogue.g_MenuTable.replaceRows(std::move(reversed));  // reloaded since the grid was filled
    form->CMD_Click(1);
    EXPECT_EQ(server.requestCount(kEditPath), 0);
    EXPECT_EQ(form->SPR->text(MenuListCol::Result, kimbap), mu("실패"));
}

TEST_F(MenuListWindow, FailedReplyShowsFailure) {
    open();
    tick(MenuListCol::Saving, 1);
    // The fake server refuses the wrong password. The setting is global, so it is put back right
    // after the save.
    g_Shell.g_LoginPW = QStringLiteral("wrong");
    form->CMD_Click(1);
    g_Shell.g_LoginPW = QStringLiteral("sample");
    // Unlike the stale row above, this one was sent; the failure comes from the reply.
    EXPECT_EQ(server.requestCount(kEditPath), 1);
    EXPECT_EQ(form->SPR->text(MenuListCol::Result, 1), mu("실패"));
}

}  // namespace frm_menu_list_test
