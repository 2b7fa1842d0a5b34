/*
 * Drives the takeout options page against a fake server and checks both ends: what the widgets
 * show after a load, and the exact bodies the page posts. A test opens the page through the
 * fixture, edits widgets directly and fires a command by number, 6 saving the options and 7 adding
 * an unavailable period. Box answers have to be queued before the click, because the save asks for
 * confirmation inside it.
 */
#include "common/server_request.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "settings/ui/frm_settings_takeout.h"
#include "settings/settings_page_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace frm_settings_takeout_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class TakeoutPage : public SettingsPageTest<frm설정_포장> {
protected:
    frm설정_포장* open() { return openPage("frm설정_포장"); }
    TakeoutFakeState stored() {
        TakeoutFakeState copy;
        // The record is copied out by value, so a snapshot taken before a save stays as it was for
        // comparison afterwards.
        server.withStore([&](FakeStore& s) { copy = TakeoutFake(s); });
        return copy;
    }
};

TEST_F(TakeoutPage, ShowsTheOptionsAndSendsThemBackUnchanged) {
    const TakeoutFakeState before = stored();
    frm설정_포장* page = open();
    EXPECT_EQ(caption, u("[ 주문설정 - 포장설정 ]"));
    EXPECT_EQ(page->txt안내->toPlainText(), u("매장에서 직접 받아가세요.\n주차 가능"));
    EXPECT_EQ(page->txtDT인수장소->toPlainText(), u("정문 앞\n주차장 입구"));
    EXPECT_EQ(page->txt포장준비시간->text(), u("15"));
    EXPECT_TRUE(page->chk픽업_먹고가기->isChecked());
    EXPECT_FALSE(page->chk픽업_포장하기->isChecked());
    EXPECT_TRUE(page->chk픽업_DT->isChecked());
    EXPECT_TRUE(page->chk먹고가기인원->isChecked());
    EXPECT_TRUE(page->opt변경불가_준비완료이후->isChecked());
    EXPECT_TRUE(page->Check1->isChecked());
    EXPECT_FALSE(page->Check1->isEnabled());
    // Only the takeout records.
    ASSERT_EQ(page->periods->SPR->maxRows(), 1);
    EXPECT_EQ(page->periods->SPR->text(3, 1), u("매일 12:00 ~ 13:00"));

    screenshot(page, u("frm설정_포장"));

    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    // Bodies are compared as raw text, so field order and escaping count too. Line breaks in
    // TakeOutText travel as the !줄바꿈! marker, while TODTWhere sends them as %0D%0A. TODTKitchen
    // packs three switches, each between its own digit: 1[Y]1, 2[N]2 and 3[Y]3 run together,
    // matching the boxes checked above.
    EXPECT_EQ(bodies("/program/tosave.php"),
              std::vector<std::string>{
                  "ID=sample&PassWord=sample&TakeOutText=매장에서 직접 받아가세요.!줄바꿈!주차 가능"
                  "&TakeOutText2=포장 용기는 재활용됩니다.&TakeOutPCText=주문 확인 후 준비합니다.&TakeOutTimes=5"
                  "&TakeOutCarText=차량번호를 적어주세요.&TOBankInfoAlramTEXT=입금 후 알려주세요.&tonoshow=3&TOTime=15"
                  "&TakeOutCarYN=Y&TOWhereYN=Y&TOPayTypeS=N&TODTYN=Y&TOPersonYN=Y&TOTodayYN=N"
                  "&TODTText=드라이브 쓰루 안내&TODTWhere=정문 앞%0D%0A주차장 입구&TODTKitchen=1[Y]12[N]23[Y]3"
                  "&TOEditState=준비"});
    const TakeoutFakeState after = stored();
    // Comparing the whole settings map catches a field that a save without edits would drop or
    // alter.
    EXPECT_EQ(after.settings, before.settings);
    EXPECT_EQ(after.settings.at("TODTWhere"), "정문 앞\r\n주차장 입구");
    EXPECT_EQ(server.requestCount("/program/toloading.php"), 2);
}

TEST_F(TakeoutPage, EditsReachTheBoardsRecordAndEmptyBoxesKeepTheirKeys) {
    frm설정_포장* page = open();
    page->txt노쇼한계->clear();
    page->txt포장준비시간->clear();
    page->chk먹고가기인원->setChecked(false);
    page->chk픽업_포장하기->setChecked(true);
    page->opt변경불가_주문접수이후->setChecked(true);
    // The text holds &, = and %, which have a meaning of their own in a form body, so it reaches
    // the store intact only if they are escaped.
    page->txt안내2->setPlainText(u("1+1 & 할인=10%"));
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    ASSERT_EQ(bodies("/program/tosave.php").size(), 1u);
    EXPECT_NE(bodies("/program/tosave.php")[0].find("&tonoshow=&TOTime=&"), std::string::npos);
    const TakeoutFakeState s = stored();
    EXPECT_EQ(s.personYN, "N");  // what the board and the entry dialogs read
    EXPECT_EQ(s.settings.at("TODTKitchen"), "1[Y]12[Y]23[Y]3");
    EXPECT_EQ(s.settings.at("TOEditState"), "접수");
    EXPECT_EQ(s.settings.at("TakeOutText2"), "1+1 & 할인=10%");
    server.withStore([](FakeStore& st) { EXPECT_EQ(LoginFake(st).toTime, ""); });
    EXPECT_EQ(page->txt안내2->toPlainText(), u("1+1 & 할인=10%"));  // reloaded
}

TEST_F(TakeoutPage, MissingSwitchesClearAndAnUnusableLoadIsNeverSaved) {
    frm설정_포장* page = open();
    // Set after the first opening, so the page has loaded once properly and the second opening
    // below gets the unusable reply.
    server.withStore([](FakeStore& s) { TakeoutFake(s).emptySettingsLoad = true; });
    page->txt안내->setPlainText(u("남는 글"));
    OpenSettingsPage(u("frm설정_포장"));
    // A text missing from the reply leaves its box alone, whereas the switches are cleared and the
    // edit state falls back to 접수.
    EXPECT_EQ(page->txt안내->toPlainText(), u("남는 글"));
    EXPECT_FALSE(page->chk픽업_먹고가기->isChecked());
    EXPECT_FALSE(page->chk먹고가기인원->isChecked());
    EXPECT_TRUE(page->opt변경불가_주문접수이후->isChecked());
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    // Yes was answered, yet no request goes out: the page itself refuses after the unusable load,
    // once the question has been asked.
    EXPECT_EQ(server.requestCount("/program/tosave.php"), 0);
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("포장설정을 저장하시겠습니까?"), u("저장실패, 잠시후 다시 이용해주세요.")}));
    boxes.box.reset();
    boxes.box.answers = {MsgResult::No};
    page->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("포장설정을 저장하시겠습니까?")});
    EXPECT_EQ(page->txt안내->toPlainText(), u("남는 글"));
}

TEST_F(TakeoutPage, PeriodsUseTheirOwnEndpoints) {
    frm설정_포장* page = open();
    UnavailablePeriodsPanel* p = page->periods;
    p->cob불가_종류->setCurrentIndex(8);  // 기타
    p->dtp불가_날짜->setDate(QDate(2026, 2, 3));
    p->cob불가_종료_시->setCurrentIndex(24);
    page->CMD_Click(7);
    // The date is sent even for type 매일, and the hour list reaches 24, so index 24 goes out as
    // endhour=24.
    EXPECT_EQ(bodies("/Admin/holidayzzimaddD.php"),
              std::vector<std::string>{"ID=sample&PassWord=sample&type=매일&reason=기타&day=20260203&starthour=0"
                                       "&startminute=00&endhour=24&endminute=00"});
    ASSERT_EQ(p->SPR->maxRows(), 2);
    boxes.box.answers = {MsgResult::Yes};
    // Clicking column 4 of row 1 deletes that row once confirmed. The body carries the record's
    // own number, not its row, and the added 기타 period moves up to row 1.
    p->SPR_Click(4, 1);
    EXPECT_EQ(bodies("/Admin/holidayzzimdeleteD.php"), std::vector<std::string>{"ID=sample&PassWord=sample&numt=21"});
    ASSERT_EQ(p->SPR->maxRows(), 1);
    EXPECT_EQ(p->SPR->text(2, 1), u("기타"));
    EXPECT_EQ(server.requestCount("/Admin/holidayzzimadd.php"), 0);
    EXPECT_EQ(server.requestCount("/Admin/holidayzzimdelete.php"), 0);
    // The reservation list is untouched.
    server.withStore([](FakeStore& s) { EXPECT_EQ(FakeUnavailablePeriods::of(s).reservation.size(), 2u); });
}

TEST_F(TakeoutPage, EnterMovesOnInTheTransferPopupButBreaksLinesInTheGuidance) {
    frm설정_포장* page = open();
    page->activateWindow();
    // Focus needs an active window: without one focusWidget() is null, and the checks that focus
    // has left a box would pass for nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    page->txt안내->setPlainText(u("a"));
    page->txt안내->setFocus();
    page->txt안내->moveCursor(QTextCursor::End);
    QTest::keyClick(page->txt안내, Qt::Key_Return);
    EXPECT_EQ(page->txt안내->toPlainText(), u("a\n"));
    page->txt송금시팝업내용->setFocus();
    ASSERT_TRUE(page->txt송금시팝업내용->hasFocus());
    QTest::keyClick(page->txt송금시팝업내용, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), page->txt송금시팝업내용);
    EXPECT_EQ(page->txt송금시팝업내용->toPlainText(), u("입금 후 알려주세요."));
    page->txt노쇼한계->setFocus();
    QTest::keyClick(page->txt노쇼한계, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), page->txt노쇼한계);
}

}  // namespace frm_settings_takeout_test
