#include "common/background.h"
#include "common/clock.h"
#include "common/settings_store.h"
#include "common/timing.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "analysis/analysis_loaders.h"
#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/fake_server.h"
#include "orders/board/ui/order_board_form.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_entry.h"
#include "printing/slip_fixture.h"
#include "shell/program_end.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/main_surface.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/socat_pty.h"
#include "support/settled_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>

namespace background_work_test {

const std::string kTakeoutList = "/vbPHP/toorderload.php";
const std::string kTakeoutAccept = "/Admin/TOstatechangeYN.php";
const std::string kReservationCount = "/vbPHP/zzimorderload.php";

// The main window logged in against the fake server, with the store's printers on ptys. The
// test drives the main window's timers by its own clock: ticks are real milliseconds plus
// the time the test skips.
class BackgroundWork : public SlipFixture {
protected:
    void SetUp() override {
        SlipFixture::SetUp();
        ASSERT_TRUE(server.start());
        server.withStore([](FakeStore& s) {
            TakeoutFake(s).orders.clear();
            TakeoutFake(s).sampled = true;
            DeliveryFake(s).orders.clear();
            SetReservationFakeCounts(s, 0, 2);
            SetWaitingFakeCounts(s, 0, 1);
        });
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        g_Shell.g_TopButton = {QStringLiteral("예약"), QStringLiteral("포장"), QStringLiteral("웨이팅"),
                               QStringLiteral("배달")};
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        elapsed.start();
        clock = std::make_unique<TestClock>(QDateTime::currentDateTime());
        clock->setTickFunction([this] { return 1'000'000 + elapsed.elapsed() + skippedMs; });
        clock->setWallFunction([this] { return started.addMSecs(elapsed.elapsed() + skippedMs); });
        // A second copy's pause costs nothing; the serial drain waits for real.
        SetDelayHandler([](qint64 ms) {
            if (ms >= 1000) return;
            const QDeadlineTimer until(ms);
            while (!until.hasExpired()) PumpOnce();
        });
        for (const int com : {3, 4, 5}) {
            ptys[com] = std::make_unique<SocatPty>();
            ASSERT_TRUE(ptys[com]->isReady());
            g_Settings.WriteValue(QStringLiteral("SerialPorts"), QStringLiteral("COM") + QString::number(com),
                                  ptys[com]->devicePath());
        }
        main = MainMDI();
        for (QTimer* t : {main->Loop_Timer, main->TimerPrn, main->Start_Timer, main->TimerClock}) t->stop();
        main->show();
    }
    void TearDown() override {
        EndBackgroundWork();
        server.holdPath(kTakeoutList, false);
        WaitForBackgroundWork(30000);
        UnloadMainMDI();
        SetDelayHandler({});
        server.stop();
        clock.reset();
        g_Settings.SetFileName(QString());
        SlipFixture::TearDown();
    }

    // The requests to a list that are not the start-up copy's (which asks the same lists).
    int nonCopyRequests(const std::string& path) const {
        int n = 0;
        for (const FakeRequest& r : server.requests()) n += r.path == path && !IsAnalysisListRequest(r);
        return n;
    }

    void addTakeout(int num, const std::string& state) {
        const std::string day = WallNow().date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        server.withStore([&](FakeStore& s) {
            TakeoutFake(s).orders.push_back({num, day, state, {{"regdatess", "2999-01-01 12:00:00"}, {"toname", "웹주문"}, {"phone", "010-1234-5678"}}});
        });
    }

    // The takeout poll waits at the server; meanwhile staff open the takeout entry from the
    // board and keep it open for 40 s. The 10 s loop keeps its period beneath the dialog:
    // every tick finds the previous run finished and starts its requests on time, the new
    // order is accepted once, its sheet and bill print, and the top button follows the
    // counts. With a copy, the start-up copy of that many orders per kind runs meanwhile;
    // the number of loop ticks that met it running is returned.
    int runLoopBeneathTheEntryDialog(int copiedOrdersPerKind) {
        int ticksDuringCopy = 0;
        kTOTakeToAccept.write(1);
        if (copiedOrdersPerKind > 0) {
            server.withStore([copiedOrdersPerKind](FakeStore& s) {
                AnalysisFake(s).members = copiedOrdersPerKind / 5;
                AnalysisFake(s).ordersPerKind = copiedOrdersPerKind;
                PrepareAnalysisReplies(s);
            });
            main->Start_Timer_Timer();
            EXPECT_TRUE(AnalysisFillRunning());
        }
        main->TopCMD_Click(1);
        frm포장* board = Form<frm포장>();
        EXPECT_TRUE(PumpUntil([&] { return board->loadCount() >= 1 && !board->loading(); }));
        addTakeout(101, "대기");
        server.clearRequests();
        server.holdPath(kTakeoutList, true);

        const qint64 start = TickCountMs();
        main->Loop_Timer_Timer();
        EXPECT_TRUE(PumpUntil([&] { return nonCopyRequests(kTakeoutList) == 1; }));
        EXPECT_TRUE(main->m_LoopBusy);

        QList<bool> endedBeneathTheDialog;
        QStringList captions;
        bool dialogSeen = false;
        // Runs inside the dialog's own event loop, once the dialog shows.
        const auto keepOpen = [&](QDialog* entry) {
            dialogSeen = true;
            captions << main->TopCMD[1]->text();
            for (int step = 1; step <= 80; ++step) {
                // The clock moves to the step's time; waiting for real may have moved it further.
                skippedMs += std::max<qint64>(0, start + step * 500 - TickCountMs());
                // The held poll answers five seconds after it was asked.
                if (step == 10) server.holdPath(kTakeoutList, false);
                main->TimerPrn_Timer();
                if (step % 20 == 0) {
                    // The previous run ended beneath the open dialog (a busy loop would skip
                    // the tick): its requests never wait for the dialog's loop.
                    endedBeneathTheDialog << PumpUntil([&] { return !main->m_LoopBusy.isSet(); });
                    if (AnalysisFillRunning()) ++ticksDuringCopy;
                    main->Loop_Timer_Timer();
                }
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            // The slips print while the dialog stays open.
            PumpUntil([&] {
                main->TimerPrn_Timer();
                return QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files).isEmpty();
            });
            entry->reject();
        };
        QTimer dialogWatch;
        dialogWatch.setInterval(10);
        QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
            auto* entry = dynamic_cast<frm포장_수기등록*>(QApplication::activeModalWidget());
            if (!entry || !entry->isVisible()) return;
            dialogWatch.stop();
            keepOpen(entry);
        });
        dialogWatch.start();
        QTest::mouseClick(board->CMD[2], Qt::LeftButton);

        EXPECT_TRUE(dialogSeen);
        EXPECT_EQ(endedBeneathTheDialog, QList<bool>(4, true));
        // A copy still running ends as a logout ends it: the test need not wait for all of it.
        StopAnalysisFill();
        EXPECT_TRUE(WaitForBackgroundWork(30000));
        EXPECT_EQ(nonCopyRequests(kReservationCount), 5);
        EXPECT_EQ(server.requestCount(kTakeoutAccept), 1);
        server.withStore([](FakeStore& s) { EXPECT_EQ(FindTakeoutFakeOrder(TakeoutFake(s), "101")->state, "접수"); });
        QByteArray counter;
        PumpUntil([&] {
            counter += ptys[4]->readAvailable(0, 0);
            return counter.count("\x1b\x69") >= 2;
        });
        EXPECT_EQ(counter.count("\x1b\x69"), 2) << counter.size();  // the order sheet and the bill
        // The counts of the board's own load until the held poll answered; then the poll's.
        EXPECT_EQ(captions, QStringList{QStringLiteral("포장 (0/0)")});
        EXPECT_EQ(main->TopCMD[1]->text(), QStringLiteral("포장 (0/1)"));
        EXPECT_EQ(main->TopCMD[0]->text(), QStringLiteral("예약 (0/2)"));
        EXPECT_TRUE(boxes.box.shown.isEmpty()) << boxes.box.texts().join('|').toStdString();
        return ticksDuringCopy;
    }

    FakeServer server;
    QElapsedTimer elapsed;
    const QDateTime started = QDateTime::currentDateTime();
    qint64 skippedMs = 0;
    std::unique_ptr<TestClock> clock;
    std::map<int, std::unique_ptr<SocatPty>> ptys;
    ScopedMessageBox boxes;
    frmMainMDI* main = nullptr;
};

TEST_F(BackgroundWork, TheLoopKeepsItsPeriodWhileADialogOpenedDuringAPollStaysOpen) {
    runLoopBeneathTheEntryDialog(0);
}

// The same while the start-up copy of 100 000 orders per kind runs beneath it all.
TEST_F(BackgroundWork, TheLoopKeepsItsPeriodBeneathTheDialogWhileTheStartUpCopyRuns) {
    EXPECT_GT(runLoopBeneathTheEntryDialog(100000), 0);
}

// The pollers queue slips by the print timings of the moment the tick was handed over: the
// printer window saving others while the poll waits at the server changes the next tick.
TEST_F(BackgroundWork, APollQueuesSlipsByTheTimingsOfItsTick) {
    g_Printer.g_OrderSheetTiming = 0;  // the kitchen sheet as soon as an order arrives
    addTakeout(101, "대기");
    server.holdPath(kTakeoutList, true);
    main->Loop_Timer_Timer();
    ASSERT_TRUE(PumpUntil([&] { return nonCopyRequests(kTakeoutList) == 1; }));
    g_Printer.g_OrderSheetTiming = 1;  // on acceptance: a waiting order would get nothing
    server.holdPath(kTakeoutList, false);
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    const QStringList jobs = QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files);
    ASSERT_EQ(jobs.size(), 1) << jobs.join(' ').toStdString();
    EXPECT_TRUE(jobs[0].contains(QStringLiteral("_0_0_101_"))) << jobs[0].toStdString();
}

// Staff switch boards ten times while the start-up copy runs and while each board still
// waits for its delayed list (the first activation's loads included): nothing crashes, the
// copy ends and opens the statistics, and every board then shows its list.
TEST_F(BackgroundWork, SwitchingBoardsDuringTheCopyAndDelayedLoadsKeepsEveryBoard) {
    server.withStore([](FakeStore& s) {
        AnalysisFake(s).members = 1000;
        AnalysisFake(s).ordersPerKind = 5000;
        PrepareAnalysisReplies(s);
        DeliveryFake(s).sampled = false;
        SetWaitingFakeCounts(s, 1, 2);
    });
    addTakeout(101, "접수");
    const std::string lists[] = {"/vbPHP/zzimorderload.php", kTakeoutList, "/vbPHP/waittingorderload.php",
                                 "/vbPHP/deliveryorderload.php"};
    for (const std::string& list : lists) server.setPathDelayMs(list, 150);

    main->Start_Timer_Timer();
    ASSERT_TRUE(AnalysisFillRunning());
    int switches = 0;
    int duringCopy = 0;
    QTimer switcher;
    switcher.setInterval(60);
    QObject::connect(&switcher, &QTimer::timeout, [&] {
        if (switches >= 10) return;
        ++switches;
        if (AnalysisFillRunning()) ++duringCopy;
        main->TopCMD_Click(switches % 4);
    });
    switcher.start();
    main->m_FirstActivated = true;
    main->MDIForm_Activate();
    EXPECT_TRUE(PumpUntil([&] { return switches >= 10; }));
    switcher.stop();
    EXPECT_GT(duringCopy, 0);

    for (const std::string& list : lists) server.setPathDelayMs(list, 0);
    ASSERT_TRUE(WaitForBackgroundWork(120000));
    EXPECT_FALSE(AnalysisFillRunning());
    EXPECT_TRUE(g_Timers.g_StatsReady);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        main->TopCMD_Click(k);
        const WindowEntry* entry = WindowAt(k);
        ASSERT_NE(entry, nullptr);
        auto* board = dynamic_cast<OrderBoardForm*>(entry->loaded());
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return board->loadCount() >= 1 && !board->loading() && board->SPR->maxRows() > 0; }))
            << board->objectName().toStdString() << " rows " << board->SPR->maxRows();
        EXPECT_TRUE(board->Timer_Refresh->isActive());
    }
    EXPECT_TRUE(boxes.box.shown.isEmpty()) << boxes.box.texts().join('|').toStdString();
}

// The quit begins while the main timer's tick waits for its first reply, with a slip of an order
// waiting to be printed: the reply still comes, but nothing the tick has left to ask reaches the
// server, nor the print spool's load of the order, nor a tick that comes after the quit began.
TEST_F(BackgroundWork, NothingReachesTheServerOnceTheQuitBegan) {
    int ends = 0;
    SetEndProgramHandler([&ends](int) { ++ends; });
    addTakeout(101, "대기");
    const QString job = QDir(g_Shell.g_PrintJobFolder)
                            .filePath(WallNow().toString(QStringLiteral("yyMMdd_HHmmss.zzz")) + QStringLiteral("_0_0_101_웹주문"));
    server.holdPath(kReservationCount, true);
    main->Loop_Timer_Timer();
    ASSERT_TRUE(PumpUntil([&] { return nonCopyRequests(kReservationCount) == 1; }));
    const size_t asked = server.requests().size();

    EndWithoutQuestion();
    EXPECT_EQ(ends, 1);
    server.holdPath(kReservationCount, false);
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    main->TimerPrn_Timer();
    main->Loop_Timer_Timer();
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_FALSE(main->m_LoopBusy.isSet());
    std::string after;
    const std::vector<FakeRequest> requests = server.requests();
    for (size_t i = asked; i < requests.size(); ++i) after += requests[i].path + ' ';
    EXPECT_EQ(after, "");
    // The slip stays queued for the next start.
    EXPECT_TRUE(QFile::exists(job));
}

}  // namespace background_work_test
