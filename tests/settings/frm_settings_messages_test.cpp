/*
 * Drives the message settings page against a fake server and covers its two separately saved
 * halves: switches and phrases under button 6, message templates under button 8. The fake's state
 * is arranged with store(), before the page opens if the first load matters, and stored() reads
 * back what arrived. On the template side, a click on a kind selects that kind's first event, and
 * the event decides which template is requested and shown. An accepted save reloads its half, so
 * the checks after it see the server's version and not the typed one.
 */
#include "common/ui/click_label.h"
#include "common/ui/window_table.h"
#include "messaging/messaging_fixture.h"
#include "settings/ui/frm_settings_basic.h"
#include "settings/ui/frm_settings_messages.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace frm_settings_messages_test {

QString u(const char* s) { return QString::fromUtf8(s); }


class MessagesPage : public MessagingFixture {
protected:
    // The handler puts the heading that a page announces into caption, where the tests compare it
    // with the expected one.
    void SetUp() override {
        MessagingFixture::SetUp();
        SetCurrentWorkHandler([this](const QString& t) { caption = t; });
    }
    // Looks the pages up by name and skips a name the window table does not know. Pending events
    // are then handled before the base class tears down its own parts.
    void TearDown() override {
        for (const QString& name : {u("frm설정_문자카톡"), u("frm설정_기본"), u("frm설정_예약")})
            if (const WindowEntry* e = WindowNamed(name)) e->unload();
        QApplication::processEvents();
        MessagingFixture::TearDown();
    }
    // The page is fetched from the window table by name, so the cast is right only while this name
    // and this type belong together.
    frm설정_문자카톡* open() {
        OpenSettingsPage(u("frm설정_문자카톡"));
        return static_cast<frm설정_문자카톡*>(WindowNamed(u("frm설정_문자카톡"))->loaded());
    }
    // A chosen button is recognised by its style alone: the exact text "color: white" must appear
    // in its style sheet, so rewording the style in the page breaks these checks.
    static bool chosen(QPushButton* b) { return b->styleSheet().contains(u("color: white")); }
    QString caption;
};

TEST_F(MessagesPage, LoadsTheSwitchesThePhrasesAndTheFirstReservationTemplate) {
    frm설정_문자카톡* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(caption, u("[ 주문설정 - 문자/카톡설정 ]"));
    EXPECT_TRUE(page->CMD[6]->isEnabled());
    EXPECT_TRUE(page->switches[u("ZC_1")]->isChecked());
    EXPECT_FALSE(page->switches[u("ZC_3")]->isChecked());
    EXPECT_TRUE(page->opt카카오톡->isChecked());
    EXPECT_EQ(page->txt문자문구[0]->toPlainText(), u("예약 감사합니다\n둘째 줄"));
    EXPECT_TRUE(page->opt내용상단[0]->isChecked());
    EXPECT_TRUE(page->opt내용하단[1]->isChecked());
    // Eight switches are out of sight: DC_1 hidden, the points group below the page.
    EXPECT_TRUE(page->switches[u("DC_1")]->isHidden());
    EXPECT_GE(page->switches[u("PC_1")]->parentWidget()->y(), 654);
    // The count includes the eight unseen switches, which are loaded like the rest.
    EXPECT_EQ(page->switches.size(), 27);
    EXPECT_TRUE(page->fr문구[0]->isVisible());
    EXPECT_TRUE(chosen(page->CMD2[0]));
    EXPECT_FALSE(chosen(page->CMD2[1]));
    EXPECT_EQ(page->txt머리말[0]->toPlainText(), u("[매장] 예약이 접수되었습니다"));
    // Opening the page already requests a template, the one for the first event of the first kind.
    EXPECT_EQ(last("/program/shopkakaotemplateLoad.php").field("typetext2"), "예약접수");
    ShootWindow(page, u("frm_settings_messages"));
}

TEST_F(MessagesPage, SaveCarriesTheHiddenSwitchesAndReloads) {
    frm설정_문자카톡* page = open();
    // Kept as raw text so that the hidden switches can be compared key by key after the save.
    const std::string before = stored().switchText;
    page->switches[u("ZC_1")]->setChecked(false);
    page->txt문자문구[1]->setPlainText(u("줄1\n줄2"));
    page->opt내용상단[1]->setChecked(true);
    // Neither channel chosen: saved as KakaoTalk.
    page->opt문자->group()->setExclusive(false);
    // An exclusive radio group does not let its checked button be cleared, which is why
    // exclusivity is switched off first.
    page->opt문자->setChecked(false);
    page->opt카카오톡->setChecked(false);
    boxes.box.answers = {MsgResult::Yes};
    QTest::mouseClick(page->CMD[6], Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("문자/카톡 설정을 저장하시겠습니까?")}));
    const MessagingFakeState after = stored();
    EXPECT_EQ(after.saves, 1);
    // Staff cannot see these switches on the page, so a save that dropped or reset them would
    // change settings unnoticed.
    for (const char* key : {"DC_1", "PC_1", "PC_2", "PC_3", "PC_4", "PC_5", "PC_6", "PC_7"}) {
        const std::string k(key);
        // Returns the one character after the opening bracket. For " DC_1[Y]DC_1 " the match
        // starts at the space, the key takes 4 characters, and 4 + 2 steps over the space and the
        // bracket to Y. The leading space in the search keeps a key from matching the closing copy
        // of its name.
        const auto value = [&k](const std::string& text) {
            const size_t at = text.find(" " + k + "[");
            return text.substr(at + k.size() + 2, 1);
        };
        EXPECT_EQ(value(after.switchText), value(before)) << key;
    }
    EXPECT_NE(after.switchText.find(" ZC_1[N]ZC_1 "), std::string::npos);
    EXPECT_NE(after.switchText.find(" TOK[Y]TOK "), std::string::npos);
    // An entry brings its own space on both sides, hence the double space between text2 and
    // position2. T is the top position chosen above.
    EXPECT_NE(after.phraseText.find(" text2[줄1!줄바꿈!줄2]text2  position2[T]position2 "), std::string::npos);
    // The page shows what the server now holds.
    EXPECT_EQ(server.requestCount("/program/checkkakaosms.php"), 2);
    // Neither button was checked when saving, so this one is checked by the reload, from the
    // TOK[Y] that was stored.
    EXPECT_TRUE(page->opt카카오톡->isChecked());
    EXPECT_TRUE(page->CMD[6]->isEnabled());

    // A refused save keeps the choices and says so.
    store([](MessagingFakeState& m, FakeStore&) { m.refuseSave = true; });
    page->switches[u("WC_3")]->setChecked(true);
    boxes.box.answers = {MsgResult::Yes};
    QTest::mouseClick(page->CMD[6], Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts().last(), u("저장실패, 잠시후 다시 이용해주세요."));
    EXPECT_TRUE(page->switches[u("WC_3")]->isChecked());
    // Still 2, so the refused save did not reload. A reload would have undone the choice just
    // made.
    EXPECT_EQ(server.requestCount("/program/checkkakaosms.php"), 2);
    // No sends nothing.
    boxes.box.answers = {MsgResult::No};
    QTest::mouseClick(page->CMD[6], Qt::LeftButton);
    // The two requests are the accepted save and the refused one.
    EXPECT_EQ(server.requestCount("/program/smskakaosettingedit.php"), 2);
}

TEST_F(MessagesPage, ARefusedFirstLoadKeepsTheSaveButtonDisabled) {
    // The refusal is in place before the page opens, so the controls hold no loaded values and a
    // save would send mere defaults.
    store([](MessagingFakeState& m, FakeStore&) { m.refuseLoad = true; });
    frm설정_문자카톡* page = open();
    EXPECT_FALSE(page->CMD[6]->isEnabled());
    EXPECT_FALSE(page->switches[u("ZC_1")]->isChecked());
    // A disabled button ignores the click, so not even the question appears.
    QTest::mouseClick(page->CMD[6], Qt::LeftButton);
    EXPECT_EQ(server.requestCount("/program/smskakaosettingedit.php"), 0);
    EXPECT_TRUE(boxes.box.texts().isEmpty());
}

TEST_F(MessagesPage, AMissingOrOddValueReadsOff) {
    store([](MessagingFakeState& m, FakeStore&) {
        // Only an exact capital Y reads as on: y and "Y " are off, and so is a key that is absent.
        // In the same way a small t, or no position at all, selects the bottom, and without TOK
        // the channel falls to opt문자.
        m.switchText = " ZC_1[y]ZC_1  ZC_2[Y ]ZC_2  ZC_4[Y]ZC_4 ";
        m.phraseText = " text[가]text  position[t]position ";
    });
    frm설정_문자카톡* page = open();
    EXPECT_FALSE(page->switches[u("ZC_1")]->isChecked());
    EXPECT_FALSE(page->switches[u("ZC_2")]->isChecked());
    EXPECT_FALSE(page->switches[u("TC_2")]->isChecked());  // missing
    EXPECT_TRUE(page->switches[u("ZC_4")]->isChecked());
    EXPECT_TRUE(page->opt문자->isChecked());
    EXPECT_TRUE(page->opt내용하단[0]->isChecked());
    EXPECT_TRUE(page->opt내용하단[2]->isChecked());
}

TEST_F(MessagesPage, KindsEventsAndTemplates) {
    frm설정_문자카톡* page = open();
    // The third kind shows its own frame, marks its first event, button 9, and requests a template
    // for 웨이팅.
    QTest::mouseClick(page->lblKind[2], Qt::LeftButton);
    EXPECT_TRUE(page->fr문구[2]->isVisible());
    EXPECT_FALSE(page->fr문구[0]->isVisible());
    EXPECT_TRUE(chosen(page->CMD2[9]));
    EXPECT_FALSE(chosen(page->CMD2[0]));
    EXPECT_EQ(last("/program/shopkakaotemplateLoad.php").field("typetext"), "웨이팅");
    QTest::mouseClick(page->CMD2[11], Qt::LeftButton);
    EXPECT_EQ(page->m_TypeText2, u("웨이팅호출"));
    EXPECT_EQ(page->m_TemplateKind, 2);

    // The takeout template: "A&B+C%" on two lines comes back with the server's "＆".
    QTest::mouseClick(page->frBak[1], Qt::LeftButton, {}, QPoint(40, 5));
    // The click above lands on the frame around the kind, not on its label, and switches the kind
    // just the same.
    EXPECT_EQ(page->txt머리말[1]->toPlainText(), u("포장 주문 접수"));
    page->txt머리말[1]->setPlainText(u("A&B+C%\n둘째"));
    boxes.box.answers = {MsgResult::Yes};
    QTest::mouseClick(page->CMD[8], Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts().last(), u("포장접수 템플릿을 저장하시겠습니까?"));
    // The wide ＆ shows that the box was refilled from the server after the save and not left as
    // typed.
    EXPECT_EQ(page->txt머리말[1]->toPlainText(), u("A＆B+C%\n둘째"));
    EXPECT_EQ(page->txt꼬리말[1]->toPlainText(), u("포장 꼬리말"));
    // Saving the returned text once more must leave it as it is; the wide ＆ is not changed a
    // second time.
    boxes.box.answers = {MsgResult::Yes};
    QTest::mouseClick(page->CMD[8], Qt::LeftButton);
    EXPECT_EQ(page->txt머리말[1]->toPlainText(), u("A＆B+C%\n둘째"));
    // No sends nothing and keeps the texts.
    page->txt꼬리말[1]->setPlainText(u("고침"));
    boxes.box.answers = {MsgResult::No};
    QTest::mouseClick(page->CMD[8], Qt::LeftButton);
    // The two requests are the saves answered with Yes.
    EXPECT_EQ(server.requestCount("/program/shopkakaotemplateEdit.php"), 2);
    EXPECT_EQ(page->txt꼬리말[1]->toPlainText(), u("고침"));
    EXPECT_TRUE(page->CMD[8]->isEnabled());
    // A refused save keeps the texts and says so.
    g_Shell.g_LoginPW = u("wrong");
    boxes.box.answers = {MsgResult::Yes};
    QTest::mouseClick(page->CMD[8], Qt::LeftButton);
    g_Shell.g_LoginPW = u("sample");
    EXPECT_EQ(boxes.box.texts().last(), u("저장실패, 잠시후 다시 이용해주세요."));
    EXPECT_EQ(page->txt꼬리말[1]->toPlainText(), u("고침"));
}

TEST_F(MessagesPage, ComingBackFromAnotherPageShowsTheReservationEvent) {
    frm설정_문자카톡* page = open();
    // Leaves the page on the fourth kind, so that the reset on return can be seen.
    QTest::mouseClick(page->lblKind[3], Qt::LeftButton);
    EXPECT_TRUE(page->fr문구[3]->isVisible());
    EXPECT_TRUE(chosen(page->CMD2[13]));
    page->CMD_Click(0);  // to the basic settings
    EXPECT_EQ(caption, u("[ 주문설정 - 기본설정 ]"));
    auto* basic = static_cast<SettingsPage*>(WindowNamed(u("frm설정_기본"))->loaded());
    ASSERT_NE(basic, nullptr);
    // Button 5 of the basic page leads back here. The page loads again and returns to the first
    // kind and its first event, not to the ones last chosen.
    basic->CMD_Click(5);
    EXPECT_EQ(caption, u("[ 주문설정 - 문자/카톡설정 ]"));
    EXPECT_EQ(server.requestCount("/program/checkkakaosms.php"), 2);
    EXPECT_TRUE(page->fr문구[0]->isVisible());
    EXPECT_FALSE(page->fr문구[3]->isVisible());
    EXPECT_TRUE(chosen(page->CMD2[0]));
    EXPECT_FALSE(chosen(page->CMD2[13]));
    EXPECT_EQ(page->m_TypeText2, u("예약접수"));
}

TEST_F(MessagesPage, EnterStartsALineInTheTextBoxes) {
    frm설정_문자카톡* page = open();
    page->txt머리말[0]->setPlainText(u("a"));
    page->txt머리말[0]->moveCursor(QTextCursor::End);
    QTest::keyClick(page->txt머리말[0], Qt::Key_Return);
    EXPECT_EQ(page->txt머리말[0]->toPlainText(), u("a\n"));
    // The same holds for an empty box, where Enter alone gives a single line break.
    page->txt문자문구[2]->setPlainText(QString());
    QTest::keyClick(page->txt문자문구[2], Qt::Key_Return);
    EXPECT_EQ(page->txt문자문구[2]->toPlainText(), u("\n"));
}

}  // namespace frm_settings_messages_test
