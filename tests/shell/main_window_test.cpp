#include "common/settings_store.h"
#include "common/timing.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "customer/ui/frm_customer_voice.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_slips.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "messaging/ui/frm_message_history.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "printing/order_polling.h"
#include "printing/printer_settings.h"
#include "printing/slip_outputs.h"
#include "printing/ui/frm_printer_settings.h"
#include "settings/ui/frm_settings_basic.h"
#include "settings/ui/frm_settings_delivery.h"
#include "shell/login.h"
#include "shell/main_timers.h"
#include "shell/program_end.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/link_mode.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/socat_pty.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace main_window_test {

class MainWindowTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
        g_Timers = MainTimerGlobals{};
        g_Printer = PrinterGlobals{};
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        SetRememberedLoginFile(path(QStringLiteral("remembered.ini")));
        ASSERT_TRUE(server.start());
        // A server stopped before its thread listens would never stop.
        for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        g_Shell.g_StoreName = QStringLiteral("샘플매장");
        g_Shell.g_LoginSep = QStringLiteral("◈");
        g_Shell.g_SoundFolder = path(QStringLiteral("sound"));
        g_Shell.g_PrintJobFolder = path(QStringLiteral("prn_job"));
        SetDelayHandler([](qint64) {});
        frmMainMDI::SetModalRunner([this](QDialog* d) {
            modals.append(d->objectName());
            opacityDuringModal.append(MainMDI()->windowOpacity());
        });
        frmMainMDI::SetAlarmPlayer([this](const QString& wav) { alarms.append(wav); });
        SetEndProgramHandler([this](int) { ++ends; });
        main = MainMDI();
        for (QTimer* t : {main->Loop_Timer, main->TimerPrn, main->Start_Timer, main->TimerClock}) t->stop();
    }
    void TearDown() override {
        UnloadMainMDI();
        UnloadForm<frmNuv문자내역>();
        UnloadForm<frm고객의소리>();
        frmMainMDI::SetModalRunner(nullptr);
        frmMainMDI::SetAlarmPlayer(nullptr);
        SetEndProgramHandler(nullptr);
        SetDelayHandler({});
        SetRememberedLoginFile(QString());
        g_Settings.SetFileName(QString());
        g_Shell = ShellGlobals{};
        g_Printer = PrinterGlobals{};
        TempProgramFolder::TearDown();
    }
    void setCounts(int rNew, int rAll, int wNew, int wAll, const char* credit) {
        server.withStore([&](FakeStore& s) {
            SetReservationFakeCounts(s, rNew, rAll);
            SetWaitingFakeCounts(s, wNew, wAll);
            LoginFake(s).smsPoint = credit;
            // The takeout and delivery pollers count too: their lists stay empty here.
            TakeoutFake(s).orders.clear();
            TakeoutFake(s).sampled = true;
            DeliveryFake(s).orders.clear();
        });
    }
    std::array<QString, 3> creditTexts() const {
        return {main->lbl남은문자[0]->text(), main->lbl남은문자[1]->text(), main->lbl남은문자[2]->text()};
    }

    FakeServer server;
    frmMainMDI* main = nullptr;
    ScopedMessageBox boxes;
    QStringList modals;
    QList<double> opacityDuringModal;
    QStringList alarms;
    int ends = 0;
};

TEST_F(MainWindowTest, FirstActivationWithEveryBoardSwitchedOffStillRunsTheMainTimerOnce) {
    for (int k = 0; k < 4; ++k) main->TopCMD[k]->setEnabled(false);
    main->m_FirstActivated = true;
    main->MDIForm_Activate();
    EXPECT_FALSE(FormLoaded<frm예약>() || FormLoaded<frm포장>() || FormLoaded<frm웨이팅>() || FormLoaded<frm배달>());
    EXPECT_EQ(server.requestCount("/vbPHP/zzimorderload.php"), 1);
    EXPECT_EQ(server.requestCount("/vbPHP/waittingorderload.php"), 1);
    EXPECT_EQ(server.requestCount("/program/alramsavingLoading.php"), 1);
    // Later activations only log.
    main->MDIForm_Activate();
    EXPECT_EQ(server.requestCount("/vbPHP/zzimorderload.php"), 1);
}

TEST_F(MainWindowTest, FirstActivationPressesTheBoardsInOrderAndKeepsTheLast) {
    main->m_FirstActivated = true;
    main->MDIForm_Activate();
    EXPECT_FALSE(FormLoaded<frm예약>());
    EXPECT_FALSE(FormLoaded<frm포장>());
    EXPECT_FALSE(FormLoaded<frm웨이팅>());
    ASSERT_TRUE(FormLoaded<frm배달>());
    EXPECT_TRUE(Form<frm배달>()->Timer_Refresh->isActive());
    EXPECT_EQ(Form<frm배달>()->loadCount(), 1);
    EXPECT_EQ(main->lbl현재작업->text(), QStringLiteral("[ 배 달 ]"));
    EXPECT_EQ(frmMainMDI::Tag(main->lbl현재작업), QStringLiteral("3"));
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(main->TopCMD[k]->isEnabled());
    const QString log = readAll(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log"));
    qsizetype at = 0;
    for (int k = 0; k < 4; ++k) {
        at = log.indexOf(QStringLiteral("TopCMD_Click Start TopCMD(%1).Enabled := True").arg(k), at);
        EXPECT_GE(at, 0) << k;
    }
}

TEST_F(MainWindowTest, WithTheOrderLinkEveryBoardStaysLoaded) {
    g_Shell.g_LinkTavok = true;
    main->TopCMD[2]->setEnabled(false);
    main->m_FirstActivated = true;
    main->MDIForm_Activate();
    EXPECT_TRUE(FormLoaded<frm예약>());
    EXPECT_TRUE(FormLoaded<frm포장>());
    EXPECT_FALSE(FormLoaded<frm웨이팅>());
    EXPECT_TRUE(FormLoaded<frm배달>());
}

TEST_F(MainWindowTest, CountsCreditAndAlarmFollowTheServer) {
    setCounts(2, 7, 0, 3, "1000");
    main->Loop_Timer_Timer();
    EXPECT_EQ(main->TopCMD[0]->text(), QStringLiteral("예약 (2/7)"));
    EXPECT_TRUE(main->TopCMD[0]->property("Highlight").toBool());
    EXPECT_EQ(main->TopCMD[2]->text(), QStringLiteral("웨이팅 (0/3)"));
    EXPECT_FALSE(main->TopCMD[2]->property("Highlight").toBool());
    EXPECT_EQ(creditTexts(), (std::array<QString, 3>{"66", "50", "22"}));
    ASSERT_EQ(alarms.size(), 1);
    EXPECT_TRUE(alarms[0].endsWith(QStringLiteral("sound/DD.wav")));
    EXPECT_EQ(g_Timers.g_PollCounts[0], 2);
    EXPECT_EQ(g_Timers.g_PollCounts[1], 7);

    // The same reply again: logged short, processed all the same.
    main->Loop_Timer_Timer();
    EXPECT_EQ(alarms.size(), 2);
    const QString trace = readAll(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_WinHttp_2.log"));
    EXPECT_TRUE(trace.contains(QStringLiteral("Count_예약(1) ... ResponseStr: 이전과 같음")));
    EXPECT_FALSE(trace.contains(QStringLiteral("PassWord=sample")));

    // Nothing new: no sound; switch off: no sound whatever the counts.
    setCounts(0, 7, 0, 3, "1000");
    main->Loop_Timer_Timer();
    EXPECT_EQ(alarms.size(), 2);
    EXPECT_FALSE(main->TopCMD[0]->property("Highlight").toBool());
    main->cmdAlarm_Click();
    EXPECT_TRUE(frmMainMDI::Tag(main->cmdAlarm).isEmpty());
    setCounts(1, 7, 1, 3, "1000");
    main->Loop_Timer_Timer();
    EXPECT_EQ(alarms.size(), 2);
}

TEST_F(MainWindowTest, AServerThatDoesNotAnswerShowsZeros) {
    server.setForcedStatus(500);
    main->Loop_Timer_Timer();
    EXPECT_EQ(main->TopCMD[0]->text(), QStringLiteral("예약 (0/0)"));
    EXPECT_EQ(main->TopCMD[2]->text(), QStringLiteral("웨이팅 (0/0)"));
    EXPECT_EQ(creditTexts(), (std::array<QString, 3>{"0", "0", "0"}));
    EXPECT_TRUE(alarms.isEmpty());
    EXPECT_FALSE(main->m_LoopBusy);
}

TEST_F(MainWindowTest, AfterALogoutTheServerHearsNothingUntilTheNextLogin) {
    setCounts(2, 7, 0, 3, "1000");
    main->Loop_Timer_Timer();
    EXPECT_FALSE(server.requests().empty());
    main->lbl로그아웃->setText(QStringLiteral("로그아웃"));
    boxes.box.answers = {MsgResult::Yes};
    main->lbl로그아웃_Click();
    ASSERT_TRUE(g_Shell.g_LoginID.isEmpty());

    server.clearRequests();
    for (int i = 0; i < 3; ++i) {
        main->Loop_Timer_Timer();
        main->TimerPrn_Timer();
        main->TimerClock_Timer();
    }
    EXPECT_TRUE(server.requests().empty());
    // The counts stay as the last poll left them.
    EXPECT_EQ(main->TopCMD[0]->text(), QStringLiteral("예약 (2/7)"));
    EXPECT_EQ(g_Timers.g_PollCounts[1], 7);
    EXPECT_FALSE(main->m_LoopBusy);

    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("sample");
    main->Loop_Timer_Timer();
    EXPECT_GT(server.requestCount("/vbPHP/zzimorderload.php"), 0);
}

TEST_F(MainWindowTest, ATimersFailingLogWriteIsOneNoticeAndNoBox) {
    int notices = 0;
    const NoticeHandler toWindow = SetNoticeHandler(nullptr);
    SetNoticeHandler([&](const QString& text) {
        ++notices;
        toWindow(text);
    });
    SetProgramFolder(path(QStringLiteral("unwritable")));
    for (int i = 0; i < 3; ++i) {
        main->Loop_Timer_Timer();
        main->TimerClock_Timer();
    }
    // The same folder outside the timers: the condition was shown already.
    WriteLog(QStringLiteral("x"), QStringLiteral("_PRN"));
    SetNoticeHandler(toWindow);
    EXPECT_TRUE(boxes.box.shown.isEmpty()) << boxes.box.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(main->lblNotice->text().startsWith(QStringLiteral("e)MsgDebug2["))) << main->lblNotice->text().toStdString();
}

TEST_F(MainWindowTest, ANoticeFromBackgroundWorkShowsWithoutABox) {
    ShowNotice(QStringLiteral("전표를 출력하지 못했습니다: 주방(COM7)을(를) 열 수 없습니다!"));
    EXPECT_TRUE(main->lblNotice->text().contains(QStringLiteral("COM7")));
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

TEST_F(MainWindowTest, ModalWindowsDimTheMainWindowAndRestoreTheCurrentButton) {
    main->TopCMD_Click(1);
    ASSERT_TRUE(FormLoaded<frm포장>());
    main->TopCMD_Click(7);  // printer settings: the board stays loaded behind it
    EXPECT_TRUE(FormLoaded<frm포장>());
    EXPECT_EQ(frmMainMDI::Tag(main->lbl현재작업), QStringLiteral("7"));

    main->lbl문자내역_Click();
    main->TopCMD_Click(10);
    EXPECT_EQ(modals, (QStringList{"frmNuv문자내역", "frm고객의소리"}));
    ASSERT_EQ(opacityDuringModal.size(), 2);
    for (double o : opacityDuringModal) EXPECT_NEAR(o, 0.5, 0.01);
    EXPECT_DOUBLE_EQ(main->windowOpacity(), 1.0);
    EXPECT_EQ(main->lbl현재작업->text(), QStringLiteral("[ 프린터설정 ]"));
    EXPECT_TRUE(main->TopCMD[7]->styleSheet().contains(QStringLiteral("#008dee")));
    EXPECT_FALSE(main->TopCMD[10]->styleSheet().contains(QStringLiteral("#008dee")));
    EXPECT_TRUE(main->TopCMD[10]->isEnabled());

    // The notices button opens nothing.
    main->TopCMD_Click(8);
    EXPECT_EQ(modals.size(), 2);
    EXPECT_TRUE(main->TopCMD[7]->styleSheet().contains(QStringLiteral("#008dee")));
}

// "설 정" opens the general settings page; its tab "배달설정" the delivery page with the store's
// settings. With KV_SCREENSHOT_DIR set (run under Xvfb) the main window is saved there.
TEST_F(MainWindowTest, SettingsButtonThenDeliveryTabShowsTheStoresDeliverySettings) {
    main->show();
    main->TopCMD_Click(6);
    ASSERT_TRUE(FormLoaded<frm설정_기본>());
    EXPECT_EQ(main->lbl현재작업->text(), QStringLiteral("[ 주문설정 - 기본설정 ]"));
    Form<frm설정_기본>()->CMD_Click(4);
    ASSERT_TRUE(FormLoaded<frm설정_배달>());
    frm설정_배달* page = Form<frm설정_배달>();
    EXPECT_EQ(main->lbl현재작업->text(), QStringLiteral("[ 주문설정 - 배달설정 ]"));
    EXPECT_EQ(page->parentWidget(), main->m_childArea);
    EXPECT_EQ(page->txt최소주문금액->text(), QStringLiteral("12000"));
    EXPECT_EQ(page->SPR[0]->maxRows(), 2);
    const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(main->grab().save(QDir(dir).filePath(QStringLiteral("settings_delivery.png"))));
    }
}

TEST_F(MainWindowTest, ButtonsCaptionedXOrDisabledDoNothing) {
    main->TopCMD[0]->setText(QStringLiteral("X"));
    main->TopCMD_Click(0);
    main->TopCMD[1]->setEnabled(false);
    main->TopCMD_Click(1);
    EXPECT_FALSE(FormLoaded<frm예약>());
    EXPECT_FALSE(FormLoaded<frm포장>());
    EXPECT_TRUE(main->lbl현재작업->text().isEmpty());
}

TEST_F(MainWindowTest, LogoutThenExitLeavesTheRememberedLoginAlone) {
    WriteRememberedLoginValue(QStringLiteral("False◈False◈◈"));
    main->lbl로그아웃->setText(QStringLiteral("로그아웃"));
    main->TopCMD_Click(0);

    boxes.box.answers = {MsgResult::No};
    main->lbl로그아웃_Click();
    EXPECT_TRUE(FormLoaded<frm예약>());
    EXPECT_EQ(g_Shell.g_LoginID, QStringLiteral("sample"));

    boxes.box.answers = {MsgResult::Yes};
    main->lbl로그아웃_Click();
    EXPECT_FALSE(FormLoaded<frm예약>());
    EXPECT_TRUE(g_Shell.g_LoginID.isEmpty());
    EXPECT_EQ(main->lbl로그아웃->text(), QStringLiteral("로그인"));
    EXPECT_TRUE(main->lbl상호->text().isEmpty());

    boxes.box.answers = {MsgResult::Yes};
    main->lblTerminate_DblClick();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ReadRememberedLoginValue(), QStringLiteral("False◈False◈◈"));
    EXPECT_EQ(boxes.box.texts(), (QStringList{"로그아웃 하시겠습니까?", "로그아웃 하시겠습니까?", "종료 하시겠습니까?"}));
}

TEST_F(MainWindowTest, ExitWritesTheSessionIntoTheRememberedLogin) {
    WriteRememberedLoginValue(QStringLiteral("False◈True◈◈"));
    boxes.box.answers = {MsgResult::No};
    main->lblTerminate_Click();
    EXPECT_EQ(ends, 0);
    boxes.box.answers = {MsgResult::Yes};
    main->lblTerminate_Click();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ReadRememberedLoginValue(), QStringLiteral("False◈True◈sample◈sample"));
}

TEST_F(MainWindowTest, RefreshSwitchReloadsAShownWaitingBoardAtOnce) {
    main->TopCMD_Click(2);
    frm웨이팅* waiting = Form<frm웨이팅>();
    const int loads = waiting->loadCount();
    main->cmdRefresh_Click();  // off
    waiting->Timer_Refresh_Timer();
    EXPECT_EQ(waiting->loadCount(), loads);
    main->cmdRefresh_Click();  // on: reloads now
    EXPECT_EQ(waiting->loadCount(), loads + 1);
    EXPECT_TRUE(waiting->Timer_Refresh->isActive());
}

TEST_F(MainWindowTest, PrintJobsWaitForTheLoginAndThePrinterSettings) {
    const QString job = QStringLiteral("261213_101500123_0_0_17_A");
    ASSERT_TRUE(QDir().mkpath(g_Shell.g_PrintJobFolder));
    QFile f(g_Shell.g_PrintJobFolder + '/' + job);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    main->TimerPrn_Timer();  // printer settings not read yet
    EXPECT_TRUE(QFile::exists(f.fileName()));
    g_Printer.g_Loaded = true;
    g_Shell.g_LoginID.clear();
    main->TimerPrn_Timer();  // logged out
    EXPECT_TRUE(QFile::exists(f.fileName()));
    g_Shell.g_LoginID = QStringLiteral("sample");
    // The slip loads its order again before it prints.
    server.withStore([](FakeStore& s) { SlipsFake(s).takeout["17"] = kSampleTakeoutOrder; });
    main->TimerPrn_Timer();
    EXPECT_EQ(server.requestCount("/Admin/TOstateload.php"), 1);
    EXPECT_FALSE(QFile::exists(f.fileName()));
    EXPECT_TRUE(QFile::exists(g_Shell.g_PrintJobFolder + QStringLiteral("/done/") + job));
}

TEST_F(MainWindowTest, ClockShowsDateWeekdayAndTime) {
    main->TimerClock_Timer();
    const QString now = ClockText(QDateTime::currentDateTime());
    EXPECT_EQ(main->lblClock->text().left(10), now.left(10));  // "MM.dd (요)" whatever the minute
}

TEST_F(MainWindowTest, MiniViewTogglesAndIsRefusedToTheMinimiseIconInOrderLinkMode) {
    main->setGeometry(100, 50, 1024, 768);
    main->lblMinimize_Click();
    EXPECT_EQ(main->geometry().size(), QSize(85, 81));
    main->ToggleView();
    EXPECT_EQ(main->geometry(), QRect(100, 50, 1024, 768));
    g_Shell.g_LinkTavok = true;
    main->lblMinimize_Click();
    EXPECT_EQ(main->geometry().size(), QSize(1024, 768));
}

TEST_F(MainWindowTest, PartnerRefreshReloadsDeliveryThenTakeoutWithinASecondAndIsAcknowledged) {
    SetLinkMapPrefix(QStringLiteral("kvtest_clock_%1_").arg(QCoreApplication::applicationPid()));
    g_Shell.g_LinkTavok = true;
    CreateLinkMaps();
    // Both boards loaded just now: only the partner's request gets them past their throttle.
    int none = 0;
    Form<frm배달>()->Load_검색(none);
    Form<frm포장>()->Load_검색(none);
    const int deliveryBefore = Form<frm배달>()->loadCount();
    const int takeoutBefore = Form<frm포장>()->loadCount();

    QProcess partner;
    partner.start(QStringLiteral(KV_TEST_TOOLS_DIR "/kvlinkpartner"), {QStringLiteral("write"), LinkMapName(0), QStringLiteral("1")});
    ASSERT_TRUE(partner.waitForFinished(10000));

    // The clock polls every 500 ms; the bound below only keeps a loaded machine from failing the test.
    EXPECT_EQ(main->TimerClock->interval(), 500);
    main->TimerClock->start();
    QElapsedTimer clock;
    clock.start();
    while (Form<frm포장>()->loadCount() == takeoutBefore && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    main->TimerClock->stop();
    EXPECT_EQ(Form<frm배달>()->loadCount(), deliveryBefore + 1);
    EXPECT_EQ(Form<frm포장>()->loadCount(), takeoutBefore + 1);

    const QString loadLog = readAll(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_Load.log"));
    const qsizetype delivery = loadLog.lastIndexOf(Form<frm배달>()->objectName() + QStringLiteral("→Load_검색"));
    const qsizetype takeout = loadLog.lastIndexOf(Form<frm포장>()->objectName() + QStringLiteral("→Load_검색"));
    EXPECT_TRUE(delivery >= 0 && takeout > delivery) << loadLog.toStdString();

    partner.start(QStringLiteral(KV_TEST_TOOLS_DIR "/kvlinkpartner"), {QStringLiteral("read"), LinkMapName(0)});
    ASSERT_TRUE(partner.waitForFinished(10000));
    EXPECT_EQ(QString::fromLocal8Bit(partner.readAllStandardOutput()).trimmed(), QStringLiteral("0 blank"));

    ResetLinkState();
    for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
    SetLinkMapPrefix(QString());
}

}  // namespace main_window_test
