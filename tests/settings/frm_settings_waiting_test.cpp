/*
 * Checks the waiting options page, whose save has two destinations: a post to the server and a
 * local setting read back through kWaittingTableYN. The tests follow the two separately. A server
 * that is down stops only the first, while an unusable load or the answer No stops both. The page
 * loads when opened through OpenSettingsPage and again after a successful save, which the request
 * counts show.
 */
#include "common/server_request.h"
#include "common/settings_store.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/fake_server.h"
#include "settings/ui/frm_settings_waiting.h"
#include "settings/waiting_settings.h"
#include "settings/settings_page_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace frm_settings_waiting_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class WaitingPage : public SettingsPageTest<frm설정_웨이팅> {
protected:
    frm설정_웨이팅* open() { return openPage("frm설정_웨이팅"); }
};

TEST_F(WaitingPage, ShowsAndSendsBackTheOptionsUnderTheirOwnNames) {
    // Changed before the page opens, because opening is what loads it; the N then shows up as the
    // cleared app switch and as waituse2=N in the save.
    server.withStore([](FakeStore& s) { LoginFake(s).waitYN2 = "N"; });
    frm설정_웨이팅* page = open();
    EXPECT_EQ(caption, u("[ 주문설정 - 웨이팅설정 ]"));
    EXPECT_EQ(page->txt웨이팅안내->toPlainText(), u("순서대로 입장합니다.\n잠시만 기다려 주세요."));
    EXPECT_EQ(page->txt접수완료안내->toPlainText(), u("접수되었습니다."));
    EXPECT_TRUE(page->chk현장접수->isChecked());
    EXPECT_FALSE(page->chk어플접수->isChecked());
    EXPECT_TRUE(page->opt접수유형_웨이팅접수->isChecked());
    EXPECT_EQ(page->cob인원구분->currentIndex(), 0);
    EXPECT_EQ(page->txt팀당->text(), u("10"));

    screenshot(page, u("frm설정_웨이팅"));

    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    // The save uses other names than the reply does: the switches read from WaitYN and WaitYN2 go
    // out as waituse1 and waituse2. persontype is the index of the selected entry in cob인원구분.
    EXPECT_EQ(bodies("/program/waitsave.php"),
              std::vector<std::string>{
                  "ID=sample&PassWord=sample&waitText=순서대로 입장합니다.!줄바꿈!잠시만 기다려 주세요."
                  "&waitscm=접수되었습니다.&persontype=0&waitnoshow=3&WaitMinute=10&WaitTableYN=N"
                  "&waitnotpersonuseYN=N&waitalramYN=Y&waitalramNum=2&waituse1=Y&waituse2=N&WaitEdit=3"
                  "&WaitTableCount=4&WaitTableCountYN=N&WaitMenu=N"});
    EXPECT_EQ(kWaittingTableYN.read(), u("N"));
    EXPECT_EQ(server.requestCount("/program/waitloading.php"), 2);
}

TEST_F(WaitingPage, SeatAssignmentReachesTheSettingsFileEvenWhenTheServerIsDown) {
    frm설정_웨이팅* page = open();
    page->opt접수유형_좌석배정_계산하기->setChecked(true);
    page->chk메뉴선택->setChecked(true);
    // Stopped only after the page has loaded whole; otherwise the save would be refused before the
    // local setting is written, as in the next test.
    server.stop();
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("웨이팅설정을 저장하시겠습니까?"), u("저장실패, 잠시후 다시 이용해주세요.")}));
    // The board reads the one settings file, whatever its spelling.
    EXPECT_EQ(kWaittingTableYN.read(), u("Y"));
    EXPECT_TRUE(readAll(u("Kalvop.cfg")).contains(u("WaittingTableYN=Y")));
    EXPECT_TRUE(page->chk메뉴선택->isChecked());  // kept as typed
}

TEST_F(WaitingPage, AfterAFailedLoadNothingIsSentOrWritten) {
    server.withStore([](FakeStore& s) { FakeWaitingSettings::of(s).emptyLoads = true; });
    frm설정_웨이팅* page = open();
    EXPECT_FALSE(page->chk현장접수->isChecked());  // a missing switch reads cleared
    // Without a usable person type nothing is selected, so the first entry does not pass for a
    // loaded value.
    EXPECT_EQ(page->cob인원구분->currentIndex(), -1);
    // Choosing seat assignment would turn the local setting to Y, so the N expected below shows
    // that the refused save skipped the local write as well.
    page->opt접수유형_좌석배정_계산하기->setChecked(true);
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    EXPECT_EQ(server.requestCount("/program/waitsave.php"), 0);
    EXPECT_EQ(kWaittingTableYN.read(), u("N"));
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("웨이팅설정을 저장하시겠습니까?"), u("저장실패, 잠시후 다시 이용해주세요.")}));
}

// A guidance text ending itself early and typing another switch after it: the page is not
// loaded whole, and an untouched save sends nothing.
TEST_F(WaitingPage, AGuidanceTextEndingEarlyLetsNoUntouchedSaveGo) {
    // The stored text closes its own field after "a" and then opens WaitSCM with the value N. A
    // reader that trusts the first match would put N into the completion text, and an untouched
    // save would then write it over the real one, which the last check compares.
    server.withStore([](FakeStore& s) { FakeWaitingSettings::of(s).values["waitText"] = "a]waitText WaitSCM[N]WaitSCM"; });
    frm설정_웨이팅* page = open();
    EXPECT_NE(page->txt접수완료안내->toPlainText(), u("N"));
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    EXPECT_EQ(server.requestCount("/program/waitsave.php"), 0);
    EXPECT_TRUE(boxes.box.texts().contains(u("저장실패, 잠시후 다시 이용해주세요."))) << boxes.box.texts().join(u'|').toStdString();
    server.withStore([](FakeStore& s) { EXPECT_EQ(FakeWaitingSettings::of(s).values["waitscm"], "접수되었습니다."); });
}

TEST_F(WaitingPage, NoChangesNothingAndReopeningDropsEdits) {
    frm설정_웨이팅* page = open();
    page->txt노쇼한계->setText(u("다섯"));
    page->opt접수유형_좌석배정_계산하기->setChecked(true);
    boxes.box.answers = {MsgResult::No};
    page->CMD_Click(6);
    EXPECT_EQ(server.requestCount("/program/waitsave.php"), 0);
    EXPECT_EQ(kWaittingTableYN.read(), u("N"));
    EXPECT_EQ(page->txt노쇼한계->text(), u("다섯"));
    // Clicking the page's own tab does not load again, so the edits survive and the count stays at
    // 1. Only the opening below replaces 다섯 with the stored 3.
    page->CMD_Click(3);  // its own tab
    EXPECT_EQ(server.requestCount("/program/waitloading.php"), 1);
    OpenSettingsPage(u("frm설정_웨이팅"));
    EXPECT_EQ(server.requestCount("/program/waitloading.php"), 2);
    EXPECT_EQ(page->txt노쇼한계->text(), u("3"));
    EXPECT_TRUE(page->opt접수유형_웨이팅접수->isChecked());
}

TEST_F(WaitingPage, EnterBreaksLinesOnlyInTheGuidanceTexts) {
    frm설정_웨이팅* page = open();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    page->txt웨이팅안내->setPlainText(u("a"));
    page->txt웨이팅안내->setFocus();
    // setPlainText leaves the cursor at the start, where Return would put the break before the
    // "a".
    page->txt웨이팅안내->moveCursor(QTextCursor::End);
    QTest::keyClick(page->txt웨이팅안내, Qt::Key_Return);
    EXPECT_EQ(page->txt웨이팅안내->toPlainText(), u("a\n"));
    page->txt팀당->setFocus();
    QTest::keyClick(page->txt팀당, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), page->txt팀당);
    EXPECT_EQ(page->txt팀당->text(), u("10"));
}

}  // namespace frm_settings_waiting_test
