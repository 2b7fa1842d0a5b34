#include "common/ui/number_box.h"
#include "support/recording_message_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace number_box_test {

// A refused number gives the box back the text the program put in; a box never made a
// number box has none, so it is emptied rather than left holding the refused text.
TEST(NumberBox, ARefusedNumberGetsThePreviousValueBack) {
    ScopedMessageBox boxes;
    QLineEdit made;
    made.setText(QStringLiteral("1,000"));
    MakeNumberBox(&made, QStringLiteral("금액"));
    QLineEdit plain;
    for (QLineEdit* box : {&made, &plain}) {
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("3OOO"));
        ASSERT_TRUE(box->isModified());
    }
    EXPECT_EQ(TypedNumberOf(&made), std::nullopt);
    EXPECT_EQ(made.text(), QStringLiteral("1,000"));
    EXPECT_EQ(TypedNumberOf(&plain), std::nullopt);
    EXPECT_EQ(plain.text(), QString());
    EXPECT_EQ(boxes.box.texts(), (QStringList{QStringLiteral("금액: 숫자만 입력해주세요."), kTypedNumberRefused}));

    made.selectAll();
    QTest::keyClicks(&made, QStringLiteral("2,500"));
    EXPECT_EQ(TypedNumberOf(&made), 2500);
    EXPECT_EQ(made.text(), QStringLiteral("2,500"));
}

// What the program puts in (a load, a reset, clear()) is the box's value, what staff type is
// not; a box the program left empty holds nothing typed and goes out as its empty text.
TEST(NumberBox, ThePreviousValueIsWhatTheProgramPutIn) {
    ScopedMessageBox boxes;
    QLineEdit box;
    MakeNumberBox(&box, QString());
    EXPECT_EQ(TypedNumberOf(&box), 0);
    EXPECT_EQ(NumberBoxText(&box), QString());
    QTest::keyClicks(&box, QStringLiteral("3OOO"));
    EXPECT_EQ(TypedNumberOf(&box), std::nullopt);
    EXPECT_EQ(box.text(), QString());

    box.setText(QStringLiteral("30"));
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("3,000"));
    EXPECT_EQ(TypedNumberOf(&box), 3000);
    EXPECT_EQ(NumberBoxText(&box), QStringLiteral("3000"));
    box.clear();
    QTest::keyClicks(&box, QStringLiteral("-5"));
    EXPECT_EQ(TypedNumberOf(&box), std::nullopt);
    EXPECT_EQ(box.text(), QString());
    // Staff emptying a box that held a number is a typed text that is no number.
    box.setText(QStringLiteral("30"));
    box.selectAll();
    box.del();
    EXPECT_EQ(TypedNumberOf(&box), std::nullopt);
    EXPECT_EQ(box.text(), QStringLiteral("30"));
    EXPECT_EQ(boxes.box.texts(), (QStringList{kTypedNumberRefused, kTypedNumberRefused, kTypedNumberRefused}));
}

// Only what staff typed is read: a non-number the program put in (the server keeps one there)
// is taken as it is and goes back as it came, until staff type over it; a refusal names the
// box and gives it the focus.
TEST(NumberBox, AnUntouchedValueGoesBackAsItCame) {
    ScopedMessageBox boxes;
    QWidget window;
    auto* box = new QLineEdit(QStringLiteral("Y"), &window);
    auto* other = new QLineEdit(&window);
    MakeNumberBox(box, QStringLiteral("주문변경"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    for (const char* loaded : {"Y", "-5", "99999999999", "3,000"}) {
        SCOPED_TRACE(loaded);
        box->setText(QString::fromUtf8(loaded));
        EXPECT_TRUE(TypedNumberOf(box).has_value());
        EXPECT_EQ(NumberBoxText(box), std::string(loaded) == "3,000" ? QStringLiteral("3000") : QString::fromUtf8(loaded));
        EXPECT_TRUE(TypedNumbersOf({box}));
    }
    EXPECT_TRUE(boxes.box.texts().isEmpty());
    box->setText(QStringLiteral("Y"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3OOO"));
    other->setFocus();
    EXPECT_EQ(TypedNumberOf(box), std::nullopt);
    EXPECT_EQ(box->text(), QStringLiteral("Y"));
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("주문변경: 숫자만 입력해주세요.")});
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(NumberBoxText(box), QStringLiteral("Y"));
}

}  // namespace number_box_test
