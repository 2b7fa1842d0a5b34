/*
 * Pins down the order detail window's small helpers: turning a tagged order reply into menu rows
 * and a total, listing and matching pickup times, colouring header lines, and opening a stored
 * switch. The tests share no state, and the ones with many inputs loop over a local table,
 * streaming the input or index so that a failure names its case. Only the switch test touches the
 * disk, through a settings file in a temporary directory.
 */
#include "common/grid_style.h"
#include "orders/detail/close_switch.h"
#include "orders/detail/order_menu_rows.h"
#include "orders/detail/pickup_items.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace detail_template_test {

TEST(OrderMenuRows, LinesWithTheirOptionsAndTheTotal) {
    // Covers a line with two options under one heading, prices with and without a thousands
    // separator, and a line break token inside a name.
    const QString reply = QStringLiteral(
        "성공 requestname[김]requestname <menuliner><mnuname>짜장면</mnuname><mnucount>2</mnucount>"
        "<mnuprice>14,000</mnuprice><menurzz><field>추가</field><submenu>계란</submenu><subprice>+500원</subprice>"
        "<submenu>치즈</submenu><subprice>+1,000원</subprice></menurzz></menuliner>"
        "<menuliner><mnuname>짬뽕!줄바꿈!</mnuname><mnucount>1</mnucount><mnuprice>8000</mnuprice></menuliner>");
    const OrderMenuRows menu = ReadOrderMenuRows(reply);
    // Has to stop the test on a mismatch, because the loop and the later checks index rows 0 to 3.
    ASSERT_EQ(menu.rows.size(), 4);
    const struct {
        const char* menu;
        const char* count;
        const char* price;
        bool main;
    } want[] = {{"짜장면", "x 2", "14,000원", true},
                {"추가: 계란", "", "+500원", false},
                {"추가: 치즈", "", "+1,000원", false},
                {"짬뽕\r\n", "x 1", "8,000원", true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(menu.rows[i].menu, QString::fromUtf8(want[i].menu)) << i;
        EXPECT_EQ(menu.rows[i].count, QString::fromUtf8(want[i].count)) << i;
        EXPECT_EQ(menu.rows[i].price, QString::fromUtf8(want[i].price)) << i;
        EXPECT_EQ(menu.rows[i].main, want[i].main) << i;
    }
    EXPECT_EQ(menu.rows[1].kind(), QStringLiteral("sub"));
    // 14,000 + 8,000: the count of 2 does not multiply the line price, and the +500 and +1,000 of
    // the options are not added.
    EXPECT_EQ(menu.total, 22000);
    EXPECT_EQ(WonAmount(menu.total), QStringLiteral("22,000원"));

    EXPECT_TRUE(ReadOrderMenuRows(QString()).rows.isEmpty());
    EXPECT_EQ(ReadOrderMenuRows(QString()).total, 0);
}

TEST(PickupItems, ListsAndTheWordsOfATime) {
    const QStringList hours = DetailHourItems();
    // The position in the list is the hour of day, so item 12 is the first afternoon hour.
    // first(), at() and last() below need a filled list, hence the assert.
    ASSERT_EQ(hours.size(), 24);
    EXPECT_EQ(hours.first(), QStringLiteral("오전 0시"));
    EXPECT_EQ(hours.at(12), QStringLiteral("오후 0시"));
    EXPECT_EQ(hours.last(), QStringLiteral("오후 11시"));
    EXPECT_EQ(DetailMinuteItems(), (QStringList{QStringLiteral("00분"), QStringLiteral("10분"), QStringLiteral("20분"),
                                                QStringLiteral("30분"), QStringLiteral("40분"), QStringLiteral("50분")}));
    const PickupWords full = PickupWordsOf(QStringLiteral("오후 3시 20분"));
    EXPECT_EQ(full.hour, QStringLiteral("오후 3시"));
    EXPECT_EQ(full.minute, QStringLiteral("20분"));
    // With no minute in the text the hour is still returned and the minute stays empty.
    const PickupWords two = PickupWordsOf(QStringLiteral("오후 3시"));
    EXPECT_EQ(two.hour, QStringLiteral("오후 3시"));
    EXPECT_TRUE(two.minute.isEmpty());
    EXPECT_TRUE(PickupWordsOf(QString()).hour.isEmpty());
}

TEST(PickupItems, HourWordsFindTheirItemWhicheverWayNoonAndMidnightAreWritten) {
    const QStringList hours = DetailHourItems();
    const struct {
        const char* words;
        // Kept apart from the item because the two can differ once a list has extra entries.
        int hourOfDay;  // -1: no hour
        int item;
    } cases[] = {
        {"오전 0시", 0, 0},   {"오전 12시", 0, 0},  {"오후 0시", 12, 12}, {"오후 12시", 12, 12},
        {"오후 1시", 13, 13}, {"오전 11시", 11, 11}, {"오후 11시", 23, 23}, {"오후 03시", 15, 15},
        {"오후 13시", -1, -1}, {"오후 3 시", -1, -1}, {"저녁 3시", -1, -1}, {"오후 -1시", -1, -1},
        {"오후 시", -1, -1},  {"", -1, -1},
    };
    for (const auto& c : cases) {
        const QString words = QString::fromUtf8(c.words);
        EXPECT_EQ(HourOfDayOf(words).value_or(-1), c.hourOfDay) << c.words;
        EXPECT_EQ(HourItemIndex(hours, words), c.item) << c.words;
    }
    // A list that holds the words itself keeps them, so what is sent back reads the same.
    const QStringList withTwelve = hours + QStringList{QStringLiteral("오후 12시")};
    // The exact text at 24 wins over item 12, which stands for the same hour.
    EXPECT_EQ(HourItemIndex(withTwelve, QStringLiteral("오후 12시")), 24);
    EXPECT_EQ(HourItemIndex(withTwelve, QStringLiteral("오후 0시")), 12);
}

// Header row 10 pixels from top to bottom edge (11 lines): the two top colours, shade steps 1
// to 6, then the three bottom colours; the third top colour and step 7 are painted over.
TEST(DetailHeading, LinesOfAHeaderCell) {
    const int height = 11;
    const auto shade = [](int i) {
        // Dividing by 19.0 keeps the fraction for qRound: step 1 of green is 206 + 30/19 = 207.58,
        // so 208, where integer division would give 207.
        const auto step = [i](int from, int to) { return qRound(from + i * (to - from) / 19.0); };
        return QColor(step(189, 229), step(206, 236), step(226, 244));
    };
    EXPECT_EQ(HeaderLineColour(GridHeaderPaint::DetailGradient, 0, height), QColor(246, 247, 251));
    EXPECT_EQ(HeaderLineColour(GridHeaderPaint::DetailGradient, 1, height), QColor(209, 218, 233));
    for (int y = 2; y <= 7; ++y) EXPECT_EQ(HeaderLineColour(GridHeaderPaint::DetailGradient, y, height), shade(y - 1)) << y;
    EXPECT_EQ(HeaderLineColour(GridHeaderPaint::DetailGradient, 8, height), QColor(205, 217, 231));
    EXPECT_EQ(HeaderLineColour(GridHeaderPaint::DetailGradient, 9, height), QColor(239, 244, 250));
    EXPECT_EQ(HeaderLineColour(GridHeaderPaint::DetailGradient, 10, height), QColor(152, 176, 200));
    // The board's gradient keeps its own order of the bottom lines.
    EXPECT_EQ(HeaderLineColour(GridHeaderPaint::BoardGradient, 8, height), QColor(239, 244, 250));
}

// The stored switch at an opening, and what the file holds afterwards ("-" for absent).
TEST(CloseSwitch, OpeningReadsAndWritesBack) {
    const struct {
        CloseSwitchRule rule;
        const char* stored;  // nullptr: absent
        int value;
        const char* after;
    } cases[] = {
        {CloseSwitchRule::Plain, nullptr, 0, "-"},         {CloseSwitchRule::Plain, "1", 1, "1"},
        {CloseSwitchRule::Plain, "abc", 0, "abc"},         {CloseSwitchRule::WrittenBack, nullptr, 0, "0"},
        {CloseSwitchRule::WrittenBack, "", 0, "0"},        {CloseSwitchRule::WrittenBack, "0", 0, "0"},
        {CloseSwitchRule::WrittenBack, "1", 1, "1"},       {CloseSwitchRule::WrittenBack, "Y", 1, "1"},
        {CloseSwitchRule::WrittenBack, "abc", 1, "1"},
    };
    const IntSetting key("Set", "AutoCancelWait", 0);
    for (const auto& c : cases) {
        // A new directory for each case keeps one case's stored value from reaching the next. It
        // is declared before the store, so it is removed after the store is destroyed.
        QTemporaryDir dir;
        SettingsStore store;
        store.SetFileName(dir.filePath(QStringLiteral("kalvop.cfg")));
        // A null entry skips the write so the key stays absent, whereas "" is written as an empty
        // value.
        if (c.stored) store.WriteValue(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), QString::fromUtf8(c.stored));
        EXPECT_EQ(OpenCloseSwitch(key, c.rule, store), c.value) << c.stored;
        // Read after the opening to see its effect on the store; the "-" fallback tells an absent
        // key from a stored "0".
        EXPECT_EQ(store.ReadValue(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), QStringLiteral("-")),
                  QString::fromUtf8(c.after))
            << c.stored;
    }
}

}  // namespace detail_template_test
