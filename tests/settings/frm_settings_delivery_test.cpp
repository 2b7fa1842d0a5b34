/*
 * Checks the delivery settings page against a fake HTTP server: what a load puts into the controls
 * and what a click on a numbered button sends back. The fixture opens the page, answers message
 * boxes from a prepared list and records request bodies, traces and the caption. Where the load
 * itself matters, a test changes the fake store through withStore before opening the page; after a
 * save it compares stored() copies or raw bodies. Clicks are made by calling CMD_Click with a
 * button's index, so the indexes here must match the page's own numbering.
 */
#include "common/server_request.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/fake_server.h"
#include "settings/ui/frm_settings_basic.h"
#include "settings/ui/frm_settings_delivery.h"
#include "state/program_state.h"
#include "settings/settings_page_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace frm_settings_delivery_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class DeliveryPage : public SettingsPageTest<frm설정_배달> {
protected:
    // One test also loads the basic settings page, so that page is unloaded here before the base
    // class tears down the rest.
    void TearDown() override {
        UnloadForm<frm설정_기본>();
        SettingsPageTest::TearDown();
    }
    frm설정_배달* open() { return openPage("frm설정_배달"); }
    // Returns a copy taken inside withStore, so a test can keep the state from before a save and
    // compare it with the state after, without holding a reference into the server's store.
    FakeDeliverySettings stored() {
        FakeDeliverySettings copy;
        server.withStore([&](FakeStore& s) { copy = FakeDeliverySettings::of(s); });
        return copy;
    }
};

TEST_F(DeliveryPage, ShowsTheStoresSettings) {
    frm설정_배달* page = open();
    EXPECT_EQ(caption, u("[ 주문설정 - 배달설정 ]"));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->txt원산지->toPlainText(), u("쌀: 국내산\n돼지고기: 국내산"));
    EXPECT_EQ(page->txt계좌안내->toPlainText(), u("샘플은행 123-456-789012\n예금주 샘플매장"));
    EXPECT_TRUE(page->chk계좌안내사용->isChecked());
    EXPECT_FALSE(page->chk결제방법사용안함->isChecked());
    EXPECT_EQ(page->txt최소주문금액->text(), u("12000"));
    EXPECT_TRUE(page->opt구역별[0]->isChecked());
    EXPECT_TRUE(page->opt가격별[1]->isChecked());
    // Grid cells are read as text(column, row), with data rows counted from 1. In the fee table
    // column 2 is the district and column 4 the X that deletes the row.
    ASSERT_EQ(page->SPR[0]->maxRows(), 2);
    EXPECT_EQ(page->SPR[0]->text(2, 2), u("삼성동"));
    EXPECT_EQ(page->SPR[0]->text(4, 2), u("X"));
    EXPECT_EQ(page->SPR[1]->maxRows(), 0);
    ASSERT_EQ(page->SPR[2]->maxRows(), 2);
    EXPECT_EQ(page->SPR[2]->text(2, 1), u("오전 11시 30분"));
    EXPECT_TRUE(page->opt당일_일괄배송[0]->isChecked());
    EXPECT_TRUE(page->opt지정일[1]->isChecked());
    EXPECT_EQ(page->txt지정일[1]->text(), u("2"));
    EXPECT_TRUE(page->opt지정일_지정일[1]->isChecked());
    EXPECT_TRUE(page->opt지정일_당일[0]->isChecked());
    EXPECT_FALSE(page->chk퀵날짜선택없음->isChecked());
    EXPECT_TRUE(page->chk택배날짜선택없음->isChecked());
    EXPECT_TRUE(mainLog().contains(u("  [frm설정_배달→Form_Activate] Enter")));

    screenshot(page, u("frm설정_배달"));
}

TEST_F(DeliveryPage, UnchangedSavesSendBackWhatWasLoaded) {
    const FakeDeliverySettings before = stored();
    frm설정_배달* page = open();
    // One answer is enough: the settings save asks for confirmation and the hours save does not,
    // which the message list at the end of the test confirms.
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    page->CMD_Click(19);
    const FakeDeliverySettings after = stored();
    EXPECT_EQ(after.options, before.options);
    EXPECT_EQ(after.hours, before.hours);
    ASSERT_EQ(bodies("/program/deliverytimesave.php").size(), 1u);
    // The body is compared as one string, so field order and trailing spaces count too. Traced
    // from the loaded page: the 2 in txt지정일[1] becomes SettingTime[2] in DeliveryTimeSetting2_2,
    // while the unticked chk퀵날짜선택없음 and the ticked chk택배날짜선택없음 become the two visiblenone fields,
    // N and Y.
    EXPECT_EQ(bodies("/program/deliverytimesave.php")[0],
              "ID=sample&PassWord=sample&DeliveryTimeSettingType=0"
              "&DeliveryTimeSetting1=SettingText[1]SettingText <time1>오전 11시 30분</time1><time2>11:30</time2>"
              "<time1>오후 5시 00분</time1><time2>17:00</time2>"
              "&DeliveryTimeSetting2=SettingText[0]SettingText SettingTime[0]SettingTime "
              "&DeliveryTimeSetting1_visiblenone=N&DeliveryTimeSettingType2=1"
              "&DeliveryTimeSetting1_2=SettingText[0]SettingText "
              "&DeliveryTimeSetting2_2=SettingText[1]SettingText SettingTime[2]SettingTime "
              "<time1>오후 2시 00분</time1><time2>14:00</time2>&DeliveryTimeSetting2_visiblenone=Y");
    ASSERT_EQ(bodies("/program/deliverysave.php").size(), 1u);
    // Line breaks inside a text travel as the marker !줄바꿈!, and fee rows as plusdong and plusprice
    // pairs run together in grid order. The empty second fee table still sends DeliveryTip2, with
    // nothing after the equals sign.
    EXPECT_EQ(bodies("/program/deliverysave.php")[0],
              "ID=sample&PassWord=sample"
              "&DeliveryBankT=BANKYN[Y]BANKYN BANKTEXT[샘플은행 123-456-789012!줄바꿈!예금주 샘플매장]BANKTEXT"
              "&DeliveryPayTypeNo=N&DeliveryInfoT=샘플매장 배달 서비스입니다.&DeliveryPlusT=2만원 이상 주문 시 음료 증정"
              "&DeliveryWhereT=쌀: 국내산!줄바꿈!돼지고기: 국내산&DeliveryOrderT=주문 후 40분 안에 도착합니다."
              "&DeliverySetting1=Y&DeliveryQuickSetting=Y&DeliveryMinP=12000&deliveryheadert1=퀵 배달 안내"
              "&DeliveryETCInfo=요청사항을 적어주세요.&deliveryheadert2=택배 배송 안내"
              "&DeliveryETCInfo2=부재 시 문 앞에 놓아주세요.&DeliveryBankInfoAlramTEXT=입금 확인 후 조리를 시작합니다."
              "&DeliverySetting2=0&DeliveryMinPrice=30000&DeliveryMinPrice2=3000"
              "&DeliveryTip=<plusdong>역삼동</plusdong><plusprice>2000</plusprice><plusdong>삼성동</plusdong><plusprice>3000</plusprice>"
              "&DeliverySetting2_2=1&DeliveryMinPrice_2=50000&DeliveryMinPrice2_2=4000&DeliveryTip2=");
    const QString log = traces();
    EXPECT_TRUE(log.contains(u("Save_설정() ... ") + server.baseUrl() + u("/program/deliverysave.php?ID=sample&PassWord=***&")));
    EXPECT_TRUE(log.contains(u("Save_배달시간() ... ") + server.baseUrl() +
                             u("/program/deliverytimesave.php?ID=sample&PassWord=***&")));
    EXPECT_FALSE(log.contains(u("PassWord=sample")));
    // Each save reloads its half of the page.
    EXPECT_EQ(server.requestCount("/program/deliveryloading.php"), 2);
    // The 2 is the load at opening plus the one after the save.
    EXPECT_EQ(server.requestCount("/program/deliverytimeloading.php"), 2);
    EXPECT_TRUE(boxes.box.texts() == QStringList{u("배달설정을 저장하시겠습니까?")});
}

TEST_F(DeliveryPage, EditsArriveAsTyped) {
    frm설정_배달* page = open();
    // Characters such as & + % = have a meaning of their own in a form body, so the text arrives
    // whole only if it is escaped on the way.
    page->txt매장소개->setPlainText(u("A&B+C%=\n둘째 줄"));
    // The thousands comma is dropped: 15,000 is stored, and shown after the reload, as 15000.
    page->txt최소주문금액->setText(u("15,000"));
    // Picking this option changes DeliverySetting2 from the loaded 0 to 2.
    page->opt착불[0]->setChecked(true);
    page->SPR_Click(0, 4, 1);  // deletes 역삼동
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    const FakeDeliverySettings s = stored();
    EXPECT_EQ(s.options.at("DeliveryInfoT"), "A&B+C%=!줄바꿈!둘째 줄");
    EXPECT_EQ(s.options.at("DeliveryMinP"), "15000");
    EXPECT_EQ(s.options.at("DeliverySetting2"), "2");
    EXPECT_EQ(s.options.at("DeliveryTip"), "<plusdong>삼성동</plusdong><plusprice>3000</plusprice>");
    EXPECT_EQ(page->txt매장소개->toPlainText(), u("A&B+C%=\n둘째 줄"));  // reloaded
    EXPECT_EQ(page->txt최소주문금액->text(), u("15000"));
}

TEST_F(DeliveryPage, NoSendsNothing) {
    frm설정_배달* page = open();
    page->txt매장소개->setPlainText(u("바뀜"));
    boxes.box.answers = {MsgResult::No};
    page->CMD_Click(6);
    EXPECT_EQ(server.requestCount("/program/deliverysave.php"), 0);
    // Still the one load from opening. A reload here would wipe the typed text, which has to stay
    // after a No.
    EXPECT_EQ(server.requestCount("/program/deliveryloading.php"), 1);
    EXPECT_EQ(page->txt매장소개->toPlainText(), u("바뀜"));
}

TEST_F(DeliveryPage, APageTheServerDidNotFillIsNeverSaved) {
    // Set before the page opens so that its very first load comes back empty. The page then shows
    // mere defaults, and saving those would overwrite the store's real settings.
    server.withStore([](FakeStore& s) { FakeDeliverySettings::of(s).emptyLoads = true; });
    frm설정_배달* page = open();
    EXPECT_EQ(page->SPR[0]->maxRows(), 0);
    EXPECT_EQ(page->txt지정일[0]->text(), u("0"));
    EXPECT_TRUE(page->chk퀵날짜선택없음->isChecked());
    // Again a single Yes: button 11 goes to the hours save, which asks nothing. Both saves must
    // stop before any request, each with its own failure message.
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    page->CMD_Click(11);
    EXPECT_EQ(server.requestCount("/program/deliverysave.php"), 0);
    EXPECT_EQ(server.requestCount("/program/deliverytimesave.php"), 0);
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("배달설정을 저장하시겠습니까?"), u("저장실패, 잠시후 다시 이용해주세요."),
                                              u("저장실패, 잠시후 다시 이용해주세요.")}));
    // A failed save request says so and keeps the page as typed.
    server.withStore([](FakeStore& s) { FakeDeliverySettings::of(s).emptyLoads = false; });
    // Form_Activate loads when this flag is set, so setting it by hand makes the page load again,
    // now from a server that fills it.
    page->m_FirstActivated = true;
    page->Form_Activate();
    page->txt매장소개->setPlainText(u("입력"));
    boxes.box.reset();
    boxes.box.answers = {MsgResult::Yes};
    // The save sends g_LoginPW along, so a wrong value is enough to have it refused. The right one
    // is put back straight after the click.
    g_Shell.g_LoginPW = u("wrong");  // the server refuses
    page->CMD_Click(6);
    g_Shell.g_LoginPW = u("sample");
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("배달설정을 저장하시겠습니까?"), u("저장실패, 잠시후 다시 이용해주세요.")}));
    EXPECT_EQ(page->txt매장소개->toPlainText(), u("입력"));
}

TEST_F(DeliveryPage, OpenersReloadAndTheOwnTabOnlyLogs) {
    frm설정_배달* page = open();
    // Button 4 is this page's own tab. It writes to the log but loads nothing, so the count stays
    // at the one load from opening.
    page->CMD_Click(4);
    EXPECT_EQ(server.requestCount("/program/deliveryloading.php"), 1);
    EXPECT_TRUE(mainLog().contains(u("CMD_Click Start CMD(4).Enabled := True")));
    EXPECT_TRUE(mainLog().contains(u("CMD_Click NextStep")));
    EXPECT_TRUE(page->CMD[4]->isEnabled());

    // This text is never saved. It shows that coming back through another page's tab reloads,
    // because the stored text replaces it further down.
    page->txt매장소개->setPlainText(u("덮어쓸 내용"));
    page->CMD_Click(0);
    EXPECT_EQ(caption, u("[ 주문설정 - 기본설정 ]"));
    ASSERT_TRUE(FormLoaded<frm설정_기본>());
    EXPECT_TRUE(mainLog().contains(u("  [frm설정_기본→Form_Activate] Enter")));
    EXPECT_TRUE(page->isVisible());  // stays loaded behind
    Form<frm설정_기본>()->CMD_Click(4);
    EXPECT_EQ(caption, u("[ 주문설정 - 배달설정 ]"));
    EXPECT_EQ(server.requestCount("/program/deliveryloading.php"), 2);
    EXPECT_EQ(page->txt매장소개->toPlainText(), u("샘플매장 배달 서비스입니다."));
    // Called directly, without a tab click before it, activation logs Quit and sends no request.
    page->Form_Activate();
    EXPECT_TRUE(mainLog().contains(u("  [frm설정_배달→Form_Activate] Quit")));
    EXPECT_EQ(server.requestCount("/program/deliveryloading.php"), 2);
}

TEST_F(DeliveryPage, EnterAddsFeeRowsBreaksLinesAndOtherwiseMovesOn) {
    frm설정_배달* page = open();
    // Focus checks need an active window, since Qt does not report hasFocus for a widget in an
    // inactive one.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    page->txt동[0]->setFocus();
    // The new row takes the name without its outer spaces and the fee without its comma, and both
    // inputs are then cleared for the next entry.
    page->txt동[0]->setText(u(" 대치동 "));
    page->txt배달료[0]->setText(u("2,500"));
    QTest::keyClick(page->txt배달료[0], Qt::Key_Return);
    ASSERT_EQ(page->SPR[0]->maxRows(), 3);
    EXPECT_EQ(page->SPR[0]->text(2, 3), u("대치동"));
    EXPECT_EQ(page->SPR[0]->text(3, 3), u("2500"));
    EXPECT_EQ(page->SPR[0]->text(4, 3), u("X"));
    EXPECT_TRUE(page->txt동[0]->text().isEmpty());
    EXPECT_TRUE(page->txt배달료[0]->text().isEmpty());

    // A fee without a district adds no row, shows the message and leaves the typed fee in place.
    page->txt배달료[1]->setText(u("100"));
    QTest::keyClick(page->txt배달료[1], Qt::Key_Return);
    EXPECT_EQ(page->SPR[1]->maxRows(), 0);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("동이름을 입력하세요!")});
    EXPECT_EQ(page->txt배달료[1]->text(), u("100"));

    page->txt송금시팝업내용->setPlainText(u("첫"));
    // The key press inserts at the cursor, so the cursor goes to the end first for the break to
    // land after the text.
    page->txt송금시팝업내용->moveCursor(QTextCursor::End);
    QTest::keyClick(page->txt송금시팝업내용, Qt::Key_Return);
    EXPECT_EQ(page->txt송금시팝업내용->toPlainText(), u("첫\n"));

    // In a one-line box Enter passes the focus on and leaves the value as it was.
    page->txt최소주문금액->setFocus();
    ASSERT_TRUE(page->txt최소주문금액->hasFocus());
    QTest::keyClick(page->txt최소주문금액, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), page->txt최소주문금액);
    EXPECT_EQ(page->txt최소주문금액->text(), u("12000"));
}

TEST_F(DeliveryPage, TimeRowsSideTabsAndTheSameDayChoice) {
    frm설정_배달* page = open();
    // Hour index 24 with minute index 0 gives 24:00, and hour 23 with minute index 5 gives 23:50,
    // as minutes go in steps of ten. The later time is added first to show that rows stand in
    // clock order, not in order of entry.
    page->cob당일_시[0]->setCurrentIndex(24);
    page->cob당일_분[0]->setCurrentIndex(0);
    page->CMD_Click(9);
    page->cob당일_시[0]->setCurrentIndex(23);
    page->cob당일_분[0]->setCurrentIndex(5);
    page->CMD_Click(9);
    QStringList clocks;
    for (int r = 1; r <= page->SPR[2]->maxRows(); ++r) clocks.append(page->SPR[2]->text(3, r));
    EXPECT_EQ(clocks, (QStringList{u("11:30"), u("17:00"), u("23:50"), u("24:00")}));
    // Column 2 words the same time on a twelve-hour clock, where 24:00 becomes 오후 12시.
    EXPECT_EQ(page->SPR[2]->text(2, 4), u("오후 12시 00분"));
    page->SPR_Click(2, 4, 0);  // header row: nothing
    page->SPR_Click(2, 0, 1);  // row number: nothing
    EXPECT_EQ(page->SPR[2]->maxRows(), 4);
    // Column 4 deletes the row and those below move up, so 17:00 is now first.
    page->SPR_Click(2, 4, 1);
    EXPECT_EQ(page->SPR[2]->text(3, 1), u("17:00"));

    // Buttons 16 and 13 bring up the second panel of the hours and of the fees; the first panel of
    // each pair is hidden in exchange.
    page->CMD_Click(16);
    EXPECT_TRUE(page->fr시간[1]->isVisible());
    EXPECT_FALSE(page->fr시간[0]->isVisible());
    page->CMD_Click(13);
    EXPECT_TRUE(page->fr요금[1]->isVisible());
    EXPECT_FALSE(page->fr요금[0]->isVisible());

    // Choosing this option resets its day count from the loaded 2 to 0.
    page->opt지정일_당일[1]->setChecked(true);
    EXPECT_EQ(page->txt지정일[1]->text(), u("0"));
    // The day count is typed before its option is chosen and must survive that: 3 is stored as
    // SettingTime[3] and still shown after the save.
    page->txt지정일[0]->setText(u("3"));
    page->opt지정일_지정일[0]->setChecked(true);
    page->CMD_Click(11);
    EXPECT_EQ(stored().hours.at("DeliveryTimeSetting2"), "SettingText[0]SettingText SettingTime[3]SettingTime ");
    EXPECT_EQ(page->txt지정일[0]->text(), u("3"));
    EXPECT_TRUE(page->opt지정일_지정일[0]->isChecked());
}

}  // namespace frm_settings_delivery_test
