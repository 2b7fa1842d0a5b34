/*
 * Drives the instant message window and the message history window with real clicks and keys. Each
 * test opens a window through open(), acts on its buttons and boxes, and compares the widgets with
 * the requests the fake server received, the saved settings, the log and the boxes shown. Messages
 * for the history are put into the store before the window opens, because opening it already loads
 * the first page.
 */
#include "common/settings_store.h"
#include "common/ui/grid.h"
#include "common/ui/picture_button.h"
#include "common/ui/window_table.h"
#include "messaging/ui/frm_instant_message.h"
#include "messaging/ui/frm_message_history.h"
#include "messaging_fixture.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace messaging_windows_test {

QString u(const char* s) { return QString::fromUtf8(s); }


class MessagingWindows : public MessagingFixture {
protected:
    // Form<T>() provides the window and the fixture keeps no pointer to it, so both kinds are
    // unloaded here, whichever the test opened, before the server's final check.
    void TearDown() override {
        UnloadForm<frm즉시문자>();
        UnloadForm<frmNuv문자내역>();
        QApplication::processEvents();
        MessagingFixture::TearDown();
    }
    template <class T>
    T* open() {
        T* w = Form<T>();
        w->m_FirstActivated = true;
        w->show();
        w->activateWindow();
        // QApplication::focusWidget() needs an active window, so the focus checks depend on this.
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        return w;
    }
    // The events of a real double click: press, release, double-click press, release.
    static void doubleClick(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QTest::mouseDClick(w, Qt::LeftButton);
        QTest::mouseRelease(w, Qt::LeftButton);
    }
    // Indexes 0 to 9 are the digits, 10 is the "010" key and 11 is "←".
    void keys(frm즉시문자* w, const QList<int>& indexes) {
        for (int i : indexes) QTest::mouseClick(w->CMD2[i], Qt::LeftButton);
    }
    static QStringList headings(Grid* g) {
        QStringList out;
        // Grid rows count from 1, so the loop includes maxRows().
        for (int r = 1; r <= g->maxRows(); ++r) out << g->rowHeading(r);
        return out;
    }
};

TEST_F(MessagingWindows, InstantMessageOpensFromTopButtonNineAndLoadsTheLink) {
    ASSERT_NE(WindowAt(9), nullptr);
    EXPECT_EQ(WindowAt(9)->name, u("frm즉시문자"));
    EXPECT_TRUE(WindowAt(9)->modal);
    frm즉시문자* w = open<frm즉시문자>();
    EXPECT_EQ(w->size(), QSize(920, 620));
    EXPECT_EQ(w->lblTitle->text(), u("즉시 문자 보내기"));
    EXPECT_EQ(w->txt주문코드->text(), server.baseUrl() + u("/S1234"));
    // Opening the window fetches the order link with a single request.
    EXPECT_EQ(server.requestCount("/program/logins.php"), 1);
    // The opening is traced once; only a later activation (a return from a dialog) is a Quit.
    EXPECT_EQ(mainLog().count(u("  [frm즉시문자→Form_Activate] Enter")), 1);
    EXPECT_EQ(mainLog().count(u("→Form_Activate] Quit")), 0);
    // Sent by hand, this stands for the return from a dialog, without opening one.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    EXPECT_EQ(mainLog().count(u("  [frm즉시문자→Form_Activate] Quit")), 1);
    EXPECT_EQ(w->CMD2[11]->picture(), 1);
    EXPECT_EQ(w->CMD2[3]->picture(), 5);
    EXPECT_EQ(w->CMD[1]->picture(), 2);
    // Pressing an enabled key shows the plain panel, releasing brings its picture back; a
    // disabled key keeps its picture.
    QTest::mousePress(w->CMD2[3], Qt::LeftButton);
    EXPECT_FALSE(w->CMD2[3]->showsPicture());
    QTest::mouseRelease(w->CMD2[3], Qt::LeftButton);
    EXPECT_TRUE(w->CMD2[3]->showsPicture());
    w->CMD2[4]->setEnabled(false);
    QTest::mousePress(w->CMD2[4], Qt::LeftButton);
    EXPECT_TRUE(w->CMD2[4]->showsPicture());
    QTest::mouseRelease(w->CMD2[4], Qt::LeftButton);
    // The disabled key added nothing; only the digit of key 3 arrived.
    EXPECT_EQ(w->txt보낼번호->text(), u("3"));
}

TEST_F(MessagingWindows, KeypadGroupsTheNumber) {
    frm즉시문자* w = open<frm즉시문자>();
    keys(w, {0, 1, 0, 1, 2, 3, 4});
    EXPECT_EQ(w->txt보낼번호->text(), u("010-1234"));
    keys(w, {5, 6, 7, 8});
    EXPECT_EQ(w->txt보낼번호->text(), u("010-1234-5678"));
    // A twelfth digit is not refused but lengthens the last group.
    keys(w, {9});
    EXPECT_EQ(w->txt보낼번호->text(), u("010-1234-56789"));
    // The text is set anew after each key, so the cursor has to be put back at the end.
    EXPECT_EQ(w->txt보낼번호->cursorPosition(), w->txt보낼번호->text().size());
    // "010" replaces the whole number instead of adding to it; the 1 then starts the second group.
    keys(w, {10, 1});
    EXPECT_EQ(w->txt보낼번호->text(), u("010-1"));
    keys(w, {11});
    EXPECT_EQ(w->txt보낼번호->text(), u("010"));
    // Three presses empty "010"; the fourth meets an empty box and changes nothing.
    keys(w, {11, 11, 11, 11});
    EXPECT_EQ(w->txt보낼번호->text(), QString());
    // A double click on a key enters it twice; on a command button it is one click.
    doubleClick(w->CMD2[7]);
    EXPECT_EQ(w->txt보낼번호->text(), u("77"));
    EXPECT_TRUE(mainLog().contains(u("CMD2_Click Start CMD2(11 ← ).Enabled := True")));
    EXPECT_TRUE(mainLog().contains(u("CMD2_Click Start CMD2(10 010 ).Enabled := True")));
    // The log holds one start line for the whole double click, so a double click on a command
    // button cannot run its action twice.
    doubleClick(w->CMD[0]);
    EXPECT_EQ(mainLog().count(u("CMD_Click Start CMD(0)")), 1);
}

TEST_F(MessagingWindows, StoredTextsAreSavedAndBuildTheMessage) {
    frm즉시문자* w = open<frm즉시문자>();
    w->txt문자N[0]->setPlainText(u("안녕하세요\n둘째 줄"));
    // The box index starts at 0 and the settings name at 1, so index 3 is saved as "문자4".
    w->txt문자N[3]->setPlainText(u("넷"));
    QTest::mouseClick(w->CMD[0], Qt::LeftButton);
    EXPECT_EQ(g_Settings.ReadValue(u("즉시문자"), u("문자1"), QString()), u("안녕하세요!줄바꿈!둘째 줄"));
    EXPECT_EQ(g_Settings.ReadValue(u("즉시문자"), u("문자4"), QString()), u("넷"));
    // Builds the message from the first text, the link's heading and the link. The box gives back
    // "\n" where the built text has CR LF.
    QTest::mouseClick(w->CMD[2], Qt::LeftButton);
    EXPECT_EQ(w->txt문자->toPlainText(), u("안녕하세요\n둘째 줄\n\n주문링크\n") + server.baseUrl() + u("/S1234"));
    ShootWindow(w, u("frm_instant_message"));
    // A new window shows the texts as saved.
    UnloadForm<frm즉시문자>();
    QApplication::processEvents();
    frm즉시문자* again = open<frm즉시문자>();
    EXPECT_EQ(again->txt문자N[0]->toPlainText(), u("안녕하세요\n둘째 줄"));
    EXPECT_EQ(again->txt문자N[1]->toPlainText(), QString());
}

TEST_F(MessagingWindows, SendChecksNumberThenTextAndReportsTheReply) {
    frm즉시문자* w = open<frm즉시문자>();
    // Both fields hold only blanks, and just the number is reported: the number is checked first
    // and the check stops there.
    w->txt보낼번호->setText(u("   "));
    w->txt문자->setPlainText(u("  "));
    QTest::mouseClick(w->CMD[1], Qt::LeftButton);
    w->txt보낼번호->setText(u(" 010-9876-5432 "));
    QTest::mouseClick(w->CMD[1], Qt::LeftButton);
    // The trimmed number is written back into its box, and the blank text is cleared in the same
    // way.
    EXPECT_EQ(w->txt보낼번호->text(), u("010-9876-5432"));
    EXPECT_EQ(w->txt문자->toPlainText(), QString());
    EXPECT_EQ(server.requestCount("/program/sendSMS2.php"), 0);
    w->txt문자->setPlainText(u("a\nb"));
    QTest::mouseClick(w->CMD[1], Qt::LeftButton);
    // From here the server answers with nothing, so the second send ends without a known result.
    store([](MessagingFakeState& m, FakeStore&) { m.sendEmptyReply = true; });
    QTest::mouseClick(w->CMD[1], Qt::LeftButton);
    // An empty reply may hide a message that went out: the history shows the last one to the number.
    ASSERT_EQ(boxes.box.texts().size(), 5);
    EXPECT_EQ(boxes.box.texts().mid(0, 4), (QStringList{u("보낼 번호가 비었습니다!"), u("보낼 문자가 비었습니다!"), u("성공!"),
                                                        u("전송 결과를 확인하지 못했습니다. 문자 내역을 다시 불러옵니다.")}));
    // The box is compared by its beginning and its end; what stands between them is left open.
    EXPECT_TRUE(boxes.box.texts()[4].startsWith(u("문자 내역의 이 번호로 보낸 마지막 문자:\r\n")));
    EXPECT_TRUE(boxes.box.texts()[4].endsWith(u("a↘b")));
    EXPECT_EQ(server.requestCount("/program/sendSMS2.php"), 2);
    // Two requests but one stored message: the unanswered one was not recorded, so the history box
    // shows the message of the first send.
    EXPECT_EQ(stored().sent.size(), 1u);
    EXPECT_EQ(last("/program/sendSMS2.php").qfield("sendTEXT"), u("a!줄!b"));
    EXPECT_EQ(w->txt문자->toPlainText(), u("a\nb"));  // the message stays after each outcome
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MessagingWindows, EnterStartsALineInTheTextBoxesAndMovesOnElsewhere) {
    frm즉시문자* w = open<frm즉시문자>();
    w->txt문자->setFocus();
    w->txt문자->setPlainText(u("a"));
    w->txt문자->moveCursor(QTextCursor::End);
    QTest::keyClick(w->txt문자, Qt::Key_Return);
    EXPECT_EQ(w->txt문자->toPlainText(), u("a\n"));
    // The stored texts follow the same rule as the message box; the key goes straight to the
    // widget, without moving the focus first.
    QTest::keyClick(w->txt문자N[2], Qt::Key_Return);
    EXPECT_EQ(w->txt문자N[2]->toPlainText(), u("\n"));
    w->txt보낼번호->setFocus();
    QTest::keyClick(w->txt보낼번호, Qt::Key_Return);
    QApplication::processEvents();
    // In the one-line number box Enter passes the focus on and leaves the text as it was.
    EXPECT_NE(QApplication::focusWidget(), w->txt보낼번호);
    EXPECT_EQ(w->txt보낼번호->text(), QString());
}

TEST_F(MessagingWindows, HistoryOpensOnPageOneOfTheWholeHistory) {
    store([](MessagingFakeState&, FakeStore& s) { AddSentMessages(s, 95); });
    ASSERT_NE(WindowNamed(u("문자내역")), nullptr);
    frmNuv문자내역* w = open<frmNuv문자내역>();
    EXPECT_EQ(w->size(), QSize(850, 750));
    EXPECT_TRUE(QString::fromStdString(last("/vbPHP/smsload.php").rawBody).endsWith(u("&day=all&day2=all&page=1")));
    // 95 messages give 95 / 30 = 3 whole pages plus one.
    EXPECT_EQ(w->cob페이지->count(), 4);
    EXPECT_EQ(w->cob페이지->itemText(3), u("4 페이지"));
    ASSERT_EQ(w->SPR->maxRows(), 30);
    // The column comes before the row: these are columns 1 and 4 of the first row, which holds the
    // newest message.
    EXPECT_EQ(w->SPR->text(1, 1), u("95"));
    EXPECT_EQ(w->SPR->text(4, 1), u("문자 95"));
    EXPECT_EQ(headings(w->SPR).first(), u("1"));
    EXPECT_TRUE(w->SPR->isColumnHidden(0));
    EXPECT_EQ(w->SPR->headerPaint(), GridHeaderPaint::BoardGradient);
    // The row-number column is headed "NO" like the other headings.
    QWidget* corner = w->SPR->findChild<QWidget*>(u("cornerHeading"));
    ASSERT_NE(corner, nullptr);
    // The top line of the heading has the first colour of the BoardGradient look, so the corner is
    // painted like the other headings.
    EXPECT_EQ(corner->grab().toImage().pixelColor(2, 0), QColor(246, 247, 251));
    // The dates are locked as long as "전체" is ticked.
    EXPECT_FALSE(w->기간[0]->isEnabled());
    EXPECT_EQ(server.requestCount("/vbPHP/smsload.php"), 1);
    ShootWindow(w, u("frm_message_history"));

    // Page 3 numbers its rows 61 to 90 and keeps the page list.
    w->cob페이지->setCurrentIndex(2);
    EXPECT_EQ(last("/vbPHP/smsload.php").field("page"), "3");
    EXPECT_EQ(headings(w->SPR).first(), u("61"));
    EXPECT_EQ(headings(w->SPR).last(), u("90"));
    EXPECT_EQ(w->cob페이지->count(), 4);
    // The last page shows exactly its own rows.
    w->cob페이지->setCurrentIndex(3);
    // 95 - 90 = 5 rows remain; rows left over from the full page before must be gone.
    EXPECT_EQ(w->SPR->maxRows(), 5);
}

TEST_F(MessagingWindows, HistoryPeriodAndSearch) {
    store([](MessagingFakeState&, FakeStore& s) { AddSentMessages(s, 30); });
    frmNuv문자내역* w = open<frmNuv문자내역>();
    // A full page of 30 still adds one more, which is then shown with no rows.
    EXPECT_EQ(w->cob페이지->count(), 2);  // 30 messages: a second, empty page
    w->cob페이지->setCurrentIndex(1);
    EXPECT_EQ(w->SPR->maxRows(), 0);
    // Untick "전체", change the days and choose a page: that page of the period, the list kept.
    QTest::mouseClick(w->chk전체, Qt::LeftButton, {}, QPoint(8, w->chk전체->height() / 2));
    EXPECT_FALSE(w->chk전체->isChecked());
    EXPECT_TRUE(w->기간[1]->isEnabled());
    w->기간[0]->setDate(QDate(2026, 12, 1));
    w->기간[1]->setDate(QDate(2026, 12, 1));
    // Setting the dates comes first because the choice of a page is what sends them.
    w->cob페이지->setCurrentIndex(0);
    EXPECT_EQ(last("/vbPHP/smsload.php").field("day"), "2026-12-01");
    EXPECT_EQ(w->cob페이지->count(), 2);
    // The search counts the period anew.
    w->기간[0]->setDate(QDate(2026, 12, 2));
    w->기간[1]->setDate(QDate(2026, 12, 3));
    QTest::mouseClick(w->CMD[0], Qt::LeftButton);
    // Nothing was sent on these two days, so the total is 0 and the rule of the whole part plus
    // one leaves a single empty page.
    EXPECT_EQ(w->cob페이지->count(), 1);
    EXPECT_EQ(w->SPR->maxRows(), 0);
    EXPECT_TRUE(mainLog().contains(u("CMD_Click Start CMD(0).Enabled := True")));
    // Enter in the page list moves the focus on.
    w->cob페이지->setFocus();
    QTest::keyClick(w->cob페이지, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), w->cob페이지);
    // A failed request: no pages, no rows, no box.
    server.setForcedStatus(500);
    QTest::mouseClick(w->CMD[0], Qt::LeftButton);
    // An empty list tells a failed request apart from a period without messages, which has one
    // page.
    EXPECT_EQ(w->cob페이지->count(), 0);
    EXPECT_TRUE(boxes.box.texts().isEmpty());
}

}  // namespace messaging_windows_test
