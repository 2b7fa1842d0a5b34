/*
 * Checks the paging behind the category tabs and item tiles on tables built in memory, with no
 * window or server. ShowMenuTitlePage and MenuDISPPage take a table, the current page and a step,
 * and return the new page number with its entries, so the cases concentrate on the counts around a
 * full page: ten tabs or thirty tiles. The remaining tests cover category names that come through
 * the reply parser and the price text used in tile captions.
 */
#include "menu_settings/menu_browser.h"

#include "catalogue/menu_loader.h"
#include "fake_server/catalogue_sample.h"

#include <gtest/gtest.h>

namespace menu_browser_test {

// Numbers and names both count from 1, so the eleventh category, the first on page 2, has the tag
// 11.
CategoryTable Categories(int n) {
    QVector<CategoryTable::Row> rows;
    for (int i = 0; i < n; ++i) {
        CategoryTable::Row r;
        r[CategoryTable::Num] = QString::number(i + 1);
        r[CategoryTable::Name] = QStringLiteral("분류%1").arg(i + 1);
        rows.append(r);
    }
    CategoryTable t;
    t.replaceRows(std::move(rows));
    return t;
}

// n items of "분식" with an item of another category between them.
MenuTable Items(int n) {
    // Item i has the number 100 + i but the title i + 1, so the 31st item is number 130 with a
    // title ending in 31.
    QVector<MenuTable::Row> rows;
    for (int i = 0; i < n; ++i) {
        MenuTable::Row r;
        r[MenuTable::Num] = QString::number(100 + i);
        r[MenuTable::Title] = QStringLiteral("메뉴%1").arg(i + 1);
        r[MenuTable::Price] = QStringLiteral("12000");
        r[MenuTable::Category] = QStringLiteral("분식");
        rows.append(r);
        // The foreign row follows the first item only. Items(2) gives 100, 9, 101, so a missing
        // category filter would show up as 9 on the second tile. Items(0) stays entirely empty.
        if (i == 0) {
            MenuTable::Row other = r;
            other[MenuTable::Num] = QStringLiteral("9");
            other[MenuTable::Category] = QStringLiteral("음료");
            rows.append(other);
        }
    }
    MenuTable t;
    t.replaceRows(std::move(rows));
    return t;
}

// Counts the slots in use; a page has a fixed number of slots, and an empty tag marks an unused
// one.
int Filled(const auto& entries) {
    int n = 0;
    for (const BrowserEntry& e : entries) n += !e.tag.isEmpty();
    return n;
}

TEST(MenuBrowser, TabPagesWrapAfterTheLastPage) {
    struct Case {
        int categories;
        int delta;  // from page 1
        int page;
        int filled;
        const char* firstTag;
    };
    const Case cases[] = {
        {0, 0, 1, 0, ""}, {0, 1, 2, 0, ""},      // no categories: blank, the page number moves on
        {10, 0, 1, 10, "1"}, {10, 1, 1, 10, "1"},  // exactly ten: the next page is the first again
        {11, 0, 1, 10, "1"}, {11, 1, 2, 1, "11"},
    };
    for (const Case& c : cases) {
        // A delta of 0 shows the current page again. Page 2 would start at the eleventh category,
        // so with ten it wraps to page 1, and with eleven it holds one tab.
        const TabPage p = ShowMenuTitlePage(Categories(c.categories), 1, c.delta);
        EXPECT_EQ(p.page, c.page) << c.categories << "/" << c.delta;
        EXPECT_EQ(Filled(p.tabs), c.filled) << c.categories << "/" << c.delta;
        EXPECT_EQ(p.tabs[0].tag, QString::fromUtf8(c.firstTag)) << c.categories << "/" << c.delta;
    }
    const TabPage second = ShowMenuTitlePage(Categories(11), 1, 1);
    EXPECT_EQ(second.tabs[0].caption, QStringLiteral("분류11"));
    // An unused slot equals a default entry, so its caption must be empty too, not just its tag.
    EXPECT_EQ(second.tabs[1], BrowserEntry{});
    EXPECT_EQ(ShowMenuTitlePage(Categories(11), 2, 1).page, 1);  // and round again
}

TEST(MenuBrowser, TilePagesForwardAndBack) {
    struct Case {
        int items;
        int page;
        int delta;
        int newPage;
        int filled;
    };
    // A page starts at 30 times (page - 1), and stepping forward wraps only when that start
    // exceeds the item count plus one. From page 1 the start is 30: with 28 items 30 > 29 wraps at
    // once, with 29 or 30 items page 2 appears blank, and with 31 it holds one tile. Tabs differ
    // here, as ten categories wrap without a blank page.
    const Case cases[] = {
        {0, 1, 0, 1, 0},    {0, 1, 1, 1, 0},    {0, 2, 1, 1, 0},
        {28, 1, 0, 1, 28},  {28, 1, 1, 1, 28},                      // start 30 > 29: first page at once
        {29, 1, 1, 2, 0},   {29, 2, 1, 1, 29},                      // start 30 = count + 1: a blank page
        {30, 1, 1, 2, 0},   {30, 2, 1, 1, 30},
        {31, 1, 1, 2, 1},   {31, 2, 1, 1, 30},  {31, 2, -1, 1, 30},
        {31, 1, -1, 1, 30}, {0, 1, -1, 1, 0},                       // back from the first page stays there
    };
    for (const Case& c : cases) {
        const TilePage p = MenuDISPPage(Items(c.items), QStringLiteral("분식"), c.page, c.delta);
        EXPECT_EQ(p.page, c.newPage) << c.items << " items, page " << c.page << " by " << c.delta;
        EXPECT_EQ(Filled(p.tiles), c.filled) << c.items << " items, page " << c.page << " by " << c.delta;
    }
    const TilePage last = MenuDISPPage(Items(31), QStringLiteral("분식"), 1, 1);
    EXPECT_EQ(last.tiles[0].tag, QStringLiteral("130"));
    // Title and formatted price are joined by a carriage return and line feed, which is part of
    // the caption callers receive.
    EXPECT_EQ(last.tiles[0].caption, QStringLiteral("메뉴31\r\n12,000"));
    EXPECT_EQ(last.tiles[1], BrowserEntry{});
    // The other category's item is not counted and not shown.
    const TilePage first = MenuDISPPage(Items(2), QStringLiteral("분식"), 1, 0);
    // Number 9 sits between these two items in the table, so 101 on the second tile proves it was
    // skipped.
    EXPECT_EQ(first.tiles[1].tag, QStringLiteral("101"));
}

// Two categories whose names differ only by the separator are two: each tab shows its own
// items, named as the server wrote them (the table holds both names swapped alike).
TEST(MenuBrowser, CategoriesThatDifferOnlyByTheSeparatorAreTwo) {
    using fake_catalogue::Item;
    // The two category names differ in one character, the filled or the hollow diamond, and the
    // first item's title contains the filled one as well.
    const QString reply = Item(QStringLiteral("7"), QStringLiteral("모둠◈세트"), QStringLiteral("9000"), QStringLiteral("세트◈메뉴")) +
                          Item(QStringLiteral("8"), QStringLiteral("커플세트"), QStringLiteral("15000"), QStringLiteral("세트◇메뉴"));
    MenuTable items;
    // The rows must come from the parser, because it decides how the diamonds are held in the
    // table; rows built by hand would miss that.
    items.replaceRows(ParseMenuReply(reply));
    const TilePage diamond = MenuDISPPage(items, QStringLiteral("세트◈메뉴"), 1, 0);
    // The lookup uses the server's spelling, and the caption must show the title's diamond in that
    // spelling again.
    EXPECT_EQ(diamond.tiles[0], (BrowserEntry{QStringLiteral("7"), QStringLiteral("모둠◈세트\r\n9,000")}));
    // A count of one shows that the other category's item did not slip in.
    EXPECT_EQ(Filled(diamond.tiles), 1);
    const TilePage hollow = MenuDISPPage(items, QStringLiteral("세트◇메뉴"), 1, 0);
    EXPECT_EQ(hollow.tiles[0].tag, QStringLiteral("8"));
    EXPECT_EQ(Filled(hollow.tiles), 1);
}

TEST(MenuBrowser, PricesWithSeparatorsAndOtherTextUnchanged) {
    // Digits are grouped in threes from the right, and a minus sign stays in front without
    // counting as a digit: -2500 gives -2,500. Empty text and words come back as they are, not as
    // 0.
    const char* cases[][2] = {{"12000", "12,000"}, {"1500", "1,500"}, {"0", "0"}, {"", ""}, {"무료", "무료"},
                              {"-2500", "-2,500"}, {"1234567", "1,234,567"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatPriceText(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
}

}  // namespace menu_browser_test
