/*
 * Checks the reservation settings page and the list of unavailable periods on it against a fake
 * server. The two parts are stored apart: button 6 saves the page's options after a question and
 * reloads them, while button 7 adds a period and a click on a row's X deletes one, each with its
 * own request. Tests shape the fake store first, open the page so that the load picks it up, then
 * compare request bodies and stored() with what was expected. Much of the checking concerns the
 * cancellation deadline, which is stored in minutes but shown in an hours box and a minutes box.
 */
#include "common/server_request.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/fake_server.h"
#include "settings/ui/frm_settings_reservation.h"
#include "state/program_state.h"
#include "settings/settings_page_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace frm_settings_reservation_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class ReservationPage : public SettingsPageTest<frm설정_예약> {
protected:
    frm설정_예약* open() { return openPage("frm설정_예약"); }
    // The copy is made inside withStore, so the snapshot stays unchanged while later saves alter
    // the store.
    FakeReservationSettings stored() {
        FakeReservationSettings copy;
        server.withStore([&](FakeStore& s) { copy = FakeReservationSettings::of(s); });
        return copy;
    }
};

TEST_F(ReservationPage, ShowsTheStoresOptionsAndPeriods) {
    frm설정_예약* page = open();
    EXPECT_EQ(caption, u("[ 주문설정 - 예약설정 ]"));
    EXPECT_EQ(page->txt안내메세지->toPlainText(), u("예약 시간 10분 전까지 와주세요.\n늦으면 취소될 수 있습니다."));
    // The stored deadline is 150 minutes: 150 / 60 gives 2 hours, with 30 minutes left over. The
    // fixed sentence checked below is built from the same two numbers.
    EXPECT_EQ(page->txt취소_시->text(), u("2"));
    EXPECT_EQ(page->txt취소_분->text(), u("30"));
    EXPECT_TRUE(page->txt고정내용->toPlainText().endsWith(u("예약 변경/취소는 2 : 30분 까지만 가능합니다.")));
    // Two options share one stored number. The chosen one shows it and has its box enabled, while
    // the other option's box stays disabled.
    EXPECT_TRUE(page->opt현재시간->isChecked());
    EXPECT_EQ(page->txt현재시간->text(), u("30"));
    EXPECT_TRUE(page->txt현재시간->isEnabled());
    EXPECT_FALSE(page->txt당일이후->isEnabled());
    EXPECT_EQ(page->cob인원구분->currentIndex(), 1);
    EXPECT_TRUE(page->chk좌석종류_사용->isChecked());
    EXPECT_TRUE(page->opt다솜터_예약사용->isChecked());
    EXPECT_FALSE(page->m_EventPrevent);
    // Only the reservation records: the takeout period is not listed.
    ASSERT_EQ(page->periods->SPR->maxRows(), 2);
    EXPECT_EQ(page->periods->SPR->text(1, 1), u("11"));
    EXPECT_EQ(page->periods->SPR->text(3, 1), u("매일 15:00 ~ 17:00"));
    EXPECT_EQ(page->periods->SPR->text(3, 2), u("2026-12-24 - 하루종일"));
    EXPECT_EQ(page->periods->SPR->text(4, 2), u("X"));
    EXPECT_TRUE(traces().contains(u("Load_예약불가시간() ... ")));
    EXPECT_TRUE(mainLog().contains(u("  [frm설정_예약→Form_Load] Enter")));

    screenshot(page, u("frm설정_예약"));
}

TEST_F(ReservationPage, AnUnchangedSaveSendsBackWhatWasLoaded) {
    const FakeReservationSettings before = stored();
    frm설정_예약* page = open();
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    ASSERT_EQ(bodies("/program/zzimsave.php").size(), 1u);
    // The deadline goes out twice: zzimedittime is the total, 150, and zzimedittime2 keeps the
    // boxes apart as hours in minutes and minutes, 120:30. Comparing the whole string fixes the
    // field order as well.
    EXPECT_EQ(bodies("/program/zzimsave.php")[0],
              "ID=sample&PassWord=sample&ZZimText2=전화 또는 앱으로 예약하세요.&zzimServiceT=예약 시 음료 1잔 무료"
              "&ZZimText=예약 시간 10분 전까지 와주세요.!줄바꿈!늦으면 취소될 수 있습니다.&ZZimText3=코스 요리 가능"
              "&zzimurl=https://booking.example/sample&zzimedittime=150&zzimedittime2=120:30&zzimtime=30"
              "&zzimtimeselect=0&standshit=Y&zzimMenu=N&ZZimBookingYN=N&ZZimBookingText=계약금 안내"
              "&ZZimPersonSetting=N&ZZimSMSSetting1=Y&ZZimSMSSetting2=Y&ZZimSMSText=예약이 확정되었습니다."
              "&persontype=1&zzimnoshow=2&zzimselect=0");
    EXPECT_EQ(stored().values, before.values);
    EXPECT_EQ(server.requestCount("/program/zzimloading.php"), 2);  // reloaded
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), 1);  // the list is not
    EXPECT_EQ(boxes.box.texts(), QStringList{u("예약설정을 저장하시겠습니까?")});
}

TEST_F(ReservationPage, DeadlineAndChoicesAsTheStoreHasThem) {
    server.withStore([](FakeStore& s) {
        auto& v = FakeReservationSettings::of(s).values;
        // Minus five minutes splits into 0 hours and -5 minutes, so the sign ends up in the
        // minutes box.
        v["zzimedittime"] = "-5";
        v["zzimtimeselect"] = "1";
        // An empty number is shown as 0 in the box of the chosen option.
        v["zzimtime"] = "";
        // No entry of the combo box matches 3, so none is selected. The save further down then
        // sends that state as -1.
        v["persontype"] = "3";
    });
    frm설정_예약* page = open();
    EXPECT_EQ(page->txt취소_시->text(), u("0"));
    EXPECT_EQ(page->txt취소_분->text(), u("-5"));
    EXPECT_TRUE(page->opt당일이후->isChecked());
    EXPECT_EQ(page->txt당일이후->text(), u("0"));
    EXPECT_FALSE(page->txt현재시간->isEnabled());
    EXPECT_EQ(page->cob인원구분->currentIndex(), -1);  // a new page: nothing chosen

    // Choosing the other option enables its own box.
    page->opt현재시간->click();
    EXPECT_TRUE(page->txt현재시간->isEnabled());
    EXPECT_FALSE(page->txt당일이후->isEnabled());
    // From here on the typed values count: 1.5 hours are 90 minutes, plus 0 minutes gives a total
    // of 90 and the pair 90:0.
    page->txt현재시간->setText(u("45"));
    page->txt취소_시->setText(u("1.5"));
    page->txt취소_분->setText(u("0"));
    page->txt안내메세지->setPlainText(u("A&B+C"));
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    const auto& v = stored().values;
    EXPECT_EQ(v.at("zzimedittime"), "90");
    EXPECT_EQ(v.at("zzimedittime2"), "90:0");
    EXPECT_EQ(v.at("persontype"), "-1");
    EXPECT_EQ(v.at("zzimtimeselect"), "0");
    EXPECT_EQ(v.at("zzimtime"), "45");
    EXPECT_EQ(v.at("ZZimText"), "A&B+C");
}

// A deadline the two boxes cannot show as the store holds it (negative, no number, empty) goes
// back untouched when staff leave it alone: the save is sent, nothing is refused, and the store
// keeps every value it had. Typed into, the deadline counts what was typed and, for the box
// left alone, the number the load put there.
TEST_F(ReservationPage, ADeadlineLeftAloneGoesBackAsStored) {
    // One round for each kind of deadline the boxes cannot show: negative, not a number, and
    // empty.
    for (const char* held : {"-5", "Y", ""}) {
        SCOPED_TRACE(held);
        server.withStore([&](FakeStore& s) {
            auto& v = FakeReservationSettings::of(s).values;
            v["zzimedittime"] = held;
            v["zzimedittime2"] = std::string("0:") + held;
        });
        // Taken after the store was changed for this round, so the comparison below is with the
        // odd value itself.
        const FakeReservationSettings before = stored();
        frm설정_예약* page = open();
        boxes.box.reset();
        boxes.box.answers = {MsgResult::Yes};
        // Bodies pile up over the rounds, so the check is for one more than before and not for a
        // fixed count.
        const size_t saves = bodies("/program/zzimsave.php").size();
        page->CMD_Click(6);
        EXPECT_EQ(boxes.box.texts(), QStringList{u("예약설정을 저장하시겠습니까?")});
        EXPECT_EQ(bodies("/program/zzimsave.php").size(), saves + 1);
        EXPECT_EQ(stored().values, before.values);
    }
    frm설정_예약* page = open();  // "" shows hours as they were and minutes 0
    // The hours are typed and the minutes keep the 0 from the load: 1 * 60 + 0 = 60, sent also as
    // the pair 60:0.
    page->txt취소_시->setText(u("1"));
    boxes.box.reset();
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    EXPECT_EQ(stored().values.at("zzimedittime"), "60");
    EXPECT_EQ(stored().values.at("zzimedittime2"), "60:0");
    server.withStore([](FakeStore& s) { FakeReservationSettings::of(s).values["zzimedittime"] = "-5"; });
    page = open();
    // Selecting the text first makes the typed key replace the 0; otherwise the 2 would be added
    // to it. With the untouched -5 the total is 2 * 60 - 5 = 115, and the pair is 120:-5.
    page->txt취소_시->selectAll();
    QTest::keyClicks(page->txt취소_시, u("2"));  // typed by staff over the "0" the load gave
    boxes.box.reset();
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("예약설정을 저장하시겠습니까?")});
    EXPECT_EQ(stored().values.at("zzimedittime"), "115");
    EXPECT_EQ(stored().values.at("zzimedittime2"), "120:-5");
}

TEST_F(ReservationPage, EmptyDeadlineAndOneOutOfRange) {
    // With an empty deadline the minutes show 0, while the hours box and the fixed sentence stay
    // blank because this is the page's first load.
    server.withStore([](FakeStore& s) { FakeReservationSettings::of(s).values["zzimedittime"] = ""; });
    frm설정_예약* page = open();
    EXPECT_EQ(page->txt취소_분->text(), u("0"));
    EXPECT_EQ(page->txt취소_시->text(), u(""));
    EXPECT_EQ(page->txt고정내용->toPlainText(), u(""));

    // No leaves the page as it is, the empty hours included.
    boxes.box.answers = {MsgResult::No};
    page->CMD_Click(6);
    EXPECT_EQ(page->txt취소_시->text(), u(""));
    EXPECT_EQ(server.requestCount("/program/zzimsave.php"), 0);

    // 546 * 60 + 8 = 32768, one more than a signed 16-bit number can hold. The save is refused
    // before the question is asked, so no answer is prepared and the failure message stands alone.
    page->txt취소_시->setText(u("546"));
    page->txt취소_분->setText(u("8"));
    boxes.box.reset();
    page->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_EQ(server.requestCount("/program/zzimsave.php"), 0);
}

TEST_F(ReservationPage, APageTheServerDidNotFillIsNeverSaved) {
    // Set before opening, so the page never receives the store's values and a save would replace
    // them with the design's texts.
    server.withStore([](FakeStore& s) { FakeReservationSettings::of(s).emptyLoads = true; });
    frm설정_예약* page = open();
    EXPECT_EQ(page->txtURL->text(), u("https://example.com/booking"));  // the design's text stays
    boxes.box.answers = {MsgResult::Yes};
    page->CMD_Click(6);
    EXPECT_EQ(server.requestCount("/program/zzimsave.php"), 0);
    // Unlike a deadline out of range, this refusal comes after the question has been answered with
    // Yes.
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("예약설정을 저장하시겠습니까?"), u("저장실패, 잠시후 다시 이용해주세요.")}));

    // A refused save is shown, and the page keeps what was typed.
    server.withStore([](FakeStore& s) { FakeReservationSettings::of(s).emptyLoads = false; });
    // Opening the page again loads it from the server that now fills it, which makes it ready for
    // saving. The save below therefore does go out and is turned down by the server because of the
    // password.
    OpenSettingsPage(u("frm설정_예약"));
    page->txt예약메뉴->setPlainText(u("입력"));
    boxes.box.reset();
    boxes.box.answers = {MsgResult::Yes};
    g_Shell.g_LoginPW = u("wrong");
    page->CMD_Click(6);
    g_Shell.g_LoginPW = u("sample");
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("예약설정을 저장하시겠습니까?"), u("저장실패, 잠시후 다시 이용해주세요.")}));
    EXPECT_EQ(page->txt예약메뉴->toPlainText(), u("입력"));
}

TEST_F(ReservationPage, PeriodsAreAddedAndDeleted) {
    frm설정_예약* page = open();
    UnavailablePeriodsPanel* p = page->periods;
    // The input row starts on its first items, the picker disabled.
    EXPECT_EQ(p->cob불가_날짜선택->currentText(), u("매일"));
    EXPECT_EQ(p->cob불가_종류->currentText(), u("예약마감"));
    EXPECT_FALSE(p->dtp불가_날짜->isEnabled());

    p->cob불가_종류->setCurrentIndex(1);  // 쉬는시간
    // Hour indexes equal the hour, and minute index 3 stands for 30. The start minute is left on
    // its first item, 00.
    p->cob불가_시작_시->setCurrentIndex(15);
    p->cob불가_종료_시->setCurrentIndex(17);
    p->cob불가_종료_분->setCurrentIndex(3);
    // The picker is disabled for 매일, yet its date is still sent as the day field, as the body
    // below shows.
    p->dtp불가_날짜->setDate(QDate(2026, 5, 6));
    // Adding asks no question. After it the list shows the new period as a third row.
    page->CMD_Click(7);
    ASSERT_EQ(bodies("/Admin/holidayzzimadd.php").size(), 1u);
    EXPECT_EQ(bodies("/Admin/holidayzzimadd.php")[0],
              "ID=sample&PassWord=sample&type=매일&reason=쉬는시간&day=20260506&starthour=15&startminute=00"
              "&endhour=17&endminute=30");
    ASSERT_EQ(p->SPR->maxRows(), 3);
    EXPECT_EQ(p->SPR->text(3, 3), u("매일 15:00 ~ 17:30"));
    EXPECT_TRUE(traces().contains(u("Save_예약불가시간() ... ")));

    // A whole day on a chosen date.
    p->cob불가_날짜선택->setCurrentIndex(1);
    // The selection was changed in code, so the test calls the handler itself. It enables the date
    // picker for the 선택 kind.
    p->dayKindClicked();
    EXPECT_TRUE(p->dtp불가_날짜->isEnabled());
    // Ticking the whole day disables the time boxes and sets them back to their first item. The
    // request then carries 24:00 for both start and end, which the list shows as 하루종일. Reason and
    // date are still those of the period added before.
    p->chk불가_하루종일->click();
    EXPECT_FALSE(p->cob불가_시작_시->isEnabled());
    EXPECT_EQ(p->cob불가_시작_시->currentIndex(), 0);
    page->CMD_Click(7);
    EXPECT_EQ(bodies("/Admin/holidayzzimadd.php")[1],
              "ID=sample&PassWord=sample&type=선택&reason=쉬는시간&day=20260506&starthour=24&startminute=00"
              "&endhour=24&endminute=00");
    EXPECT_EQ(p->SPR->text(3, 4), u("2026-05-06 - 하루종일"));

    // A refused add says so and keeps the inputs.
    server.withStore([](FakeStore& s) { FakeUnavailablePeriods::of(s).refuseChanges = true; });
    page->CMD_Click(7);
    // The failure message is the only one so far, which also shows that the two earlier adds
    // raised no box.
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_TRUE(p->chk불가_하루종일->isChecked());
    EXPECT_EQ(p->cob불가_날짜선택->currentText(), u("선택"));
    EXPECT_EQ(p->SPR->maxRows(), 4);
    server.withStore([](FakeStore& s) { FakeUnavailablePeriods::of(s).refuseChanges = false; });

    // Clicks outside the data rows do nothing; No to the question sends nothing.
    boxes.box.reset();
    // In turn: the header row, the row number column, and row 9 of a list that has four rows.
    p->SPR_Click(4, 0);
    p->SPR_Click(0, 1);
    p->SPR_Click(4, 9);
    EXPECT_TRUE(boxes.box.texts().isEmpty());
    boxes.box.answers = {MsgResult::No};
    // The deletion is asked about first. Once confirmed, the request names the period by the
    // number in column 1, here 12, not by its row.
    p->SPR_Click(4, 2);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("해당 건을 삭제하시겠습니까?")});
    EXPECT_EQ(server.requestCount("/Admin/holidayzzimdelete.php"), 0);
    EXPECT_EQ(p->SPR->maxRows(), 4);
    boxes.box.answers = {MsgResult::Yes};
    p->SPR_Click(4, 2);
    EXPECT_EQ(bodies("/Admin/holidayzzimdelete.php"), std::vector<std::string>{"ID=sample&PassWord=sample&numt=12"});
    ASSERT_EQ(p->SPR->maxRows(), 3);
    // The row below has moved up: 100 is the number of the first period added in this test.
    EXPECT_EQ(p->SPR->text(1, 2), u("100"));
    EXPECT_TRUE(traces().contains(u("Delete_예약불가시간() ... ")));
    // The takeout list is untouched.
    server.withStore([](FakeStore& s) { EXPECT_EQ(FakeUnavailablePeriods::of(s).takeout.size(), 1u); });
}

TEST_F(ReservationPage, InputClicksWaitForTheFirstLoad) {
    // Form creates the page without opening it, so the first load has not run and m_EventPrevent
    // is still set. While it is, the two handlers called below leave the controls as they are.
    frm설정_예약* page = Form<frm설정_예약>();
    EXPECT_TRUE(page->m_EventPrevent);
    page->periods->cob불가_날짜선택->setCurrentIndex(1);
    page->periods->dayKindClicked();
    EXPECT_FALSE(page->periods->dtp불가_날짜->isEnabled());
    // setChecked ticks the box without a click, and calling the handler directly afterwards must
    // still leave the start time enabled.
    page->periods->chk불가_하루종일->setChecked(true);
    page->periods->wholeDayClicked();
    EXPECT_TRUE(page->periods->cob불가_시작_시->isEnabled());
}

TEST_F(ReservationPage, EnterMovesOnExceptInTheTextBoxes) {
    frm설정_예약* page = open();
    // The window has to be active before focus can be checked.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    page->txt알림문자->setPlainText(u("첫"));
    page->txt알림문자->setFocus();
    page->txt알림문자->moveCursor(QTextCursor::End);
    QTest::keyClick(page->txt알림문자, Qt::Key_Return);
    EXPECT_EQ(page->txt알림문자->toPlainText(), u("첫\n"));
    page->txt노쇼한계->setFocus();
    ASSERT_TRUE(page->txt노쇼한계->hasFocus());
    // In a one-line box the same key moves the focus to another control.
    QTest::keyClick(page->txt노쇼한계, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), page->txt노쇼한계);
}

}  // namespace frm_settings_reservation_test
