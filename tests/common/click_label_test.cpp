/*
 * Sends simulated mouse events to a shown ClickLabel and counts its four signals, to fix which
 * gestures count as a click.
 */
#include "common/ui/click_label.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace click_label_test {

TEST(ClickLabel, SecondPressOfADoubleClickIsADoubleClickNotAClick) {
    ClickLabel l;
    l.resize(40, 20);
    l.show();
    QSignalSpy clicks(&l, &ClickLabel::clicked);
    QSignalSpy doubles(&l, &ClickLabel::doubleClicked);
    QSignalSpy presses(&l, &ClickLabel::pressed);
    QSignalSpy releases(&l, &ClickLabel::released);

    QTest::mouseClick(&l, Qt::LeftButton);
    // On a widget mouseDClick sends the double-click event alone, so the click before it and the
    // release after it are sent by hand.
    QTest::mouseDClick(&l, Qt::LeftButton);
    QTest::mouseRelease(&l, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(presses.count(), 2);
    EXPECT_EQ(releases.count(), 2);

    // The next single click is a click again; a release outside the label is not.
    QTest::mouseClick(&l, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
    QTest::mousePress(&l, Qt::LeftButton);
    // The label is 40 by 20 pixels, so this point lies outside it.
    QTest::mouseRelease(&l, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(clicks.count(), 2);
    QTest::mouseClick(&l, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 2);
}

}  // namespace click_label_test
