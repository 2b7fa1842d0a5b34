/*
 * Checks the rules behind the menu picker without opening a window: paging, option groups, order
 * lines, the idle countdown and the parsing of the offered-menu reply. An option group's text is
 * parsed, the chosen options are joined with the item into one order line, and lines are appended
 * to a selection string that other functions split, draw, recount and shorten. In that string ◈
 * separates fields, ◈◈ starts an option group and ◈◈◈ separates lines. The parser tests also fill
 * the global menu table, because the number of option groups of an item is looked up there.
 */
#include "catalogue/catalogue_tables.h"
#include "catalogue/qstring_printer.h"
#include "common/clock.h"
#include "pickers/menu_options.h"
#include "pickers/menu_paging.h"
#include "pickers/menu_selection.h"
#include "pickers/offered_menu.h"
#include "support/ended_background.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace menu_picker_logic_test {

QStringList names(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << QStringLiteral("분류%1").arg(i);
    return out;
}

// Rows of the item table: `counts[k]` items of category "C<k>".
QStringList rows(std::initializer_list<int> counts) {
    // rows({3, 21, 4}) gives three rows C0, then twenty-one C1, then four C2; the rows of a
    // category stand together.
    QStringList out;
    int k = 0;
    for (int n : counts) {
        for (int i = 0; i < n; ++i) out << QStringLiteral("C%1").arg(k);
        ++k;
    }
    return out;
}

TEST(MenuPickerPaging, SevenCategoriesPageByFiveAndWrapBothWays) {
    const QStringList seven = names(7);
    // Seven names make two pages, starting at 0 and 5. From 분류6 a step forward wraps to 0, and
    // from 분류0 a step back wraps to 5. An unknown name behaves as if the first page were showing.
    struct Case {
        QString category;
        int direction;
        int start;
    } cases[] = {
        {QStringLiteral("분류0"), 0, 0},  {QStringLiteral("분류4"), 0, 0},  {QStringLiteral("분류5"), 0, 5},
        {QStringLiteral("분류0"), +1, 5}, {QStringLiteral("분류6"), +1, 0}, {QStringLiteral("분류0"), -1, 5},
        {QStringLiteral("분류5"), -1, 0}, {QStringLiteral("없음"), 0, 0},   {QStringLiteral("없음"), -1, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CategoryPageStart(seven, c.category, c.direction), c.start) << c.category.toStdString() << c.direction;

    // Exactly five: both commands stay on the one page.
    EXPECT_EQ(CategoryPageStart(names(5), QStringLiteral("분류3"), +1), 0);
    EXPECT_EQ(CategoryPageStart(names(5), QStringLiteral("분류3"), -1), 0);
    // With no categories the start is 0 whatever the direction.
    EXPECT_EQ(CategoryPageStart({}, QStringLiteral("분류0"), +1), 0);
}

// A page holds twenty tiles, and stepping past either end wraps round. With a single page the
// label is empty and the marker is -1; otherwise the marker goes from 372 on the first page to 472
// on the last, with 424 for the middle one of three.
TEST(MenuPickerPaging, ItemPagesAtTheEdges) {
    struct Case {
        int items;
        int page;
        int direction;
        int expectPage;
        int tiles;
        QString label;
        int marker;
    } cases[] = {
        {20, 0, 0, 0, 20, QString(), -1},           {20, 0, +1, 0, 20, QString(), -1},
        {21, 0, 0, 0, 20, QStringLiteral("1/2"), 372}, {21, 0, +1, 1, 1, QStringLiteral("2/2"), 472},
        {21, 1, +1, 0, 20, QStringLiteral("1/2"), 372}, {45, 0, 0, 0, 20, QStringLiteral("1/3"), 372},
        {45, 0, +1, 1, 20, QStringLiteral("2/3"), 424}, {45, 1, +1, 2, 5, QStringLiteral("3/3"), 472},
        {45, 2, +1, 0, 20, QStringLiteral("1/3"), 372}, {45, 0, -1, 2, 5, QStringLiteral("3/3"), 472},
        {1, 0, 0, 0, 1, QString(), -1},
    };
    for (const Case& c : cases) {
        // The category sits between two others, so its rows do not start at 0.
        const QStringList table = rows({3, c.items, 4});
        const ItemPage p = PageOfItems(table, QStringLiteral("C1"), c.page, c.direction);
        SCOPED_TRACE(testing::Message() << c.items << " items, page " << c.page << " dir " << c.direction);
        ASSERT_TRUE(p.any);
        EXPECT_EQ(p.page, c.expectPage);
        EXPECT_EQ(p.tileCount(), c.tiles);
        // The first index counts rows of the whole table. For 45 items on page 2 it is 3 + 40 =
        // 43, and five tiles remain.
        EXPECT_EQ(p.first, 3 + 20 * c.expectPage);
        EXPECT_EQ(p.label, c.label);
        EXPECT_EQ(p.markerTop, c.marker);
    }
    // A category without items (or unknown): nothing to show.
    EXPECT_FALSE(PageOfItems(rows({3}), QStringLiteral("C9"), 0, 0).any);
    EXPECT_EQ(PageOfItems({}, QStringLiteral("C0"), 0, 0).tileCount(), 0);
}

// A group's text holds a flag, its name, the minimum and then pairs of option and price. Single
// choice depends on the minimum being written exactly as "1": "01" and "1 " also count as one, but
// give check boxes with one required tick.
TEST(MenuPickerOptions, SingleChoiceOnlyForMinimumExactlyOne) {
    struct Case {
        QString text;
        bool shown;
        bool single;
        // Counts ticks among check boxes only, so a single-choice group reports 0 here.
        int required;
        QString heading;  // as group 2
    } cases[] = {
        {QStringLiteral("Y◈크기◈1◈대◈1000◈소◈0"), true, true, 0, QStringLiteral("2) 크기")},
        {QStringLiteral("Y◈추가◈2◈치즈◈500◈햄◈700"), true, false, 2, QStringLiteral("2) 추가 (최소: 2개 선택)")},
        {QStringLiteral("Y◈추가◈3◈치즈◈500"), true, false, 3, QStringLiteral("2) 추가 (최소: 3개 선택)")},
        {QStringLiteral("Y◈추가◈0◈치즈◈500"), true, false, 0, QStringLiteral("2) 추가")},
        {QStringLiteral("Y◈추가◈◈치즈◈500"), true, false, 0, QStringLiteral("2) 추가")},
        {QStringLiteral("Y◈추가◈01◈치즈◈500"), true, false, 1, QStringLiteral("2) 추가")},
        {QStringLiteral("Y◈추가◈1 ◈치즈◈500"), true, false, 1, QStringLiteral("2) 추가")},
        // No complete option, or a list that does not end with a complete pair: hidden.
        {QStringLiteral("Y◈추가◈1◈치즈"), false, true, 0, QString()},
        {QStringLiteral("Y◈추가◈0◈치즈◈500◈햄"), false, false, 0, QString()},
        {QString(), false, false, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const MenuOptionGroup g = ParseOptionGroup(c.text);
        EXPECT_EQ(g.shown, c.shown);
        // For a hidden group only the shown flag is compared; the other values in its row are
        // fillers.
        if (!c.shown) continue;
        EXPECT_EQ(g.single, c.single);
        EXPECT_EQ(g.requiredChecks(), c.required);
        // The index starts at 0, so heading(1) is numbered 2. The note about a minimum appears
        // from two upwards.
        EXPECT_EQ(g.heading(1), c.heading);
    }
    // Check boxes have no upper limit.
    const MenuOptionGroup many = ParseOptionGroup(QStringLiteral("Y◈추가◈0◈a◈1◈b◈2◈c◈3"));
    // A choice is the index of the single option, -1 for none, followed by the ticked boxes. The
    // unit price becomes 10 + 1 + 2 + 3 = 16.
    const OptionLine all = BuildOptionLine(QStringLiteral("N"), QStringLiteral("1"), 10, {many}, {{-1, {0, 1, 2}}});
    EXPECT_TRUE(all.minimumMet);
    EXPECT_EQ(all.unitPrice, 16);
}

// Groups in columns 1 and 5 move to slots 0 and 1, so the headings are numbered without gaps.
TEST(MenuPickerOptions, GroupTextsAreCompactedToTheFront) {
    MenuTable::Row row;
    row[MenuTable::Add1] = QStringLiteral("Y◈A◈1◈a◈1");
    row[MenuTable::Add5] = QStringLiteral("Y◈E◈0◈e◈5");
    const std::array<QString, 5> texts = CompactedGroupTexts(row);
    EXPECT_EQ(texts[0], row[MenuTable::Add1]);
    EXPECT_EQ(texts[1], row[MenuTable::Add5]);
    EXPECT_TRUE(texts[2].isEmpty());
    EXPECT_EQ(UsedGroupCount(row), 2);
}

// Staff read an option as the server wrote it; the order line carries the table's text, whose
// "◇" keeps the line's fields apart.
TEST(MenuPickerOptions, OptionsShowAsTheServerWroteThemAndLinesCarryTheTablesText) {
    MenuTable::Row row;
    // Where the server wrote ◈ inside a name, the table has ◇, because ◈ would be read as the end
    // of the field.
    row[MenuTable::Add3] = QStringLiteral("Y◈추가◇토핑◈1◈계◇란◈1000◈햄◈500");
    row[MenuTable::WrittenAdd3] = QStringLiteral("<menuadd3><yn>Y</yn><nooption>Y</nooption><field>추가◈토핑</field>"
                                                 "<mincount>1</mincount><subtitle>계◈란</subtitle><subprice>1000</subprice>"
                                                 "<subtitle>햄</subtitle><subprice>500</subprice></menuadd3>");
    // Filled alongside the group texts under the same index: the group from column 3 lands in slot
    // 0 of both arrays.
    std::array<QStringList, 5> written;
    const std::array<QString, 5> texts = CompactedGroupTexts(row, &written);
    const MenuOptionGroup g = ParseOptionGroup(texts[0], written[0]);
    EXPECT_EQ(g.heading(0), QStringLiteral("1) 추가◈토핑"));
    ASSERT_EQ(g.options.size(), 2);
    EXPECT_EQ(g.options[0].shown, QStringLiteral("계◈란"));
    EXPECT_EQ(g.options[1].shown, QStringLiteral("햄"));
    // The minimum is 1, so index 0 picks the single option: 5000 + 1000 = 6000.
    EXPECT_EQ(BuildOptionLine(QStringLiteral("라면"), QStringLiteral("1"), 5000, {g}, {{0, {}}}).line,
              QStringLiteral("라면◈1◈1◈6000◈6000◈◈추가◇토핑◈계◇란◈1000"));
}

TEST(MenuPickerOptions, ExactSelectionOfChosenLines) {
    const MenuOptionGroup t1 = ParseOptionGroup(QStringLiteral("Y◈T1◈1◈A◈0◈B◈500"));
    const MenuOptionGroup t2 = ParseOptionGroup(QStringLiteral("N◈T2◈2◈X◈1000◈Y◈300◈Z◈0"));
    const MenuOptionGroup t3 = ParseOptionGroup(QStringLiteral("N◈T3◈0◈Q◈100"));

    // One box of a group with minimum 2: not yet confirmable.
    OptionLine line = BuildOptionLine(QStringLiteral("N"), QStringLiteral("2"), 10000, {t1, t2, t3}, {{1, {}}, {-1, {0}}, {-1, {}}});
    EXPECT_FALSE(line.minimumMet);

    // The boxes are given as 2, 0 but come out as X, Z. The price is 10000 + 500 + 1000 + 0 =
    // 11500 for one piece and 23000 for two.
    line = BuildOptionLine(QStringLiteral("N"), QStringLiteral("2"), 10000, {t1, t2, t3}, {{1, {}}, {-1, {2, 0}}, {-1, {}}});
    EXPECT_TRUE(line.minimumMet);
    // Options in their own order; a group with minimum 0 and no choice adds no part.
    EXPECT_EQ(line.line, QStringLiteral("N◈1◈2◈11500◈23000◈◈T1◈B◈500◈◈T2◈X◈1000◈Z◈0"));

    const OptionLine plain = BuildOptionLine(QStringLiteral("김밥"), QStringLiteral("3"), 3000, {}, {});
    QString selection;
    // The first line goes into an empty selection without a separator; only the second brings ◈◈◈
    // before it.
    selection = AppendSelectionLine(selection, plain.line);
    selection = AppendSelectionLine(selection, line.line);
    EXPECT_EQ(selection, QStringLiteral("김밥◈1◈3◈3000◈9000◈◈◈N◈1◈2◈11500◈23000◈◈T1◈B◈500◈◈T2◈X◈1000◈Z◈0"));
    // The amount adds up the totals of the lines: 9000 + 23000.
    EXPECT_EQ(SelectionAmount(selection), 32000);

    // Totals are 64-bit: 99 pieces of a very dear item do not wrap.
    const OptionLine dear = BuildOptionLine(QStringLiteral("D"), QStringLiteral("99"), 2'000'000'000, {}, {});
    // 99 times 2,000,000,000 is far beyond the range of a 32-bit integer.
    EXPECT_EQ(dear.total, 198'000'000'000LL);
    EXPECT_EQ(dear.line, QStringLiteral("D◈1◈99◈2000000000◈198000000000"));
}

// The count is the third field, the unit price the fourth and the total the fifth.
TEST(MenuPickerSelection, LinesAreDrawnAndEditedAsTheirFieldsSay) {
    QString s = QStringLiteral("김밥◈1◈2◈3000◈6000");
    SelectionLineView v = ViewOfLine(s);
    EXPECT_TRUE(v.shown);
    EXPECT_EQ(v.name, QStringLiteral("김밥"));
    EXPECT_EQ(v.count, QStringLiteral("2"));
    EXPECT_EQ(v.total, 6000);
    EXPECT_FALSE(v.hasOptions);
    // Takes the index of the line, the new count and the unit price, and writes the total anew: 3
    // x 3000 = 9000.
    ASSERT_TRUE(SetSelectionLineCount(s, 0, QStringLiteral("3"), QStringLiteral("3000")));
    EXPECT_EQ(s, QStringLiteral("김밥◈1◈3◈3000◈9000"));

    QString set = QStringLiteral("라면◈1◈1◈4000◈4000◈◈◈세트◈1◈1◈12500◈12500◈◈사이즈◈L◈2000◈◈추가◈치즈◈500◈햄◈700");
    v = ViewOfLine(SelectionLines(set)[1]);
    // Prices are left out of the drawn text; groups are divided by a slash and options within a
    // group by a comma.
    EXPECT_EQ(v.optionText, QStringLiteral("사이즈:L / 추가:치즈,햄"));
    EXPECT_TRUE(v.hasOptions);
    ASSERT_TRUE(SetSelectionLineCount(set, 1, QStringLiteral("2"), QStringLiteral("12500")));
    EXPECT_EQ(set, QStringLiteral("라면◈1◈1◈4000◈4000◈◈◈세트◈1◈2◈12500◈25000◈◈사이즈◈L◈2000◈◈추가◈치즈◈500◈햄◈700"));

    // A line out of form is not drawn and not rewritten, but it is a line.
    QString odd = QStringLiteral("김밥◈◈◈X");
    // The broken line still counts, so the indexes of the lines after it would not shift.
    EXPECT_EQ(SelectionLines(odd).size(), 2);
    EXPECT_FALSE(ViewOfLine(QStringLiteral("X")).shown);
    EXPECT_FALSE(SetSelectionLineCount(odd, 1, QStringLiteral("2"), QStringLiteral("1")));
    EXPECT_EQ(odd, QStringLiteral("김밥◈◈◈X"));

    // The separator goes with the deleted line, so the rest does not begin with stray marks.
    // Deleting the only line gives an empty string, and an index past the end changes nothing.
    EXPECT_EQ(DeleteSelectionLine(set, 0), QStringLiteral("세트◈1◈2◈12500◈25000◈◈사이즈◈L◈2000◈◈추가◈치즈◈500◈햄◈700"));
    EXPECT_EQ(DeleteSelectionLine(QStringLiteral("김밥◈1◈2◈3000◈6000"), 0), QString());
    EXPECT_EQ(DeleteSelectionLine(QStringLiteral("a◈1◈1◈1◈1"), 3), QStringLiteral("a◈1◈1◈1◈1"));
    // An empty selection has no lines, not one empty line.
    EXPECT_TRUE(SelectionLines(QString()).isEmpty());
}

// A step beyond either limit stays on it: 1 down is 1, and 99 up is 99.
TEST(MenuPickerSelection, CountsStayBetweenOneAndNinetyNine) {
    struct Case {
        int count, direction, expected;
    } cases[] = {{1, -1, 1}, {2, -1, 1}, {1, +1, 2}, {98, +1, 99}, {99, +1, 99}, {99, -1, 98}, {50, +1, 51}};
    for (const Case& c : cases) EXPECT_EQ(SteppedCount(c.count, c.direction), c.expected) << c.count << c.direction;
    EXPECT_EQ(kMaxSelectionLines, 20);
}

// The deadline lies 30 seconds after the last push. Seconds are rounded up, so 29,999 ms reads 30
// and 999 ms reads 1.
TEST(MenuPickerIdle, DeadlineCaptionCountsDownOnTheInjectedClock) {
    TestClock clock;
    IdleDeadline d;
    d.push();
    clock.advanceMs(1);
    EXPECT_EQ(d.caption(), QStringLiteral("30초"));  // 29 999 ms
    clock.advanceMs(29'000);
    EXPECT_EQ(d.caption(), QStringLiteral("1초"));   // 999 ms
    clock.advanceMs(999);
    // With nothing left the caption still shows 1, and the deadline has not passed until the clock
    // is beyond it.
    EXPECT_EQ(d.caption(), QStringLiteral("1초"));   // 0 ms
    EXPECT_FALSE(d.passed());
    clock.advanceMs(1);
    EXPECT_TRUE(d.passed());
    // A push works after the deadline has passed too, and starts a full new period.
    d.push();
    EXPECT_FALSE(d.passed());
}

// ---------------------------------------------------------------------------------------

QString offeredReply(const QString& body) { return QStringLiteral("xx<menurzz>") + body + QStringLiteral("</menurzz>yy"); }
// Builds one item as the server writes it: name, price, then numbered fields, each between its own
// opening and closing mark. Field 2 carries the menu number, and field 3 has spare blanks and a
// line-break word to be converted.
QString item(const QString& name, const QString& price, const QString& num) {
    return QStringLiteral("<submenuname>") + name + QStringLiteral(" !!!!") + price + QStringLiteral("@@@@ !1!!!f1@1@@@ !2!!!") +
           num + QStringLiteral("@2@@@ !3!!! a!줄바꿈!b @3@@@ !4!!!f4@4@@@ !5!!!f5@5@@@</submenuname>");
}

class OfferedMenuParse : public ::testing::Test {
protected:
    // Number 11 has option groups in two columns with a gap between them, and number 12 has none.
    void SetUp() override {
        QVector<MenuTable::Row> menu(2);
        menu[0][MenuTable::Num] = QStringLiteral("11");
        menu[0][MenuTable::Add1] = QStringLiteral("Y◈A◈1◈a◈1");
        menu[0][MenuTable::Add3] = QStringLiteral("Y◈C◈0◈c◈1");
        menu[1][MenuTable::Num] = QStringLiteral("12");
        g_Catalogue.g_MenuTable.replaceRows(std::move(menu));
    }
    void TearDown() override {
        // Background work is ended before the global catalogue is replaced, so the two cannot
        // overlap; the reset keeps this menu out of later tests.
        EndBackgroundWork();
        g_Catalogue = CatalogueGlobals{};
    }
};

TEST_F(OfferedMenuParse, CategoriesAndItemsInReplyOrder) {
    OfferedMenuTables t;
    // An item belongs to the category named last before it, and a category without items is still
    // listed. The mark !123! turns into a full-width ampersand, and blanks around names and prices
    // are trimmed.
    const QString reply = offeredReply(QStringLiteral("<mainmenuname> 빈 분류 </mainmenuname>") +
                                       QStringLiteral("<mainmenuname>세트!123!특가</mainmenuname>") +
                                       item(QStringLiteral(" 모둠!123!세트 "), QStringLiteral(" 5000 "), QStringLiteral("11")) +
                                       item(QStringLiteral("콜라"), QStringLiteral("2000"), QStringLiteral("12")) +
                                       item(QStringLiteral("없는 메뉴"), QStringLiteral("1000"), QStringLiteral("99")) +
                                       QStringLiteral("<mainmenuname>음료</mainmenuname>"));
    ASSERT_TRUE(Parsing(reply, t));
    EXPECT_EQ(t.g_PickCategoryNames, (QStringList{QStringLiteral("빈 분류"), QStringLiteral("세트＆특가"), QStringLiteral("음료")}));
    ASSERT_EQ(t.g_PickMenuItems.size(), 3);
    using C = OfferedMenuTables;
    const C::Row& r = t.g_PickMenuItems[0];
    EXPECT_EQ(r[C::Category], QStringLiteral("세트＆특가"));
    EXPECT_EQ(r[C::Name], QStringLiteral("모둠＆세트"));
    EXPECT_EQ(r[C::Price], QStringLiteral("5000"));
    EXPECT_EQ(r[C::Field1], QStringLiteral("f1"));
    EXPECT_EQ(r[C::Num], QStringLiteral("11"));
    EXPECT_EQ(r[C::OptionGroups], QStringLiteral("2"));  // groups in columns 9 and 11
    EXPECT_EQ(r[C::Field3], QStringLiteral("a\r\nb"));
    EXPECT_EQ(r[C::Field4], QStringLiteral("f4"));
    EXPECT_EQ(r[C::Field5], QStringLiteral("f5"));
    // Menu 12 is in the table but has no groups, so it gives the same 0 as the unknown number 99.
    EXPECT_EQ(t.g_PickMenuItems[1][C::OptionGroups], QStringLiteral("0"));
    EXPECT_EQ(t.g_PickMenuItems[2][C::OptionGroups], QStringLiteral("0"));  // not in the menu table
}

TEST_F(OfferedMenuParse, AReplyMissingAMarkerKeepsTheOldTables) {
    OfferedMenuTables t;
    ASSERT_TRUE(Parsing(offeredReply(QStringLiteral("<mainmenuname>A</mainmenuname>") +
                                     item(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("11"))),
                        t));
    // A copy of the good tables, against which they are compared after every broken reply.
    const OfferedMenuTables before = t;
    // Damages the opening mark of field 3 only. One such item is enough to refuse the whole reply,
    // including its valid category B.
    QString noField3 = item(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("12"));
    noField3.replace(QStringLiteral(" !3!!!"), QStringLiteral(" !x!!!"));
    QString noName = item(QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("12"));
    noName.replace(QStringLiteral("<submenuname>"), QString());
    const QString broken[] = {
        QString(),
        QStringLiteral("<mainmenuname>A</mainmenuname>"),
        QStringLiteral("<menurzz><mainmenuname>A</mainmenuname>"),
        offeredReply(QStringLiteral("no category")),
        offeredReply(QStringLiteral("<mainmenuname>B</mainmenuname>") + noField3),
        offeredReply(QStringLiteral("<mainmenuname>B</mainmenuname>") + noName),
    };
    for (const QString& r : broken) {
        EXPECT_FALSE(Parsing(r, t)) << r.toStdString();
        EXPECT_EQ(t.g_PickCategoryNames, before.g_PickCategoryNames);
        EXPECT_EQ(t.g_PickMenuItems, before.g_PickMenuItems);
    }
    // A closing marker that is missing lets the value run to the end of the item.
    QString open = item(QStringLiteral("c"), QStringLiteral("7"), QStringLiteral("12"));
    open.replace(QStringLiteral("@5@@@"), QString());
    ASSERT_TRUE(Parsing(offeredReply(QStringLiteral("<mainmenuname>C</mainmenuname>") + open), t));
    // The value stops at the end of its item, so no tag leaks into it. The new item stands at
    // index 0, which shows that a good reply replaces the old rows and does not add to them.
    EXPECT_EQ(t.g_PickMenuItems[0][OfferedMenuTables::Field5], QStringLiteral("f5"));
}

}  // namespace menu_picker_logic_test
