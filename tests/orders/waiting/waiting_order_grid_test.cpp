/*
 * Checks the grid that lists an entry's ordered menus: the rows it builds, their colours and
 * fonts, and how its columns and headings are laid out and painted. The fixture makes a fresh
 * window and grid for each test. Order text goes into Disp_메뉴, and the tests read the cells back
 * from SPR. The painting test also has to show the window, since it measures and grabs real
 * pixels.
 */
#include "catalogue/order_text.h"
#include "common/ui/grid.h"
#include "orders/waiting/ui/waiting_order_grid.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace waiting_order_grid_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class WaitingOrderGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(910, 405);
        grid = WaitingOrderGrid::make(&window, QRect(458, 130, 433, 258));
    }
    // Returns menu, count, price and kind, in that order, so value(2) is the price and value(3)
    // the kind. Rows and columns count from 1 here.
    QStringList row(int r) const {
        QStringList cells;
        for (int c = 2; c <= 5; ++c) cells << grid.SPR->text(c, r);
        return cells;
    }

    // Declared before the grid so that it is destroyed after it.
    QWidget window;
    WaitingOrderGrid grid;
};

TEST_F(WaitingOrderGridTest, AStoredLineWithTwoOptionsGivesThreeRows) {
    // The menu as an entry's record carries it: 김치찌개 x 2 for 16,000 with two spice options.
    const QString stored = u("<menuliner><mnuname>김치찌개</mnuname><mnucount>2</mnucount><mnuprice>16000</mnuprice>"
                             "<menurzz><field>맵기</field><submenu>보통맛</submenu><subprice>+0원</subprice>"
                             "<submenu>곱빼기</submenu><subprice>+1,000원</subprice></menurzz></menuliner>");
    ASSERT_TRUE(grid.Disp_메뉴(TOKEN_Order(stored)));
    ASSERT_EQ(grid.SPR->maxRows(), 3);
    EXPECT_EQ(row(1), (QStringList{u("김치찌개"), u("x 2"), u("16,000원"), u("main")}));
    // Option rows leave the count empty and show the price without the plus sign of the stored
    // text.
    EXPECT_EQ(row(2), (QStringList{u("맵기 ( x보통맛 )"), QString(), u("0원"), u("sub")}));
    EXPECT_EQ(row(3), (QStringList{u("맵기 ( x곱빼기 )"), QString(), u("1,000원"), u("sub")}));
    for (int c = 2; c <= 5; ++c) {
        EXPECT_EQ(grid.SPR->cellFore(c, 1), QColor(0, 0, 0));
        EXPECT_EQ(grid.SPR->cellFore(c, 2), QColor(80, 80, 80));
        EXPECT_EQ(grid.SPR->cellFore(c, 3), QColor(80, 80, 80));
    }
    EXPECT_EQ(grid.SPR->rowFontSize(1), 11);
    EXPECT_EQ(grid.SPR->rowFontSize(2), 10);
    EXPECT_EQ(grid.SPR->rowFontSize(3), 10);
}

TEST_F(WaitingOrderGridTest, TwoMenusGiveFourRowsTheSameWhenShownTwice) {
    // Three ◈ in a row part one menu from the next, two part a menu from its options. The rows are
    // 1 menu + 2 options + 1 menu = 4. The price shown is the fifth part, 12000, not 2 x 8000.
    const QString selection = u("김치찌개◈1◈2◈8000◈12000◈◈맵기◈보통맛◈0◈곱빼기◈1000◈◈◈공기밥◈1◈1◈1000◈1000");
    // The second run must replace the rows of the first; appending would give 8.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(grid.Disp_메뉴(selection));
        ASSERT_EQ(grid.SPR->maxRows(), 4) << run;
        EXPECT_EQ(row(1), (QStringList{u("김치찌개"), u("x 2"), u("12,000원"), u("main")}));
        EXPECT_EQ(row(2).value(3), u("sub"));
        EXPECT_EQ(row(3), (QStringList{u("맵기 ( x곱빼기 )"), QString(), u("1,000원"), u("sub")}));
        EXPECT_EQ(row(4), (QStringList{u("공기밥"), u("x 1"), u("1,000원"), u("main")}));
    }
    // A price without leading digits shows as 0; an empty selection leaves no rows.
    grid.Disp_메뉴(u("라면◈1◈1◈x◈x"));
    EXPECT_EQ(row(1).value(2), u("0원"));
    grid.Disp_메뉴(QString());
    EXPECT_EQ(grid.SPR->maxRows(), 0);
}

TEST_F(WaitingOrderGridTest, LayoutAndTheTwentyPixelHeadingsColours) {
    // The frame starts one pixel left of and above the grid's rectangle and is 3 larger each way,
    // so it stands out 2 pixels on the right and bottom.
    EXPECT_EQ(grid.B1->geometry(), QRect(457, 129, 436, 261));
    EXPECT_EQ(grid.SPR->columnHeading(2), u("메뉴"));
    EXPECT_EQ(grid.SPR->columnHeading(3), u("갯수"));
    EXPECT_EQ(grid.SPR->columnHeading(4), u("가격"));
    EXPECT_FALSE(grid.SPR->isColVisible(1));
    EXPECT_FALSE(grid.SPR->isColVisible(5));
    // The grid is narrower than the columns: the count gives way first, the price stays whole.
    EXPECT_EQ(grid.SPR->columnWidth(2), 60);
    // columnWidth counts from 0, unlike columnHeading and isColVisible: 2 is the count and 3 the
    // price.
    EXPECT_EQ(grid.SPR->columnWidth(3), 100);

    window.show();
    // Lets the pending show and layout events run before sizes are measured.
    QCoreApplication::processEvents();
    QHeaderView* header = grid.SPR->horizontalHeader();
    EXPECT_LE(header->length(), grid.SPR->viewport()->width());
    EXPECT_GE(grid.SPR->columnWidth(1), 200);
    // Must hold before the loop below, which reads pixel rows 0 to 19.
    ASSERT_EQ(header->height(), 20);
    const QImage shot = header->grab().toImage();
    // A point of the "갯수" heading clear of its text: its left edge plus three.
    const int x = header->sectionViewportPosition(2) + 3;
    // Dividing by 19.0 keeps the fraction for rounding. At y = 2, i is 1 and red is 189 + 40 / 19
    // = 191.1, so 191; at y = 16, i is 15 and red is 220.6, so 221.
    const auto towards = [](int i, int from, int to) { return int(std::lround(from + i * (to - from) / 19.0)); };
    for (int y = 0; y < 20; ++y) {
        QColor expected;
        if (y == 0)
            expected = QColor(246, 247, 251);
        else if (y == 1)
            expected = QColor(209, 218, 233);
        else if (y == 17)
            expected = QColor(239, 244, 250);
        else if (y == 18)
            expected = QColor(205, 217, 231);
        else if (y == 19)
            expected = QColor(152, 176, 200);
        else
            expected = QColor(towards(y - 1, 189, 229), towards(y - 1, 206, 236), towards(y - 1, 226, 244));
        EXPECT_EQ(shot.pixelColor(x, y), expected) << y;
    }
}

}  // namespace waiting_order_grid_test
