#include "printing/print_guard.h"

#include "common/clock.h"
#include "common/local_db.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "common/timing.h"
#include "printing/print_job_folder.h"
#include "printing/print_spool.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <optional>
#include <thread>

namespace print_guard_test {

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

class PrintGuard : public PrintJobFolder {
protected:
    void SetUp() override {
        PrintJobFolder::SetUp();
        SetJetRetryWait([](int) {});
    }
    void TearDown() override {
        EndBackgroundWork();
        SetJetRetryWait(nullptr);
        TempProgramFolder::TearDown();
    }

    struct Row {
        QString code;
        int type;
        int paperNo;
        QString date;
        bool sheet;
        bool bill;
    };
    // The table as another program would read it.
    QList<Row> rows() const {
        QList<Row> out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
            db.setDatabaseName(PrintOnceDatabasePath());
            EXPECT_TRUE(db.open());
            QSqlQuery q(QStringLiteral("SELECT o_code, o_type, o_paper_no, o_date, o_prn_a, o_prn_b FROM a_order ORDER BY ID"),
                        db);
            while (q.next())
                out.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                            q.value(4).toInt() != 0, q.value(5).toInt() != 0});
        }
        QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
        return out;
    }
    QStringList jobs() const { return QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files, QDir::Name); }
    // The program's next start in the same folder: every global as at start.
    void restart() {
        ResetAllGlobals();
        RecordingMessageBox::installDefault();
        SetProgramFolder(m_dir.path());
        g_Shell.g_PrintJobFolder = path(QStringLiteral("prn_job"));
    }
    QString mainLog() const { return readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log")); }

    TestClock clock{at(2024, 4, 22, 23, 59, 59)};
};

TEST_F(PrintGuard, OrderNumbersAreReducedToDigitsOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"10234", "10234"}, {"0123", "123"}, {"000", "0"}, {"", ""},        {"12'3", ""},
        {" 12", ""},        {"12a", ""},     {"-5", ""},   {"１２", ""},     {"99999999999999999999", "99999999999999999999"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(SlipOrderNumber(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// What staff typed into a telephone registration that a reply would read as its own markup is kept
// for the store whose login sent it: read back from the table after a restart, by the order it made
// and for the board's lists, and never for another store's login.
TEST_F(PrintGuard, StaffTypedTextsAreReadBackAfterARestartForTheirStoreOnly) {
    const auto as = [](const char* store) { return ServerAccount{QString(), QString::fromUtf8(store), QString(), 0}; };
    const QStringList takeout{QStringLiteral("덜 맵게]memo")}, delivery{QStringLiteral("<menurzzs>문앞")};
    {
        const ScopedServerAccount a(as("store-a"));
        NoteOwnValues(QStringLiteral("mark-1"), 1, takeout);
        SetOwnValuesOrder(QStringLiteral("mark-1"), QStringLiteral("5001"));
        NoteOwnValues(QStringLiteral("mark-2"), 3, delivery);
        EXPECT_EQ(OwnValuesOf(1, QStringLiteral("5001")), takeout);
    }
    // The next morning, within the days they are kept for.
    std::optional<TestClock> later;
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "in the same run");
        if (restarted) {
            restart();
            later.emplace(at(2024, 4, 23, 9, 0, 0));
        }
        {
            const ScopedServerAccount a(as("store-a"));
            EXPECT_EQ(OwnValuesOf(1, QStringLiteral("5001")), takeout);
            EXPECT_EQ(OwnValuesOfBoard(3), delivery);
            EXPECT_EQ(OwnValuesOfKey(QStringLiteral("mark-2")), delivery);
            EXPECT_EQ(OwnValuesOf(3, QStringLiteral("5001")), QStringList());
        }
        const ScopedServerAccount b(as("store-b"));
        EXPECT_EQ(OwnValuesOf(1, QStringLiteral("5001")), QStringList());
        EXPECT_EQ(OwnValuesOfBoard(1), QStringList());
        EXPECT_EQ(OwnValuesOfBoard(3), QStringList());
    }
}

TEST_F(PrintGuard, EachSlipIsQueuedOnceAndBothSlipsShareTheDaysNumber) {
    ASSERT_FALSE(QFile::exists(PrintOnceDatabasePath()));
    // First seen one second before midnight: the sheet is queued and the order numbered on that day.
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("101"), QStringLiteral("웹주문")), SlipQueueResult::Queued);
    EXPECT_TRUE(QFile::exists(PrintOnceDatabasePath()));  // made when missing
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("101"), QStringLiteral("웹주문")), SlipQueueResult::AlreadyQueued);
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("102"), QString()), SlipQueueResult::Queued);
    EXPECT_EQ(QueueSlipOnce(0, 1, QStringLiteral("201"), QString()), SlipQueueResult::Queued);

    // After midnight the bill of the late order keeps its number; the new day starts at 1
    // without counting it; delivery numbers run apart from takeout.
    clock.setWall(at(2024, 4, 23, 0, 0, 1));
    EXPECT_EQ(QueueSlipOnce(1, 0, QStringLiteral("0101"), QStringLiteral("웹주문")), SlipQueueResult::Queued);
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("103"), QString()), SlipQueueResult::Queued);
    EXPECT_EQ(Get_PaperNum(0, QStringLiteral("101")), QStringLiteral("1"));
    EXPECT_EQ(Get_PaperNum(0, QStringLiteral("102")), QStringLiteral("2"));
    EXPECT_EQ(Get_PaperNum(1, QStringLiteral("201")), QStringLiteral("1"));
    EXPECT_EQ(Get_PaperNum(0, QStringLiteral("103")), QStringLiteral("1"));
    EXPECT_EQ(Get_PaperNum(0, QStringLiteral("103")), QStringLiteral("1"));  // asked again: unchanged

    const QList<Row> table = rows();
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table[0].code, QStringLiteral("101"));
    EXPECT_EQ(table[0].date, QStringLiteral("2024-04-22"));
    EXPECT_TRUE(table[0].sheet && table[0].bill);
    EXPECT_EQ(table[3].date, QStringLiteral("2024-04-23"));
    EXPECT_EQ(jobs().size(), 5);

    // A new run reads the marks from the table.
    ResetAllGlobals();
    RecordingMessageBox::installDefault();
    SetProgramFolder(m_dir.path());
    TestClock later(at(2024, 4, 23, 9, 0, 0));
    g_Shell.g_PrintJobFolder = path(QStringLiteral("prn_job"));
    EXPECT_EQ(QueueSlipOnce(1, 0, QStringLiteral("101"), QString()), SlipQueueResult::AlreadyQueued);
    EXPECT_EQ(QueueSlipOnce(1, 1, QStringLiteral("201"), QString()), SlipQueueResult::Queued);
    EXPECT_EQ(jobs().size(), 6);
}

// The marks of a poll are committed with their jobs' names, and the job files written after:
// a crash in between leaves marked slips without files. The next start, before any login, writes
// them again under the same names, for the store they were queued for, forgets a job already
// finished, and never makes one twice.
TEST_F(PrintGuard, MarkedSlipsWithoutTheirJobFilesGetThemAgainOnce) {
    g_Shell.g_LoginID = QStringLiteral("demo01");
    {
        SlipQueueBatch batch;
        EXPECT_EQ(batch.queue(0, 0, QStringLiteral("501"), QStringLiteral("웹주문")), SlipQueueResult::Queued);
        clock.advanceMs(1);
        EXPECT_EQ(batch.queue(1, 0, QStringLiteral("501"), QStringLiteral("웹주문")), SlipQueueResult::Queued);
        EXPECT_EQ(batch.queue(0, 1, QStringLiteral("502"), QString()), SlipQueueResult::Queued);
    }
    const QStringList queued = jobs();
    ASSERT_EQ(queued.size(), 3);
    QMap<QString, QString> contents;
    for (const QString& name : queued) {
        contents[name] = readAll(QStringLiteral("prn_job/") + name);
        EXPECT_TRUE(contents[name].endsWith(QStringLiteral("\r\nSTORE demo01\r\n"))) << contents[name].toStdString();
    }
    // The bill printed and went to "done"; the crash took the other two files (and the bill's forgetting).
    const QString done = g_Shell.g_PrintJobFolder + QStringLiteral("/done");
    ASSERT_TRUE(QDir().mkpath(done));
    const QString bill = queued.filter(QStringLiteral("_1_0_501_")).value(0);
    ASSERT_TRUE(QFile::rename(g_Shell.g_PrintJobFolder + '/' + bill, done + '/' + bill));
    for (const QString& name : jobs()) ASSERT_TRUE(QFile::remove(g_Shell.g_PrintJobFolder + '/' + name));

    restart();
    RestoreQueuedSlipJobs();
    QStringList restored = queued;
    restored.removeAll(bill);
    EXPECT_EQ(jobs(), restored);
    for (const QString& name : restored) EXPECT_EQ(readAll(QStringLiteral("prn_job/") + name), contents[name]);
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("501"), QString()), SlipQueueResult::AlreadyQueued);
    EXPECT_EQ(QueueSlipOnce(0, 1, QStringLiteral("502"), QString()), SlipQueueResult::AlreadyQueued);
    RestoreQueuedSlipJobs();
    EXPECT_EQ(jobs(), restored);

    // Printed and finished, the jobs are forgotten: a "done" folder thinned out later
    // brings none of them back.
    g_Shell.g_LoginID = QStringLiteral("demo01");
    PrintSpoolRunner runner([](const SpoolJob&) { return SlipResult{}; }, {});
    ScopedDelayHandler noWait([](qint64) {});
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
    ASSERT_TRUE(QDir(done).removeRecursively());
    restart();
    RestoreQueuedSlipJobs();
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_TRUE(readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN0.log"))
                    .contains(QStringLiteral("작업 파일이 없어 다시 만듦: ") + restored.first()));
}

// A print record of the version before keeps its queued jobs without their store: the table
// takes the column when it is first used, such a job is written again naming no store (the
// spool gives it to the first store logged in), and the slips queued now name theirs.
TEST_F(PrintGuard, AJobTableOfTheVersionBeforeTakesTheStoreOfNewJobs) {
    const QString earlier = QStringLiteral("240422_235958.000_0_0_601_웹주문");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("before"));
        db.setDatabaseName(PrintOnceDatabasePath());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* statement :
             {"CREATE TABLE a_order (ID INTEGER PRIMARY KEY AUTOINCREMENT, o_paper_no INTEGER, o_date TEXT, "
              "o_gettime TEXT, o_code TEXT, o_type INTEGER, o_prn_a INTEGER, o_prn_b INTEGER)",
              "CREATE TABLE a_job (o_name TEXT PRIMARY KEY, o_type INTEGER NOT NULL, o_code TEXT NOT NULL, "
              "o_kind INTEGER NOT NULL, o_time TEXT)",
              "INSERT INTO a_order (o_paper_no, o_date, o_gettime, o_code, o_type, o_prn_a, o_prn_b) "
              "VALUES (1, '2024-04-22', '2024-04-22 23:59:58', '601', 0, 1, 0)"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(statement))) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO a_job (o_name, o_type, o_code, o_kind, o_time) VALUES ('") + earlier +
                           QStringLiteral("', 0, '601', 0, '2024-04-22 23:59:58')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("before"));

    RestoreQueuedSlipJobs();
    EXPECT_EQ(jobs(), QStringList{earlier});
    EXPECT_EQ(readAll(QStringLiteral("prn_job/") + earlier), QStringLiteral("IN 240422_235958.000\r\n"));

    g_Shell.g_LoginID = QStringLiteral("demo01");
    EXPECT_EQ(QueueSlipOnce(1, 0, QStringLiteral("601"), QStringLiteral("웹주문")), SlipQueueResult::Queued);
    const QString bill = jobs().value(1);
    ASSERT_TRUE(bill.contains(QStringLiteral("_1_0_601_")));
    ASSERT_TRUE(QFile::remove(g_Shell.g_PrintJobFolder + '/' + bill));
    restart();
    RestoreQueuedSlipJobs();
    EXPECT_EQ(readAll(QStringLiteral("prn_job/") + bill), QStringLiteral("IN ") + bill.left(17) +
                                                                 QStringLiteral("\r\nSTORE demo01\r\n"));
}

TEST_F(PrintGuard, AnOrderNumberOfOtherCharactersIsSkippedAndNeverReachesTheTable) {
    EXPECT_EQ(Get_PaperNum(0, QStringLiteral("5")), QStringLiteral("1"));
    EXPECT_TRUE(Get_PaperOut(0, 0, QStringLiteral("5")) == false);

    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("12' OR '1'='1"), QStringLiteral("웹주문")),
              SlipQueueResult::BadOrderNumber);
    EXPECT_FALSE(PRN_출력표시(1, 0, QStringLiteral("7;rm"), QString()));
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_TRUE(mainLog().contains(QStringLiteral("주문번호가 숫자가 아니어서 건너뜀: '12' OR '1'='1'"))) << mainLog().toStdString();

    // Handed to the number routine directly, a quote is stored as it stands and touches no other row.
    const QString quoted = QStringLiteral("1' OR '1'='1");
    EXPECT_EQ(Get_PaperNum(0, quoted), QStringLiteral("2"));
    EXPECT_FALSE(Get_PaperOut(0, 1, quoted));
    const QList<Row> table = rows();
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[0].code, QStringLiteral("5"));
    EXPECT_EQ(table[0].paperNo, 1);
    EXPECT_TRUE(table[0].sheet);
    EXPECT_FALSE(table[0].bill);
    EXPECT_EQ(table[1].code, quoted);
    EXPECT_TRUE(table[1].bill);
}

// A lane's connection goes with its thread, as the lanes end before the application does: none
// is left open to the process's end.
TEST_F(PrintGuard, AThreadsConnectionIsClosedWhenTheThreadEnds) {
    const QStringList before = QSqlDatabase::connectionNames();
    QStringList during;
    std::thread lane([&] {
        EXPECT_FALSE(Get_PaperOut(0, 0, QStringLiteral("41")));
        during = QSqlDatabase::connectionNames();
    });
    lane.join();
    EXPECT_GT(during.size(), before.size());
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    EXPECT_TRUE(Get_PaperOut(0, 0, QStringLiteral("41")));
}

TEST_F(PrintGuard, ASlipWhoseJobFileCannotBeWrittenStaysUnmarked) {
    // A file where the folder should be: no job can be made there, whoever runs the test.
    ASSERT_TRUE(QDir(g_Shell.g_PrintJobFolder).removeRecursively());
    {
        QFile blocker(g_Shell.g_PrintJobFolder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("300"), QStringLiteral("웹주문")), SlipQueueResult::NotWritten);
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("300"), QStringLiteral("웹주문")), SlipQueueResult::NotWritten);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_FALSE(rows()[0].sheet);
    EXPECT_TRUE(mainLog().contains(QStringLiteral("e)lib_NUV_Order->PRN_출력표시[Erl:=")));

    // Once the folder is back, the next poll queues it, and only once.
    ASSERT_TRUE(QFile::remove(g_Shell.g_PrintJobFolder));
    ASSERT_TRUE(QDir().mkpath(g_Shell.g_PrintJobFolder));
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("300"), QStringLiteral("웹주문")), SlipQueueResult::Queued);
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("300"), QStringLiteral("웹주문")), SlipQueueResult::AlreadyQueued);
    EXPECT_TRUE(rows()[0].sheet);
    EXPECT_EQ(jobs().size(), 1);
}

// The polls look for marks without their files only while one may lack it: until a restore
// has gone through, and again after a job file could not be written.
TEST_F(PrintGuard, PollsLookForMissingJobFilesOnlyAfterAFileFailed) {
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("601"), QString()), SlipQueueResult::Queued);
    const QStringList queued = jobs();
    ASSERT_EQ(queued.size(), 1);
    RestoreQueuedSlipJobs();
    const auto blockFolder = [](bool block) {
        if (block) {
            ASSERT_TRUE(QDir(g_Shell.g_PrintJobFolder).removeRecursively());
            QFile blocker(g_Shell.g_PrintJobFolder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QFile::remove(g_Shell.g_PrintJobFolder));
            ASSERT_TRUE(QDir().mkpath(g_Shell.g_PrintJobFolder));
        }
    };
    // The folder is lost behind the program's back: nothing tells the polls.
    blockFolder(true);
    blockFolder(false);
    RestoreQueuedSlipJobsWhenNeeded();
    EXPECT_TRUE(jobs().isEmpty());

    blockFolder(true);
    EXPECT_EQ(QueueSlipOnce(1, 0, QStringLiteral("601"), QString()), SlipQueueResult::NotWritten);
    blockFolder(false);
    RestoreQueuedSlipJobsWhenNeeded();
    EXPECT_EQ(jobs(), queued);
    // Done once: the next poll reads nothing again.
    ASSERT_TRUE(QFile::remove(g_Shell.g_PrintJobFolder + '/' + queued.first()));
    RestoreQueuedSlipJobsWhenNeeded();
    EXPECT_TRUE(jobs().isEmpty());
}

TEST_F(PrintGuard, AnUnreadableDatabaseStillQueuesEachSlipOncePerRun) {
    {
        QFile garbage(PrintOnceDatabasePath());
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    EXPECT_EQ(Get_PaperNum(0, QStringLiteral("400")), QString());
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("400"), QString()),
                  poll == 0 ? SlipQueueResult::Queued : SlipQueueResult::AlreadyQueued);
        EXPECT_EQ(QueueSlipOnce(1, 0, QStringLiteral("400"), QString()),
                  poll == 0 ? SlipQueueResult::Queued : SlipQueueResult::AlreadyQueued);
    }
    EXPECT_EQ(jobs().size(), 2);
    QFile kept(PrintOnceDatabasePath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(4096, 'x'));  // never replaced
}

// At start a record that cannot serve is set aside untouched under its date and time, an empty
// one is made, and staff are told once; a record that serves, or none, is left alone.
TEST_F(PrintGuard, AtStartARecordThatCannotServeIsSetAsideAndMadeAnew) {
    const QString record = PrintOnceDatabasePath();
    const auto sqlite = [&record](const char* statement) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
            db.setDatabaseName(record);
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(QSqlQuery(db).exec(QString::fromLatin1(statement)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("make"));
    };
    const struct {
        const char* name;
        std::function<void()> make;
        bool setAside;
    } cases[] = {
        {"none", [] {}, false},
        {"a record that serves",
         [] { EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("600"), QString()), SlipQueueResult::Queued); }, false},
        {"random bytes",
         [&record] {
             QFile f(record);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         },
         true},
        {"a folder", [&record] { ASSERT_TRUE(QDir().mkpath(record + QStringLiteral("/inside"))); }, true},
        {"a table without its columns", [&] { sqlite("CREATE TABLE a_order (ID INTEGER PRIMARY KEY)"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        for (const QString& name : QDir(m_dir.path()).entryList({QStringLiteral("VolnA*")}, QDir::Files | QDir::Dirs))
            ASSERT_TRUE(QFileInfo(path(name)).isDir() ? QDir(path(name)).removeRecursively() : QFile::remove(path(name)));
        for (const QString& name : jobs()) ASSERT_TRUE(QFile::remove(g_Shell.g_PrintJobFolder + '/' + name));
        c.make();
        restart();
        const QList<Row> before = c.setAside ? QList<Row>() : rows();
        const QString aside = SetAsideUnreadablePrintRecord();
        EXPECT_EQ(!aside.isEmpty(), c.setAside) << aside.toStdString();
        const QString notice = TakePrintRecordRenewalNotice();
        EXPECT_EQ(TakePrintRecordRenewalNotice(), QString());
        if (!c.setAside) {
            EXPECT_EQ(notice, QString());
            EXPECT_EQ(rows().size(), before.size());
            continue;
        }
        // Named by the date and time of the start.
        const QString name = QFileInfo(aside).fileName();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^VolnA_\\d{8}_\\d{6}\\.mdb$")).match(name).hasMatch()) << name.toStdString();
        EXPECT_TRUE(notice.contains(name)) << notice.toStdString();
        EXPECT_TRUE(QFileInfo::exists(aside));
        if (QFileInfo(aside).isFile() && QFileInfo(aside).size() == 4096) {
            QFile kept(aside);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray(4096, 'x'));
        }
        // An order of its own each time: the record of the automatic slips keeps the earlier ones.
        const QString order = QString::number(700 + int(&c - cases));
        EXPECT_EQ(QueueSlipOnce(0, 0, order, QString()), SlipQueueResult::Queued);
        ASSERT_EQ(rows().size(), 1);
        EXPECT_EQ(rows().first().code, order);
    }
}

// A record made anew the same day: the orders numbered before keep their numbers, the next
// order's number goes on after the day's highest, and no slip the pollers queued is queued
// again, however few finished jobs are left.
TEST_F(PrintGuard, AfterTheRecordIsMadeAnewTheDaysNumbersGoOnAndNoSlipIsQueuedAgain) {
    for (int order = 1; order <= 3; ++order) {
        EXPECT_EQ(QueueSlipOnce(0, 0, QString::number(order), QString()), SlipQueueResult::Queued);
        clock.advanceMs(1);
    }
    EXPECT_EQ(Get_PaperNum(1, QStringLiteral("9")), QStringLiteral("1"));
    // The finished jobs thinned away, the record broken.
    for (const QString& name : jobs()) ASSERT_TRUE(QFile::remove(g_Shell.g_PrintJobFolder + '/' + name));
    restart();
    const TestClock sameDay{at(2024, 4, 22, 23, 59, 59)};
    {
        QFile f(PrintOnceDatabasePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    ASSERT_FALSE(SetAsideUnreadablePrintRecord().isEmpty());
    for (int order = 1; order <= 3; ++order)
        EXPECT_EQ(QueueSlipOnce(0, 0, QString::number(order), QString()), SlipQueueResult::AlreadyQueued) << order;
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_EQ(Get_PaperNum(0, QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(Get_PaperNum(0, QStringLiteral("4")), QStringLiteral("4"));
    EXPECT_EQ(Get_PaperNum(1, QStringLiteral("10")), QStringLiteral("2"));
    // The bill was never queued: it is still owed.
    EXPECT_EQ(QueueSlipOnce(1, 0, QStringLiteral("1"), QString()), SlipQueueResult::Queued);
}

// Whatever the record says, a slip whose job is queued or done is never queued again.
TEST_F(PrintGuard, ASlipWithAJobQueuedOrDoneIsNotQueuedAgainWhateverTheRecordSays) {
    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("801"), QStringLiteral("웹주문")), SlipQueueResult::Queued);
    clock.advanceMs(1);
    EXPECT_EQ(QueueSlipOnce(1, 0, QStringLiteral("801"), QStringLiteral("웹주문")), SlipQueueResult::Queued);
    const QString done = g_Shell.g_PrintJobFolder + QStringLiteral("/done");
    ASSERT_TRUE(QDir().mkpath(done));
    const QString sheet = jobs().filter(QStringLiteral("_0_0_801_")).value(0);
    ASSERT_TRUE(QFile::rename(g_Shell.g_PrintJobFolder + '/' + sheet, done + '/' + sheet));
    restart();
    for (const char* file : {"VolnA.mdb", "VolnA.mdb-wal", "VolnA.mdb-shm"}) QFile::remove(path(QString::fromLatin1(file)));

    EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("801"), QStringLiteral("웹주문")), SlipQueueResult::AlreadyQueued);
    EXPECT_EQ(QueueSlipOnce(1, 0, QStringLiteral("801"), QStringLiteral("웹주문")), SlipQueueResult::AlreadyQueued);
    EXPECT_EQ(QueueSlipOnce(0, 1, QStringLiteral("801"), QString()), SlipQueueResult::Queued);  // a delivery order
    EXPECT_EQ(jobs().size(), 2);
}

TEST_F(PrintGuard, AJobFileCarriesTheStampAndThePrintTimerHandsItOn) {
    clock.setWall(at(2024, 4, 22, 15, 30, 12, 45));
    ASSERT_TRUE(PRN_출력표시(1, 0, QStringLiteral("10234"), QStringLiteral("웹주문")));
    const QString name = QStringLiteral("240422_153012.045_1_0_10234_웹주문");
    ASSERT_EQ(jobs(), QStringList{name});
    // A staff print's job says so: it never stands in for the pollers' slip.
    EXPECT_EQ(readAll(QStringLiteral("prn_job/") + name), QStringLiteral("IN 240422_153012.045\r\nBY STAFF\r\n"));

    QList<SpoolJob> handed;
    PrintSpoolRunner runner(
        [&handed](const SpoolJob& job) {
            handed.append(job);
            return SlipResult{};
        },
        [] { return true; });
    ScopedDelayHandler noWait([](qint64) {});
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].slipKind, 1);
    EXPECT_EQ(handed[0].orderKind, 0);
    EXPECT_EQ(handed[0].orderNo, QStringLiteral("10234"));
    EXPECT_EQ(handed[0].extra, QStringLiteral("웹주문"));
    EXPECT_TRUE(jobs().isEmpty());
}

TEST_F(PrintGuard, TheExtraFieldStaysInsideTheFolderAndTheNameWithinItsLength) {
    clock.setWall(at(2024, 4, 22, 15, 30, 12, 45));
    ASSERT_TRUE(PRN_출력표시(0, 0, QStringLiteral("0123"), QStringLiteral("../../x/y\\z\r\n..")));
    clock.advanceMs(1);
    ASSERT_TRUE(PRN_출력표시(0, 1, QStringLiteral("9"), QString()));
    clock.advanceMs(1);
    ASSERT_TRUE(PRN_출력표시(0, 0, QStringLiteral("77"), QString(300, QChar(0xC6F9))));  // 300 x "웹"

    const QStringList names = jobs();
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], QStringLiteral("240422_153012.045_0_0_123_.-.-x-y-z."));
    EXPECT_EQ(names[1], QStringLiteral("240422_153012.046_0_1_9_"));  // an empty extra ends the name in "_"
    EXPECT_LE(names[2].toUtf8().size(), 255);
    EXPECT_GT(names[2].toUtf8().size(), 250);
    EXPECT_EQ(ParseSpoolJobName(names[0]).orderNo, QStringLiteral("123"));
    EXPECT_EQ(ParseSpoolJobName(names[1]).extra, QString());
    // Nothing was written beside the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"prn_job"});
}

}  // namespace print_guard_test
