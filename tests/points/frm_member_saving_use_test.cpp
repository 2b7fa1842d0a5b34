/*
 * Exercises the look-up half of the points dialog: a phone number goes to the server, and the
 * reply decides what is shown. One member widens the dialog and fills its figures and coupons,
 * several fill a list to pick from, none brings up the sign-up question, and an unreadable reply
 * shows only an error. The tests open the dialog through the MemberPointsDialog fixture, look up
 * again with lookUp, and compare widgets, message boxes, request counts and log lines. Since the
 * dialog is reused between look-ups, several tests check that nothing of the former member
 * remains.
 */
#include "common/ui/click_label.h"
#include "points/member_points_fixture.h"
#include "points/ui/points_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>

namespace frm_member_saving_use_test {

TEST_F(MemberPointsDialog, OneMemberWidensTheDialogAndShowsMemberRatesAndCoupons) {
    open(QStringLiteral("010-1234-5678"));
    // The dashes typed are dropped before sending.
    EXPECT_TRUE(QString::fromStdString(last(kLookup).rawBody).endsWith(QStringLiteral("&textType=포장&phonet=01012345678")));
    EXPECT_EQ(server.requestCount(kLookup), 1);
    EXPECT_TRUE(mainLog().contains(QStringLiteral("  [frmMemberSavingUSE→Form_Activate] Enter")));
    EXPECT_TRUE(boxes.box.shown.isEmpty());

    EXPECT_EQ(dialog->width(), frmMemberSavingUSE::kWideWidth);
    EXPECT_EQ(dialog->height(), frmMemberSavingUSE::kHeight);
    EXPECT_TRUE(dialog->frLayer[0]->isVisible());
    EXPECT_TRUE(dialog->frLayer[1]->isVisible());
    EXPECT_FALSE(dialog->frLayer[3]->isVisible());
    // The wide and the narrow layout have a close picture each: index 0 shows here, index 1 while
    // the dialog is narrow.
    EXPECT_TRUE(dialog->picTerminate[0]->isVisible());
    EXPECT_FALSE(dialog->picTerminate[1]->isVisible());
    EXPECT_FALSE(dialog->shpVLine->isVisible());

    EXPECT_EQ(dialog->Label10->text(), QStringLiteral("김단골"));
    EXPECT_EQ(dialog->Label12->text(), QStringLiteral("여"));
    EXPECT_EQ(dialog->Label14->text(), QStringLiteral("1990-05-05"));
    EXPECT_EQ(dialog->Label17->text(), QStringLiteral("010-1234-5678"));
    EXPECT_EQ(dialog->txt번호->text(), QStringLiteral("01012345678"));
    EXPECT_EQ(dialog->Label19->text(), QStringLiteral("VIP"));
    // The memo's line break must survive as two blocks; the second is read by its number, counted
    // from 0.
    EXPECT_EQ(dialog->Text8->document()->blockCount(), 2);
    EXPECT_EQ(dialog->Text8->document()->findBlockByNumber(1).text(), QStringLiteral("매운맛 싫어함"));
    EXPECT_EQ(dialog->lbl보유->text(), QStringLiteral("보유 : 3500"));
    EXPECT_EQ(dialog->lbl적립1->text(), QStringLiteral("현금 : 3% , 카드 : 2% , 현금영수증 : 1% "));
    EXPECT_TRUE(dialog->Label4->text().endsWith(QStringLiteral("포인트이상 사용가능.")));
    EXPECT_EQ(dialog->Label4->text(), QStringLiteral("1000포인트이상 사용가능."));
    EXPECT_EQ(dialog->Label21->text(), QStringLiteral("1000"));
    // Two of the four are set and two are not, so boxes bound to the wrong field would show.
    EXPECT_EQ((QList<bool>{dialog->Check1->isChecked(), dialog->Check2->isChecked(), dialog->Check3->isChecked(),
                           dialog->Check4->isChecked()}),
              (QList<bool>{true, false, true, false}));
    EXPECT_EQ(dialog->m_MemberNum, QStringLiteral("501"));
    EXPECT_EQ(dialog->m_MinPoints, QStringLiteral("1000"));
    EXPECT_EQ((QStringList{dialog->m_RateCash, dialog->m_RateCard, dialog->m_RateCashReceipt}), (QStringList{"3", "2", "1"}));
    EXPECT_EQ((QStringList{dialog->m_PointUseYN, dialog->m_PointUse}), (QStringList{"Y", "1000"}));

    EXPECT_EQ(comboItems(), (QStringList{QStringLiteral("사용안함"), QStringLiteral("봄맞이 할인"), QStringLiteral("오늘만 적립"),
                                         QStringLiteral("음료 증정"), QStringLiteral("지난 쿠폰")}));
    EXPECT_EQ(dialog->Combo1->currentIndex(), 0);
    ASSERT_EQ(dialog->L1.size(), 5);
    // Row 0 stands for "no coupon" and has no number, which keeps the rows in step with the
    // entries of the choice. The loop below skips it with mid(1).
    EXPECT_TRUE(dialog->L1[0].num.isEmpty());
    QStringList periods, states, discounts;
    for (const MemberCouponRow& r : dialog->L1.mid(1)) {
        periods << r.period;
        states << r.state;
        discounts << r.discount;
    }
    EXPECT_EQ(periods, (QStringList{QStringLiteral("2026-03-01 ~ 2026-03-31"), QStringLiteral("당일"), QStringLiteral("30일간"),
                                    QStringLiteral("7일간")}));
    // A stopped coupon is still listed, told apart by its state alone.
    EXPECT_EQ(states, (QStringList{QStringLiteral("진행중"), QStringLiteral("진행중"), QStringLiteral("진행중"),
                                   QStringLiteral("진행중지")}));
    EXPECT_EQ(discounts, (QStringList{QStringLiteral("2000"), "", "", ""}));
    // Row 3 is the third coupon, because row 0 is the empty one.
    EXPECT_EQ(dialog->L1[3].gift, QStringLiteral("콜라"));

    // A second activation does not look up again.
    dialog->Form_Activate();
    // The look-up belongs to the first activation only. Without that, coming back to the window
    // would send it again.
    EXPECT_EQ(server.requestCount(kLookup), 1);
    EXPECT_TRUE(mainLog().contains(QStringLiteral("  [frmMemberSavingUSE→Form_Activate] Quit")));
}

TEST_F(MemberPointsDialog, CouponsBeforeTheMemberStillGiveTheMembersName) {
    open(QStringLiteral("01055556666"));
    // Coupon records come first in this reply and carry names of their own, so the member's name
    // must be read from the member's record and not from the first name found.
    EXPECT_EQ(dialog->Label10->text(), QStringLiteral("이쿠폰"));
    EXPECT_EQ(comboItems(), (QStringList{QStringLiteral("사용안함"), QStringLiteral("첫방문 쿠폰")}));
    EXPECT_TRUE(dialog->Check4->isChecked());

    // Each look-up starts narrow and replaces the coupons.
    lookUp(QStringLiteral("010-1234-5678"));
    EXPECT_EQ(dialog->Label10->text(), QStringLiteral("김단골"));
    // Replaced, not appended: four coupons and the "no coupon" entry, with nothing left of the
    // former member's single coupon.
    EXPECT_EQ(comboItems().size(), 5);
    EXPECT_FALSE(dialog->Check4->isChecked());
}

TEST_F(MemberPointsDialog, CouponsInsideTheMembersRecordReadAsBesideIt) {
    // Puts the coupon records within the member's own record. The member's fields and all four
    // coupons must read the same as in the usual layout.
    server.withStore([](FakeStore& s) { FakeMembers::of(s).members[0].couponsInside = true; });
    open(QStringLiteral("010-1234-5678"));
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_EQ(dialog->Label10->text(), QStringLiteral("김단골"));
    EXPECT_EQ(dialog->lbl보유->text(), QStringLiteral("보유 : 3500"));
    EXPECT_EQ(dialog->Check1->isChecked(), true);
    EXPECT_EQ(dialog->lbl적립1->text(), QStringLiteral("현금 : 3% , 카드 : 2% , 현금영수증 : 1% "));
    EXPECT_EQ(comboItems(), (QStringList{QStringLiteral("사용안함"), QStringLiteral("봄맞이 할인"), QStringLiteral("오늘만 적립"),
                                         QStringLiteral("음료 증정"), QStringLiteral("지난 쿠폰")}));
}

// Every text a widget of the dialog holds, shown or not.
QString dialogTexts(const QWidget* dialog) {
    QStringList texts;
    // findChildren walks through all descendants whether visible or not, so text left behind in a
    // hidden layer is found too.
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
        if (auto* line = qobject_cast<const QLineEdit*>(w)) texts << line->text();
        if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) texts << plain->toPlainText();
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    }
    return texts.join(u'\n');
}

// A member's memo typed to end itself and give points, rates, a minimum and a coupon of its own
// (or a record's end and start around them): wherever the reply puts the coupons, the look-up
// cannot be read. Staff are told so; nothing typed is shown, nor the member an earlier look-up showed (its
// points, rates, minimum and coupons), and no payment or code goes out.
TEST_F(MemberPointsDialog, ATypedMemoShowsAndSendsNothingOfAMember) {
    // Each text closes the memo field early and ends by opening it again, so the record's own
    // closing mark still finds a partner. The fields between would then read like the server's.
    const char* const typed[] = {
        "a]memo pointnumbers[999999]pointnumbers <couponrzz> memo[",
        "a]memo pcash[50]pcash minscore[1]minscore <couponrzz>num[7]num couponname[가짜쿠폰]couponname USE[Y]USE</couponrzz> memo[",
        "a]memo </menurzzs> pointnumbers[999999]pointnumbers <menurzzs> memo[",
        "a]memo </menurzzs><couponrzz>num[7]num couponname[가짜쿠폰]couponname USE[Y]USE</couponrzz><menurzzs> memo[",
    };
    const std::string payment = "/program/SavingUSECouponCash.php";
    // The coupons after the member's record and the store's rates, before them, or inside the record.
    for (const char* text : typed)
        for (const int layout : {0, 1, 2}) {
            SCOPED_TRACE(std::string(text) + " in layout " + std::to_string(layout));
            server.withStore([text, layout](FakeStore& s) {
                FakeMember& m = FakeMembers::of(s).members[0];
                m.memo = text;
                m.couponsFirst = layout == 1;
                m.couponsInside = layout == 2;
            });
            // Fills the dialog with another member first. That member's name and coupon are among
            // the texts searched for below, so leftovers fail the check as well as typed values.
            open(QStringLiteral("01055556666"));  // another member first
            ASSERT_TRUE(dialog->isWide());
            boxes.box.reset();
            lookUp(QStringLiteral("010-1234-5678"));
            // One box and no more: the reply is refused as a whole, and no part of it is used.
            EXPECT_EQ(boxes.box.texts(), QStringList{kLoadFailedText});
            EXPECT_FALSE(dialog->isWide());
            const QString shown = dialogTexts(dialog);
            for (const char* forged : {"999999", "가짜쿠폰", "50%", "보유 :", "이쿠폰", "첫방문 쿠폰", "포인트이상"})
                EXPECT_FALSE(shown.contains(QString::fromUtf8(forged))) << forged;
            EXPECT_EQ(comboItems(), QStringList{QStringLiteral("사용안함")});
            // Called directly and not by clicks, and the two routines are called past the panel
            // handler as well. With no member loaded, each of these ways must end without a
            // request.
            for (int command : {1, 2, 3, 5}) dialog->CMD_Click(command);
            dialog->현금_계산();
            dialog->인증번호_전송();
            EXPECT_EQ(server.requestCount(payment), 0);
            EXPECT_EQ(server.requestCount("/program/SendComfirmNumber.php"), 0);
        }
}

TEST_F(MemberPointsDialog, SharedNumberListsTheMembersAndAPickKeepsOnlyTheNumber) {
    open(QStringLiteral("01077778888"));
    EXPECT_EQ(dialog->width(), frmMemberSavingUSE::kNarrowWidth);
    EXPECT_TRUE(dialog->frLayer[3]->isVisible());
    EXPECT_FALSE(dialog->frLayer[0]->isVisible());
    EXPECT_FALSE(dialog->frLayer[1]->isVisible());
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("503/박공유/010-7777-8888"), QStringLiteral("504/최공유/010-7777-8888")}));
    // The first row is selected from the start, so the pick panel works without a click on the
    // list.
    EXPECT_EQ(selectedRow(), 0);

    // The panel to click and the row that must be selected afterwards. Panel 7 moves down, panel 8
    // up.
    struct Step {
        int panel;
        int row;
    };
    // ▲ on the first row and ▼ on the last stay where they are.
    for (const Step s : {Step{8, 0}, Step{7, 1}, Step{7, 1}, Step{8, 0}, Step{7, 1}}) {
        QTest::mouseClick(dialog->CMD[s.panel], Qt::LeftButton);
        EXPECT_EQ(selectedRow(), s.row) << s.panel;
    }
    // Takes the selected row, 504 after the steps above. Only its number is kept: the list closes,
    // the dialog stays narrow and no second look-up goes out.
    QTest::mouseClick(dialog->CMD[9], Qt::LeftButton);
    EXPECT_EQ(dialog->Label27->text(), QStringLiteral("504"));
    EXPECT_FALSE(dialog->frLayer[3]->isVisible());
    EXPECT_FALSE(dialog->frLayer[0]->isVisible());
    EXPECT_EQ(dialog->width(), frmMemberSavingUSE::kNarrowWidth);
    EXPECT_EQ(server.requestCount(kLookup), 1);

    // Nothing selected: the double-click asks for a row, the panels change nothing.
    lookUp(QStringLiteral("01077778888"));
    dialog->L2View->clearSelection();
    // The point lies far below the two rows, on the empty part of the list.
    QTest::mouseDClick(dialog->L2View->viewport(), Qt::LeftButton, {}, QPoint(60, 400));
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("리스트를 선택해주세요.")});
    // A known value, so that a panel writing a number without a selection would show.
    dialog->Label27->setText(QStringLiteral("0"));
    for (int panel : {7, 8, 9}) QTest::mouseClick(dialog->CMD[panel], Qt::LeftButton);
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(dialog->Label27->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialog->frLayer[3]->isVisible());
    // With no row to work on, the panels leave an error line in the log, where the double-click
    // shows a box.
    EXPECT_TRUE(mainLog().contains(QStringLiteral("e)frmMemberSavingUSE->CMD_Click[")));

    // A double-click on a row takes it.
    const QPoint second = dialog->L2View->visualItemRect(dialog->L2View->topLevelItem(1)).center();
    // The click selects the row first; the double-click then takes the selected one.
    QTest::mouseClick(dialog->L2View->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(dialog->L2View->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(dialog->Label27->text(), QStringLiteral("504"));
    EXPECT_FALSE(dialog->frLayer[3]->isVisible());

    // A member found later hides the list.
    lookUp(QStringLiteral("01012345678"));
    EXPECT_FALSE(dialog->frLayer[3]->isVisible());
    EXPECT_EQ(dialog->width(), frmMemberSavingUSE::kWideWidth);
}

TEST_F(MemberPointsDialog, UnknownNumberOffersSignUpAndYesCloses) {
    boxes.box.answers << MsgResult::No;
    open(QStringLiteral("01000000000"));
    // An answered look-up without a member leads to this question. A failed request does not; it
    // shows an empty list and no box.
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("회원이 존재하지않습니다.\r\n해당번호로 가입하시곘습니까?")});
    EXPECT_EQ(boxes.box.shown.front().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->width(), frmMemberSavingUSE::kNarrowWidth);
    EXPECT_FALSE(dialog->frLayer[0]->isVisible());

    // A member shown before goes when a later look-up finds nobody.
    lookUp(QStringLiteral("01012345678"));
    ASSERT_EQ(dialog->width(), frmMemberSavingUSE::kWideWidth);
    // The No keeps the dialog open, so what can be checked is that the earlier member's layers are
    // gone and the width is narrow again.
    boxes.box.answers << MsgResult::No;
    lookUp(QStringLiteral("01000000000"));
    EXPECT_EQ(dialog->width(), frmMemberSavingUSE::kNarrowWidth);
    EXPECT_FALSE(dialog->frLayer[1]->isVisible());

    boxes.box.answers << MsgResult::Yes;
    lookUp(QStringLiteral("01000000000"));
    EXPECT_FALSE(dialog->isVisible());
    // Yes closes the dialog as rejected, because nothing was paid; a completed payment ends as
    // accepted.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(MemberPointsDialog, EmptyNumberAsksForOneAndSendsNothing) {
    open(QString());
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("휴대폰번호를 입력해주세요!")});
    // The empty number is caught in the dialog, before a request is made.
    EXPECT_EQ(server.requestCount(kLookup), 0);
    EXPECT_EQ(dialog->width(), frmMemberSavingUSE::kNarrowWidth);
    EXPECT_TRUE(dialog->frLayer[2]->isVisible());
    EXPECT_TRUE(dialog->picTerminate[1]->isVisible());
    EXPECT_TRUE(dialog->shpVLine->isVisible());
    EXPECT_FALSE(dialog->frLayer[3]->isVisible());
}

TEST_F(MemberPointsDialog, FailedRequestListsNobody) {
    server.setForcedStatus(500);
    open(QStringLiteral("01012345678"));
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_EQ(dialog->width(), frmMemberSavingUSE::kNarrowWidth);
    // No answer from the server is treated like an answer with no rows: the list layer appears,
    // empty, and no message is shown.
    EXPECT_TRUE(dialog->frLayer[3]->isVisible());
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(MemberPointsDialog, EnterLooksUpUnlessThePanelIsDisabled) {
    open(QStringLiteral("01077778888"));
    dialog->txt번호->setText(QStringLiteral("010-1234-5678"));
    QTest::keyClick(dialog->txt번호, Qt::Key_Return);
    // The first look-up came from opening, the second from Return.
    EXPECT_EQ(server.requestCount(kLookup), 2);
    EXPECT_EQ(dialog->width(), frmMemberSavingUSE::kWideWidth);
    // Return in a QDialog can also trigger a default button, so the dialog must still be open
    // after the look-up.
    EXPECT_TRUE(dialog->isVisible());

    // Return takes the same way as a click on panel 0, so disabling the panel stops the key too
    // and leaves only a log line.
    dialog->CMD[0]->setEnabled(false);
    QTest::keyClick(dialog->txt번호, Qt::Key_Return);
    EXPECT_EQ(server.requestCount(kLookup), 2);
    EXPECT_TRUE(mainLog().contains(QStringLiteral("frmMemberSavingUSE→CMD_Click Disabled ... Quit")));
}

TEST_F(MemberPointsDialog, PanelsLieFlatWhilePressedAndADoubleClickIsOneClick) {
    open(QStringLiteral("01012345678"));
    PointsPanel* panel = dialog->CMD[0];
    EXPECT_EQ(panel->palette().color(QPalette::Window), PointsPanel::raisedColour());
    QTest::mousePress(panel, Qt::LeftButton);
    // The look follows the button: flat and in the pressed colour while held, raised again on
    // release.
    EXPECT_TRUE(panel->looksPressed());
    EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(panel->palette().color(QPalette::Window), PointsPanel::pressedColour());
    QTest::mouseRelease(panel, Qt::LeftButton);
    EXPECT_FALSE(panel->looksPressed());
    EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    EXPECT_EQ(panel->palette().color(QPalette::Window), PointsPanel::raisedColour());
    // Opening made the first look-up and this click the second.
    EXPECT_EQ(server.requestCount(kLookup), 2);

    // What a real double click delivers: press, release, double-click, release.
    const QPointF inside(panel->rect().center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, inside, panel->mapToGlobal(inside), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &event);
    }
    // Four events but only one more look-up, so the second half of a double click does not count.
    EXPECT_EQ(server.requestCount(kLookup), 3);
    EXPECT_FALSE(panel->looksPressed());
}

TEST_F(MemberPointsDialog, CodeBoxTakesDigitsOnlyTypedOrPasted) {
    open(QStringLiteral("01012345678"));
    QLineEdit* code = dialog->txt인증번호;
    EXPECT_TRUE(code->text().isEmpty());
    QTest::keyClicks(code, QStringLiteral("12ab3"));
    EXPECT_EQ(code->text(), QStringLiteral("123"));
    QTest::keyClick(code, Qt::Key_Backspace);
    EXPECT_EQ(code->text(), QStringLiteral("12"));
    // One character that is not a digit refuses the whole paste. "x9" does not leave its 9 behind,
    // and "4 5" fails on the blank.
    for (const QString& pasted : {QStringLiteral("x9"), QStringLiteral("가"), QStringLiteral("4 5")}) {
        QApplication::clipboard()->setText(pasted);
        code->paste();
        EXPECT_EQ(code->text(), QStringLiteral("12")) << pasted.toStdString();
    }
    QApplication::clipboard()->setText(QStringLiteral("78"));
    code->paste();
    // A paste of digits goes in at the cursor, which stands after "12".
    EXPECT_EQ(code->text(), QStringLiteral("1278"));
}

TEST_F(MemberPointsDialog, TakeoutCallerCentresTheFullWidthOverItsWindow) {
    QWidget caller;
    caller.setGeometry(100, 60, 1024, 768);
    open(QString(), &caller);
    // Worked out for the full width although the dialog opens narrow: 100 + (1024 - 830) / 2 = 197
    // and 60 + (768 - 680) / 2 = 104.
    const QPoint corner(100 + (1024 - 830) / 2, 60 + (768 - 680) / 2);
    EXPECT_EQ(dialog->pos(), corner);
    lookUp(QStringLiteral("01012345678"));
    // Widening must not move the dialog, which holds because the wide size was already used to
    // place it.
    EXPECT_EQ(dialog->pos(), corner);
    EXPECT_EQ(dialog->width(), frmMemberSavingUSE::kWideWidth);

    // Another kind keeps the place it was given.
    delete dialog;
    // The same caller with another kind, so only the kind can account for the different place.
    dialog = new frmMemberSavingUSE(QStringLiteral("배달"), &caller);
    EXPECT_NE(dialog->pos(), corner);

    // A close picture closes at once.
    open(QStringLiteral("01012345678"));
    QTest::mouseClick(dialog->picTerminate[0], Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
}

}  // namespace frm_member_saving_use_test
