#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "support/program_child.h"
#include "support/socat_pty.h"
#include "support/xvfb_display.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <memory>

namespace program_quit_test {

// What the program is busy with when it is told to quit.
enum class Work {
    HeldPoll,     // the takeout poll of the main timer waits for a reply the server holds 9 s
    StartUpCopy,  // the start-up copy downloads the order history, which stalls half-way
    SpoolPause,   // the print spool pauses after a slip (printed to the print log)
    PrintDelay,   // a slip went to a serial printer (a pty) and the print delay of 9 s runs
    BoardReload,  // staff pressed the delivery board's reload, whose list the server holds
};

// How it is told: a termination signal, staff's ✕ and 예, the terminal's hang-up, or its
// display going away (the program runs on an X server of the test's, which the test ends).
enum class Road { Signal, ExitButton, HangUp, DisplayClosed };

struct QuitCase {
    const char* name;
    Work work;
    Road road;
};

const QuitCase kCases[] = {
    {"poll held by the server", Work::HeldPoll, Road::Signal},
    {"start-up copy downloading", Work::StartUpCopy, Road::Signal},
    {"print spool's pause", Work::SpoolPause, Road::Signal},
    {"print delay after a slip on a pty", Work::PrintDelay, Road::Signal},
    {"poll held by the server, ✕ then 예", Work::HeldPoll, Road::ExitButton},
    {"board reload waiting for its list", Work::BoardReload, Road::Signal},
    {"poll held by the server, hang-up", Work::HeldPoll, Road::HangUp},
    {"poll held by the server, display closed", Work::HeldPoll, Road::DisplayClosed},
};

const std::string kTakeoutPoll = "/vbPHP/toorderload.php";
const std::string kReservationList = "/vbPHP/zzimorderload.php";
const std::string kDeliveryList = "/vbPHP/deliveryorderload.php";
// A sample takeout order, waiting: no poll queues a slip of it.
constexpr int kJobOrder = 1001;

class ProgramQuit : public ::testing::TestWithParam<QuitCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        const Work work = GetParam().work;
        m_server.withStore([work](FakeStore& s) {
            // No board opens: the main timer's work is all the program does after its login.
            LoginFakeState& login = LoginFake(s);
            login.zzimYN = login.takeoutYN = login.waitYN = login.deliveryYN = "N";
            // Only the delivery board opens, for staff to reload.
            if (work == Work::BoardReload) login.deliveryYN = "Y";
            login.buttonHideYN = "Y";
            std::erase_if(TakeoutFake(s).orders, [](const TakeoutFakeOrder& o) { return o.num != kJobOrder; });
            DeliveryFake(s).orders.clear();
            if (work == Work::StartUpCopy) {
                AnalysisFake(s).members = 400;
                AnalysisFake(s).ordersPerKind = 2000;
                PrepareAnalysisReplies(s);
                AnalysisFake(s).orderStallAfterBytes[0] = int(AnalysisFake(s).generatedOrders[0].size() / 2);
            }
        });
        if (work == Work::HeldPoll) m_server.setPathDelayMs(kTakeoutPoll, 9000);
        ASSERT_TRUE(m_server.start());
        if (work == Work::PrintDelay) {
            m_pty = std::make_unique<SocatPty>();
            ASSERT_TRUE(m_pty->isReady());
        }
        if (GetParam().road == Road::DisplayClosed) {
            m_display = std::make_unique<XvfbDisplay>();
            ASSERT_TRUE(m_display->isReady());
        }
    }
    void TearDown() override {
        m_server.holdPath(kDeliveryList, false);
        m_server.stop();
    }

    // The program against the fake server, logging in by itself as the sample store.
    std::unique_ptr<ProgramChild> program() {
        auto p = std::make_unique<ProgramChild>(m_folder.path());
        p->logInAsSampleStore(m_server.baseUrl());
        p->answerBox(QStringLiteral("종료 하시겠습니까?"), QStringLiteral("예"));
        return p;
    }

    // The printer 카운터 prints the order sheet and the bill: on the pty, or only into the
    // print log; one print job of the sample order waits in the job folder.
    void preparePrinting(ProgramChild& p) {
        const QString section = QStringLiteral("프린터");
        p.setSetting(section, QStringLiteral("이름0"), QStringLiteral("카운터"));
        p.setSetting(section, QStringLiteral("포트0"), 4);
        p.setSetting(section, QStringLiteral("주문서_프린터이름0"), QStringLiteral("카운터"));
        p.setSetting(section, QStringLiteral("계산서_프린터이름0"), QStringLiteral("카운터"));
        p.setSetting(section, QStringLiteral("출력딜레이"), 9);
        if (m_pty) p.setSetting(QStringLiteral("SerialPorts"), QStringLiteral("COM4"), m_pty->devicePath());
        else p.setArguments({QStringLiteral("-fileprint")});
        const QDir jobs(QDir(m_folder.path()).filePath(QStringLiteral("prn_job")));
        ASSERT_TRUE(QDir().mkpath(jobs.path()));
        const QString name = QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd_HHmmss.zzz")) +
                             QStringLiteral("_0_0_%1_웹주문").arg(kJobOrder);
        QFile job(jobs.filePath(name));
        ASSERT_TRUE(job.open(QIODevice::WriteOnly));
        job.write("IN test\r\n");
    }

    // Waits until the program is inside the case's work.
    bool busyWith(Work work, ProgramChild& p) {
        switch (work) {
        case Work::HeldPoll:
            return p.waitFor([this] { return m_server.requestCount(kTakeoutPoll) >= 1; });
        case Work::StartUpCopy:
            return p.waitFor([this] {
                for (const FakeRequest& r : m_server.requests())
                    if (r.path == kReservationList && IsAnalysisListRequest(r)) return true;
                return false;
            });
        case Work::SpoolPause:
            return p.waitForLog(QStringLiteral("카운터 ========"), 60000, QStringLiteral("_PRN"));
        case Work::BoardReload: {
            // The board's first list has been read; the reload's is held.
            if (!p.waitForLog(QStringLiteral("frm배달→Load_검색(1) ... ResponseStr"), 60000, QStringLiteral("_WinHttp_2")))
                return false;
            m_server.holdPath(kDeliveryList, true);
            const int before = m_server.requestCount(kDeliveryList);
            return p.click(QStringLiteral("CMD_0")) &&
                   p.waitFor([&] { return m_server.requestCount(kDeliveryList) > before; });
        }
        case Work::PrintDelay: {
            QByteArray printed;
            return p.waitFor([&] {
                printed += m_pty->readAvailable(0, 0);
                return printed.contains("\x1b\x69");  // the sheet's cut
            });
        }
        }
        return false;
    }

    QTemporaryDir m_folder;
    FakeServer m_server;
    std::unique_ptr<SocatPty> m_pty;
    std::unique_ptr<XvfbDisplay> m_display;
};

// The end was the clean one: no crash, status 0, the lanes joined in time (not cut off at
// the quit's limit) and the single-copy lock given back.
void ExpectCleanEnd(const ProgramChild& p) {
    EXPECT_FALSE(p.crashed()) << p.describe().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.describe().toStdString();
    EXPECT_FALSE(p.cutOff()) << p.describe().toStdString();
    EXPECT_FALSE(p.lockLeft()) << p.describe().toStdString();
}

// The program ends at once whatever its lanes wait for, and the next start logs in: the
// end left no process behind holding the program's single-copy lock.
TEST_P(ProgramQuit, EndsWhileItsWorkWaitsAndStartsAgain) {
    const QuitCase& c = GetParam();
    {
        auto first = program();
        if (c.work == Work::SpoolPause || c.work == Work::PrintDelay) preparePrinting(*first);
        if (m_display) first->setDisplay(m_display->name());
        ASSERT_TRUE(first->start()) << first->describe().toStdString();
        ASSERT_TRUE(first->waitForLog(ProgramChild::kRunning)) << first->describe().toStdString();
        ASSERT_TRUE(busyWith(c.work, *first)) << first->describe().toStdString();
        switch (c.road) {
        case Road::Signal: first->sendSignal(SIGTERM); break;
        case Road::HangUp: first->sendSignal(SIGHUP); break;
        case Road::ExitButton: ASSERT_TRUE(first->click(QStringLiteral("lblTerminate"))); break;
        case Road::DisplayClosed:
            first->startEndClock();
            m_display->close();
            break;
        }
        // A generous bound: the program itself ends within three seconds.
        ASSERT_TRUE(first->waitForEnd(30000)) << first->describe().toStdString();
        std::cout << "[ quit ] " << c.name << ": ended " << first->endMs() << " ms after the quit" << std::endl;
        RecordProperty("quit_ms", std::to_string(first->endMs()));
        ExpectCleanEnd(*first);
        if (c.road == Road::ExitButton) {
            EXPECT_TRUE(first->boxes().contains(QStringLiteral("종료 하시겠습니까?")));
        }
    }
    auto second = program();
    ASSERT_TRUE(second->start()) << second->describe().toStdString();
    EXPECT_TRUE(second->waitForLog(ProgramChild::kRunning)) << second->describe().toStdString();
    EXPECT_FALSE(second->boxes().contains(QStringLiteral("이미 실행중이어서 종료합니다!")));
    second->sendSignal(SIGTERM);
    ASSERT_TRUE(second->waitForEnd(30000)) << second->describe().toStdString();
    ExpectCleanEnd(*second);
}

INSTANTIATE_TEST_SUITE_P(EachWork, ProgramQuit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QuitCase>& info) {
                             switch (info.param.work) {
                             case Work::HeldPoll:
                                 switch (info.param.road) {
                                 case Road::Signal: return std::string("HeldPoll");
                                 case Road::ExitButton: return std::string("HeldPollExitButton");
                                 case Road::HangUp: return std::string("HeldPollHangUp");
                                 case Road::DisplayClosed: return std::string("HeldPollDisplayClosed");
                                 }
                                 break;
                             case Work::StartUpCopy: return std::string("StartUpCopy");
                             case Work::SpoolPause: return std::string("SpoolPause");
                             case Work::PrintDelay: return std::string("PrintDelay");
                             case Work::BoardReload: return std::string("BoardReload");
                             }
                             return std::string("Other");
                         });

}  // namespace program_quit_test
