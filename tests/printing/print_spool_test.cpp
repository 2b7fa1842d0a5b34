#include "printing/print_spool.h"

#include "common/clock.h"
#include "common/timing.h"
#include "printing/print_job_folder.h"
#include "state/program_state.h"
#include "support/recording_surface.h"

#include "common/background.h"
#include "common/server_request.h"
#include "printing/slip_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThread>

namespace print_spool_test {

class PrintSpoolTest : public PrintJobFolder {
protected:
    void SetUp() override {
        PrintJobFolder::SetUp();
        m_clock.setTickFunction([this] { return nowMs; });
        SetDelayHandler([this](qint64 ms) { waits.append(ms); });
        SetMainWindowSurface(&surface);
    }
    void addJob(const QString& name, const QString& store = QString()) {
        QFile f(jobPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("job\r\n");
        if (!store.isEmpty()) f.write((JobStoreLine(store) + QStringLiteral("\r\n")).toUtf8());
    }
    // A logout, then the login of that store.
    static void logInAs(const QString& store) {
        EndStoreSession();
        g_Shell.g_LoginID = store;
    }
    QString lastNotice() const { return surface.notices.isEmpty() ? QString() : surface.notices.last(); }
    QString spoolLog() const { return readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN0.log")); }
    QString jobPath(const QString& name) const { return g_Shell.g_PrintJobFolder + '/' + name; }
    QString donePath(const QString& name) const { return g_Shell.g_PrintJobFolder + QStringLiteral("/done/") + name; }
    static QString content(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    PrintSpoolRunner runner(SlipResult result = {}) {
        return PrintSpoolRunner(
            [this, result](const SpoolJob& job) {
                printed.append(job.name);
                return result;
            },
            [this] { return ready; });
    }

    TestClock m_clock;
    qint64 nowMs = 1000000;
    QList<qint64> waits;
    QStringList printed;
    bool ready = true;
    RecordingSurface surface;
};

const QString kFirst = QStringLiteral("261213_101500123_0_0_17_A");
const QString kSecond = QStringLiteral("261213_101501456_1_1_18_B");

TEST_F(PrintSpoolTest, TwoJobsPrintInNameOrderAndEndInDone) {
    addJob(kSecond);
    addJob(kFirst);
    PrintSpoolRunner r = runner();
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(printed, QStringList{kFirst});
    EXPECT_EQ(waits, QList<qint64>{2000});  // jobs are spaced by the pause
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(printed, (QStringList{kFirst, kSecond}));
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);

    for (const QString& name : {kFirst, kSecond}) {
        EXPECT_FALSE(QFile::exists(jobPath(name)));
        EXPECT_TRUE(content(donePath(name)).startsWith(QStringLiteral("job\r\nOUT ")));
        EXPECT_TRUE(content(donePath(name)).endsWith(QStringLiteral("\r\n")));
    }
    EXPECT_TRUE(surface.notices.isEmpty());
    // The order number and the extra text come from the name.
    const SpoolJob job = ParseSpoolJobName(kSecond);
    EXPECT_EQ(job.slipKind, 1);
    EXPECT_EQ(job.orderKind, 1);
    EXPECT_EQ(job.orderNo, QStringLiteral("18"));
    EXPECT_EQ(job.extra, QStringLiteral("B"));
}

// A job of another slip kind goes to "done" unprinted; a file that is no job (a plain file
// named as the record's folder, a short name, a name without the day) is left where it is.
TEST_F(PrintSpoolTest, OtherKindsGoToDoneUnprintedAndFilesThatAreNoJobsStay) {
    const QString otherKind = QStringLiteral("261213_101500123_2_0_17_A");
    // A job still being written (".tmp") is no job either.
    const QStringList noJobs = {QStringLiteral("record"), QStringLiteral("261213_short"), QStringLiteral("notes_0_0_17_A_B"),
                                QStringLiteral("261213_101500.123_0_0_17_A.tmp")};
    addJob(otherKind);
    for (const QString& name : noJobs) addJob(name);
    PrintSpoolRunner r = runner();
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(content(donePath(otherKind)).contains(QStringLiteral("OUT ")));
    for (const QString& name : noJobs) {
        EXPECT_EQ(content(jobPath(name)), QStringLiteral("job\r\n")) << name.toStdString();
        EXPECT_FALSE(QFile::exists(donePath(name))) << name.toStdString();
    }
    EXPECT_TRUE(surface.notices.isEmpty());
    // An extra that would end the name like a job being written loses its dot.
    EXPECT_TRUE(IsSpoolJobName(SlipJobName(QStringLiteral("test"), 0, 0, QStringLiteral("17"), QStringLiteral("메모.tmp"),
                                           QDateTime::currentDateTime())));
}

TEST_F(PrintSpoolTest, FailingPrinterKeepsTheJobAndRetriesThreeTimesTenSecondsApart) {
    addJob(kFirst);
    SlipResult fail;
    fail.ok = false;
    fail.message = QStringLiteral("주방(COM3)을(를) 열 수 없습니다!");
    PrintSpoolRunner r = runner(fail);

    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Retrying);
    EXPECT_TRUE(QFile::exists(jobPath(kFirst)));
    EXPECT_EQ(content(jobPath(kFirst)), QStringLiteral("job\r\n"));  // not marked
    ASSERT_EQ(surface.notices.size(), 1);
    EXPECT_TRUE(surface.notices.last().contains(fail.message));

    // Not before ten seconds.
    nowMs += 9999;
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_EQ(printed.size(), 1);
    for (int retry = 1; retry <= 2; ++retry) {
        nowMs += 10000;
        EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Retrying);
    }
    nowMs += 10000;
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::GaveUp);
    EXPECT_EQ(printed.size(), 4);  // the first try and three retries
    EXPECT_FALSE(QFile::exists(jobPath(kFirst)));
    const QString done = content(donePath(kFirst));
    EXPECT_TRUE(done.contains(QStringLiteral("OUT ")));
    EXPECT_TRUE(done.contains(QStringLiteral("출력 실패: ") + fail.message));
    EXPECT_TRUE(surface.notices.last().startsWith(QStringLiteral("전표를 출력하지 못했습니다: ")));
    nowMs += 60000;
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_EQ(printed.size(), 4);
}

TEST_F(PrintSpoolTest, AWaitingRetryDoesNotHoldBackTheNextJob) {
    addJob(kFirst);
    addJob(kSecond);
    int calls = 0;
    PrintSpoolRunner r(
        [&](const SpoolJob& job) {
            printed.append(job.name);
            SlipResult res;
            res.ok = ++calls > 1;  // only the very first attempt fails
            return res;
        },
        {});
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Retrying);
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(printed.last(), kSecond);
    nowMs += 10000;
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(printed, (QStringList{kFirst, kSecond, kFirst}));
}

TEST_F(PrintSpoolTest, APrintedJobWhoseMoveFailsIsNeverPrintedAgain) {
    addJob(kFirst);
    // A file where the "done" folder should be: the move cannot succeed.
    QFile blocker(g_Shell.g_PrintJobFolder + QStringLiteral("/done"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    PrintSpoolRunner r = runner();
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_TRUE(QFile::exists(jobPath(kFirst)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_EQ(printed.size(), 1);

    // Once the folder can be made the job moves, its closing line written once.
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_FALSE(QFile::exists(jobPath(kFirst)));
    EXPECT_EQ(content(donePath(kFirst)).count(QStringLiteral("OUT ")), 1);
    EXPECT_EQ(printed.size(), 1);
}

TEST_F(PrintSpoolTest, JobsWaitWhileNotReadyAndWhileBusy) {
    addJob(kFirst);
    ready = false;
    PrintSpoolRunner r = runner();
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NotReady);
    EXPECT_TRUE(QFile::exists(jobPath(kFirst)));
    EXPECT_TRUE(printed.isEmpty());

    // A tick that arrives during the pause of the previous one returns at once.
    ready = true;
    QList<PrintSpoolRunner::Outcome> inner;
    SetDelayHandler([&](qint64) { inner.append(r.Tick()); });
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(inner, QList<PrintSpoolRunner::Outcome>{PrintSpoolRunner::Outcome::Busy});
    EXPECT_FALSE(r.busy());
}

// The print timer's tick hands the job to the spool's lane: the interface thread goes on at
// once, ticks meanwhile are skipped, the job reads the settings of the moment it was handed
// over, and its notice reaches the main window.
TEST_F(PrintSpoolTest, ATimerTickPrintsOnTheSpoolsLaneWithTheSettingsOfItsStart) {
    addJob(kFirst);
    addJob(kSecond);
    g_Shell.g_StoreName = QStringLiteral("첫 매장");
    QSemaphore started, release;
    QThread* printThread = nullptr;
    QString storeSeen;
    auto r = std::make_shared<PrintSpoolRunner>(
        [&](const SpoolJob& job) {
            printThread = QThread::currentThread();
            storeSeen = SlipShell().g_StoreName;
            started.release();
            release.tryAcquire(1, 20000);
            SlipResult res;
            res.ok = job.name == kFirst;
            res.message = QStringLiteral("영수증(COM4)을(를) 열 수 없습니다!");
            return res;
        },
        [this] { return ready; });
    QObject context;

    ASSERT_TRUE(r->TickInBackground(&context));
    ASSERT_TRUE(started.tryAcquire(1, 20000));
    EXPECT_FALSE(r->TickInBackground(&context));  // still printing
    g_Shell.g_StoreName = QStringLiteral("바뀐 매장");
    release.release();
    ASSERT_TRUE(WaitForBackgroundWork(20000));
    EXPECT_NE(printThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(storeSeen, QStringLiteral("첫 매장"));
    EXPECT_TRUE(QFile::exists(donePath(kFirst)));
    EXPECT_TRUE(surface.notices.isEmpty());

    ASSERT_TRUE(r->TickInBackground(&context));
    release.release();
    ASSERT_TRUE(WaitForBackgroundWork(20000));
    EXPECT_EQ(storeSeen, QStringLiteral("바뀐 매장"));
    EXPECT_TRUE(QFile::exists(jobPath(kSecond)));  // kept for its retry
    ASSERT_EQ(surface.notices.size(), 1);
    EXPECT_TRUE(surface.notices.last().contains(QStringLiteral("영수증(COM4)")));
    ready = false;
    EXPECT_FALSE(r->TickInBackground(&context));
}

// Jobs queued under one store's login wait while another store is logged in: none is tried,
// they are named once for that login, and they print at their own store's next login. A job of
// an earlier version, which names no store, is the first store's that meets it.
TEST_F(PrintSpoolTest, AJobIsDoneOnlyUnderTheLoginOfItsStore) {
    const QString earlier = QStringLiteral("261213_101502789_0_0_19_C");
    addJob(kFirst, QStringLiteral("demo01"));
    addJob(kSecond, QStringLiteral("demo01"));
    addJob(earlier);
    logInAs(QStringLiteral("store02"));
    PrintSpoolRunner r = runner();
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_EQ(printed, QStringList{earlier});
    EXPECT_TRUE(content(donePath(earlier)).contains(QStringLiteral("\r\nSTORE store02\r\n")));
    const QString waiting = SlipsOfOtherStoresNotice(2, {QStringLiteral("demo01")});
    EXPECT_EQ(surface.notices, QStringList{waiting});
    EXPECT_TRUE(waiting.startsWith(QStringLiteral("전표 2건은 다른 매장(demo01)의 주문이라")));
    EXPECT_EQ(spoolLog().count(QStringLiteral("다른 매장의 전표라 그 매장의 로그인을 기다림 (로그인 store02): demo01 포장 17번 "
                                              "주문서, demo01 배달 18번 계산서")),
              1)
        << spoolLog().toStdString();

    // Another login that is not theirs names them again, once.
    logInAs(QStringLiteral("store03"));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_EQ(surface.notices.count(waiting), 2);
    EXPECT_EQ(lastNotice(), waiting);
    EXPECT_TRUE(ShownNoticeDismissable());

    logInAs(QStringLiteral("demo01"));
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_EQ(printed, (QStringList{earlier, kFirst, kSecond}));
    EXPECT_EQ(lastNotice(), QString());
}

// A job whose order does not load waits for the server 30 minutes before it is given up: only
// the time its own store is logged in counts, not a logout nor another store's login.
TEST_F(PrintSpoolTest, TheWaitForTheServerStandsStillWhileTheJobsStoreIsAway) {
    addJob(kFirst, QStringLiteral("demo01"));
    SlipResult notLoaded;
    notLoaded.ok = false;
    notLoaded.orderNotLoaded = true;
    notLoaded.message = QStringLiteral("주문을 불러오지 못했습니다");
    logInAs(QStringLiteral("demo01"));
    PrintSpoolRunner r = runner(notLoaded);
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Waiting);
    nowMs += 20 * 60 * 1000;
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Waiting);
    EXPECT_EQ(lastNotice(), SlipsWaitingNotice(1));

    // Logged out for 40 minutes, then another store for an hour: nothing is tried or counted.
    logInAs(QString());
    nowMs += 40 * 60 * 1000;
    logInAs(QStringLiteral("store02"));
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    nowMs += 60 * 60 * 1000;
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::NoJob);
    EXPECT_EQ(printed.size(), 2);
    EXPECT_EQ(lastNotice(), SlipsOfOtherStoresNotice(1, {QStringLiteral("demo01")}));

    // Back at its store: twenty minutes of failed loads so far, ten more to go.
    logInAs(QStringLiteral("demo01"));
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Waiting);
    nowMs += 9 * 60 * 1000;
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::Waiting);
    EXPECT_TRUE(QFile::exists(jobPath(kFirst)));
    nowMs += 60 * 1000;
    EXPECT_EQ(r.Tick(), PrintSpoolRunner::Outcome::GaveUp);
    EXPECT_TRUE(QFile::exists(donePath(kFirst)));
}

// A give-up is settled only by a print of its slip that came after it.
TEST_F(PrintSpoolTest, AGivenUpSlipIsNamedUntilALaterPrintOfItSucceeded) {
    const QString day = WallNow().toString(QStringLiteral("yyMMdd"));
    const auto finished = [&](const QString& queued, const QString& slip, const QString& outLine) {
        QDir().mkpath(g_Shell.g_PrintJobFolder + QStringLiteral("/done"));
        QFile f(donePath(day + '_' + queued + '_' + slip + QStringLiteral("_A")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("IN " + day + '_' + queued + "\r\nOUT " + day + '_' + outLine + "\r\n").toUtf8());
    };
    const QString failed = QStringLiteral(" 출력 실패: 그릴(COM5)을(를) 열 수 없습니다!");
    // Order 17's sheet printed at 10:00 and, queued again, was given up at 11:00.
    finished(QStringLiteral("095900.000"), QStringLiteral("0_0_17"), QStringLiteral("100000"));
    finished(QStringLiteral("105900.000"), QStringLiteral("0_0_17"), QStringLiteral("110000") + failed);
    // Order 18's sheet was given up at 10:00 and printed again by staff at 11:00.
    finished(QStringLiteral("095900.500"), QStringLiteral("0_0_18"), QStringLiteral("100000") + failed);
    finished(QStringLiteral("105900.500"), QStringLiteral("0_0_18"), QStringLiteral("110000"));
    const QList<GivenUpJob> named = GivenUpJobsOfDay(g_Shell.g_PrintJobFolder, WallNow().date());
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.first().job.orderNo, QStringLiteral("17"));
    EXPECT_EQ(named.first().outStamp, day + QStringLiteral("_110000"));
}

}  // namespace print_spool_test
