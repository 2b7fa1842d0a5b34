/*
 * Pins down how the sorting helpers order lists in place and how the binary searches read the
 * result. Sorting tests compare whole lists, so they check the elements outside a given range as
 * well as those inside it. Search tests sort their input first or write it already in order,
 * because a binary search needs ordered keys. In the two-column variants the key decides the place
 * and the companion travels with it; the search then returns that companion as a number, where the
 * plain search returns an index.
 */
#include "common/sorting.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

namespace sorting_test {

using IntRecord = SortRecord<int, int>;
using TextRecord = SortRecord<QString, QString>;

TEST(QuickSort, LeavesTrivialRangesAlone) {
    QList<int> empty;
    QuickSort(empty);
    EXPECT_TRUE(empty.isEmpty());
    QList<int> one{5};
    QuickSort(one);
    EXPECT_EQ(one, QList<int>{5});
    QList<int> some{3, 1, 2};
    // A range whose start lies past its end, like one of a single element, must leave the list as
    // it is.
    QuickSort(some, 2, 1);
    QuickSort(some, 1, 1);
    EXPECT_EQ(some, (QList<int>{3, 1, 2}));
    QStringList texts{QStringLiteral("b"), QStringLiteral("a")};
    // The -2 as upper bound stands for the last index, here 1, so the range 1 to 1 holds one
    // element and "b" stays before "a".
    QuickSort(texts, 1, -2);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

TEST(QuickSort, OrdersAnyInputAscending) {
    QList<int> ascending, descending, mixed;
    for (int i = 0; i < 200; ++i) {
        ascending.append(i);
        descending.append(200 - i);
        // 200 draws from the 50 values -25 to 24 must repeat some, so this list also covers equal
        // and negative elements.
        mixed.append(static_cast<int>(QRandomGenerator::global()->bounded(50)) - 25);
    }
    for (QList<int> list : {ascending, descending, mixed}) {
        QList<int> expected = list;
        std::sort(expected.begin(), expected.end());
        QuickSort(list, -2, -2);
        EXPECT_EQ(list, expected);
    }
}

TEST(QuickSort, SortsOnlyTheGivenRange) {
    QList<int> list{9, 8, 7, 6, 5};
    // Both bounds are inclusive: indexes 1 to 3 hold 8, 7, 6 and become 6, 7, 8, while 9 and 5
    // keep their places.
    QuickSort(list, 1, 3);
    EXPECT_EQ(list, (QList<int>{9, 6, 7, 8, 5}));
    // A lower bound of -2 means the first index, so 9, 6, 7 become 6, 7, 9.
    QuickSort(list, -2, 2);
    EXPECT_EQ(list, (QList<int>{6, 7, 9, 8, 5}));
}

TEST(QuickSort, TextsByCharacterCodes) {
    QStringList names{QStringLiteral("b"),   QStringLiteral("B"),   QStringLiteral("a"), QStringLiteral("A"),
                      QStringLiteral("ab"),  QStringLiteral("260101.log"), QStringLiteral("251231.log"),
                      QStringLiteral("가"), QStringLiteral("Z")};
    // By character code, digits come before capitals, capitals before small letters, and Hangul
    // after them all; a prefix such as "a" precedes "ab".
    QuickSort(names, -2, -2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("251231.log"), QStringLiteral("260101.log"), QStringLiteral("A"),
                                  QStringLiteral("B"), QStringLiteral("Z"), QStringLiteral("a"), QStringLiteral("ab"),
                                  QStringLiteral("b"), QStringLiteral("가")}));
}

TEST(QuickSort, EqualKeysEndInThePartitionsOrder) {
    // The exchange partition is not stable; callers rely on this exact order.
    QList<IntRecord> table{{2, 10}, {1, 20}, {2, 30}};
    QuickSort2D(table);
    EXPECT_EQ(table, (QList<IntRecord>{{1, 20}, {2, 30}, {2, 10}}));
    // The search returns the companion of the first equal key, so 30 depends on the order above; a
    // stable sort would give 10.
    EXPECT_EQ(BinarySearch2D(table, 2), 30);

    // Here the equal keys end in their input order, so neither keeping nor reversing that order
    // can be assumed.
    QList<IntRecord> buttons{{3, 1}, {1, 2}, {3, 3}, {2, 4}, {1, 5}};
    QuickSort2D(buttons, -2, -2);
    EXPECT_EQ(buttons, (QList<IntRecord>{{1, 2}, {1, 5}, {2, 4}, {3, 1}, {3, 3}}));
}

TEST(QuickSort2D, MovesTheCompanionWithItsKey) {
    QList<TextRecord> table{{QStringLiteral("3"), QStringLiteral("x")},
                            {QStringLiteral("1"), QStringLiteral("y")},
                            {QStringLiteral("2"), QStringLiteral("z")}};
    QuickSort2D(table, -2, -2);
    EXPECT_EQ(table, (QList<TextRecord>{{QStringLiteral("1"), QStringLiteral("y")},
                                        {QStringLiteral("2"), QStringLiteral("z")},
                                        {QStringLiteral("3"), QStringLiteral("x")}}));
}

TEST(BinarySearch, FindsTheFirstEqualElement) {
    QList<int> list{1, 3, 3, 3, 5, 8};
    QuickSort(list);
    EXPECT_EQ(BinarySearch(list, 3), 1);
    EXPECT_EQ(BinarySearch(list, 1), 0);
    EXPECT_EQ(BinarySearch(list, 8), 5);
    EXPECT_EQ(BinarySearch(list, 0), -1);
    EXPECT_EQ(BinarySearch(list, 9), -1);
    EXPECT_EQ(BinarySearch(list, 4), -1);
    EXPECT_EQ(BinarySearch(QList<int>{7}, 7), 0);
    EXPECT_EQ(BinarySearch(QList<int>{7}, 6), -1);
    EXPECT_EQ(BinarySearch(QList<int>{}, 6), -1);
}

TEST(BinarySearch, TextsIgnoreLetterCase) {
    EXPECT_EQ(BinarySearch(QStringList{QStringLiteral("abc")}, QStringLiteral("ABC")), 0);
    EXPECT_EQ(BinarySearch(QStringList{QStringLiteral("abc")}, QStringLiteral("abd")), -1);
    QStringList phones{QStringLiteral("01055556666"), QStringLiteral("01011112222"), QStringLiteral("0212345678"),
                       QStringLiteral("01011112222")};
    QuickSort(phones);
    EXPECT_EQ(BinarySearch(phones, QStringLiteral("01011112222")), 0);
    // The repeated number fills indexes 0 and 1 and 01055556666 index 2, which leaves 3.
    EXPECT_EQ(BinarySearch(phones, QStringLiteral("0212345678")), 3);
    EXPECT_EQ(BinarySearch(phones, QStringLiteral("0100")), -1);
}

TEST(BinarySearch2D, ReadsTheCompanionAsAWholeNumber) {
    QList<TextRecord> members{{QStringLiteral("01099998888"), QStringLiteral("4")},
                              {QStringLiteral("01011112222"), QStringLiteral("9")},
                              {QStringLiteral("2"), QStringLiteral("17")},
                              {QStringLiteral("0315556666"), QStringLiteral("row")}};
    // Keys sort as text, not by numeric value: "2" lands last, after "0315556666".
    QuickSort2D(members);
    EXPECT_EQ(BinarySearch2D(members, QStringLiteral("2")), 17);
    EXPECT_EQ(BinarySearch2D(members, QStringLiteral("01011112222")), 9);
    EXPECT_EQ(BinarySearch2D(members, QStringLiteral("01000000000")), -1);
    // A companion that is no whole number cannot be a row: reads as not found.
    EXPECT_EQ(BinarySearch2D(members, QStringLiteral("0315556666")), -1);
}

}  // namespace sorting_test
