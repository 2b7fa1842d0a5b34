/*
 * Checks the grid in two layers: the plain functions that turn a column kind into settings, format
 * numbers and choose colours, then the Grid widget built on them. Widget tests style columns with
 * SpreadSetColumn, fill cells, and compare texts, signals or pixels of a grabbed image. Grid's own
 * cell calls take the column first and count from 1, while the Qt model beneath takes the row
 * first and counts from 0, so cell (2, 1) is model index (0, 1). Calls inherited from the Qt table
 * view, such as setColumnWidth, count from 0 too.
 */
#include "common/grid_style.h"
#include "common/ui/grid.h"
#include "support/temp_program_folder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace grid_test {

using T = GridCellType;
using H = GridHAlign;

// The settings expected of one column kind. The empty optionals after align mean the same as
// there: the kind does not name the setting, which is different from setting it to false or 0.
struct KindCase {
    int kind;
    T type;
    std::optional<H> align;  // nullopt: the kind leaves alignment alone
    std::optional<bool> sep;
    std::optional<int> decimals;
    std::optional<bool> negRed;
};

// Covers the nineteen kinds from 0 to 18. Kinds 6 to 8 set the separator to false but leave negRed
// empty, while 9 to 13 and 18 set it; the test of leftover settings below builds on that
// difference.
const KindCase kKinds[] = {
    {0, T::EditText, H::Left, {}, {}, {}},        {1, T::EditText, H::Centre, {}, {}, {}},
    {2, T::EditText, H::Right, {}, {}, {}},       {3, T::StaticText, H::Left, {}, {}, {}},
    {4, T::StaticText, H::Centre, {}, {}, {}},    {5, T::StaticText, H::Right, {}, {}, {}},
    {6, T::Number, H::Left, false, 0, {}},        {7, T::Number, H::Centre, false, 0, {}},
    {8, T::Number, H::Right, false, 0, {}},       {9, T::Number, H::Centre, true, 0, true},
    {10, T::Number, H::Right, true, 0, true},     {11, T::Number, H::Centre, false, 0, true},
    {12, T::Number, H::Right, false, 0, true},    {13, T::Number, H::Right, false, 2, true},
    {14, T::CheckBox, {}, {}, {}, {}},            {15, T::CheckBox, {}, {}, {}, {}},
    {16, T::Picture, {}, {}, {}, {}},             {17, T::DropDown, {}, {}, {}, {}},
    {18, T::Number, H::Right, true, 1, true},
};

// Starts from an empty style, so whatever is set in the result was set by this kind. The items
// matter to the drop-down kind 17; kind 4 is shown below to ignore them.
ColumnStyle kindStyle(int kind, const QString& items = QString()) {
    ColumnStyle s;
    ApplyColumnKind(s, kind, items);
    return s;
}

// A new fixture, and so a new grid, is made for every test, so styles and colours do not carry
// over. The source of check pictures is static and does carry over, which is why the test that
// sets it also resets it.
class GridTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        grid.setObjectName("sprTest");
        grid.setMaxCols(4);
        grid.setMaxRows(3);
        grid.resize(500, 300);
    }
    Grid grid;
};

TEST(GridStyle, EveryKindAppliesItsSettings) {
    for (const KindCase& c : kKinds) {
        const ColumnStyle s = kindStyle(c.kind);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(s.cellType, c.type);
        EXPECT_EQ(s.hAlign, c.align);
        // Both alignments are set together or not at all.
        EXPECT_EQ(s.vAlign.has_value(), c.align.has_value());
        EXPECT_EQ(s.numberShowSep, c.sep);
        EXPECT_EQ(s.numberDecPlaces, c.decimals);
        EXPECT_EQ(s.negRed, c.negRed);
        // The text kinds 0 to 5 wrap. For the others an unset value and false are both accepted.
        EXPECT_EQ(s.wordWrap.value_or(false), c.kind <= 5);
        if (c.sep.value_or(false)) {
            EXPECT_EQ(s.numberSeparator, QString(","));
        }
    }
    // Kinds 14 and 15 have the same row in the table; their picture lists tell them apart. A
    // checked cell draws the entry at index 1, which is picture 2 in the first list.
    EXPECT_EQ(kindStyle(14).checkPictures, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(kindStyle(15).checkPictures, (std::array<int, 4>{1, 14, 3, 3}));
    EXPECT_EQ(kindStyle(14).checkCenter, true);
    EXPECT_EQ(kindStyle(16).pictMaintainScale, true);
}

TEST(GridStyle, OutOfRangeKindChangesNothingAndUnnamedSettingsStay) {
    ColumnStyle s = kindStyle(10);
    const ColumnStyle before = s;
    EXPECT_FALSE(ApplyColumnKind(s, 19));
    EXPECT_FALSE(ApplyColumnKind(s, -1));
    EXPECT_EQ(s, before);

    // A style therefore depends on the kinds applied before. Kind 8 on an empty style leaves
    // negRed unset, but after kind 10 it stays true, while the separator, which kind 8 does name,
    // goes from true to false.
    ApplyColumnKind(s, 8);  // kinds 6-8 leave the red negatives as they were
    EXPECT_EQ(s.negRed, true);
    EXPECT_EQ(s.numberShowSep, false);
    ApplyColumnKind(s, 4);  // a text kind keeps the number settings it does not name
    EXPECT_EQ(s.cellType, T::StaticText);
    EXPECT_EQ(s.numberDecPlaces, 0);
}

TEST(GridStyle, DropDownItems) {
    // An empty text gives an empty list and not one empty item, as a plain split would.
    const ColumnStyle empty = kindStyle(17, "");
    EXPECT_EQ(empty.dropItems, QStringList());
    EXPECT_EQ(empty.dropEditable, false);
    EXPECT_EQ(empty.dropMaxRows, 15);
    EXPECT_EQ(empty.dropExtra, 1);
    // Two tabs in a row keep an empty item between them, so the positions of the later items hold:
    // "11:00" is the fourth.
    EXPECT_EQ(kindStyle(17, "10:00\t10:30\t\t11:00").dropItems, QStringList({"10:00", "10:30", "", "11:00"}));
    EXPECT_FALSE(kindStyle(4, "a\tb").dropItems.has_value());
}

TEST(GridStyle, NumberTextAndRed) {
    // Rounding follows the kind's decimals: 1234.56 with one decimal gives 1,234.6 and 12.6 with
    // none gives 13. The value -0.4 is shown as "0" without a sign and is still red, because the
    // colour is judged by the value and not by the rounded text. Kind 8 does not name red, so its
    // negative stays plain.
    const struct {
        int kind;
        double value;
        const char* text;
        bool red;
    } cases[] = {
        {10, -1234567, "-1,234,567", true}, {8, -1234567, "-1234567", false}, {9, 1234, "1,234", false},
        {10, 999, "999", false},            {13, 3, "3.00", false},           {13, -0.5, "-0.50", true},
        {18, 1234.56, "1,234.6", false},    {18, -1000000, "-1,000,000.0", true}, {12, -7, "-7", true},
        {10, -0.4, "0", true},              {6, 12.6, "13", false},
    };
    for (const auto& c : cases) {
        const ColumnStyle s = kindStyle(c.kind);
        EXPECT_EQ(FormatGridNumber(c.value, s), QString(c.text)) << c.kind << " " << c.value;
        EXPECT_EQ(GridNumberInRed(c.value, s), c.red) << c.kind << " " << c.value;
    }
    // Spaces around the number and the thousands separators are accepted. Text that is no number,
    // the empty one included, gives no value, so a caller can tell it from 0.
    EXPECT_EQ(ParseGridNumber(" 1,234.5 "), 1234.5);
    EXPECT_FALSE(ParseGridNumber("abc").has_value());
    EXPECT_FALSE(ParseGridNumber("").has_value());
}

TEST(GridStyle, SchemesGiveRowColours) {
    const GridColours general = GeneralGridColours();
    // Rows count from 1. The general scheme tints the odd rows and leaves the even ones white; the
    // menu editor's scheme below does the reverse.
    EXPECT_EQ(GridRowBack(general, 1), QColor(246, 254, 240));
    EXPECT_EQ(GridRowBack(general, 2), QColor(Qt::white));
    EXPECT_EQ(GridRowBack(general, 3), QColor(246, 254, 240));
    EXPECT_EQ(GridRowFore(general, 1), QColor(Qt::black));
    EXPECT_EQ(general.gridLine, QColor(217, 230, 243));
    EXPECT_EQ(general.selBack, QColor(240, 248, 255));
    EXPECT_EQ(general.shadow, QColor(240, 245, 251));
    EXPECT_EQ(general.shadowText, QColor(112, 112, 112));
    // An invalid colour marks one that the scheme leaves unset.
    EXPECT_FALSE(general.selFore.isValid());
    EXPECT_FALSE(general.shadowDark.isValid());

    const GridColours editor = MenuEditorGridColours();
    EXPECT_EQ(GridRowBack(editor, 1), QColor(Qt::white));
    EXPECT_EQ(GridRowBack(editor, 2), QColor(251, 253, 255));
    EXPECT_EQ(editor.gridLine, QColor(Qt::white));
    EXPECT_EQ(editor.grayArea, QColor(Qt::white));
    EXPECT_EQ(editor.selBack, QColor(251, 255, 236));
    EXPECT_EQ(editor.shadow, QColor(251, 253, 255));

    // The line is built from the function's name, the grid's object name, the two numbers in
    // square and round brackets, and the description.
    EXPECT_EQ(GridSchemeErrorLine("스프레드_색상초기화7", "sprMenu", 3, 91, "desc"),
              "e)Spread->스프레드_색상초기화7(SPR:=sprMenu)[3](91)desc");
}

TEST_F(GridTest, SpreadSetColumnKeepsRowAndLeavesColOnColumn) {
    grid.setRow(2);
    grid.setCol(1);
    // Styling moves the grid's current column to the styled one and leaves the current row, so a
    // caller that goes on writing at the current cell has to set the column again.
    SpreadSetColumn(&grid, 3, ColKind::AmountRight);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(grid.columnStyle(3), kindStyle(10));

    const ColumnStyle before = grid.columnStyle(3);
    // 19 is one past the last kind, so the style must come out exactly as it went in.
    SpreadSetColumn(&grid, 3, 19);
    EXPECT_EQ(grid.columnStyle(3), before);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);
}

TEST_F(GridTest, CellColoursPerRowAfterGeneralScheme) {
    스프레드_색상초기화41_F(&grid);
    SpreadSetColumn(&grid, 1, ColKind::StaticCentre);
    SpreadSetColumn(&grid, 2, ColKind::AmountRight);
    SpreadSetColumn(&grid, 3, ColKind::NumberRight);
    grid.setText(1, 1, "A-12");
    // The same value goes into an amount column and a plain number column. The first shows
    // -1,234,567 in red, the second -1234567 in black.
    grid.setNumber(2, 1, -1234567);
    grid.setText(3, 1, "-1234567");

    EXPECT_EQ(grid.cellBack(1, 1), QColor(246, 254, 240));
    EXPECT_EQ(grid.cellBack(1, 2), QColor(Qt::white));
    // Column 4 was given no kind and still takes the row's colour, so the striping does not depend
    // on column styles.
    EXPECT_EQ(grid.cellBack(4, 3), QColor(246, 254, 240));
    EXPECT_EQ(grid.cellFore(1, 1), QColor(Qt::black));
    EXPECT_EQ(grid.displayText(2, 1), "-1,234,567");
    EXPECT_EQ(grid.cellFore(2, 1), QColor(Qt::red));
    EXPECT_EQ(grid.displayText(3, 1), "-1234567");
    EXPECT_EQ(grid.cellFore(3, 1), QColor(Qt::black));
    // text() returns the value without separators, unlike displayText().
    EXPECT_EQ(grid.text(2, 1), "-1234567");

    // A cell's own colour wins over the scheme until an invalid colour takes it away again.
    grid.setCellColours(1, 2, QColor(255, 200, 200));
    EXPECT_EQ(grid.cellBack(1, 2), QColor(255, 200, 200));
    grid.setCellColours(1, 2, QColor());
    EXPECT_EQ(grid.cellBack(1, 2), QColor(Qt::white));

    스프레드_색상초기화7(&grid);
    EXPECT_EQ(grid.cellBack(1, 1), QColor(Qt::white));
    EXPECT_EQ(grid.cellBack(1, 2), QColor(251, 253, 255));
    EXPECT_EQ(grid.colours(), MenuEditorGridColours());
}

TEST_F(GridTest, CellsArePaintedInSchemeAndHeadingsInShadowColour) {
    스프레드_색상초기화41_F(&grid);
    SpreadSetColumn(&grid, 1, ColKind::StaticCentre);
    grid.show();
    // A selected or current cell could be painted in other colours than its row, so both are
    // cleared before the picture is taken.
    grid.clearSelection();
    grid.setCurrentIndex(QModelIndex());
    QCoreApplication::processEvents();
    const QImage shot = grid.grab().toImage();
    // visualRect counts from the viewport, but the picture covers the whole widget with its
    // headings, so the point has to be mapped. The cells chosen hold no text that could cover
    // their centre.
    const QPoint inRow1 = grid.viewport()->mapTo(&grid, grid.visualRect(grid.model()->index(0, 2)).center());
    const QPoint inRow2 = grid.viewport()->mapTo(&grid, grid.visualRect(grid.model()->index(1, 3)).center());
    EXPECT_EQ(shot.pixelColor(inRow1), QColor(246, 254, 240));
    EXPECT_EQ(shot.pixelColor(inRow2), QColor(Qt::white));
    const QHeaderView* header = grid.horizontalHeader();
    // Three pixels in from the corner keeps clear of the heading's edge and of the text in its
    // middle.
    const QPoint inHeading = header->mapTo(&grid, QPoint(header->sectionViewportPosition(0) + 3, 3));
    EXPECT_EQ(shot.pixelColor(inHeading), QColor(240, 245, 251));
}

TEST_F(GridTest, SchemesKeepRepaintState) {
    // A caller may have switched repainting off around a longer update. A scheme that switched it
    // on again would show the grid half filled, so it has to leave the state as it found it, off
    // or on.
    grid.setReDraw(false);
    스프레드_색상초기화41_F(&grid);
    EXPECT_FALSE(grid.reDraw());
    grid.setReDraw(true);
    스프레드_색상초기화7(&grid);
    EXPECT_TRUE(grid.reDraw());
    EXPECT_TRUE(grid.updatesEnabled());
}

TEST_F(GridTest, SchemeFailureWritesChannelOneOnly) {
    // Without a grid both functions must return normally and write a log line. The name after
    // "SPR:=" is then empty.
    스프레드_색상초기화41_F(nullptr);
    스프레드_색상초기화7(nullptr);
    const QString one = readAll(QFileInfo(LogFilePath("1")).fileName());
    EXPECT_TRUE(one.contains("e)Spread->스프레드_색상초기화41_F(SPR:=)[1](91)Object variable or With block variable not set"))
        << one.toStdString();
    EXPECT_TRUE(one.contains("e)Spread->스프레드_색상초기화7(SPR:=)[1](91)"));
    // The log without a channel must not even have been created.
    EXPECT_FALSE(QFile::exists(LogFilePath(QString())));
}

TEST_F(GridTest, ValuesKeepTheirColumnType) {
    SpreadSetColumn(&grid, 1, ColKind::Decimal2Right);
    SpreadSetColumn(&grid, 2, ColKind::Check);
    // The separator is dropped on entry, so the cell holds 1234.5. This kind shows two decimals
    // and no separator, hence "1234.50".
    grid.setText(1, 1, "1,234.5");
    EXPECT_EQ(grid.number(1, 1), 1234.5);
    EXPECT_EQ(grid.displayText(1, 1), "1234.50");
    // Text that is no number leaves a number cell empty; it does not become 0.
    grid.setText(1, 2, "n/a");
    EXPECT_EQ(grid.text(1, 2), "");
    // A check cell holds "1" for checked and "0" for unchecked, so setText and setChecked act on
    // the same value.
    grid.setText(2, 1, "1");
    EXPECT_TRUE(grid.isChecked(2, 1));
    grid.setChecked(2, 1, false);
    EXPECT_EQ(grid.text(2, 1), "0");
    grid.setText(9, 9, "out of range");  // ignored
    EXPECT_EQ(grid.text(9, 9), "");

    grid.setText(3, 3, "kept");
    // Adding rows keeps the content, while clearRows takes the rows themselves away.
    grid.setMaxRows(5);
    EXPECT_EQ(grid.text(3, 3), "kept");
    grid.clearRows();
    EXPECT_EQ(grid.maxRows(), 0);
    // A column without a heading of its own shows its letter, B for column 2.
    EXPECT_EQ(grid.columnHeading(2), "B");
    grid.setColumnHeading(2, "금액");
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "금액");
}

TEST_F(GridTest, ClickSignalsAndCheckToggle) {
    SpreadSetColumn(&grid, 2, ColKind::Check);
    SpreadSetColumn(&grid, 3, ColKind::Check);
    grid.setColumnLocked(3, true);
    grid.show();
    QCoreApplication::processEvents();
    QSignalSpy clicked(&grid, &Grid::cellClicked);
    QSignalSpy doubled(&grid, &Grid::cellDoubleClicked);
    QSignalSpy changed(&grid, &Grid::cellChanged);
    QSignalSpy button(&grid, &Grid::buttonClicked);

    // Turns a column and row counted from 1 into the centre of that cell, in the viewport
    // coordinates that the mouse calls expect.
    const auto at = [&](int col, int row) { return grid.visualRect(grid.model()->index(row - 1, col - 1)).center(); };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(1, 2));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 1);
    EXPECT_EQ(clicked[0][1].toInt(), 2);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(4, 3));  // a double click opens with a click
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at(4, 3));
    ASSERT_EQ(doubled.size(), 1);
    EXPECT_EQ(doubled[0][0].toInt(), 4);
    EXPECT_EQ(doubled[0][1].toInt(), 3);

    clicked.clear();
    // One click on a check cell gives one signal of each of three kinds: the click, the button and
    // the changed value.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(2, 1));
    EXPECT_TRUE(grid.isChecked(2, 1));
    EXPECT_EQ(clicked.size(), 1);  // a check cell's click is a click too
    ASSERT_EQ(button.size(), 1);
    EXPECT_EQ(button[0][0].toInt(), 2);
    EXPECT_EQ(changed.size(), 1);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(3, 1));  // locked
    EXPECT_FALSE(grid.isChecked(3, 1));
    EXPECT_EQ(button.size(), 1);
    // Model index (0, 1) is column 2 of row 1, the cell checked by the mouse above, so the space
    // key unchecks it and brings the second button signal.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    EXPECT_FALSE(grid.isChecked(2, 1));
    EXPECT_EQ(button.size(), 2);

    clicked.clear();
    const QHeaderView* header = grid.horizontalHeader();
    // Section 1 is column 2, and a click on a heading is reported with row 0, which no data row
    // has. The point lies a few pixels inside the section, because a press on its border could
    // start a resize instead.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 2);
    EXPECT_EQ(clicked[0][1].toInt(), 0);

    const auto changes = changed.size();
    grid.setText(1, 1, "by program");  // only the user's changes are signalled
    EXPECT_EQ(changed.size(), changes);
}

TEST_F(GridTest, EditsOfUserAreSignalledAndTyped) {
    SpreadSetColumn(&grid, 1, ColKind::EditLeft);
    SpreadSetColumn(&grid, 2, ColKind::StaticCentre);
    SpreadSetColumn(&grid, 3, ColKind::AmountRight);
    QSignalSpy changed(&grid, &Grid::cellChanged);
    QAbstractItemModel* m = grid.model();
    // Whether a cell can be edited comes from its column's kind: the edit kind allows it and the
    // static kind does not. Locking the column at the end takes the flag away again.
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    // An editor delivers the user's text through setData with the edit role, so this counts as a
    // change by the user and is signalled, unlike setText. The text is read as a number on the way
    // in: "12,000" becomes 12000.
    EXPECT_TRUE(m->setData(m->index(0, 2), "12,000", Qt::EditRole));
    EXPECT_EQ(grid.number(3, 1), 12000);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 3);
    EXPECT_EQ(changed[0][1].toInt(), 1);
    grid.setColumnLocked(1, true);
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, DropDownEditorOffersItemsWithoutTyping) {
    SpreadSetColumn(&grid, 1, ColKind::DropDown, "포장\t배달");
    QSignalSpy changed(&grid, &Grid::cellChanged);
    grid.show();
    grid.setText(1, 1, "배달");
    const QModelIndex cell = grid.model()->index(0, 0);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    // An open cell editor is a child of the viewport, so it can be found there by its type.
    auto* combo = grid.viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->maxVisibleItems(), 15);
    EXPECT_EQ(combo->currentText(), "배달");
    combo->setCurrentIndex(0);
    // A combo box sends activated when the user picks an item, not when a program sets the index,
    // so the signal is sent by hand. The cell is read straight after it, so the choice has to be
    // stored at once, without waiting for the editor to close.
    Q_EMIT combo->activated(0);  // the user picked the first item
    EXPECT_EQ(grid.text(1, 1), "포장");
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(GridTest, PictureAndCheckCellsArePainted) {
    스프레드_색상초기화41_F(&grid);
    SpreadSetColumn(&grid, 1, ColKind::Picture);
    SpreadSetColumn(&grid, 2, ColKind::Check);
    // These two calls count from 0, so they size column 1 and row 1.
    grid.setColumnWidth(0, 120);
    grid.setRowHeight(0, 40);
    // The picture is 10 by 20 pixels and the cell 120 by 40. With its proportions kept it grows to
    // about 20 by 40 in the middle of the cell, which leaves some 50 pixels of row colour on
    // either side.
    QImage tall(10, 20, QImage::Format_RGB32);
    tall.fill(qRgb(255, 0, 0));
    grid.setPicture(1, 1, tall);
    QPixmap checkedPic(8, 8);
    checkedPic.fill(QColor(0, 0, 255));
    // Just picture 2 is supplied, so the blue pixel found later proves which picture was asked
    // for.
    Grid::setCheckPictureSource([&](int position) { return position == 2 ? checkedPic : QPixmap(); });
    grid.setChecked(2, 1, true);
    grid.show();
    grid.clearSelection();
    grid.setCurrentIndex(QModelIndex());
    QCoreApplication::processEvents();
    const QImage shot = grid.grab().toImage();
    // The source is shared by all grids and its function refers to a local pixmap, so it must be
    // taken away before the test returns.
    Grid::setCheckPictureSource(nullptr);

    const QRect pictureCell = grid.visualRect(grid.model()->index(0, 0));
    const QPoint centre = grid.viewport()->mapTo(&grid, pictureCell.center());
    EXPECT_EQ(shot.pixelColor(centre), QColor(255, 0, 0));  // stretched, centred
    const QPoint side = grid.viewport()->mapTo(&grid, QPoint(pictureCell.left() + 5, pictureCell.center().y()));
    EXPECT_EQ(shot.pixelColor(side), QColor(246, 254, 240));  // proportions kept: the row shows beside it
    const QPoint check = grid.viewport()->mapTo(&grid, grid.visualRect(grid.model()->index(0, 1)).center());
    EXPECT_EQ(shot.pixelColor(check), QColor(0, 0, 255));  // slot 1 of a checked cell: image 2
}

TEST(GridStyle, BoardHeaderGradient) {
    // 20 lines: three edge lines at the top, the gradient, three at the bottom.
    EXPECT_EQ(BoardHeaderLineColour(0, 20), QColor(246, 247, 251));
    EXPECT_EQ(BoardHeaderLineColour(1, 20), QColor(209, 218, 233));
    EXPECT_EQ(BoardHeaderLineColour(2, 20), QColor(191, 208, 227));  // step 1 replaces colour 2
    EXPECT_EQ(BoardHeaderLineColour(16, 20), QColor(221, 230, 240));
    EXPECT_EQ(BoardHeaderLineColour(17, 20), QColor(239, 244, 250));
    EXPECT_EQ(BoardHeaderLineColour(18, 20), QColor(205, 217, 231));
    EXPECT_EQ(BoardHeaderLineColour(19, 20), QColor(152, 176, 200));
    // Taller than 22 lines: the steps go on past colour 4.
    EXPECT_EQ(BoardHeaderLineColour(20, 30), QColor(229, 236, 244));
    // Step 23 of 19 goes beyond the end colour: the red is 189 + 23 * 40 / 19 = 237.4, rounded to
    // 237.
    EXPECT_EQ(BoardHeaderLineColour(24, 30), QColor(237, 242, 248));
}

TEST_F(GridTest, WholeRowWriteSignalsOnceAndOnlyOnChange) {
    Grid g;
    g.setMaxCols(4);
    g.setMaxRows(3);
    QSignalSpy changed(g.model(), &QAbstractItemModel::dataChanged);
    // Three texts are written to four columns. Red applies to the row, and the pair at the end
    // gives column 4 its own blue. One signal must cover the whole row, from model column 0 to 3,
    // so that views update once and not cell by cell.
    EXPECT_TRUE(g.writeRow(2, {"7", "a", "b"}, Qt::red, {{4, Qt::blue}}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), g.model()->index(1, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), g.model()->index(1, 3));
    EXPECT_EQ(g.cellFore(1, 2), QColor(Qt::red));
    EXPECT_EQ(g.cellFore(4, 2), QColor(Qt::blue));
    // The same write again returns false and signals nothing, so the result tells a caller whether
    // the row differed.
    EXPECT_FALSE(g.writeRow(2, {"7", "a", "b"}, Qt::red, {{4, Qt::blue}}));
    EXPECT_EQ(changed.count(), 1);
    g.setCellColours(4, 2, QColor(), Qt::blue);  // as it is: no change either
    EXPECT_EQ(changed.count(), 1);
    // Row 9 lies outside the three rows and is refused.
    EXPECT_FALSE(g.writeRow(9, {"x"}, Qt::red));
    g.setText(1, 3, "7");
    // Rows 2 and 3 both hold "7" now, and the search returns the upper one. As rows count from 1,
    // 0 is free to mean that nothing was found.
    EXPECT_EQ(g.findRow(1, "7"), 2);
    EXPECT_EQ(g.findRow(1, "8"), 0);
    g.setCellTips([](int col, int row) { return col == 2 ? QStringLiteral("tip %1").arg(row) : QString(); });
    EXPECT_EQ(g.model()->index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("tip 2"));
    // An empty tip must come back as no value at all, and not as an empty text.
    EXPECT_FALSE(g.model()->index(1, 0).data(Qt::ToolTipRole).isValid());
    g.setActiveRow(3);
    EXPECT_EQ(g.activeRow(), 3);
}

TEST_F(GridTest, GradientHeaderIsPainted) {
    Grid g;
    g.setMaxCols(2);
    g.setColumnHeading(1, QStringLiteral("상태"));
    g.setGradientHeader(true);
    g.horizontalHeader()->setFixedHeight(20);
    g.resize(300, 120);
    g.show();
    const QImage shot = g.grab().toImage();
    const QPoint origin = g.horizontalHeader()->mapTo(&g, QPoint(2, 0));
    EXPECT_EQ(QColor(shot.pixel(origin.x(), origin.y())), QColor(246, 247, 251));
    EXPECT_EQ(QColor(shot.pixel(origin.x(), origin.y() + 19)), QColor(152, 176, 200));
}

TEST_F(GridTest, TwoHeadingRowsWithSpansArePaintedByTheOwner) {
    grid.setMaxCols(5);
    grid.setHeaderRows(2);
    grid.horizontalHeader()->setFixedHeight(40);
    grid.setColumnHeading(1, 1, "A");
    grid.setColumnHeading(2, 1, "그룹");
    grid.setColumnHeading(2, 2, "x");
    grid.setColumnHeading(3, 2, "y");
    grid.setColumnHeading(4, 1, "시작");
    // The arguments are the column, the heading row, and the number of columns and rows covered.
    // The second span thus puts columns 2 and 3 under one heading in row 1 and leaves their row 2
    // separate.
    grid.addHeadingSpan(1, 1, 1, 2);
    grid.addHeadingSpan(2, 1, 2, 1);
    grid.addHeadingSpan(4, 1, 2, 2);
    for (int c = 0; c < 5; ++c) grid.setColumnWidth(c, 30);
    // Any position inside a span leads to the cell that starts it: (3, 1) gives the span begun at
    // (2, 1), while (3, 2) is outside the spans and gives itself.
    EXPECT_EQ(grid.headingCell(3, 1), (Grid::HeadingCell{2, 1, 2, 1}));
    EXPECT_EQ(grid.headingCell(3, 2), (Grid::HeadingCell{3, 2, 1, 1}));
    EXPECT_EQ(grid.headingCell(5, 2), (Grid::HeadingCell{4, 1, 2, 2}));
    EXPECT_EQ(grid.columnHeading(5, 1), "E");  // covered: its own text is never drawn

    QStringList painted;
    grid.setHeadingPainter([&](QPainter& p, const Grid::HeadingCell& cell, const QRect& rect, const QString& text) {
        p.fillRect(rect, Qt::blue);
        if (cell.col > 0)
            painted << QStringLiteral("%1,%2 %3x%4 %5").arg(cell.col).arg(cell.row).arg(rect.width()).arg(rect.height()).arg(text);
    });
    grid.show();
    grid.horizontalHeader()->grab();
    // The heading may be painted more than once and in any order, so repeats are dropped and the
    // rest sorted before comparing.
    painted.removeDuplicates();
    std::sort(painted.begin(), painted.end());
    // Columns are 30 wide and the height of 40 is shared by two rows, 20 each. The group over
    // columns 2 and 3 is therefore 60 by 20, and the block over columns 4 and 5 in both rows is 60
    // by 40.
    EXPECT_EQ(painted, (QStringList{"1,1 30x40 A", "2,1 60x20 그룹", "2,2 30x20 x", "3,2 30x20 y", "4,1 60x40 시작"}));
    // A hidden column leaves its span narrower.
    grid.setColVisible(5, false);
    painted.clear();
    grid.horizontalHeader()->grab();
    EXPECT_TRUE(painted.contains("4,1 30x40 시작")) << painted.join(" | ").toStdString();
}

TEST_F(GridTest, StableSortOnUpToThreeKeysNumbersAsNumbers) {
    grid.setMaxCols(3);
    grid.setMaxRows(5);
    SpreadSetColumn(&grid, 1, ColKind::NumberCentre);
    SpreadSetColumn(&grid, 2, ColKind::StaticLeft);
    const QStringList a = {"10", "2", "2", "10", "1"};
    const QStringList b = {"b", "b", "a", "a", "z"};
    for (int r = 1; r <= 5; ++r) {
        grid.setText(1, r, a[r - 1]);
        grid.setText(2, r, b[r - 1]);
        // Column 3 holds the row's first position, so reading it after a sort shows where the rows
        // went.
        grid.setText(3, r, QString::number(r));
    }
    grid.setCurrentIndex(grid.model()->index(3, 2));  // the row that holds "4"
    // The first key puts 1 before the two 2s and the two 10s; the second then puts "a" before "b"
    // within equal numbers. Rows 3 and 2 hold the 2s with "a" and "b", so they come out in that
    // order.
    grid.sortRows({{1, true}, {2, true}});
    QStringList order;
    for (int r = 1; r <= 5; ++r) order << grid.text(3, r);
    EXPECT_EQ(order, (QStringList{"5", "3", "2", "4", "1"}));  // 1 < 2 < 10 numerically
    EXPECT_EQ(grid.text(3, grid.activeRow()), "4");            // the current cell follows its row
    grid.sortRows({{1, false}});                               // ties keep their order
    order.clear();
    for (int r = 1; r <= 5; ++r) order << grid.text(3, r);
    // Sorting starts from the order left by the first sort: 4 stood before 1 and 3 before 2, and
    // both pairs stay that way when the numbers are turned round.
    EXPECT_EQ(order, (QStringList{"4", "1", "3", "2", "5"}));
}

TEST_F(GridTest, FrozenColumnsHiddenRowsSelectionModeAndRowColour) {
    grid.setMaxCols(6);
    grid.setMaxRows(4);
    SpreadSetColumn(&grid, 3, ColKind::EditLeft);
    grid.setFrozenCols(2);
    grid.show();
    // The frozen columns are shown by a second table view, found by its object name. It hides the
    // columns that are not frozen and counts from 0, so its column 2 is the grid's column 3.
    auto* frozen = grid.findChild<QTableView*>("frozenColumns");
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(grid.frozenCols(), 2);
    EXPECT_FALSE(frozen->isColumnHidden(1));
    EXPECT_TRUE(frozen->isColumnHidden(2));
    EXPECT_EQ(frozen->width(), grid.columnWidth(0) + grid.columnWidth(1));
    grid.setColVisible(1, false);
    EXPECT_TRUE(frozen->isColumnHidden(0));
    // The second view must shrink when a frozen column is hidden, or it would cover part of the
    // columns that scroll.
    EXPECT_EQ(frozen->width(), grid.columnWidth(1));

    grid.setRowVisible(2, false);
    EXPECT_FALSE(grid.isRowVisible(2));
    // Hidden rows have to be hidden in both views, or the frozen cells would no longer stand
    // beside their own rows.
    EXPECT_TRUE(frozen->isRowHidden(1));
    grid.setRowVisible(2, true);
    EXPECT_TRUE(grid.isRowVisible(2));
    EXPECT_FALSE(frozen->isRowHidden(1));

    grid.setRowSelectMode(true);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    // Selecting whole rows also turns editing off, in both views. Leaving the mode brings editing
    // back, although column 3 is an edit column throughout.
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(frozen->editTriggers(), QAbstractItemView::NoEditTriggers);
    grid.setRowSelectMode(false);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_NE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);

    grid.setRowFore(3, Qt::red);
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(grid.cellFore(c, 3), QColor(Qt::red));
    EXPECT_NE(grid.cellFore(1, 2), QColor(Qt::red));
    // An invalid colour removes the row's colour, as it does for a single cell.
    grid.setRowFore(3, QColor());
    EXPECT_NE(grid.cellFore(1, 3), QColor(Qt::red));
}

// The frozen columns cover the first headings, so they must be painted like the rest, whichever
// of the two settings comes first.
TEST_F(GridTest, FrozenHeadingsTakeTheGridsPaintedLook) {
    for (const bool paintFirst : {true, false}) {
        // A new grid for each pass, so that the second order does not inherit the look set up by
        // the first.
        Grid g;
        g.setMaxCols(4);
        g.setMaxRows(2);
        g.setColumnHeading(1, QStringLiteral("고객명"));
        if (paintFirst) g.setHeaderPaint(GridHeaderPaint::BoardGradient);
        g.setFrozenCols(2);
        if (!paintFirst) g.setHeaderPaint(GridHeaderPaint::BoardGradient);
        g.resize(300, 120);
        g.show();
        auto* frozen = g.findChild<QTableView*>("frozenColumns");
        ASSERT_NE(frozen, nullptr);
        const QImage heading = frozen->horizontalHeader()->grab().toImage();
        ASSERT_GT(heading.height(), 4);
        // The top and bottom lines of the board gradient have the same colour at the heights
        // checked here, so the heading's exact height need not be known.
        EXPECT_EQ(QColor(heading.pixel(5, 0)), QColor(246, 247, 251)) << paintFirst;
        EXPECT_EQ(QColor(heading.pixel(5, heading.height() - 1)), QColor(152, 176, 200)) << paintFirst;
    }
}

TEST_F(GridTest, DropDownByPositionHoldsTheItemsPlace) {
    SpreadSetColumn(&grid, 1, ColKind::DropDown, "-\t추천\t히트");
    // From here the cell holds an item's place, counted from 0, in place of its text: "-" is 0,
    // "추천" 1 and "히트" 2.
    grid.setDropDownByPosition(1, true);
    QSignalSpy changed(&grid, &Grid::cellChanged);
    grid.show();
    grid.setText(1, 1, "2");
    EXPECT_EQ(grid.displayText(1, 1), "히트");
    grid.setText(1, 2, "9");  // outside the list: shows nothing
    EXPECT_EQ(grid.displayText(1, 2), "");
    const QModelIndex cell = grid.model()->index(0, 0);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* combo = grid.viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // The editor opens on the item whose place the cell holds. Picking the item at 1 then stores
    // "1", where an ordinary drop-down column would store the item's text.
    EXPECT_EQ(combo->currentIndex(), 2);
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    EXPECT_EQ(grid.text(1, 1), "1");
    EXPECT_EQ(changed.size(), 1);
}

}  // namespace grid_test
