#include "analysis/analysis_loaders.h"
#include "catalogue/catalogue_tables.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/background.h"
#include "common/message_box.h"
#include "common/settings_store.h"
#include "common/timing.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/held_input.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "customer/ui/frm_customer_voice.h"
#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_slips.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "messaging/ui/frm_instant_message.h"
#include "messaging/ui/frm_message_history.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/waiting/waiting_board.h"
#include "orders/board/board_list_load.h"
#include "orders/board/pos_handoff.h"
#include "orders/board/ui/order_board_form.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "printing/order_polling.h"
#include "printing/print_spool.h"
#include "printing/printer_settings.h"
#include "printing/slip_outputs.h"
#include "printing/ui/frm_printer_settings.h"
#include "settings/ui/frm_settings_basic.h"
#include "settings/ui/frm_settings_delivery.h"
#include "shell/login.h"
#include "shell/main_timers.h"
#include "shell/main_window_logic.h"
#include "shell/program_end.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/link_message.h"
#include "state/link_mode.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/grid_mouse.h"
#include "support/during_request.h"
#include "support/question_hook_box.h"
#include "support/recording_message_box.h"
#include "support/settled_window.h"
#include "support/when_ready.h"
#include "support/screenshot.h"
#include "support/socat_pty.h"
#include "support/temp_program_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>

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
            modalWindows.append(d);
            if (insideModal) insideModal(d, static_cast<int>(modalWindows.size()));
        });
        frmMainMDI::SetAlarmPlayer([this](const QString& wav) { alarms.append(wav); });
        SetEndProgramHandler([this](int) { ++ends; });
        main = MainMDI();
        for (QTimer* t : {main->Loop_Timer, main->TimerPrn, main->Start_Timer, main->TimerClock}) t->stop();
    }
    void TearDown() override {
        EndBackgroundWork();
        UnloadMainMDI();
        UnloadForm<frmNuv문자내역>();
        UnloadForm<frm고객의소리>();
        UnloadForm<frm즉시문자>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    // Opens a modal window twice as staff do, `inside` running in each opening.
    void openTwice(const std::function<void()>& open, std::function<void(QDialog*, int)> inside) {
        insideModal = std::move(inside);
        open();
        ASSERT_EQ(modalWindows.size(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(modalWindows[0].isNull());  // unloaded when it closed
        open();
        ASSERT_EQ(modalWindows.size(), 2);
    }
    // One tick of the main timer, its requests answered and their results shown.
    void loopTick() {
        main->Loop_Timer_Timer();
        ASSERT_TRUE(WaitForBackgroundWork(30000));
    }
    // The takeout board pressed open, its first list shown.
    void showTakeoutBoard(QPointer<OrderBoardForm>& board) {
        QTest::mouseClick(main->TopCMD[1], Qt::LeftButton);
        board = dynamic_cast<OrderBoardForm*>(WindowAt(1)->loaded());
        ASSERT_TRUE(board);
        ASSERT_TRUE(QTest::qWaitFor([&] { return board->loadCount() > 0 && !board->loading(); }, 20000));
        ASSERT_GE(board->SPR->maxRows(), 1);
    }
    std::array<QString, 3> creditTexts() const {
        return {main->lbl남은문자[0]->text(), main->lbl남은문자[1]->text(), main->lbl남은문자[2]->text()};
    }

    FakeServer server;
    frmMainMDI* main = nullptr;
    ScopedMessageBox boxes;
    // A box whose question runs what a test hands it, as a box's wait runs the event loop;
    // installed by the tests that use it, put back by `boxes`.
    QuestionHookBox question;
    QStringList modals;
    QList<double> opacityDuringModal;
    // Runs in place of each modal loop, with the number of the opening (1, 2, …).
    std::function<void(QDialog*, int)> insideModal;
    QList<QPointer<QDialog>> modalWindows;
    QStringList alarms;
    int ends = 0;
};


TEST_F(MainWindowTest, FirstActivationWithEveryBoardSwitchedOffStillRunsTheMainTimerOnce) {
    for (int k = 0; k < 4; ++k) main->TopCMD[k]->setEnabled(false);
    main->m_FirstActivated = true;
    main->MDIForm_Activate();
    // The start-up copy's timer is started too; the copy reads the same lists, and a machine
    // slow enough to keep the wait below past its first tick would count its reads as well.
    EXPECT_TRUE(main->Start_Timer->isActive());
    main->Start_Timer->stop();
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_FALSE(FormLoaded<frm예약>() || FormLoaded<frm포장>() || FormLoaded<frm웨이팅>() || FormLoaded<frm배달>());
    EXPECT_EQ(server.requestCount("/vbPHP/zzimorderload.php"), 1);
    EXPECT_EQ(server.requestCount("/vbPHP/waittingorderload.php"), 1);
    EXPECT_EQ(server.requestCount("/program/alramsavingLoading.php"), 1);
    // Later activations only log.
    main->MDIForm_Activate();
    EXPECT_EQ(server.requestCount("/vbPHP/zzimorderload.php"), 1);
}

// The start-up copy waits for the first activation and then for the boards' first lists: it
// never meets them (or the login's update box) at the server.
TEST_F(MainWindowTest, TheStartUpCopyBeginsOnceTheBoardsShowedTheirFirstLists) {
    server.withStore([](FakeStore& s) {
        AnalysisFake(s).members = 10;
        AnalysisFake(s).ordersPerKind = 50;
        PrepareAnalysisReplies(s);
    });
    const std::string held = "/vbPHP/deliveryorderload.php";
    server.holdPath(held, true);
    main->m_FirstActivated = true;
    main->MDIForm_Activate();
    EXPECT_TRUE(main->Start_Timer->isActive());
    main->Start_Timer->stop();
    // The delivery board's list is still on its way.
    QDeadlineTimer asked(30000);
    while (server.requestCount(held) == 0 && !asked.hasExpired()) PumpOnce();
    ASSERT_EQ(server.requestCount(held), 1);
    main->Start_Timer_Timer();
    EXPECT_FALSE(AnalysisFillRunning());
    EXPECT_FALSE(g_Timers.g_StatsReady);
    server.holdPath(held, false);
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    ASSERT_GE(Form<frm배달>()->SPR->maxRows(), 1);
    main->Start_Timer_Timer();
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_TRUE(g_Timers.g_StatsReady);
}

// A login as another store long after the first activation runs the copy again: it waits
// for the boards' lists as the first one did.
TEST_F(MainWindowTest, TheCopyAgainAfterALoginWaitsForTheBoardsToo) {
    server.withStore([](FakeStore& s) { PrepareAnalysisReplies(s); });
    RunStartWorkOnce();
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    ASSERT_TRUE(g_Timers.g_StatsReady);
    const std::string held = "/vbPHP/deliveryorderload.php";
    // The copy read the delivery list too: the board's request is the one after it.
    const int copied = server.requestCount(held);
    server.holdPath(held, true);
    main->TopCMD_Click(3);
    QDeadlineTimer asked(30000);
    while (server.requestCount(held) == copied && !asked.hasExpired()) PumpOnce();
    ASSERT_EQ(server.requestCount(held), copied + 1);
    g_Shell.g_LoginID = QStringLiteral("other");
    main->RestartStartWorkIfNeeded();
    main->Start_Timer_Timer();
    EXPECT_TRUE(main->Start_Timer->isActive());
    EXPECT_FALSE(AnalysisFillRunning());
    main->Start_Timer->stop();
    server.holdPath(held, false);
    ASSERT_TRUE(WaitForBackgroundWork(30000));
}

// A logout while a board's first list is pending: from the 예 on the server hears nothing (no
// board is opened after it, no timer's work asks anything, the start-up copy included), and the
// copy runs once, for the store of the next login. The logout comes inside the first activation's
// wait for the first board, or after it while the copy waits for the last board's list.
class LogoutBeforeTheCopy : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        server.withStore([](FakeStore& s) { PrepareAnalysisReplies(s); });
        main->lbl로그아웃->setText(QStringLiteral("로그아웃"));
        boxes.box.answers = {MsgResult::Yes};
    }
    // The logout while the server holds the requests of that path; the hold ends with it.
    void logOutWhileHeld(const std::string& held) {
        loggedOut = true;
        main->lbl로그아웃_Click();
        server.holdPath(held, false);
    }
    void checkNothingGoesUntilTheNextLoginsCopy() {
        ASSERT_TRUE(loggedOut);
        ASSERT_EQ(main->lbl로그아웃->text(), QStringLiteral("로그인"));
        EXPECT_FALSE(main->Start_Timer->isActive());
        // What was on its way at the logout has arrived (no request made after it carries the
        // store's login: its id is gone, and the work begun before it sends nothing more).
        ASSERT_TRUE(WaitForBackgroundWork(30000));
        const size_t settled = server.requests().size();
        // Every timer's tick while logged out, and whatever they handed over; the start timer's
        // last, once no board's load is left for the copy to wait for.
        loopTick();
        main->TimerPrn_Timer();
        main->TimerClock_Timer();
        ASSERT_TRUE(WaitForBackgroundWork(30000));
        main->Start_Timer_Timer();
        ASSERT_TRUE(WaitForBackgroundWork(30000));
        EXPECT_FALSE(AnalysisFillRunning());
        EXPECT_FALSE(main->prgAnalysis->isVisible());
        const std::vector<FakeRequest> afterLogout = server.requests();
        for (size_t i = settled; i < afterLogout.size(); ++i)
            ADD_FAILURE() << "sent after the logout: " << afterLogout[i].path << " " << afterLogout[i].rawBody;
        EXPECT_FALSE(FormLoaded<frm예약>() || FormLoaded<frm포장>() || FormLoaded<frm웨이팅>() || FormLoaded<frm배달>());

        ApplyLoginReply(QString(), QStringLiteral("sample"), QStringLiteral("sample"));
        main->RestartStartWorkIfNeeded();
        EXPECT_TRUE(main->Start_Timer->isActive());
        main->Start_Timer_Timer();
        ASSERT_TRUE(WaitForBackgroundWork(30000));
        EXPECT_TRUE(g_Timers.g_StatsReady);
        EXPECT_FALSE(main->Start_Timer->isActive());
        // Once: neither a late tick nor another login of the same store copies again.
        main->Start_Timer_Timer();
        main->RestartStartWorkIfNeeded();
        EXPECT_FALSE(main->Start_Timer->isActive());
        ASSERT_TRUE(WaitForBackgroundWork(30000));
        const std::string copyPath = "/vbPHP/MemberAnalyzeLoading1.php";
        EXPECT_EQ(server.requestCount(copyPath), 1);
        EXPECT_EQ(server.lastRequest(copyPath).field("ID"), "sample");
        for (const FakeRequest& r : server.requests())
            EXPECT_TRUE(!r.has("ID") || !r.field("ID").empty()) << r.path << " " << r.rawBody;
    }
    bool loggedOut = false;
};

TEST_F(LogoutBeforeTheCopy, InsideTheFirstActivationsWaitForTheFirstBoard) {
    const std::string held = "/program/zzimloading.php";  // the reservation board's first load begins here
    server.holdPath(held, true);
    // Staff click as soon as the first board handed over its first load (its refresh timer runs
    // then): the activation lets events through before it opens the next board.
    QTimer staff;
    staff.setInterval(0);
    QObject::connect(&staff, &QTimer::timeout, [&] {
        auto* first = qobject_cast<BoardForm*>(WindowAt(0)->loaded());
        if (!loggedOut && first && first->Timer_Refresh->isActive()) logOutWhileHeld(held);
    });
    staff.start();
    main->m_FirstActivated = true;
    main->MDIForm_Activate();
    staff.stop();
    checkNothingGoesUntilTheNextLoginsCopy();
}

TEST_F(LogoutBeforeTheCopy, AfterTheFirstActivationWhileTheCopyWaitsForTheLastBoard) {
    const std::string held = "/vbPHP/deliveryorderload.php";
    server.holdPath(held, true);
    main->m_FirstActivated = true;
    main->MDIForm_Activate();
    ASSERT_TRUE(main->Start_Timer->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount(held) > 0; }, 30000));
    // Its tick while the list is on its way leaves the copy waiting.
    main->Start_Timer_Timer();
    EXPECT_FALSE(AnalysisFillRunning());
    logOutWhileHeld(held);
    checkNothingGoesUntilTheNextLoginsCopy();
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
    loopTick();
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
    loopTick();
    EXPECT_EQ(alarms.size(), 2);
    const QString trace = readAll(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_WinHttp_2.log"));
    EXPECT_TRUE(trace.contains(QStringLiteral("Count_예약(1) ... ResponseStr: 이전과 같음")));
    EXPECT_FALSE(trace.contains(QStringLiteral("PassWord=sample")));

    // Nothing new: no sound; switch off: no sound whatever the counts.
    setCounts(0, 7, 0, 3, "1000");
    loopTick();
    EXPECT_EQ(alarms.size(), 2);
    EXPECT_FALSE(main->TopCMD[0]->property("Highlight").toBool());
    main->cmdAlarm_Click();
    EXPECT_TRUE(frmMainMDI::Tag(main->cmdAlarm).isEmpty());
    setCounts(1, 7, 1, 3, "1000");
    loopTick();
    EXPECT_EQ(alarms.size(), 2);
}

// The start-up copy's progress shows beside the figures of the status bar, not over them.
TEST_F(MainWindowTest, TheCopysProgressLeavesTheStatusFiguresInView) {
    main->showFillProgress(1, 10);
    ASSERT_TRUE(main->prgAnalysis->isVisibleTo(main));
    for (QLabel* figure : {main->lbl남은문자[0], main->lbl남은문자[1], main->lbl남은문자[2], main->lbl버전})
        EXPECT_FALSE(main->prgAnalysis->geometry().intersects(figure->geometry())) << figure->objectName().toStdString();
    EXPECT_TRUE(main->prgAnalysis->parentWidget()->rect().contains(main->prgAnalysis->geometry()));
}

// A list that did not come tells no counts: every board's button keeps those it showed.
TEST_F(MainWindowTest, AServerThatDoesNotAnswerLeavesTheCountsAndSoundsNoAlarm) {
    setCounts(0, 7, 0, 3, "1000");
    // The takeout sample's orders, none of them new.
    server.withStore([](FakeStore& s) {
        TakeoutFake(s).sampled = false;
        for (TakeoutFakeOrder& o : TakeoutFake(s).orders) o.state = "접수";
    });
    loopTick();
    std::array<QString, 4> shown;
    for (size_t i = 0; i < shown.size(); ++i) shown[i] = main->TopCMD[int(i)]->text();
    EXPECT_EQ(shown[0], QStringLiteral("예약 (0/7)"));
    EXPECT_NE(shown[1], QStringLiteral("포장 (0/0)"));
    server.setForcedStatus(500);
    loopTick();
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(main->TopCMD[int(i)]->text(), shown[i]);
    EXPECT_EQ(creditTexts(), (std::array<QString, 3>{"0", "0", "0"}));
    EXPECT_TRUE(alarms.isEmpty());
    EXPECT_FALSE(main->m_LoopBusy);
}

// A reply broken off between its counts (the new entries' count given, the count of all entries
// not) tells no total: every board's button keeps the counts it showed until a reply gives both.
TEST_F(MainWindowTest, AReplyCutBetweenItsCountsLeavesTheCounts) {
    const auto withOrders = [this](int rNew, int rAll, int wNew, int wAll) {
        setCounts(rNew, rAll, wNew, wAll, "1000");
        // The takeout and delivery samples, none of them new.
        server.withStore([](FakeStore& s) {
            TakeoutFake(s).sampled = false;
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders) o.state = "접수";
            DeliveryFake(s).sampled = false;
            for (DeliveryFakeOrder& o : DeliveryFake(s).orders) o.state = "수락";
        });
    };
    withOrders(2, 7, 1, 3);
    loopTick();
    std::array<QString, 4> shown;
    for (size_t i = 0; i < shown.size(); ++i) shown[i] = main->TopCMD[int(i)]->text();
    EXPECT_EQ(shown[0], QStringLiteral("예약 (2/7)"));
    EXPECT_EQ(shown[2], QStringLiteral("웨이팅 (1/3)"));
    // Other counts on the server, and every board's list broken off just after its count of new entries.
    withOrders(1, 4, 2, 5);
    server.withStore([](FakeStore& s) {
        TakeoutFake(s).orders.resize(2);
        DeliveryFake(s).orders.resize(2);
    });
    const std::string lists[] = {"/vbPHP/zzimorderload.php", "/vbPHP/toorderload.php", "/vbPHP/waittingorderload.php",
                                 "/vbPHP/deliveryorderload.php"};
    for (const std::string& list : lists) {
        server.setFieldOrder(list, FieldOrder{FieldOrder::Kind::Moved, "scount", 0, {}});
        server.cutRepliesAfter(list, 1, "]scount");
    }
    loopTick();
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(main->TopCMD[int(i)]->text(), shown[i]);
    // The next whole reply shows its counts.
    loopTick();
    EXPECT_EQ(main->TopCMD[0]->text(), QStringLiteral("예약 (1/4)"));
    EXPECT_EQ(main->TopCMD[1]->text(), QStringLiteral("포장 (0/2)"));
    EXPECT_EQ(main->TopCMD[2]->text(), QStringLiteral("웨이팅 (2/5)"));
    EXPECT_EQ(main->TopCMD[3]->text(), QStringLiteral("배달 (0/2)"));
    for (const std::string& list : lists) server.setFieldOrder(list, FieldOrder{});
}

TEST_F(MainWindowTest, AfterALogoutTheServerHearsNothingUntilTheNextLogin) {
    setCounts(2, 7, 0, 3, "1000");
    loopTick();
    EXPECT_FALSE(server.requests().empty());
    main->lbl로그아웃->setText(QStringLiteral("로그아웃"));
    boxes.box.answers = {MsgResult::Yes};
    main->lbl로그아웃_Click();
    ASSERT_TRUE(g_Shell.g_LoginID.isEmpty());

    server.clearRequests();
    for (int i = 0; i < 3; ++i) {
        loopTick();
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
    loopTick();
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
        loopTick();
        main->TimerClock_Timer();
    }
    // The same folder outside the timers: the condition was shown already.
    WriteLog(QStringLiteral("x"), QStringLiteral("_PRN"));
    SetNoticeHandler(toWindow);
    EXPECT_TRUE(boxes.box.shown.isEmpty()) << boxes.box.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(main->lblNotice->text().startsWith(QStringLiteral("e)MsgDebug2["))) << main->lblNotice->text().toStdString();
}

// A notice too long for the status line shows as much as fits, cut with "…", and the whole
// text under the pointer and in the log; a print failure names its printer first, so it reads
// without the pointer. It stays while its condition holds; when that clears, the notice
// before it that still holds comes back, and then nothing.
TEST_F(MainWindowTest, NoticesStayWhileTheirConditionHoldsAndReadWhole) {
    const QString printing = QStringLiteral("전표 출력 실패, 10초 후 다시 출력합니다: 카운터(COM4)을(를) 열 수 없습니다!");
    const QString accepting = QStringLiteral("수락 실패, 잠시후 다시 이용해주세요.");
    QLabel* label = main->lblNotice;
    main->show();
    ShowNotice(printing, QStringLiteral("print job 1"));
    const QStringList lines = label->text().split('\n');
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("카운터(COM4)"))) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(QStringLiteral("열 수 없습니다"))) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("…"))) << label->text().toStdString();
    const QFontMetrics metrics(label->font());
    EXPECT_LE(lines.size() * metrics.lineSpacing(), label->contentsRect().height());
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width());

    QHelpEvent hover(QEvent::ToolTip, label->rect().center(), label->mapToGlobal(label->rect().center()));
    QCoreApplication::sendEvent(label, &hover);
    EXPECT_EQ(QToolTip::text(), printing);
    QToolTip::hideText();
    FlushLogs();
    EXPECT_TRUE(readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log")).contains(printing));

    ShowNotice(accepting, QStringLiteral("accept 7"));
    // Short enough to show whole, over the lines of the label.
    EXPECT_EQ(label->text().remove('\n').remove(' '), QString(accepting).remove(' '));
    ClearNotice(QStringLiteral("accept 7"));
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("카운터(COM4)")));
    EXPECT_EQ(label->toolTip(), printing);
    ClearNotice(QStringLiteral("print job 1"));
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_TRUE(label->toolTip().isEmpty());
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

// A slip given up on waits for staff: a click on the notice line takes it away and shows the
// notice under it, whose condition still holds and which a click leaves in place.
TEST_F(MainWindowTest, ANoticeOfASlipGivenUpOnStaysUntilStaffClickItAway) {
    const QString accepting = QStringLiteral("수락 실패, 잠시후 다시 이용해주세요.");
    const QString givenUp = QStringLiteral("전표를 출력하지 못했습니다: 포장 101번 주문서, 그릴(COM5)을(를) 열 수 없습니다!");
    ClickLabel* label = main->lblNotice;
    main->show();
    ShowNotice(accepting, QStringLiteral("accept 7"));
    ShowNotice(givenUp, QStringLiteral("print job 2"), NoticeEnd::WhenDismissed);
    EXPECT_EQ(label->toolTip(), givenUp);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    ShowNotice(givenUp, QStringLiteral("print job 2"), NoticeEnd::WhenDismissed);  // told again: still one

    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(label->toolTip(), accepting);
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(label->toolTip(), accepting);
    ClearNotice(QStringLiteral("accept 7"));
    EXPECT_TRUE(label->text().isEmpty());
}

// Slips failing on two of the store's printers: the status line counts them first; the
// whole notice stays under the pointer.
TEST_F(MainWindowTest, TheStatusLineCountsTheFailingPrinters) {
    g_Printer.g_PrinterName = {QStringLiteral("주방"), QStringLiteral("음료"), QStringLiteral("카운터"), QString(), QString()};
    main->show();
    const QString notice = QStringLiteral("전표 출력 실패, 10초 후 다시 출력합니다: 포장 101번 주문서, "
                                          "주방(COM3)을(를) 열 수 없습니다! / 카운터(COM4)을(를) 열 수 없습니다!");
    ShowNotice(notice, QStringLiteral("print job 1"));
    EXPECT_TRUE(main->lblNotice->text().startsWith(QStringLiteral("주방(COM3) 외 1대\n"))) << main->lblNotice->text().toStdString();
    EXPECT_EQ(main->lblNotice->toolTip(), notice);
}

// The notice of slips waiting for the server reads its count on the status line, however many
// wait; the whole notice stays under the pointer.
TEST_F(MainWindowTest, TheNoticeOfSlipsWaitingForTheServerShowsTheirCount) {
    main->show();
    for (const int waiting : {1, 12, 120, 1200}) {
        SCOPED_TRACE(waiting);
        ShowNotice(SlipsWaitingNotice(waiting), QStringLiteral("print jobs waiting for the server"));
        const QString count = QStringLiteral("전표 ") + QString::number(waiting) + QStringLiteral("건");
        EXPECT_TRUE(main->lblNotice->text().startsWith(count)) << main->lblNotice->text().toStdString();
        EXPECT_EQ(main->lblNotice->toolTip(), SlipsWaitingNotice(waiting));
    }
}

// A notice of the notice handler (a failed log write) may cover a slip given up on: a click on
// it takes nothing away, and the slip's notice comes back when the held notices change.
TEST_F(MainWindowTest, ANoticeCoveringASlipGivenUpOnDoesNotClickItAway) {
    const QString givenUp = QStringLiteral("전표를 출력하지 못했습니다: 포장 101번 주문서, 그릴(COM5)을(를) 열 수 없습니다!");
    const QString logFailed = QStringLiteral("e)MsgDebug2[log] 기록 실패");
    ClickLabel* label = main->lblNotice;
    main->show();
    ShowNotice(givenUp, QStringLiteral("print job 2"), NoticeEnd::WhenDismissed);
    ShowUnloggedNotice(logFailed);
    EXPECT_EQ(label->toolTip(), logFailed);
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(label->toolTip(), logFailed);

    ShowNotice(QStringLiteral("수락 실패"), QStringLiteral("accept 7"));
    ClearNotice(QStringLiteral("accept 7"));
    EXPECT_EQ(label->toolTip(), givenUp);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(label->text().isEmpty());
}

// A notice naming orders says what happened first on the status line, however many orders it
// names; a click shows its whole text in a box. One that waits for staff goes once read, while
// one that came while the box was up stays for its own click; a notice shown whole opens no box.
TEST_F(MainWindowTest, ANoticeNamingOrdersSaysWhatHappenedFirstAndReadsWholeAtAClick) {
    QStringList orders;
    for (int i = 0; i < 9; ++i) orders << QStringLiteral("포장 %1번 주문").arg(1101 + i);
    const QString unsent = UnsentHandoffsText(orders);
    const QString damaged = DamagedOutboxText(path(QStringLiteral("LinkOutbox_20261216_070000.json")), orders.mid(0, 3));
    const QString accepting = QStringLiteral("수락 실패, 잠시후 다시 이용해주세요.");
    ClickLabel* label = main->lblNotice;
    main->show();
    ShowNotice(accepting, QStringLiteral("accept 7"));
    ShowNotice(unsent, QStringLiteral("unsent"), NoticeEnd::WhenDismissed);
    EXPECT_TRUE(label->text().simplified().startsWith(QStringLiteral("POS로 보내지 못한 주문이 있습니다."))) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("…"))) << label->text().toStdString();
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);

    WatchingBox box;
    box.atBox = [&](const MsgRequest&) { ShowNotice(damaged, QStringLiteral("damaged"), NoticeEnd::WhenDismissed); };
    MessageBoxHandler* before = SetMessageBoxHandler(&box);
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(box.shown.size(), 1);
    EXPECT_EQ(box.shown[0].text, unsent);
    EXPECT_EQ(label->toolTip(), damaged);
    EXPECT_TRUE(label->text().simplified().startsWith(QStringLiteral("지난 실행에서 POS로"))) << label->text().toStdString();
    box.atBox = nullptr;
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(box.shown.size(), 2);
    EXPECT_EQ(box.shown[1].text, damaged);
    EXPECT_EQ(label->toolTip(), accepting);  // both read, both gone
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(box.shown.size(), 2);
    EXPECT_EQ(label->toolTip(), accepting);
    SetMessageBoxHandler(before);
}

// A kept list of hand-offs that cannot be changed: the status line reads what happened whole,
// the same for orders waiting to go and for orders that went; what that means for them is the
// click's box.
TEST_F(MainWindowTest, AKeptListThatCannotBeChangedReadsWholeOnTheStatusLine) {
    ClickLabel* label = main->lblNotice;
    main->show();
    for (const KeptChange change : {KeptChange::Waiting, KeptChange::Sent}) {
        const QString notice = OutboxKeptBesideText(change);
        ShowNotice(notice, QStringLiteral("kept"), NoticeEnd::WhenDismissed);
        EXPECT_EQ(label->text().simplified(), QStringLiteral("POS 전달 목록을 바꾸지 못했습니다. …"));
        EXPECT_EQ(label->toolTip(), notice);
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(boxes.box.texts().value(0), notice);
        boxes.box.reset();
    }
}

// Where no browser takes an address (the offscreen platform has none), the remote-support
// and download labels say in a box that the page cannot be opened, and name it.
TEST_F(MainWindowTest, APageThatCannotBeOpenedSaysSo) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "a platform that may open a browser";
    main->show();
    QTest::mouseClick(main->lblAS, Qt::LeftButton);
    QTest::mouseClick(main->lbl다운로드, Qt::LeftButton);
    EXPECT_EQ(boxes.box.texts(), (QStringList{QStringLiteral("페이지를 열 수 없습니다.\n") + server.baseUrl() + QStringLiteral("/aa"),
                                              QStringLiteral("페이지를 열 수 없습니다.\n") + NewestProgramDownloadURL()}));
    ASSERT_EQ(boxes.box.shown.size(), 2);
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::Exclamation);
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

// A termination signal (the session ends, a service manager stops the program) ends it as
// the exit does, without its question; a second one while it ends does nothing more.
TEST_F(MainWindowTest, ATerminationSignalEndsAsTheExitDoesWithoutAsking) {
    WriteRememberedLoginValue(QStringLiteral("False◈True◈◈"));
    main->TopCMD_Click(0);
    main->Loop_Timer->start();
    EndWithoutQuestion();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(boxes.box.shown.isEmpty()) << boxes.box.texts().join('|').toStdString();
    EXPECT_EQ(ReadRememberedLoginValue(), QStringLiteral("False◈True◈sample◈sample"));
    EXPECT_FALSE(FormLoaded<frm예약>());
    EXPECT_FALSE(main->Loop_Timer->isActive());
    EndWithoutQuestion();
    EXPECT_EQ(ends, 1);
}

// The scheduler counts a thread's wait for a processor on a clock of its own, which a virtual
// machine paused or moved may leap: the quit's lines never state that part larger than the whole.
TEST(QuitLines, AProcessorWaitIsNeverStatedLargerThanTheTimeItIsPartOf) {
    EXPECT_EQ(ProcessorWaitText(95438, 3094), QStringLiteral(" (그중 프로세서를 기다린 시간 3094 ms)"));
    EXPECT_EQ(ProcessorWaitText(95, 3094), QStringLiteral(" (그중 프로세서를 기다린 시간 95 ms)"));
    EXPECT_EQ(ProcessorWaitText(-5, 3094), QStringLiteral(" (그중 프로세서를 기다린 시간 0 ms)"));
}

// Presses held while a board waited when the program ends (a termination signal, or ✕ then 예)
// are not sent; the log names each, its button and its order.
TEST_F(MainWindowTest, PressesHeldWhenTheProgramEndsAreNamedInTheLogAndNotSent) {
    struct Case {
        const char* name;
        std::function<void()> quit;
    };
    const Case cases[] = {
        {"termination signal", [] { EndWithoutQuestion(); }},
        {"✕ then 예",
         [this] {
             boxes.box.answers = {MsgResult::Yes};
             main->lblTerminate_DblClick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEndProgramHandler([this](int) { ++ends; });
        ends = 0;
        main->show();
        QTest::mouseClick(main->TopCMD[1], Qt::LeftButton);
        QPointer<OrderBoardForm> board = dynamic_cast<OrderBoardForm*>(WindowAt(1)->loaded());
        ASSERT_TRUE(board);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !board || (board->loadCount() > 0 && !board->loading()); }, 20000));
        board->chk전체->setChecked(true);
        ASSERT_TRUE(board->forceLoad(0));
        const int row = board->SPR->findRow(1, QStringLiteral("1003"));
        ASSERT_GT(row, 0);
        boxes.box.reset();
        const int changes = server.requestCount("/Admin/TOstatechangeYN.php");
        bool during = false;
        DuringRequest(server, "/vbPHP/toorderload.php", [&] {
            during = true;
            ClickGridCellThroughWindow(board->SPR, TakeoutCol::Customer, row);
            ClickThroughWindow(board->CMD[5]);
            ClickThroughWindow(board->CMD[7]);
            c.quit();
        });
        ClickThroughWindow(board->CMD[0]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        ASSERT_TRUE(during);
        ASSERT_TRUE(QTest::qWaitFor([] { return !HeldInput::anyHolding(); }, 20000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(WaitForBackgroundWork(30000));
        QCoreApplication::processEvents();
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(server.requestCount("/Admin/TOstatechangeYN.php"), changes);
        const QString named = HeldAtQuitText({QStringLiteral("준비완료(포장 1003번)"), QStringLiteral("포장픽업(포장 1003번)")});
        const QString log = readAll(QFileInfo(LogFilePath(QString())).fileName());
        EXPECT_EQ(log.count(named), 1) << log.right(2000).toStdString();
        // No box names them: the program was ending.
        for (const QString& text : boxes.box.texts()) EXPECT_FALSE(text.contains(QStringLiteral("1003"))) << text.toStdString();
        // The log's line is the quit's own, once: the next quit starts clean.
        QFile::remove(path(QFileInfo(LogFilePath(QString())).fileName()));
    }
}

// The POS program played by the test in link mode: it takes each new hand-off it finds in
// channel 0 with its file and marks the channel read.
struct PosPartner {
    QString linkFolder;
    QStringList taken;
    static QString run(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(KV_TEST_TOOLS_DIR "/kvlinkpartner"), args);
        // The bound only keeps a hang out: a loaded machine may take seconds to start it.
        EXPECT_TRUE(p.waitForFinished(60000));
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    void takes() {
        const QString seen = run({QStringLiteral("read"), LinkMapName(0)});
        if (seen == QStringLiteral("0 blank") || seen == QStringLiteral("1 blank")) return;
        QFile f(linkFolder + QStringLiteral("/Z3.ZZ"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        taken << seen + u' ' + QString::fromLatin1(f.readAll()).trimmed();
        run({QStringLiteral("write"), LinkMapName(0), QStringLiteral("0")});
    }
    // Asks for a refresh, and lets it stand.
    void asks() { run({QStringLiteral("write"), LinkMapName(0), QStringLiteral("1")}); }
};

class LinkQuitTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        SetLinkMapPrefix(QStringLiteral("kvtest_quit_%1_").arg(QCoreApplication::applicationPid()));
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        g_Shell.g_LinkTavok = true;
        g_Shell.g_StoreNo = QStringLiteral("17");
        g_Shell.g_LinkFolder = path(QStringLiteral("LINK"));
        pos.linkFolder = g_Shell.g_LinkFolder;
        ASSERT_TRUE(QDir().mkpath(g_Shell.g_LinkFolder));
        CreateLinkMaps();
    }
    void TearDown() override {
        EndBackgroundWork();
        ResetLinkState();
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        SetLinkMapPrefix(QString());
        MainWindowTest::TearDown();
    }
    // Nine hand-offs of 계산완료 to the POS order screen; the partner takes the first at once.
    void queueNine() {
        for (int i = 0; i < 9; ++i) {
            const QString order = QString::number(1101 + i);
            nine << QStringLiteral("3 blank order ") + order;
            ASSERT_TRUE(WritePosHandoff(PosBoard::Takeout, PosTarget::OrderScreen, 1101 + i, QStringLiteral("order ") + order, false));
        }
        pos.takes();
    }
    PosPartner pos;
    QStringList nine;
};

// A termination signal in link mode while nine hand-offs wait for the POS program: the exit
// waits for their turns with the window up, saying so, within its share of the quit's time, and
// what could not go by then goes at the next start. The partner (the test) takes each command
// it finds, with its file, before the test's clock gives the next turn: it gets all nine, in
// order, each once, whichever run sent it.
TEST_F(LinkQuitTest, ASignalInLinkModeSendsTheQueuedHandOffsOrTheNextStartDoes) {
    TestClock clock;
    queueNine();

    // The turns of the eight still queued are more than the quit's share of its time.
    ASSERT_GT(LinkQueueTurnsMs(), kLinkFlushLimitMs);
    EndWithoutQuestion();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(main->lblNotice->toolTip(), kSendingToPosText);
    EXPECT_FALSE(main->centralWidget()->isEnabled());
    // The exit does not end before its share is over (its look every 50 ms finds the queue full)...
    QTest::qWait(120);
    EXPECT_EQ(ends, 0);
    while (SinceQuitBegan() < kLinkFlushLimitMs) {
        clock.advanceMs(kLinkCommandSpacingMs);
        SendDueLinkCommands();
        pos.takes();
    }
    // ... and ends at its next look once it is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 10000));
    FlushLinkCommandsAtQuit();
    EXPECT_EQ(QueuedLinkCommands(), 0);
    EXPECT_LT(pos.taken.size(), 9);
    EXPECT_TRUE(QFile::exists(LinkOutboxPath()));
    EXPECT_TRUE(readAll(QFileInfo(LogFilePath(QString())).fileName()).contains(kSendingToPosText));

    // The next start.
    UnloadMainMDI();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetLinkState();
    SetEndProgramHandler([this](int) { ++ends; });
    CreateLinkMaps();
    main = MainMDI();
    for (QTimer* t : {main->Loop_Timer, main->TimerPrn, main->Start_Timer, main->TimerClock}) t->stop();
    pos.takes();
    for (int turn = 0; turn < 20 && QueuedLinkCommands() > 0; ++turn) {
        clock.advanceMs(kLinkCommandSpacingMs);
        SendDueLinkCommands();
        pos.takes();
    }
    EXPECT_EQ(pos.taken, nine);
    EXPECT_FALSE(QFile::exists(LinkOutboxPath()));
}

// The quit's 3 s hold its exit steps: the time counts from the signal, however late the
// interface thread came to it, and whatever the steps before the commands' wait took comes off
// the wait, so the kept list's write, the lanes' join and the process's end keep their shares.
// A slow partner that lets its refresh request stand (the clock's tick no longer answers it)
// holds the rest back: it is kept, and the quit still ends at its time.
TEST_F(LinkQuitTest, AQuitWithHandOffsQueuedEndsWithinItsTimeAndKeepsTheRest) {
    static_assert(kLinkFlushLimitMs + kOutboxWriteMs + kLaneJoinMs + kQuitEndMs == kQuitLimitMs);
    TestClock clock;
    queueNine();
    const qint64 late = 700;
    QuitBegins(late);
    EndWithoutQuestion();
    EXPECT_EQ(ends, 0);
    EXPECT_LE(LinkQuitWaitMs(), kLinkFlushLimitMs - late);
    clock.advanceMs(kLinkCommandSpacingMs);
    SendDueLinkCommands();
    pos.takes();
    pos.asks();
    while (ends == 0 && SinceQuitBegan() < kLinkFlushLimitMs) {
        clock.advanceMs(50);
        SendDueLinkCommands();
        pos.takes();
        QCoreApplication::processEvents();
    }
    // The exit's next look, every 50 ms of the event loop, ends it; the test's clock stands still.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 10000));
    const qint64 waited = SinceQuitBegan();
    EXPECT_LE(waited, kLinkFlushLimitMs + 50);
    FlushLinkCommandsAtQuit();
    EXPECT_EQ(pos.taken, nine.mid(0, 2));
    EXPECT_LE(waited + kOutboxWriteMs + LaneJoinLimitMs(waited + kOutboxWriteMs) + kQuitEndMs, kQuitLimitMs + 50);
    QFile kept(LinkOutboxPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray list = kept.readAll();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(list.contains(QStringLiteral("포장 %1번 주문").arg(1101 + i).toUtf8()), i >= 2) << i;

    // Whatever the steps before the commands' wait took, the later ones keep their shares; steps
    // that took nearly all of it leave the commands nothing and the lanes a last moment.
    for (const qint64 steps : {qint64(0), qint64(900), qint64(kLinkFlushLimitMs)}) {
        const qint64 lanesFrom = qMax<qint64>(steps, kLinkFlushLimitMs) + kOutboxWriteMs;
        EXPECT_EQ(LaneJoinLimitMs(lanesFrom), kLaneJoinMs) << steps;
        EXPECT_EQ(lanesFrom + LaneJoinLimitMs(lanesFrom) + kQuitEndMs, kQuitLimitMs) << steps;
    }
    EXPECT_EQ(LaneJoinLimitMs(kQuitLimitMs - kQuitEndMs), kLaneJoinFloorMs);
}

TEST_F(MainWindowTest, RefreshSwitchReloadsAShownWaitingBoardAtOnce) {
    main->TopCMD_Click(2);
    frm웨이팅* waiting = Form<frm웨이팅>();
    ASSERT_TRUE(WaitForBackgroundWork(30000));  // its first load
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
    // The catalogue the sheet's lines route by, as the login loads it.
    QVector<CategoryTable::Row> categories(1);
    categories[0][CategoryTable::Name] = QStringLiteral("한식");
    g_Catalogue.g_CategoryTable.replaceRows(std::move(categories));
    QVector<MenuTable::Row> menu(1);
    menu[0][MenuTable::Title] = QStringLiteral("김치찌개");
    menu[0][MenuTable::Category] = QStringLiteral("한식");
    g_Catalogue.g_MenuTable.replaceRows(std::move(menu));
    // The slip loads its order again before it prints, on a lane of its own: the passes go on
    // while the order's load waits at the server, and the pass after it came prints the slip.
    server.withStore([](FakeStore& s) { SlipsFake(s).takeout["17"] = kSampleTakeoutOrder; });
    server.holdPath("/Admin/TOstateload.php", true);
    main->TimerPrn_Timer();
    QElapsedTimer waited;
    waited.start();
    while (server.requestCount("/Admin/TOstateload.php") == 0 && waited.elapsed() < 20000)
        PumpOnce();
    // Each pass runs on the spool's lane: the next one starts only after it ended, so none is
    // under way when the load is let go and only the pass asked for below can print.
    for (int i = 0; i < 3; ++i) {
        main->TimerPrn_Timer();
        waited.restart();
        while (Lane(QStringLiteral("spool")).busy() && waited.elapsed() < 20000)
            PumpOnce();
    }
    EXPECT_FALSE(Lane(QStringLiteral("spool")).busy());
    EXPECT_TRUE(BackgroundWorkPending());
    EXPECT_TRUE(QFile::exists(f.fileName()));
    server.holdPath("/Admin/TOstateload.php", false);
    ASSERT_TRUE(WaitForBackgroundWork(20000));
    EXPECT_TRUE(QFile::exists(f.fileName()));
    main->TimerPrn_Timer();
    ASSERT_TRUE(WaitForBackgroundWork(20000));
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
    main->lbl상호->setText(QStringLiteral("샘플매장"));
    main->show();
    main->lblMinimize_Click();
    EXPECT_EQ(main->geometry().size(), QSize(85, 81));
    // Without the skin's mini-view picture the top bar covers the button bar and shows the
    // drawn face; no piece of a board button shows.
    EXPECT_TRUE(main->lblMiniFace->isVisible());
    for (QPushButton* b : main->findChildren<QPushButton*>()) {
        const QPoint centre = b->mapTo(main, b->rect().center());
        if (main->rect().contains(centre)) {
            EXPECT_NE(main->childAt(centre), b) << b->objectName().toStdString();
        }
    }
    ShootWindow(main, QStringLiteral("main_mini_view"));
    main->ToggleView();
    EXPECT_FALSE(main->lblMiniFace->isVisible());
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
    ASSERT_TRUE(partner.waitForFinished(60000));

    // The clock polls every 500 ms; the bound below only keeps a loaded machine from failing the test.
    EXPECT_EQ(main->TimerClock->interval(), 500);
    main->TimerClock->start();
    QElapsedTimer clock;
    clock.start();
    while (Form<frm포장>()->loadCount() == takeoutBefore && clock.elapsed() < 30000)
        PumpOnce();
    // The link lane acknowledges once the loads are done: a loaded machine may give it its turn later.
    while (ReadLinkCommand(0) != static_cast<int32_t>(LinkCommand::Acknowledge) && clock.elapsed() < 30000) PumpOnce();
    main->TimerClock->stop();
    EXPECT_EQ(Form<frm배달>()->loadCount(), deliveryBefore + 1);
    EXPECT_EQ(Form<frm포장>()->loadCount(), takeoutBefore + 1);

    const QString loadLog = readAll(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_Load.log"));
    const qsizetype delivery = loadLog.lastIndexOf(Form<frm배달>()->objectName() + QStringLiteral("→Load_검색"));
    const qsizetype takeout = loadLog.lastIndexOf(Form<frm포장>()->objectName() + QStringLiteral("→Load_검색"));
    EXPECT_TRUE(delivery >= 0 && takeout > delivery) << loadLog.toStdString();

    partner.start(QStringLiteral(KV_TEST_TOOLS_DIR "/kvlinkpartner"), {QStringLiteral("read"), LinkMapName(0)});
    ASSERT_TRUE(partner.waitForFinished(60000));
    EXPECT_EQ(QString::fromLocal8Bit(partner.readAllStandardOutput()).trimmed(), QStringLiteral("0 blank"));

    ResetLinkState();
    for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
    SetLinkMapPrefix(QString());
}

// The partner's refresh reloads the boards link mode keeps loaded: where their lists fail then
// (the delivery list cut, the takeout list answered with an error status) each board keeps the
// rows it showed, the status line says the list could not be loaded, and the refresh is
// acknowledged all the same. A list of fewer records than its box counts is no failure.
TEST_F(MainWindowTest, APartnersRefreshWhoseListsFailKeepsEachBoardAsItStood) {
    SetLinkMapPrefix(QStringLiteral("kvtest_clockfail_%1_").arg(QCoreApplication::applicationPid()));
    g_Shell.g_LinkTavok = true;
    CreateLinkMaps();
    OrderBoardForm* boards[] = {Form<frm배달>(), Form<frm포장>()};
    QList<QStringList> shown[2];
    int loads[2];
    for (int i = 0; i < 2; ++i) {
        int none = 0;
        boards[i]->chk전체->setChecked(true);
        boards[i]->Load_검색(none);
        ASSERT_GE(boards[i]->SPR->maxRows(), 3);
        for (int r = 1; r <= boards[i]->SPR->maxRows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= boards[i]->SPR->maxCols(); ++c) cells << boards[i]->SPR->text(c, r);
            shown[i] << cells;
        }
        loads[i] = boards[i]->loadCount();
    }
    // The partner asks for a refresh; its acknowledgement comes once the takeout board (the last) loaded.
    const auto partnerRefresh = [&] {
        ASSERT_TRUE(WriteLinkCommand(0, static_cast<int32_t>(LinkCommand::RefreshBoards)));
        main->TimerClock->start();
        QElapsedTimer clock;
        clock.start();
        while ((boards[1]->loadCount() == loads[1] || ReadLinkCommand(0) != static_cast<int32_t>(LinkCommand::Acknowledge)) &&
               clock.elapsed() < 30000)
            PumpOnce();
        main->TimerClock->stop();
        EXPECT_EQ(ReadLinkCommand(0), static_cast<int32_t>(LinkCommand::Acknowledge));
    };
    server.cutReplies(DeliveryBoardKind().listPath.toStdString(), 1);
    server.loseReplies(TakeoutBoardKind().listPath.toStdString(), 1, 500);
    partnerRefresh();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(boards[i]->objectName().toStdString());
        EXPECT_EQ(boards[i]->loadCount(), loads[i] + 1);
        QList<QStringList> now;
        for (int r = 1; r <= boards[i]->SPR->maxRows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= boards[i]->SPR->maxCols(); ++c) cells << boards[i]->SPR->text(c, r);
            now << cells;
        }
        EXPECT_EQ(now, shown[i]);
    }
    // The takeout board reloads last: its notice is the newest.
    EXPECT_EQ(main->lblNotice->toolTip(), BoardListFailedText(TakeoutBoardKind(), true));

    // Both boards on their cancellations' box, whose count takes in no-shows its filter does not
    // list: the next refresh applies each list as it stands.
    QStringList refused, cancelled;
    server.withStore([&](FakeStore& s) {
        DeliveryFakeOrder noShow = DeliveryFake(s).orders.front();
        noShow.num = 0;
        noShow.state = "noshow";
        DeliveryFakeAppend(s, noShow);
        TakeoutFakeOrder missed = TakeoutFake(s).orders.front();
        missed.num = 1990;
        missed.state = "noshow";
        TakeoutFake(s).orders.push_back(missed);
        for (const DeliveryFakeOrder& o : DeliveryFake(s).orders)
            if (o.state == "거절") refused << QString::number(o.num);
        for (const TakeoutFakeOrder& o : TakeoutFake(s).orders)
            if (o.state == "취소") cancelled << QString::number(o.num);
    });
    boards[0]->cob상태->setCurrentIndex(DeliveryBoardKind().boxFilter.at(3));
    boards[1]->cob상태->setCurrentIndex(TakeoutBoardKind().boxFilter.at(6));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boards[i]->loading(); }, 30000));
        loads[i] = boards[i]->loadCount();
    }
    partnerRefresh();
    const QStringList listed[] = {refused, cancelled};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(boards[i]->objectName().toStdString());
        EXPECT_EQ(boards[i]->loadCount(), loads[i] + 1);
        QStringList numbers;
        for (int r = 1; r <= boards[i]->SPR->maxRows(); ++r) numbers << boards[i]->SPR->text(1, r);
        EXPECT_EQ(numbers, listed[i]);
    }
    EXPECT_NE(main->lblNotice->toolTip(), BoardListFailedText(TakeoutBoardKind(), true));
    EXPECT_NE(main->lblNotice->toolTip(), BoardListFailedText(DeliveryBoardKind(), true));

    ResetLinkState();
    for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
    SetLinkMapPrefix(QString());
}

// The windows the main window shows modally are unloaded when they close: each opening starts
// from the window's own set-up, whatever the earlier one left.
TEST_F(MainWindowTest, InstantMessageForgetsNumberMessageAndUnsavedTexts) {
    openTwice([this] { main->TopCMD_Click(9); }, [](QDialog* d, int opening) {
        auto* w = dynamic_cast<frm즉시문자*>(d);
        ASSERT_NE(w, nullptr);
        if (opening == 1) {
            w->txt보낼번호->setText(QStringLiteral("010-1234-5678"));
            w->txt문자->setPlainText(QStringLiteral("앞 손님께 보낸 문자"));
            w->txt문자N[0]->setPlainText(QStringLiteral("저장하지 않은 문구"));
            return;
        }
        EXPECT_TRUE(w->txt보낼번호->text().isEmpty());
        EXPECT_TRUE(w->txt문자->toPlainText().isEmpty());
        EXPECT_NE(w->txt문자N[0]->toPlainText(), QStringLiteral("저장하지 않은 문구"));
    });
}

TEST_F(MainWindowTest, MessageHistoryOpensWithTheWholeHistoryTicked) {
    // The first opening narrows the search to a period; the second asks for the whole history.
    openTwice([this] { main->lbl문자내역_Click(); }, [this](QDialog* d, int opening) {
        auto* w = dynamic_cast<frmNuv문자내역*>(d);
        ASSERT_NE(w, nullptr);
        if (opening == 1) {
            w->chk전체->click();
            w->기간[0]->setDate(QDate(2026, 1, 2));
            return;
        }
        EXPECT_TRUE(w->chk전체->isChecked());
        EXPECT_FALSE(w->기간[0]->isEnabled());
        const int before = server.requestCount("/vbPHP/smsload.php");
        w->show();  // the opening's first activation loads the first page
        EXPECT_EQ(server.requestCount("/vbPHP/smsload.php"), before + 1);
        FakeRequest load;
        for (const FakeRequest& r : server.requests())
            if (r.path == "/vbPHP/smsload.php") load = r;
        EXPECT_NE(load.rawBody.find("day=all&day2=all"), std::string::npos) << load.rawBody;
        w->hide();
    });
}

TEST_F(MainWindowTest, CustomerVoiceOpensWithBothFiltersOnAll) {
    openTwice([this] { main->TopCMD_Click(10); }, [](QDialog* d, int opening) {
        auto* w = dynamic_cast<frm고객의소리*>(d);
        ASSERT_NE(w, nullptr);
        if (opening == 1) {
            w->cob분류1->setCurrentIndex(2);
            w->cob분류2->setCurrentIndex(1);
            return;
        }
        EXPECT_EQ(w->cob분류1->currentText(), QStringLiteral("전체"));
        EXPECT_EQ(w->cob분류2->currentText(), QStringLiteral("전체"));
    });
}

// Staff open an order (a double click, or one click on the phone number), close its detail, and
// while the server still holds the board's reload they press another board's button or log out,
// which closes every child window. The board's wait ends at once, the board goes only after it,
// and the program goes on: the server's late reply changes nothing and the next order opens.
TEST_F(MainWindowTest, ABoardUnloadedWhileItsOrderReloadsEndsItsWaitAndTheNextCommandWorks) {
    struct Board {
        int index;
        const char* listPath;
        int openColumn;  // a column whose double click opens the order
        int phoneColumn;  // the column that opens it on one click
    };
    const Board boards[] = {
        {0, "/vbPHP/zzimorderload.php", ReservationCol::Customer, ReservationCol::Phone},
        {1, "/vbPHP/toorderload.php", TakeoutCol::Customer, TakeoutCol::Phone},
        {2, "/vbPHP/waittingorderload.php", WaitingCol::Received, WaitingCol::Phone},
        {3, "/vbPHP/deliveryorderload.php", DeliveryCol::Ordered, DeliveryCol::Phone},
    };
    const auto openBoard = [this](int index) {
        QTest::mouseClick(main->TopCMD[index], Qt::LeftButton);
        QPointer<OrderBoardForm> board = dynamic_cast<OrderBoardForm*>(WindowAt(index)->loaded());
        EXPECT_TRUE(board);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !board || (board->loadCount() > 0 && !board->loading()); }, 20000));
        return board;
    };
    // Opens row 1 as staff do; `whileHeld` runs while the reload after the detail is held.
    const auto openOrder = [this](OrderBoardForm* board, const Board& b, bool oneClick,
                                  std::function<void()> whileHeld) {
        bool detailShown = false;
        WhenReady([] { return QApplication::activeModalWidget() != nullptr; }, [&, whileHeld] {
            detailShown = true;
            const int sent = server.requestCount(b.listPath);
            if (whileHeld) {
                server.holdPath(b.listPath, true);
                WhenReady([&, sent] { return server.requestCount(b.listPath) > sent; }, whileHeld);
            }
            QApplication::activeModalWidget()->close();
        });
        if (oneClick)
            ClickGridCell(board->SPR, b.phoneColumn, 1);
        else
            DoubleClickGridCell(board->SPR, b.openColumn, 1);
        EXPECT_TRUE(detailShown);
    };
    for (const Board& b : boards) {
        for (const bool oneClick : {false, true}) {
            for (const bool logout : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "board " << b.index << (oneClick ? ", one click" : ", double click")
                                                  << (logout ? ", logout" : ", board switch"));
                QPointer<OrderBoardForm> board = openBoard(b.index);
                ASSERT_TRUE(board);
                ASSERT_GE(board->SPR->maxRows(), 1);
                const int other = (b.index + 1) % 4;
                bool unloaded = false;
                openOrder(board, b, oneClick, [&] {
                    if (logout) {
                        main->lbl로그아웃->setText(QStringLiteral("로그아웃"));
                        boxes.box.answers = {MsgResult::Yes};
                        QTest::mouseClick(main->lbl로그아웃, Qt::LeftButton);
                    } else {
                        QTest::mouseClick(main->TopCMD[other], Qt::LeftButton);
                        EXPECT_TRUE(WindowAt(other)->loaded());
                    }
                    unloaded = !WindowAt(b.index)->loaded();
                });
                EXPECT_TRUE(unloaded);
                // Back from the click while the server still holds the reply: nothing waits for it.
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                EXPECT_FALSE(UserRequestScope::isBlocked(main->TopCMD[b.index]));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(board.isNull());
                server.holdPath(b.listPath, false);
                ASSERT_TRUE(WaitForBackgroundWork(30000));
                QCoreApplication::processEvents();
                if (logout) {
                    EXPECT_EQ(main->lbl로그아웃->text(), QStringLiteral("로그인"));
                    // As a login does.
                    g_Shell.g_LoginID = QStringLiteral("sample");
                    g_Shell.g_LoginPW = QStringLiteral("sample");
                }

                // The next command works: the board opens again, and so does its order, with its reload.
                QPointer<OrderBoardForm> again = openBoard(b.index);
                ASSERT_TRUE(again);
                ASSERT_GE(again->SPR->maxRows(), 1);
                const int loads = again->loadCount();
                openOrder(again, b, oneClick, nullptr);
                ASSERT_TRUE(again);
                EXPECT_GT(again->loadCount(), loads);
                EXPECT_FALSE(again->loading());
                EXPECT_FALSE(again->isHidden());
                main->TopCMD_Click(other);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
}

// The logout's question waits for staff while the event loop runs, and a click on an order taken
// in the same pass, just after the logout's, runs in that wait: it is dropped as behind a board's
// own dialog, so no detail opens over the question. Once the question is answered the board
// takes clicks again.
TEST_F(MainWindowTest, AnOpeningRunInTheLogoutQuestionsWaitOpensNoDetailOverIt) {
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->lbl로그아웃->setText(QStringLiteral("로그아웃"));
    QPointer<OrderBoardForm> board;
    ASSERT_NO_FATAL_FAILURE(showTakeoutBoard(board));
    // What is open once the handed-on work ran; a detail's own wait would hold the pass, so it
    // is read from inside that wait too and closed.
    QStringList opened;
    const auto runHandedOn = [&] {
        QTimer::singleShot(0, [&] {
            opened << (FormLoaded<frm포장_수정>() ? QStringLiteral("detail") : QStringLiteral("none"));
            if (QWidget* open = QApplication::activeModalWidget()) open->close();
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    };
    SetMessageBoxHandler(&question);
    question.answers = {MsgResult::No};
    question.atQuestion = runHandedOn;
    ClickThroughWindow(main->lbl로그아웃);
    ClickGridCellThroughWindow(board->SPR, TakeoutCol::Phone, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(question.texts(), QStringList{QStringLiteral("로그아웃 하시겠습니까?")});
    EXPECT_EQ(opened.join(u' ').toStdString(), "none");
    EXPECT_EQ(main->lbl로그아웃->text(), QStringLiteral("로그아웃"));
    ASSERT_TRUE(board);

    // The opening checks the row by the order's own load first: the detail is read once it is up.
    ClickGridCellThroughWindow(board->SPR, TakeoutCol::Phone, 1);
    WhenReady(
        [] {
            auto* detail = dynamic_cast<frm포장_수정*>(QApplication::activeModalWidget());
            return detail && detail->loadAnswered() && !detail->picWait->isVisible();
        },
        [&] {
            opened << (FormLoaded<frm포장_수정>() ? QStringLiteral("detail") : QStringLiteral("none"));
            QApplication::activeModalWidget()->close();
        });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(opened.join(u' ').toStdString(), "none detail");
    ASSERT_TRUE(WaitForBackgroundWork(30000));
}

// A logout handled in the same pass of the event loop as the opening of an order (both clicks
// came while the program was busy), in either order: the board's detail dialog ends with the
// board before the login is cleared, nothing of the order stays open, and no request goes out
// without the login's id.
TEST_F(MainWindowTest, ALogoutInThePassOfAnOpeningLeavesNoDetailOpenAndNoRequestWithoutTheId) {
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    for (const bool openingFirst : {true, false}) {
        SCOPED_TRACE(openingFirst ? "the opening first" : "the logout first");
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        main->lbl로그아웃->setText(QStringLiteral("로그아웃"));
        QPointer<OrderBoardForm> board;
        ASSERT_NO_FATAL_FAILURE(showTakeoutBoard(board));
        boxes.box.answers = {MsgResult::Yes};
        if (!openingFirst) ClickThroughWindow(main->lbl로그아웃);
        ClickGridCellThroughWindow(board->SPR, TakeoutCol::Phone, 1);
        if (openingFirst) ClickThroughWindow(main->lbl로그아웃);
        // A detail left open would hold the pass: it is closed after a while, failing the test.
        QObject limit;
        QTimer::singleShot(20000, &limit, [] {
            ADD_FAILURE() << "a detail stayed open after the logout";
            if (QWidget* open = QApplication::activeModalWidget()) open->close();
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        ASSERT_TRUE(WaitForBackgroundWork(30000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(main->lbl로그아웃->text(), QStringLiteral("로그인"));
        // The detail never opened: the logout ran before the opening, or inside its check of
        // the row by the order's own load.
        EXPECT_NE(main->lbl현재작업->text(), QStringLiteral("[ 포장 - 수정 ]"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(FormLoaded<frm포장_수정>());
        EXPECT_TRUE(board.isNull());
        for (const FakeRequest& r : server.requests())
            EXPECT_TRUE(!r.has("ID") || !r.field("ID").empty()) << r.path << " " << r.rawBody;
    }
}

}  // namespace main_window_test
