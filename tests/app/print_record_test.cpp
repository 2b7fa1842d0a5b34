// The print record (VolnA.mdb) broken when the program starts: the program sets it aside, makes
// it anew and says so once, and no slip reaches paper twice, at this start or any later one.
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "printing/slip_record.h"
#include "support/program_child.h"
#include "support/qstring_printer.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>

namespace print_record_test {

enum class Broken { RandomBytes, Folder };

const QString kNotice = QStringLiteral("전표 출력 기록(VolnA.mdb)을 읽을 수 없어 새로 만들었습니다.");

// How often each slip came out in a print log: the order sheets and the bills.
struct Printed {
    qsizetype sheets = 0;
    qsizetype bills = 0;
};
Printed PrintedIn(const QString& printLog) {
    return {printLog.count(QStringLiteral("< 포장 주문서 >")), printLog.count(QStringLiteral("[ 영 수 증 ]"))};
}

// The new record is a database with its table.
bool ReadableRecord(const QString& path) {
    const QString connection = QStringLiteral("print-record-test");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        ok = QFileInfo(path).isFile() && db.open() && q.exec(QStringLiteral("SELECT count(*) FROM a_order"));
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// No board opens: the main timer's polls and the print spool are all the program does, for
// two takeout orders of the sample store in that state.
void PollsOnly(FakeStore& s, int first, int second, const std::string& state) {
    LoginFakeState& login = LoginFake(s);
    login.zzimYN = login.takeoutYN = login.waitYN = login.deliveryYN = "N";
    login.buttonHideYN = "Y";
    std::erase_if(TakeoutFake(s).orders, [&](const TakeoutFakeOrder& o) { return o.num != first && o.num != second; });
    for (TakeoutFakeOrder& o : TakeoutFake(s).orders) o.state = state;
    DeliveryFake(s).orders.clear();
}

// The program against a store whose accepted takeout orders each owe their sheet and bill at
// every poll, printing into its print log ("-fileprint").
class PrintRecordStarts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // Two accepted takeout orders: each owes its sheet and its bill at every poll.
        m_server.withStore([](FakeStore& s) { PollsOnly(s, 1002, 1003, "접수"); });
        ASSERT_TRUE(m_server.start());
    }
    void TearDown() override { m_server.stop(); }

    void breakRecord(Broken how) {
        const QString record = m_folder.filePath(QStringLiteral("VolnA.mdb"));
        if (how == Broken::Folder) {
            ASSERT_TRUE(QDir().mkpath(record + QStringLiteral("/inside")));
        } else {
            QFile f(record);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            QByteArray bytes(8192, '\0');
            for (char& b : bytes) b = char(QRandomGenerator::global()->bounded(256));
            f.write(bytes);
        }
    }

    // One start until its first poll has ended and the spool has nothing left, then its end:
    // what it printed, and whether it told of the record made anew.
    Printed startOnce(bool* noticed, QString* printLog = nullptr, QString* mainLog = nullptr) {
        ProgramChild p(m_folder.path());
        p.logInAsSampleStore(m_server.baseUrl());
        p.printIntoLog(1, 0);
        EXPECT_TRUE(p.start()) << p.describe().toStdString();
        // The slips are queued by the first takeout poll that began after the record and the job
        // files were read (one before leaves them owed); the next poll's entry means it ended.
        EXPECT_TRUE(p.waitFor([&p] {
            const QString load = p.log(QStringLiteral("_Load"));
            const qsizetype read = load.indexOf(kWitnessesReadLine);
            const QString takeoutEntry = QStringLiteral("출력_검색_포장 ··· (1) 진입점");
            const qsizetype takeout = read < 0 ? -1 : load.indexOf(takeoutEntry, read);
            return takeout >= 0 && load.indexOf(QStringLiteral("(1) 진입점"), takeout + takeoutEntry.size()) >= 0;
        })) << p.describe().toStdString();
        const QDir jobs(m_folder.filePath(QStringLiteral("prn_job")));
        EXPECT_TRUE(p.waitFor([&] { return jobs.entryList(QDir::Files).isEmpty(); })) << p.describe().toStdString();
        p.sendSignal(SIGTERM);
        EXPECT_TRUE(p.waitForEnd()) << p.describe().toStdString();
        EXPECT_EQ(p.boxes(), QStringList{QStringLiteral("서버에 연결할 수 없습니다!")}) << p.describe().toStdString();
        *noticed = p.log().contains(kNotice);
        if (printLog) *printLog = p.log(QStringLiteral("_PRN"));
        if (mainLog) *mainLog = p.log();
        return PrintedIn(p.log(QStringLiteral("_PRN")));
    }

    QTemporaryDir m_folder;
    FakeServer m_server;
};

class PrintRecord : public PrintRecordStarts, public ::testing::WithParamInterface<Broken> {
protected:
    void SetUp() override {
        PrintRecordStarts::SetUp();
        breakRecord(GetParam());
    }
};

TEST_P(PrintRecord, IsSetAsideAndMadeAnewOnceAndNoSlipPrintsTwice) {
    bool noticed = false;
    const Printed first = startOnce(&noticed);
    EXPECT_EQ(first.sheets, 2);
    EXPECT_EQ(first.bills, 2);
    EXPECT_TRUE(noticed);
    for (int restart = 1; restart <= 3; ++restart) {
        SCOPED_TRACE(restart);
        const Printed again = startOnce(&noticed);
        EXPECT_EQ(again.sheets, 0);
        EXPECT_EQ(again.bills, 0);
        EXPECT_FALSE(noticed);
    }
    // The broken record stays beside the new one, under its date and time.
    const QStringList aside =
        QDir(m_folder.path()).entryList({QStringLiteral("VolnA_????????_??????.mdb")}, QDir::Files | QDir::Dirs);
    ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
    const QFileInfo kept(m_folder.filePath(aside.first()));
    EXPECT_EQ(kept.isDir(), GetParam() == Broken::Folder);
    EXPECT_TRUE(ReadableRecord(m_folder.filePath(QStringLiteral("VolnA.mdb"))));
}

INSTANTIATE_TEST_SUITE_P(Broken, PrintRecord, ::testing::Values(Broken::RandomBytes, Broken::Folder),
                         [](const ::testing::TestParamInfo<Broken>& info) {
                             return std::string(info.param == Broken::Folder ? "FolderInItsPlace" : "RandomBytes");
                         });

// A busy day: more finished jobs than a start keeps by their number, then the record broken.
// The slips printed before are not printed again, and the next order's slip number goes on
// after the day's.
TEST_F(PrintRecordStarts, OnADayOfMoreThan500FinishedJobsABrokenRecordReprintsNothingAndNumbersGoOn) {
    bool noticed = false;
    QString printLog;
    const Printed first = startOnce(&noticed, &printLog);
    EXPECT_EQ(first.sheets, 2);
    EXPECT_EQ(first.bills, 2);
    EXPECT_FALSE(noticed);
    EXPECT_TRUE(printLog.contains(QStringLiteral("[ NO-002"))) << printLog.toStdString();

    // 600 later jobs of the day, of other orders, finished.
    const QDir done(m_folder.filePath(QStringLiteral("prn_job/done")));
    const QDateTime from = QDateTime::currentDateTime();
    for (int i = 0; i < 600; ++i) {
        const QString stamp = from.addMSecs(i).toString(QStringLiteral("yyMMdd_HHmmss.zzz"));
        QFile f(done.filePath(stamp + QStringLiteral("_0_1_") + QString::number(9000 + i) + '_'));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("IN " + stamp + "\r\nOUT " + stamp.left(13) + "\r\n").toUtf8());
    }
    breakRecord(Broken::RandomBytes);
    // A new accepted order, like order 1003.
    m_server.withStore([](FakeStore& s) {
        TakeoutFakeOrder next = *FindTakeoutFakeOrder(TakeoutFake(s), "1003");
        next.num = 1004;
        TakeoutFake(s).orders.push_back(next);
    });
    const Printed after = startOnce(&noticed, &printLog);
    EXPECT_TRUE(noticed);
    EXPECT_EQ(after.sheets, 1);
    EXPECT_EQ(after.bills, 1);
    EXPECT_TRUE(printLog.contains(QStringLiteral("[ NO-003"))) << printLog.toStdString();
    EXPECT_FALSE(printLog.contains(QStringLiteral("[ NO-001"))) << printLog.toStdString();
}

// The slip numbers a print log shows, each with how often.
QMap<QString, int> SlipNumbersIn(const QString& printLog) {
    static const QRegularExpression number(QStringLiteral("\\[ NO-(\\d+) \\]"));
    QMap<QString, int> found;
    for (auto it = number.globalMatch(printLog); it.hasNext();) ++found[it.next().captured(1)];
    return found;
}

enum class RecordDayFile { RandomBytes, Deleted, Folder };

// A day of finished jobs in "done", then at each start the print-once database broken and the
// record's day file too: random bytes, gone, a folder in its place. The job files guard: no slip
// prints again, the day's new order prints once, and its number is no other order's of the day.
// A record that cannot be written is said once.
TEST_F(PrintRecordStarts, WithTheDatabaseAndTheRecordBrokenTheJobFilesKeepEverySlipAndNumberOnce) {
    bool noticed = false;
    QString printLog, mainLog;
    const Printed first = startOnce(&noticed, &printLog);
    EXPECT_EQ(first.sheets, 2);
    EXPECT_EQ(first.bills, 2);
    QMap<QString, int> numbers = SlipNumbersIn(printLog);
    EXPECT_EQ(numbers.size(), 2) << printLog.toStdString();

    const QString dayFile = m_folder.filePath(QStringLiteral("prn_job/record/") +
                                              QDate::currentDate().toString(QStringLiteral("yyMMdd")));
    int next = 1004;
    for (const RecordDayFile how : {RecordDayFile::RandomBytes, RecordDayFile::Deleted, RecordDayFile::Folder}) {
        SCOPED_TRACE(int(how));
        ASSERT_TRUE(QFileInfo(dayFile).isFile());
        ASSERT_TRUE(QFile::remove(dayFile));
        if (how == RecordDayFile::RandomBytes) {
            QFile f(dayFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 4096; ++i) f.putChar(char(QRandomGenerator::global()->bounded(256)));
        } else if (how == RecordDayFile::Folder) {
            ASSERT_TRUE(QDir().mkpath(dayFile));
        }
        for (const char* file : {"VolnA.mdb-wal", "VolnA.mdb-shm"}) QFile::remove(m_folder.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(QFile::remove(m_folder.filePath(QStringLiteral("VolnA.mdb"))));
        breakRecord(Broken::RandomBytes);
        // One more accepted order of the day.
        const int order = next++;
        m_server.withStore([order](FakeStore& s) {
            TakeoutFakeOrder added = *FindTakeoutFakeOrder(TakeoutFake(s), "1003");
            added.num = order;
            TakeoutFake(s).orders.push_back(added);
        });

        const Printed after = startOnce(&noticed, &printLog, &mainLog);
        EXPECT_TRUE(noticed);
        EXPECT_EQ(after.sheets, 1);
        EXPECT_EQ(after.bills, 1);
        const QMap<QString, int> now = SlipNumbersIn(printLog);
        ASSERT_EQ(now.size(), 1) << printLog.toStdString();
        EXPECT_FALSE(numbers.contains(now.firstKey())) << now.firstKey().toStdString();
        numbers.insert(now.firstKey(), now.first());
        const qsizetype told = mainLog.count(QStringLiteral("전표 기록 파일에 쓸 수 없습니다 (prn_job/record/"));
        EXPECT_EQ(told, how == RecordDayFile::Folder ? 1 : 0) << mainLog.toStdString();
    }
    // Each number of the day on the sheet and the bill of one order.
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) EXPECT_EQ(it.value(), 2) << it.key().toStdString();
    EXPECT_EQ(numbers.size(), 5);
}

// A week of finished jobs (4,000 of them) on a disk whose every opening of one waits until the
// test lets it go: the two waiting orders are accepted all the same, the slips follow once the
// files are read, and no slip goes out without its number: they go on after the day's highest.
TEST(PrintRecordSlowDisk, NoAcceptanceWaitsOnReadingTheFinishedJobsAndNoSlipPrintsWithoutItsNumber) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FakeServer server;
    server.withStore([](FakeStore& s) { PollsOnly(s, 1001, 1002, "대기"); });
    ASSERT_TRUE(server.start());
    const QDir done(folder.filePath(QStringLiteral("prn_job/done")));
    ASSERT_TRUE(QDir().mkpath(done.path()));
    // The jobs finished in the hour before, within today: just after midnight an hour back is
    // the day before, whose numbers today's slips do not go on from.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime from = std::max(now.addSecs(-3600), QDateTime(now.date(), QTime(0, 0)));
    constexpr int kFinished = 4000;
    for (int i = 0; i < kFinished; ++i) {
        const QDateTime at = from.addMSecs(i);
        const QString stamp = at.toString(QStringLiteral("yyMMdd_HHmmss.zzz"));
        QFile f(done.filePath(stamp + QStringLiteral("_1_0_") + QString::number(60000 + i) + QStringLiteral("_웹주문")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each job numbered on the day of its own stamp, as the program numbers them.
        f.write(("IN " + stamp + "\r\nNUMBER " + at.date().toString(QStringLiteral("yyyy-MM-dd")) + ' ' +
                 QString::number(i + 1) + "\r\nOUT " + stamp.left(13) + "\r\n")
                    .toUtf8());
    }
    const QString gate = folder.filePath(QStringLiteral("gate"));

    ProgramChild p(folder.path());
    p.logInAsSampleStore(server.baseUrl());
    p.printIntoLog(0, 0);
    p.setSetting(QStringLiteral("Set"), QStringLiteral("TOTakeToAccept"), 1);
    p.setEnvironment(QStringLiteral("KVDRIVER_OPEN_GATE"), gate);
    ASSERT_TRUE(p.start()) << p.describe().toStdString();
    const auto accepted = [&server] {
        QSet<std::string> orders;
        for (const FakeRequest& r : server.requests())
            if (r.path == "/Admin/TOstatechangeYN.php") orders.insert(r.field("zzimnum"));
        return orders.size();
    };
    // Not one finished job could be opened so far.
    EXPECT_TRUE(p.waitFor([&] { return accepted() == 2; })) << p.describe().toStdString();
    EXPECT_FALSE(p.log(QStringLiteral("_PRN")).contains(QStringLiteral("[ NO-"))) << p.log(QStringLiteral("_PRN")).toStdString();

    QFile(gate).open(QIODevice::WriteOnly);
    EXPECT_TRUE(p.waitFor([&] {
        const Printed printed = PrintedIn(p.log(QStringLiteral("_PRN")));
        return printed.sheets == 2 && printed.bills == 2;
    }, 120000)) << p.describe().toStdString();
    const QMap<QString, int> numbers = SlipNumbersIn(p.log(QStringLiteral("_PRN")));
    EXPECT_EQ(numbers, (QMap<QString, int>{{QStringLiteral("4001"), 2}, {QStringLiteral("4002"), 2}}))
        << p.log(QStringLiteral("_PRN")).toStdString();
    p.sendSignal(SIGTERM);
    EXPECT_TRUE(p.waitForEnd()) << p.describe().toStdString();
    server.stop();
}

}  // namespace print_record_test
