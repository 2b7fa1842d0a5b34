/*
 * Checks how a category row becomes grid text, edit fields and finally the values written back,
 * and how menu order lists are made and sorted. CategoryGridCells turns a row into cells,
 * LoadCategoryFields reads those same cells into CategoryFields, and CategoryWriteValues turns
 * fields into codes. The open time has its own reader and builder, ReadOpenTime and BuildOpenTime,
 * which are not exact inverses. Most tests run a table of cases, and each test builds its own
 * data, so their order does not matter.
 */
#include "menu_settings/menu_categories.h"
#include "menu_settings/menu_order.h"

#include <gtest/gtest.h>

namespace menu_categories_test {

// Decodes as UTF-8 and not by the system's code page, so the Korean literals compare equal under
// any locale.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Only the three coded columns vary; the rest are fixed so that the tests can expect the same
// number, names, rates and hours in each case.
CategoryTable::Row CategoryRow(const char* inUse, const char* unfolded, const char* view) {
    CategoryTable::Row r;
    r[CategoryTable::Num] = QStringLiteral("7");
    r[CategoryTable::Name] = u8("분식");
    r[CategoryTable::Discount] = QStringLiteral("5");
    r[CategoryTable::Saving] = QStringLiteral("1.5");
    r[CategoryTable::InUse] = u8(inUse);
    r[CategoryTable::Unfolded] = u8(unfolded);
    r[CategoryTable::TabletView] = u8(view);
    r[CategoryTable::OpenTime] = QStringLiteral("Y;0930;2100");
    r[CategoryTable::DisplayName] = u8("맛있는 분식");
    return r;
}

TEST(MenuCategoryCodings, GridCellsAndTheirReadingBack) {
    // The list item is one less than the stored view code: 2 shows 4x2 and loads as item 1, 3
    // shows 1x3 and loads as item 2. Code 1, an empty code, text and the out-of-range 4 all give
    // 3x4 and item 0.
    struct Case {
        const char* inUse;
        const char* unfolded;
        const char* view;
        const char* use;
        const char* fold;
        const char* shownView;
        int item;
    } cases[] = {
        {"Y", "O", "2", "O", "펴기", "4x2", 1},
        {"N", "", "3", "X", "접기", "1x3", 2},
        {"Y", "", "1", "O", "접기", "3x4", 0},
        {"Y", "", "", "O", "접기", "3x4", 0},
        {"Y", "", "abc", "O", "접기", "3x4", 0},
        {"Y", "", "4", "O", "접기", "3x4", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const QStringList cells = CategoryGridCells(CategoryRow(c.inUse, c.unfolded, c.view));
        // The cells are compared as one list because LoadCategoryFields gets nothing but this
        // list, so the order of the cells is part of the agreement between the two functions.
        EXPECT_EQ(cells, (QStringList{QStringLiteral("7"), u8("분식"), u8("맛있는 분식"), u8(c.use), u8(c.fold),
                                      u8(c.shownView), QStringLiteral("Y;0930;2100"), QStringLiteral("5"),
                                      QStringLiteral("1.5")}));
        // The fields are loaded from the shown words and not from the row, which proves that O or
        // X and 펴기 or 접기 are enough to restore the two flags.
        CategoryFields f;
        LoadCategoryFields(f, cells);
        EXPECT_EQ(f.AN, QStringLiteral("7"));
        EXPECT_EQ(f.nameTag, u8("분식"));
        EXPECT_EQ(f.displayTag, u8("맛있는 분식"));
        EXPECT_EQ(f.inUse, QString(u8(c.use)) == QStringLiteral("O"));
        EXPECT_EQ(f.unfolded, QString(u8(c.fold)) == u8("펴기"));
        EXPECT_EQ(f.tabletItem, c.item);
        EXPECT_EQ(f.discount, QStringLiteral("5"));
        EXPECT_EQ(f.saving, QStringLiteral("1.5"));
    }
}

TEST(MenuCategoryCodings, OpenTimeReading) {
    using A = std::array<QString, 4>;
    const QString e;
    // The text is a flag followed by start and end times of four digits, for one or two periods.
    // Slots 0 and 1 take the first period and 2 and 3 the second, so 0930 gives hour 09 and minute
    // 30 in slot 0. An empty text counts as used; N does not.
    struct Case {
        const char* text;
        bool used;
        A hours, minutes;
    } cases[] = {
        {"N", false, {}, {}},
        {"Y", true, {}, {}},
        {"", true, {}, {}},
        {"Y;0930;2100", true, {"09", "21", e, e}, {"30", "00", e, e}},
        {"Y;0930;2100;1700;2250", true, {"09", "21", "17", "22"}, {"30", "00", "00", "50"}},
        // A one-digit hour with its colon matches no hour; its minute is still found.
        {"Y;9:30;21:00", true, {e, "21", e, e}, {"30", "00", e, e}},
        // Minutes off the ten-minute steps and hours past 23 stay blank.
        {"Y;2415;0005", true, {e, "00", e, e}, {e, e, e, e}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const OpenTimeShown shown = ReadOpenTime(QString::fromUtf8(c.text));
        // The flag, the hours and the minutes are judged apart, since an unreadable hour neither
        // clears the flag nor its own minute.
        EXPECT_EQ(shown.used, c.used);
        EXPECT_EQ(shown.hours, c.hours);
        EXPECT_EQ(shown.minutes, c.minutes);
    }
}

TEST(MenuCategoryCodings, OpenTimeBuilding) {
    using A = std::array<QString, 4>;
    const QString e;
    // A period counts only if its start hour is set: without the first the whole text is N, and
    // without the second only the first period is written. Inside a period that counts, a blank
    // end hour or minute is filled with 00, so end hour 22 with no minute gives 2200.
    struct Case {
        bool used;
        A hours, minutes;
        const char* text;
    } cases[] = {
        {false, {"09", "21", e, e}, {"30", "00", e, e}, "N"},
        {true, {e, "21", e, e}, {"30", "00", e, e}, "N"},  // ticked, first start hour blank
        {true, {"09", "21", e, e}, {"30", "00", e, e}, "Y;0930;2100"},
        {true, {"09", e, e, e}, {"30", e, e, e}, "Y;0930;0000"},  // blank end
        {true, {"09", "21", "17", "22"}, {"30", "00", "00", e}, "Y;0930;2100;1700;2200"},
        {true, {"09", "21", "17", e}, {"30", "00", e, e}, "Y;0930;2100;1700;0000"},  // ② start only
        {true, {"09", "21", e, "22"}, {"30", "00", "10", "50"}, "Y;0930;2100"},       // ② without start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BuildOpenTime(c.used, c.hours, c.minutes), QString::fromUtf8(c.text));
    }
}

TEST(MenuCategoryCodings, WriteValues) {
    // Each pair is the text in the box and the rate sent. Text that is no number becomes 0, and
    // numbers are rewritten in their shortest form, so 2.50 goes out as 2.5.
    for (const auto& [box, sent] : std::initializer_list<std::pair<const char*, const char*>>{
             {"abc", "0"}, {"", "0"}, {"10", "10"}, {"2.5", "2.5"}, {"2.50", "2.5"}, {" 3 ", "3"}, {"0", "0"}}) {
        SCOPED_TRACE(box);
        EXPECT_EQ(RateText(QString::fromUtf8(box)), QString::fromUtf8(sent));
    }
    CategoryFields f;
    f.name = u8("주류");
    f.display = u8("술");
    // Text that is no number shows that CategoryWriteValues cleans the rates as RateText does and
    // does not pass the box through.
    f.discount = QStringLiteral("abc");
    f.saving = QStringLiteral("2.5");
    f.inUse = false;
    f.unfolded = true;
    f.tabletItem = 2;
    const CategoryValues v = CategoryWriteValues(f);
    EXPECT_EQ(v.discount, QStringLiteral("0"));
    EXPECT_EQ(v.saving, QStringLiteral("2.5"));
    // The written flags are the opposites of the fields: fold is N for an unfolded category and
    // hide is Y for one not in use.
    EXPECT_EQ(v.fold, QStringLiteral("N"));  // unfolded
    EXPECT_EQ(v.hide, QStringLiteral("Y"));  // not in use
    EXPECT_EQ(v.tabletView, QStringLiteral("3"));
    EXPECT_EQ(v.openTime, QStringLiteral("N"));
    // The code sent is the list item plus one, so item 2 went out as 3 above and -1, no choice in
    // the list, goes out as 0.
    f.tabletItem = -1;
    EXPECT_EQ(CategoryWriteValues(f).tabletView, QStringLiteral("0"));
}

TEST(MenuCategoryCodings, ClearKeepsTheOpenTime) {
    CategoryFields f;
    LoadCategoryFields(f, CategoryGridCells(CategoryRow("N", "", "3")));
    ClearCategoryFields(f);
    // Starting from default fields and comparing the whole struct also catches a field that the
    // clear forgets.
    CategoryFields expected;
    expected.discount = expected.saving = QStringLiteral("0");
    // These values come from the loaded row's Y;0930;2100, so the fields still carry the last
    // category's hours after a clear.
    expected.openTimeUsed = true;
    expected.hours = {QStringLiteral("09"), QStringLiteral("21"), QString(), QString()};
    expected.minutes = {QStringLiteral("30"), QStringLiteral("00"), QString(), QString()};
    EXPECT_EQ(f, expected);
}

// Rows count from 1, and a result of 0 means there is no row to go to. Without a current row the
// step is taken as if from row 1: among 4 rows, up gives 4 and down gives 2. From row 6 of 4, up
// lands on the last row and down wraps to the first.
TEST(MenuCategoryCodings, RowSteps) {
    struct Case {
        int current, rows, up, down;
    } cases[] = {
        {2, 4, 1, 3},  {1, 4, 4, 2},  {4, 4, 3, 1},  // wrap at both ends
        {0, 4, 4, 2},  {-1, 4, 4, 2},              // no current row
        {0, 1, 1, 1},  {1, 1, 1, 1},               // a single row
        {0, 0, 0, 0},  {3, 0, 0, 0},               // an empty grid: nowhere to go
        {6, 4, 4, 1},                               // past the last row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.rows);
        EXPECT_EQ(PreviousCategoryRow(c.current, c.rows), c.up);
        EXPECT_EQ(NextCategoryRow(c.current, c.rows), c.down);
    }
}

TEST(MenuOrderEntries, StableNumericSortWithEmptiedCellsFirst) {
    const auto sorted = [](std::initializer_list<const char*> orders) {
        QVector<OrderEntry> entries;
        char name = 'A';
        // The names A, B, C follow the input order, so the joined names after the sort show where
        // each entry went.
        for (const char* o : orders) entries.append({QString(), QString(QChar(name++)), QString::fromUtf8(o)});
        SortOrderEntries(entries);
        QString out;
        for (const OrderEntry& e : entries) out += e.name;
        return out;
    };
    EXPECT_EQ(sorted({"2", "3", "1"}), QStringLiteral("CAB"));
    // As text 10 would come before 2; the numeric sort puts B with 2 first, then A with 10.
    EXPECT_EQ(sorted({"10", "2", "30"}), QStringLiteral("BAC"));
    // B and D share 1 and A and C share 2; each pair must keep its input order, which an unstable
    // sort would not promise.
    EXPECT_EQ(sorted({"2", "1", "2", "1"}), QStringLiteral("BDAC"));
    EXPECT_EQ(sorted({"3", "", "1", ""}), QStringLiteral("BDCA"));
    EXPECT_EQ(sorted({"-1", "0"}), QStringLiteral("AB"));
}

TEST(MenuOrderEntries, ListsAndChangeList) {
    MenuTable menus;
    QVector<MenuTable::Row> rows;
    // 16 as a load of the server's "세트◈메뉴" keeps it: swapped, with the server's name beside it.
    for (const auto& [num, title, category, written] :
         std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>>{
             {"11", "라면", "분식", ""}, {"12", "콜라", "음료", ""}, {"13", "김밥", "분식", ""}, {"14", "떡", "분식 ", ""},
             {"15", "우동", "Ramen", ""}, {"16", "모둠", "세트◇메뉴", "세트◈메뉴"}, {"17", "커플", "세트◇메뉴", ""}}) {
        MenuTable::Row r;
        r[MenuTable::Num] = u8(num);
        r[MenuTable::Title] = u8(title);
        r[MenuTable::Category] = u8(category);
        r[MenuTable::WrittenCategory] = u8(written);
        rows.append(r);
    }
    menus.replaceRows(std::move(rows));
    // Positions count within the category and not in the table: 13 is the third row but gets 2,
    // because 12 belongs elsewhere.
    const QVector<OrderEntry> items = ItemOrderEntries(menus, u8("분식"));
    EXPECT_EQ(items, (QVector<OrderEntry>{{QStringLiteral("11"), u8("라면"), QStringLiteral("1")},
                                          {QStringLiteral("13"), u8("김밥"), QStringLiteral("2")}}));
    EXPECT_TRUE(ItemOrderEntries(menus, QStringLiteral("ramen")).isEmpty());
    // The tab holds the server's name: names that differ only by the separator are two categories.
    EXPECT_EQ(ItemOrderEntries(menus, u8("세트◈메뉴")),
              (QVector<OrderEntry>{{QStringLiteral("16"), u8("모둠"), QStringLiteral("1")}}));
    EXPECT_EQ(ItemOrderEntries(menus, u8("세트◇메뉴")),
              (QVector<OrderEntry>{{QStringLiteral("17"), u8("커플"), QStringLiteral("1")}}));
    // The flag chooses what stands in change1, the item's number or its name; change2 is the
    // position in both forms.
    EXPECT_EQ(OrderChangeList(items, true),
              QStringLiteral("<change1>11</change1><change2>1</change2><change1>13</change1><change2>2</change2>"));
    EXPECT_EQ(OrderChangeList(items, false), u8("<change1>라면</change1><change2>1</change2><change1>김밥</change1>"
                                                "<change2>2</change2>"));
    EXPECT_EQ(OrderChangeList({}, false), QString());
}

}  // namespace menu_categories_test
