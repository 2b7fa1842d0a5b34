/*
 * Checks the message composer at three levels: the size rule by itself, the request body by
 * itself, and the whole window driven by mouse and keys against the fake server. A window test
 * changes the text in Text1, reads the labels that follow it, presses CMD[0] and compares the
 * boxes, the window's state and what the server stored. The server's answer is chosen through
 * store(), which has to come before the click that sends.
 */
#include "common/ui/picture_button.h"
#include "common/url_encode.h"
#include "messaging/message_composer.h"
#include "messaging/ui/frm_message_composer.h"
#include "messaging_fixture.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace message_composer_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// The size rule over a table of texts: the kind and the counter, and whether the text stays.
TEST(ComposerSizeRule, KindCounterAndLimit) {
    // One syllable is one QChar but 2 bytes in the ANSI measure and 5 characters when escaped, so
    // 45 of them count 90, and with one more letter 45 * 5 + 5 = 230.
    const QString hangul45 = QString(45, QChar(0xAC00));
    const struct {
        const char* what;
        QString text;
        bool accepted;
        const char* kind;
        const char* counter;
    } cases[] = {
        {"empty", QString(), true, "SMS", "0 Byte"},
        {"90 letters", QString(90, 'a'), true, "SMS", "90 Byte"},
        {"91 letters", QString(91, 'a'), true, "LMS", "455 Byte"},
        {"45 syllables", hangul45, true, "SMS", "90 Byte"},
        {"45 syllables and a letter", hangul45 + 'a', true, "LMS", "230 Byte"},
        {"a line break counts 2", QString(88, 'a') + "\r\n", true, "SMS", "90 Byte"},
        {"and 8 escaped", QString(89, 'a') + "\r\n", true, "LMS", "453 Byte"},
        {"1000 letters", QString(1000, 'a'), true, "LMS", "5000 Byte"},
    };
    for (const auto& c : cases) {
        // A fresh rule for each case keeps the accepted text of one case out of the next.
        ComposerSizeRule rule;
        const ComposerSizeRule::Verdict v = rule.apply(c.text);
        EXPECT_EQ(v.accepted, c.accepted) << c.what;
        EXPECT_EQ(v.kindText, u(c.kind)) << c.what;
        EXPECT_EQ(v.counterText, u(c.counter)) << c.what;
        // Each text in the table is within the limit, so it becomes the text a later refusal would
        // return to.
        EXPECT_EQ(rule.lastAccepted(), c.text) << c.what;
    }
    // Past the limit the message goes back, whole, to the last accepted text.
    ComposerSizeRule rule;
    // 1000 letters escape to exactly 5000, which is still accepted; the 1001st makes 5005 and is
    // refused.
    rule.apply(QString(1000, 'a'));
    ComposerSizeRule::Verdict v = rule.apply(QString(1001, 'a'));
    EXPECT_FALSE(v.accepted);
    EXPECT_EQ(v.text, QString(1000, 'a'));
    EXPECT_EQ(v.counterText, u("5000 Byte"));
    rule.apply(u("abc"));
    // The fallback has moved on to "abc". Kind and counter describe the text handed back, not the
    // refused one, hence "SMS" and 3.
    v = rule.apply(u("abc") + QString(2000, 'x'));
    EXPECT_EQ(v.text, u("abc"));
    EXPECT_EQ(v.kindText, u("SMS"));
    EXPECT_EQ(v.counterText, u("3 Byte"));
}

// A long message still sends its ANSI size as bytec, whatever the counter shows.
class ComposerSend : public MessagingFixture {};
TEST_F(ComposerSend, SendsTheAnsiSizeTheBareNumberAndTheEncodedText) {
    const QString text = QString(91, 'a');
    // The counter shows 91 * 5 = 455 escaped characters, while the body below carries bytec=91;
    // the two measures must not be mixed up.
    EXPECT_EQ(MeasureMessage(text).counterText(), u("455 Byte"));
    EXPECT_EQ(ComposerSendBody(u("5"), u("02-123-4567"), text).text(),
              u("ID=sample&PassWord=sample&mnum=5&bytec=91&sendphonetext=021234567&sendTEXT=") + UrlEncodeUtf8(text) +
                  u("&sendTEXT2=") + kComposerSendTag);
    EXPECT_EQ(kComposerSendTag.size(), 4);
}

class MessageComposer : public MessagingFixture {
protected:
    // The window goes first and pending events run while the fake server is still up; deleting the
    // null pointer of a test that opened nothing does no harm.
    void TearDown() override {
        delete m_window;
        QApplication::processEvents();
        MessagingFixture::TearDown();
    }
    // Prepares the fields before show() and lets the opening events run before the test looks at
    // the window. Call it once in a test, because m_window keeps one window for TearDown() to
    // delete.
    frmNuv문자전송* open(const QString& callee = u("010-1234-5678")) {
        m_window = new frmNuv문자전송();
        m_window->m_CalleeNO = callee;
        m_window->phonet->setText(u("010-1234-5678"));
        // This number comes back as mnum=77 in the request body.
        m_window->numt->setText(u("77"));
        m_window->m_FirstActivated = true;
        m_window->show();
        QApplication::processEvents();
        return m_window;
    }
    frmNuv문자전송* m_window = nullptr;
};

TEST_F(MessageComposer, OpensEmptyAndMeasuresEveryChange) {
    frmNuv문자전송* w = open();
    EXPECT_EQ(w->size(), QSize(650, 550));
    EXPECT_EQ(w->lbl받는번호->text(), u("010-1234-5678"));
    EXPECT_EQ(w->lblByteSize->text(), u("0 Byte"));
    // The kind stays blank until the first change; clearing the box later gives "SMS", as the end
    // of this test shows.
    EXPECT_TRUE(w->lblSMS_Kind->text().isEmpty());
    EXPECT_FALSE(w->picWait->isVisible());
    EXPECT_EQ(w->CMD[0]->picture(), 1);
    EXPECT_TRUE(mainLog().contains(u("  [frmNuv문자전송→Form_Activate] Enter")));
    // 2 bytes for the syllable, 1 for the letter and 2 for CR LF.
    EXPECT_EQ(w->LenMbcs(u("가a\r\n")), 5);

    w->Text1->setPlainText(QString(90, 'a'));
    EXPECT_EQ(w->lblSMS_Kind->text(), u("SMS"));
    w->Text1->moveCursor(QTextCursor::End);
    // The 91st letter passes 90 bytes, so the kind turns to "LMS" and the counter jumps from the
    // plain size to the escaped one.
    QTest::keyClick(w->Text1, Qt::Key_A);
    EXPECT_EQ(w->lblSMS_Kind->text(), u("LMS"));
    EXPECT_EQ(w->lblByteSize->text(), u("455 Byte"));
    EXPECT_EQ(w->Label4->text(), QString(91, 'a'));
    // A line typed with Enter is measured as CR LF.
    w->Text1->setPlainText(QString(88, 'a'));
    w->Text1->moveCursor(QTextCursor::End);
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_EQ(w->lblByteSize->text(), u("90 Byte"));
    w->Text1->clear();
    EXPECT_EQ(w->lblSMS_Kind->text(), u("SMS"));
    EXPECT_EQ(w->lblByteSize->text(), u("0 Byte"));
}

TEST_F(MessageComposer, AChangePastTheLimitIsUndoneWhole) {
    frmNuv문자전송* w = open();
    // The first change already past the limit empties the box again.
    w->Text1->insertPlainText(QString(1200, 'p'));
    EXPECT_EQ(boxes.box.texts(), QStringList{u("5000 Byte 이상은 작성하실 수 없습니다.")});
    EXPECT_TRUE(w->Text1->toPlainText().isEmpty());
    EXPECT_EQ(w->lblByteSize->text(), u("0 Byte"));

    w->Text1->setPlainText(QString(1000, 'a'));
    EXPECT_EQ(w->lblByteSize->text(), u("5000 Byte"));
    w->Text1->moveCursor(QTextCursor::End);
    // One more letter would make 5005, so a second box appears and the 1000 letters return with
    // their kind and counter.
    QTest::keyClick(w->Text1, Qt::Key_B);
    EXPECT_EQ(boxes.box.texts().size(), 2);
    EXPECT_EQ(w->Text1->toPlainText(), QString(1000, 'a'));
    EXPECT_EQ(w->lblSMS_Kind->text(), u("LMS"));
    EXPECT_EQ(w->lblByteSize->text(), u("5000 Byte"));
    // A paste into the middle of a short text goes back whole, not just its tail.
    w->Text1->setPlainText(u("안녕"));
    QTextCursor at = w->Text1->textCursor();
    // Between the two syllables, so that cutting the end off an overlong text would leave "안" and
    // some pasted letters instead of the old text.
    at.setPosition(1);
    w->Text1->setTextCursor(at);
    w->Text1->insertPlainText(QString(1500, 'z'));
    EXPECT_EQ(w->Text1->toPlainText(), u("안녕"));
    EXPECT_EQ(w->lblSMS_Kind->text(), u("SMS"));
    EXPECT_EQ(w->lblByteSize->text(), u("4 Byte"));
    EXPECT_EQ(w->Label4->text(), u("안녕"));
    ShootWindow(w, u("frmNuv문자전송"));
}

TEST_F(MessageComposer, SendsOnceAndClosesOnlyOnSuccess) {
    frmNuv문자전송* w = open();
    w->Text1->setPlainText(QString(90, 'a') + u("\n가"));
    EXPECT_EQ(w->lblByteSize->text(), u("%1 Byte").arg(90 * 5 + 8 + 5));  // "가" is %0%AC: five
    // A refusal must leave the window open, the button enabled and the text in place, so that
    // staff can press send again.
    store([](MessagingFakeState& s, FakeStore&) { s.sendReply = "실패"; });
    QTest::mouseClick(w->CMD[0], Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("실패! 잠시후 다시 시도해주세요.")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->CMD[0]->isEnabled());
    EXPECT_EQ(w->Text1->toPlainText(), QString(90, 'a') + u("\n가"));

    // With no reply set, the fake server accepts the message.
    store([](MessagingFakeState& s, FakeStore&) { s.sendReply.clear(); });
    QTest::mouseClick(w->CMD[0], Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts().last(), u("성공!"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);

    const MessagingFakeState s = stored();
    // Both clicks reached the server, but the refused one left no entry in sent.
    ASSERT_EQ(s.composerBodies.size(), 2u);
    // bytec is 90 letters + 2 for the line break + 2 for the syllable = 94. The break travels as
    // "!줄!" and is stored as CR LF again.
    const std::string expected = "ID=sample&PassWord=sample&mnum=77&bytec=94&sendphonetext=01012345678&sendTEXT=" +
                                 UrlEncodeUtf8(QString(90, 'a') + u("!줄!가")).toStdString() + "&sendTEXT2=" +
                                 kComposerSendTag.toStdString();
    EXPECT_EQ(s.composerBodies[1], expected);
    ASSERT_EQ(s.sent.size(), 1u);
    EXPECT_EQ(s.sent[0].phone, "01012345678");
    EXPECT_EQ(s.sent[0].text, (QString(90, 'a') + u("\r\n가")).toStdString());
    // The trace names the request but masks the password.
    EXPECT_TRUE(traces().contains(u("Send_문자() ... ") + server.baseUrl() + u("/program/sendSMS.php?ID=sample&PassWord=***")));
}

TEST_F(MessageComposer, AnEmptyReplyIsUnknownAndTheCloseMarkDiscards) {
    frmNuv문자전송* w = open();
    w->Text1->setPlainText(u("안녕하세요"));
    store([](MessagingFakeState& s, FakeStore&) { s.sendEmptyReply = true; });
    QTest::mouseClick(w->CMD[0], Qt::LeftButton);
    // The message may have gone out: staff are told, and the history says what went to the number.
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("전송 결과를 확인하지 못했습니다. 문자 내역을 다시 불러옵니다."),
                                              u("문자 내역에 이 번호로 보낸 최근 문자가 없습니다.")}));
    // The history is asked once, by the composer itself, after the unclear reply.
    EXPECT_EQ(server.requestCount("/vbPHP/smsload.php"), 1);
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(w->lblTerminate, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // Still the two boxes from before: closing with unsent text asks nothing.
    EXPECT_EQ(boxes.box.texts().size(), 2);
}

}  // namespace message_composer_test
