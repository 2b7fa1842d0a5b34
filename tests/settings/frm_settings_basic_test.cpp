/*
 * Drives the basic settings page against a fake HTTP server and checks what the page shows, which
 * requests it sends and what it tells the main window. A test may first change the server's state
 * with store(), then opens the page and acts on its widgets or handlers. Results are read from the
 * widgets, the server's state and request list, the recorded message boxes and main-window
 * surface, and the log files. Opening the page is what loads it, so server state, g_Shell values
 * and files on disk must be in place before open() is called.
 */
#include "common/server_request.h"
#include "common/settings_store.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/fake_server.h"
#include "settings/ui/frm_settings_basic.h"
#include "state/program_state.h"
#include "support/during_request.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/request_waits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace frm_settings_basic_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class StorePage : public FakeServerFolder {
protected:
    void SetUp() override {
        // The base fixture starts first here and ends last in TearDown(), so the page, its folders
        // and its recorder live entirely within it.
        FakeServerFolder::SetUp();
        SetHttpTimeoutsOverride(kPatientRequestWaits);
        SetCurrentWorkHandler([this](const QString& t) { caption = t; });
        // Both folders are only named here. The skin folder is then created empty, while a test
        // that needs a logo has to create the menu image folder itself.
        g_Shell.g_SkinFolder = path(u("skin"));
        g_Shell.g_MenuImageFolder = path(u("menu_img"));
        QDir().mkpath(g_Shell.g_SkinFolder);
        SetMainWindowSurface(&surface);
    }
    void TearDown() override {
        // The order matters: background work ends first, so the violations are read once it can
        // add no more, and the page is unloaded before its main-window surface is taken away.
        EndBackgroundWork();
        EXPECT_TRUE(server.violations().empty());
        UnloadForm<frm설정_기본>();
        SetMainWindowSurface(nullptr);
        FakeServerFolder::TearDown();
    }
    // Opens the page or, if it is already open, loads it again from the server. A pointer from an
    // earlier call stays usable, since the page itself is kept.
    frm설정_기본* open() {
        OpenSettingsPage(u("frm설정_기본"));
        return Form<frm설정_기본>();
    }
    // Changes the server's state only. An open page keeps showing the old values until something
    // makes it load again.
    void store(const std::function<void(LoginFakeState&)>& change) {
        server.withStore([&](FakeStore& s) { change(LoginFake(s)); });
    }
    // Returns a snapshot copied inside withStore(), so it must be called again after each action
    // whose effect is to be checked.
    LoginFakeState stored() {
        LoginFakeState copy;
        server.withStore([&](FakeStore& s) { copy = LoginFake(s); });
        return copy;
    }
    // Picks the requests for one path out of the full list and keeps their order. The result is a
    // copy, so a later save needs a new call.
    std::vector<FakeRequest> posts(const std::string& p) const {
        std::vector<FakeRequest> out;
        for (const FakeRequest& r : server.requests())
            if (r.path == p) out.push_back(r);
        return out;
    }
    // readAll() is given a bare file name, so the directory part of the log path is cut off first.
    QString mainLog() const { return readAll(QFileInfo(LogFilePath(QString())).fileName()); }
    QString traces() const { return readAll(QFileInfo(LogFilePath(u("_WinHttp"))).fileName()); }
    // Index 1 is takeout, 2 is zzim, 3 is waiting and 4 is delivery, matching takeoutYN, zzimYN,
    // waitYN and deliveryYN in the server's state.
    static bool on(const frm설정_기본* p, int i) { return p->m_기능상태[i]; }

    ScopedMessageBox boxes;
    RecordingSurface surface;
    QString caption;
};

TEST_F(StorePage, OpensWithTheStoresSwitchesLinksAndHours) {
    // The delivery switch follows its own endpoint, whatever the function check says.
    store([](LoginFakeState& s) {
        s.takeoutYN = "N";
        s.checkDeliveryYN = "Y";
        s.deliveryYN = "N";
    });
    g_Shell.g_PgCancelPW = u("pg-1234");
    g_Shell.g_StoreNo = u("77");
    frm설정_기본* page = open();
    EXPECT_EQ(caption, u("[ 주문설정 - 기본설정 ]"));
    EXPECT_FALSE(on(page, 1));
    EXPECT_TRUE(on(page, 2));
    EXPECT_TRUE(on(page, 3));
    EXPECT_FALSE(on(page, 4));
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(page->p기능상태[i]->isEnabled()) << i;
    EXPECT_TRUE(page->p기능상태[5]->isVisible());
    EXPECT_FALSE(page->p기능상태[5]->isEnabled());
    for (int i : {0, 6, 7}) EXPECT_FALSE(page->p기능상태[i]->isVisible()) << i;
    // One pixel stands for the whole switch picture: grey at x 59 means off, blue at x 20 means
    // on.
    EXPECT_EQ(page->p기능상태[1]->pixmap().toImage().pixelColor(59, 5), QColor(190, 190, 190));  // OFF
    EXPECT_EQ(page->p기능상태[2]->pixmap().toImage().pixelColor(20, 5), QColor(0, 141, 238));    // ON
    EXPECT_FALSE(page->chk미사용기능숨기기->isChecked());
    EXPECT_EQ(page->txt매장지도_링크->text(), u("https://map.example/store/1"));
    EXPECT_EQ(page->txt매장링크_이름->text(), u("예약하기"));
    EXPECT_EQ(page->txt매장링크_링크->text(), u("https://book.example/1"));
    EXPECT_TRUE(page->chk매장링크버튼->isChecked());
    EXPECT_EQ(page->txt페이게이트암호->text(), u("pg-1234"));
    EXPECT_EQ(page->txt로고->text(), u("77"));
    // No logo file exists in this test, so button 12 is usable and button 13 is not. The logo test
    // checks the opposite case.
    EXPECT_TRUE(page->CMD[12]->isEnabled());
    EXPECT_FALSE(page->CMD[13]->isEnabled());
    EXPECT_EQ(page->cob매장_시작_시->currentText(), u("오전 9시"));
    EXPECT_EQ(page->cob매장_시작_분->currentText(), u("00분"));
    EXPECT_EQ(page->cob매장_종료_시->currentText(), u("오후 10시"));
    EXPECT_EQ(page->cob매장_종료_분->currentText(), u("30분"));
    EXPECT_FALSE(page->chk24시간->isChecked());
    EXPECT_FALSE(page->m_EventPrevent);
    EXPECT_EQ(page->SPR[0]->maxCols(), 5);
    EXPECT_EQ(page->SPR[1]->columnHeading(3), u("시간"));
    EXPECT_TRUE(page->SPR[2]->isColumnHidden(0));

    // The loaders in their order, and the page's own lines.
    const QString log = traces();
    // indexOf() gives -1 for a missing line. Requiring the first position to be at least 0 and
    // each later one to be larger therefore proves that all three lines exist as well as their
    // order.
    const qsizetype hours = log.indexOf(u("Load_매장적용시간() ... "));
    const qsizetype settings = log.indexOf(u("Load_설정() ... "));
    const qsizetype delivery = log.indexOf(u("Load_배달설정() ... "));
    ASSERT_GE(hours, 0);
    EXPECT_LT(hours, settings);
    EXPECT_LT(settings, delivery);
    EXPECT_FALSE(log.contains(u("sample&PassWord=sample")));  // the password is masked
    const QString main = mainLog();
    EXPECT_TRUE(main.contains(u("  [frm설정_기본→Form_Load] Enter")));
    EXPECT_TRUE(main.contains(u("  [frm설정_기본→Form_Activate] Enter")));
    // An empty skin folder is no failure: nothing logged.
    EXPECT_FALSE(main.contains(u("e)")));
    // Opening the page sends nothing back and leaves the main window's buttons alone.
    EXPECT_EQ(surface.boardButtonChanges, 0);
    EXPECT_EQ(server.requestCount("/Admin/functioneditbuttonhide.php"), 0);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

TEST_F(StorePage, AReplyWithoutTheSwitchesLeavesThemOnAndDisabled) {
    // The function check answers with plain text that holds no switch values. Delivery has its own
    // endpoint, so switch 4 still loads as off and stays usable.
    store([](LoginFakeState& s) {
        s.functionCheckReply = "점검 중";
        s.deliveryYN = "N";
    });
    frm설정_기본* page = open();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(on(page, i)) << i;
        EXPECT_FALSE(page->p기능상태[i]->isEnabled()) << i;
    }
    EXPECT_FALSE(on(page, 4));
    EXPECT_TRUE(page->p기능상태[4]->isEnabled());
    // No hours came: the lists show no entry, and a save sends nothing.
    EXPECT_EQ(page->cob매장_시작_시->currentIndex(), -1);
    // With no entry selected there is no time to send, so the handler stops at its message before
    // any request is made.
    page->CMD_Click(9);
    EXPECT_EQ(server.requestCount("/Admin/opentimeedit.php"), 0);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장실패, 잠시후 다시 이용해주세요.")});
    // Nor are the link button's three parts written over from empty boxes.
    page->CMD_Click(14);
    EXPECT_EQ(server.requestCount("/Admin/functioneditmaplinkb.php"), 0);
    EXPECT_EQ(boxes.box.texts().last(), u("저장 실패, 잠시 후 다시 이용해주세요!"));
    // A disabled switch ignores clicks.
    page->p기능상태_Click(1);
    // The handler was called directly, past the widget's own disabled state, so this shows that
    // the handler checks the state itself.
    EXPECT_EQ(server.requestCount("/Admin/functionedit.php"), 0);
}

TEST_F(StorePage, SwitchingTakeoutOffSavesReloadsAndAppliesTheHideRule) {
    store([](LoginFakeState& s) { s.buttonHideYN = "Y"; });
    frm설정_기본* page = open();
    ASSERT_TRUE(page->chk미사용기능숨기기->isChecked());
    EXPECT_EQ(surface.boardButtonChanges, 0);
    // Marks the box with text the server does not know, so that its disappearance proves a reload
    // took place.
    page->txt매장지도_링크->setText(u("typed, not saved"));
    QTest::mouseClick(page->p기능상태[1], Qt::LeftButton);

    const std::vector<FakeRequest> edits = posts("/Admin/functionedit.php");
    ASSERT_EQ(edits.size(), 1u);
    ASSERT_EQ(edits[0].fields.size(), 4u);
    EXPECT_EQ(edits[0].fields[0].first, "ID");
    EXPECT_EQ(edits[0].fields[1].first, "PassWord");
    // CheckT1 names the switch and CheckT2 carries the state it should change to, not the state it
    // had.
    EXPECT_EQ(edits[0].fields[2], (std::pair<std::string, std::string>{"CheckT1", "TO"}));
    EXPECT_EQ(edits[0].fields[3], (std::pair<std::string, std::string>{"CheckT2", "OFF"}));
    EXPECT_EQ(stored().takeoutYN, "N");
    EXPECT_FALSE(on(page, 1));
    EXPECT_EQ(page->p기능상태[1]->pixmap().toImage().pixelColor(59, 5), QColor(190, 190, 190));
    // The reload replaced the unsaved text; the hide box changed nothing, so nothing was sent back.
    EXPECT_EQ(page->txt매장지도_링크->text(), u("https://map.example/store/1"));
    EXPECT_EQ(server.requestCount("/Admin/functioneditbuttonhide.php"), 0);
    // Entry 1 follows takeout, entry 2 waiting and entry 3 delivery; entry 0 stays true throughout
    // these tests. With hiding on and takeout off, only entry 1 becomes false.
    EXPECT_EQ(surface.boardButtons, (std::array<bool, 4>{true, false, true, true}));
    EXPECT_TRUE(boxes.box.shown.isEmpty());

    // Waiting off and on again.
    page->p기능상태_Click(3);
    // Takeout is still off from the first step, so entries 1 and 2 are now both false: the rule is
    // applied to all current states, not just to the switch that was clicked.
    EXPECT_EQ(surface.boardButtons, (std::array<bool, 4>{true, false, false, true}));
    page->p기능상태_Click(3);
    EXPECT_EQ(surface.boardButtons, (std::array<bool, 4>{true, false, true, true}));
}

TEST_F(StorePage, ARefusedSwitchShowsTheFailureAndTheServersState) {
    store([](LoginFakeState& s) { s.functionEditReply = "실패"; });
    frm설정_기본* page = open();
    page->p기능상태_Click(2);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장실패, 잠시후 다시 이용해주세요.")});
    // The switch shows what the server still holds, not what the click asked for, so a refused
    // change cannot leave the page and the server disagreeing.
    EXPECT_TRUE(on(page, 2));
    EXPECT_EQ(page->p기능상태[2]->pixmap().toImage().pixelColor(20, 5), QColor(0, 141, 238));
    EXPECT_EQ(stored().zzimYN, "Y");
}

TEST_F(StorePage, ASecondClickDuringASwitchSaveSendsNothing) {
    frm설정_기본* page = open();
    // Counts runs of the callback below. Without this check the test would also pass if the
    // callback never ran and no second click was tried.
    int clicksTried = 0;
    // Clicks that arrive while the save waits for its reply.
    DuringRequest(server, "/Admin/functionedit.php", [&] {
        // One click hits the switch being saved and one hits another switch, since a running save
        // has to block both.
        QTest::mouseClick(page->p기능상태[1], Qt::LeftButton);
        QTest::mouseClick(page->p기능상태[3], Qt::LeftButton);
        ++clicksTried;
    });
    // The callback has to be registered before this click, because this click starts the request
    // it waits for.
    QTest::mouseClick(page->p기능상태[1], Qt::LeftButton);
    EXPECT_EQ(clicksTried, 1);
    ASSERT_EQ(posts("/Admin/functionedit.php").size(), 1u);
    EXPECT_EQ(stored().takeoutYN, "N");
    EXPECT_EQ(stored().waitYN, "Y");
}

TEST_F(StorePage, TheHideBoxSavesAndAppliesOnTheUsersClickOnly) {
    store([](LoginFakeState& s) {
        s.takeoutYN = "N";
        s.deliveryYN = "N";
    });
    frm설정_기본* page = open();
    QTest::mouseClick(page->chk미사용기능숨기기, Qt::LeftButton);
    ASSERT_TRUE(page->chk미사용기능숨기기->isChecked());
    const std::vector<FakeRequest> saves = posts("/Admin/functioneditbuttonhide.php");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].field("buttonHideYN"), "Y");
    EXPECT_EQ(stored().buttonHideYN, "Y");
    // Takeout and delivery are off on the server, so entries 1 and 3 are hidden while waiting,
    // which is on, stays visible.
    EXPECT_EQ(surface.boardButtons, (std::array<bool, 4>{true, false, true, false}));
    QTest::mouseClick(page->chk미사용기능숨기기, Qt::LeftButton);
    EXPECT_EQ(stored().buttonHideYN, "N");
    // Clearing the tick shows every button again, even though takeout and delivery are still off.
    EXPECT_EQ(surface.boardButtons, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(boxes.box.shown.isEmpty());

    // Offline: the failure is shown and the rule applies all the same; the box keeps the tick.
    server.stop();
    QTest::mouseClick(page->chk미사용기능숨기기, Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("적용 실패, 잠시후 다시 이용해주세요.")});
    EXPECT_TRUE(page->chk미사용기능숨기기->isChecked());
    EXPECT_EQ(surface.boardButtons, (std::array<bool, 4>{true, false, true, false}));
}

TEST_F(StorePage, OpeningHoursSaveAndRoundTheClock) {
    frm설정_기본* page = open();
    // The hour index is the hour itself, while the minute lists go in steps of ten: indexes 9 and
    // 0 give 9:00, and 22 and 3 give 22:30.
    page->cob매장_시작_시->setCurrentIndex(9);
    page->cob매장_시작_분->setCurrentIndex(0);
    page->cob매장_종료_시->setCurrentIndex(22);
    page->cob매장_종료_분->setCurrentIndex(3);
    page->CMD_Click(9);
    std::vector<FakeRequest> saves = posts("/Admin/opentimeedit.php");
    ASSERT_EQ(saves.size(), 1u);
    // Comparing the raw end of the body also fixes the order and spelling of the fields: hours go
    // out without padding, minutes with two digits.
    EXPECT_EQ(saves[0].rawBody.substr(saves[0].rawBody.find("&opentime=")),
              "&opentime=9&endtime=22&opentimem=00&endtimem=30");
    EXPECT_TRUE(page->CMD[9]->isEnabled());

    // A click on "24시간" puts the lists on their first entries and locks them.
    QTest::mouseClick(page->chk24시간, Qt::LeftButton);
    for (QComboBox* c : {page->cob매장_시작_시, page->cob매장_종료_시, page->cob매장_종료_분}) {
        EXPECT_EQ(c->currentIndex(), 0);
        EXPECT_FALSE(c->isEnabled());
    }
    page->CMD_Click(9);
    saves = posts("/Admin/opentimeedit.php");
    ASSERT_EQ(saves.size(), 2u);
    // The lists stand on index 0 at both ends, yet "00" and "24" are sent. The tick decides the
    // values here, not the list entries.
    EXPECT_EQ(saves[1].field("opentime"), "00");
    EXPECT_EQ(saves[1].field("endtime"), "24");
    EXPECT_TRUE(page->chk24시간->isChecked());  // the reload read the round-the-clock hours
    QTest::mouseClick(page->chk24시간, Qt::LeftButton);
    EXPECT_TRUE(page->cob매장_시작_시->isEnabled());
    EXPECT_TRUE(boxes.box.shown.isEmpty());

    // A refused save says so, and the reload shows the server's hours again.
    store([](LoginFakeState& s) { s.storeEditReply = "실패"; });
    // The box was unticked without saving, so the server still holds 00 to 24. After the refusal
    // the reload therefore restores the tick and index 0 instead of keeping index 5.
    page->cob매장_시작_시->setCurrentIndex(5);
    page->CMD_Click(9);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_TRUE(page->chk24시간->isChecked());
    EXPECT_EQ(page->cob매장_시작_시->currentIndex(), 0);
}

TEST_F(StorePage, AFirstLoadOfRoundTheClockLocksTheLists) {
    store([](LoginFakeState& s) {
        // Here the round-the-clock state comes from loading, not from a click, and must lock the
        // lists just the same. Closing hour 24 is shown as the first entry.
        s.opentime = "00";
        s.closetime = "24";
        s.opentimeM = "00";
        s.closetimeM = "00";
    });
    frm설정_기본* page = open();
    EXPECT_TRUE(page->chk24시간->isChecked());
    EXPECT_EQ(page->cob매장_종료_시->currentText(), u("오전 0시"));
    EXPECT_FALSE(page->cob매장_시작_시->isEnabled());
    EXPECT_FALSE(page->cob매장_종료_분->isEnabled());
}

TEST_F(StorePage, LinksSaveAsTyped) {
    frm설정_기본* page = open();
    // Empty boxes are a valid choice once the page has loaded its links, unlike after a failed
    // load, when the same button refuses to send.
    page->txt매장링크_이름->clear();
    page->txt매장링크_링크->clear();
    page->chk매장링크버튼->setChecked(false);
    page->CMD_Click(14);
    ASSERT_EQ(posts("/Admin/functioneditmaplinkb.php").size(), 1u);
    // Name, link and tick travel in one string, each between its own pair of markers, so an empty
    // value leaves "[]" and a cleared tick gives N.
    EXPECT_EQ(stored().maplinkb, " buttonnamed[]buttonnamed buttonlinked[]buttonlinked buttonlinkedYN[N]buttonlinkedYN");
    // A raw ampersand would end the form field early and lose "b=2", so the link must arrive at
    // the server whole.
    page->txt매장지도_링크->setText(u("https://map.example/?a=1&b=2"));
    page->CMD_Click(15);
    EXPECT_EQ(stored().mapLink, "https://map.example/?a=1&b=2");
    EXPECT_TRUE(boxes.box.shown.isEmpty());

    store([](LoginFakeState& s) { s.storeEditReply = "실패"; });
    page->txt매장지도_링크->setText(u("other"));
    page->CMD_Click(15);
    page->CMD_Click(14);
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("저장 실패, 잠시 후 다시 이용해주세요!"), u("저장 실패, 잠시 후 다시 이용해주세요!")}));
    EXPECT_EQ(page->txt매장지도_링크->text(), u("other"));  // no reload after a link save
}

TEST_F(StorePage, PasswordPickerAndStoreInformation) {
    frm설정_기본* page = open();
    // Outer spaces are dropped from the stored value and the running program's copy, while the box
    // keeps the text as typed.
    page->txt페이게이트암호->setText(u("  pw 9  "));
    page->CMD_Click(16);
    EXPECT_EQ(g_Shell.g_PgCancelPW, u("pw 9"));
    EXPECT_EQ(kPgCancelPWSetting.read(), u("pw 9"));
    EXPECT_EQ(page->txt페이게이트암호->text(), u("  pw 9  "));
    EXPECT_FALSE(traces().contains(u("pw 9")));
    page->txt페이게이트암호->clear();
    page->CMD_Click(16);
    EXPECT_EQ(kPgCancelPWSetting.read(), QString());

    page->CMD_Click(7);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("준비 중 ...")});

    page->txt업종->setText(u("양식"));
    page->CMD_Click(8);
    EXPECT_TRUE(page->pic조견표->isVisible());
    EXPECT_TRUE(page->업종선택->text().isEmpty());
    // Each click replaces the choice instead of adding to it: after tiles 0, 6, 0 and 17 a single
    // caption remains.
    for (int tile : {0, 6, 0, 17}) QTest::mouseClick(page->ssp업종[tile], Qt::LeftButton);
    EXPECT_EQ(page->업종선택->text(), u("치킨"));
    // Tile 25 closes the picker and keeps the old text although a tile had been chosen. Tile 26,
    // clicked below with nothing newly chosen, leaves the text empty.
    page->ssp업종_Click(25);
    EXPECT_FALSE(page->pic조견표->isVisible());
    EXPECT_EQ(page->txt업종->text(), u("양식"));
    page->CMD_Click(8);
    page->ssp업종_Click(26);
    EXPECT_TRUE(page->txt업종->text().isEmpty());

    // "설 정" again reloads the page from the server; the store information stays.
    page->txt상호->setText(u("샘플식당"));
    page->txt매장지도_링크->setText(u("unsaved"));
    // One load asks this endpoint twice, so the count is taken first and must grow by exactly 2
    // after a single reopening.
    const int loads = server.requestCount("/Admin/functioncheck.php");
    open();
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), loads + 2);
    EXPECT_EQ(page->txt상호->text(), u("샘플식당"));
    EXPECT_EQ(page->txt매장지도_링크->text(), u("https://map.example/store/1"));
    // Clicking back into it without an opener loads nothing.
    page->Form_Activate();
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), loads + 2);
    EXPECT_TRUE(mainLog().contains(u("  [frm설정_기본→Form_Activate] Quit")));
}

TEST_F(StorePage, LogoButtonsFollowTheLogoFile) {
    QDir().mkpath(g_Shell.g_MenuImageFolder);
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(path(u("menu_img/logo.png"))));
    frm설정_기본* page = open();
    EXPECT_FALSE(page->CMD[12]->isEnabled());
    EXPECT_TRUE(page->CMD[13]->isEnabled());
    EXPECT_FALSE(page->img로고->pixmap().isNull());
    // No to the delete question keeps the button usable; a disabled one logs and does nothing.
    boxes.box.answers = {MsgResult::No};
    // The prepared No answers the delete question, so the logo stays and button 13 remains
    // enabled.
    page->CMD_Click(13);
    EXPECT_TRUE(page->CMD[13]->isEnabled());
    // Calling the handler directly reaches its own check of the disabled button, which leaves a
    // log line instead of acting.
    page->CMD_Click(12);
    EXPECT_TRUE(mainLog().contains(u("CMD_Click Start CMD(12).Enabled := False")));
    EXPECT_FALSE(page->CMD[12]->isEnabled());
}

TEST_F(StorePage, ABrokenSkinFileLogsOneLineAndThePageStillWorks) {
    // The file has a name the page looks for but no picture in it, so loading it fails, unlike a
    // file that is simply absent.
    QFile bad(path(u("skin/0413.gif")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    frm설정_기본* page = open();
    const QString main = mainLog();
    // Exactly one line is expected: the other skin files are missing from the folder, and missing
    // files log nothing.
    EXPECT_EQ(main.count(u("e)frm설정_기본->Func_ReadSkin[Erl:=")), 1);
    EXPECT_TRUE(main.contains(u("Error loading picture ")));
    // The switches were still loaded and work.
    EXPECT_TRUE(page->p기능상태[1]->isEnabled());
}

TEST_F(StorePage, GridHeadingsArePaintedWithTheSettingsGradient) {
    frm설정_기본* page = open();
    struct Case {
        int grid;
        int height;
        QColor gradientEnd;  // the last gradient line, just above the bottom lines
    };
    // 25 lines: the gradient shows to line 22; 20 lines: to line 17.
    for (const Case& c : {Case{0, 25, QColor(233, 239, 246)}, Case{1, 20, QColor(223, 231, 241)}}) {
        QHeaderView* h = page->SPR[c.grid]->horizontalHeader();
        // The rows sampled below are counted from this height, so a different height stops the
        // test here rather than giving misleading colour failures.
        ASSERT_EQ(h->height(), c.height);
        const QImage shot = h->grab().toImage();
        const int x = h->sectionViewportPosition(1) + 3;  // the caption column "이름"/"사유", left of its text
        EXPECT_EQ(shot.pixelColor(x, 0), QColor(246, 247, 251)) << c.grid;
        EXPECT_EQ(shot.pixelColor(x, 1), QColor(209, 218, 233)) << c.grid;
        EXPECT_EQ(shot.pixelColor(x, 2), QColor(191, 208, 227)) << c.grid;
        EXPECT_EQ(shot.pixelColor(x, c.height - 3), c.gradientEnd) << c.grid;
        EXPECT_EQ(shot.pixelColor(x, c.height - 2), QColor(239, 244, 250)) << c.grid;
        EXPECT_EQ(shot.pixelColor(x, c.height - 1), QColor(205, 217, 231)) << c.grid;
    }
}

}  // namespace frm_settings_basic_test
