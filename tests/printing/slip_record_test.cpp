#include "printing/slip_record.h"

#include "common/clock.h"
#include "common/reset.h"
#include "printing/print_guard.h"
#include "printing/print_job_folder.h"
#include "printing/print_spool.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace slip_record_test {

const QString kDay = QStringLiteral("2024-04-22");
// Jobs of the day: order 101's sheet and bill, delivery order 201's sheet, and order 102's
// sheet that staff printed.
const QString kSheet101 = QStringLiteral("240422_110000.000_0_0_101_웹주문");
const QString kBill101 = QStringLiteral("240422_110000.001_1_0_101_웹주문");
const QString kSheet201 = QStringLiteral("240422_110500.000_0_1_201_");
const QString kStaff102 = QStringLiteral("240422_111000.000_0_0_102_웹주문");

class SlipRecord : public PrintJobFolder {
protected:
    void SetUp() override {
        PrintJobFolder::SetUp();
        SetMainWindowSurface(&surface);
    }
    void TearDown() override {
        EndBackgroundWork();
        SetMainWindowSurface(nullptr);
        PrintJobFolder::TearDown();
    }
    // The program's next start in the same folder: every global as at start.
    void restart() {
        ResetAllGlobals();
        RecordingMessageBox::installDefault();
        SetProgramFolder(m_dir.path());
        g_Shell.g_PrintJobFolder = path(QStringLiteral("prn_job"));
        SetMainWindowSurface(&surface);
        // The clock of the day goes with the globals: the next start reads the same day.
        clock.reset();
        clock.emplace(QDateTime(QDate(2024, 4, 22), QTime(12, 0)));
    }
    QString folder() const { return g_Shell.g_PrintJobFolder; }
    QString dayFile() const { return folder() + QStringLiteral("/record/240422"); }
    void write(const QString& file, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytesOf(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A job file as the spool leaves it in "done", with the lines given after its "IN" line.
    void doneJob(const QString& name, const QByteArray& lines = {}) {
        write(folder() + QStringLiteral("/done/") + name, "IN " + name.left(17).toUtf8() + "\r\n" + lines);
    }
    bool recorded(const QString& job) const {
        return AutomaticSlipRecorded(folder(), SlipJobKey(ParseSpoolJobName(job)));
    }
    int number(int type, const char* order) const {
        const std::optional<RecordedSlipNumber> n = RecordedSlipNumberOf(folder(), type, QString::fromUtf8(order));
        return n ? n->number : 0;
    }

    std::optional<TestClock> clock{std::in_place, QDateTime(QDate(2024, 4, 22), QTime(12, 0))};
    RecordingSurface surface;
};

// A day file whose last line a crash or a power cut cut off, or that lacks its final line end:
// that line is never read (a number cut to "1" is not slip 1), and the next append drops it
// and starts on a fresh line, so every later line is read whole.
TEST_F(SlipRecord, ALineWithoutItsEndIsNeverReadAndAppendsStartOnAFreshLine) {
    const QByteArray whole = "A\t" + kSheet101.toUtf8() + "\r\nN\t0\t101\t2024-04-22\t12\r\n";
    const struct {
        const char* name;
        QByteArray tail;
    } cases[] = {
        {"torn inside a key", "A\t240422_110500.000_0_1_20"},
        {"torn inside a number", "N\t0\t103\t2024-04-22\t1"},
        {"no final line end", "N\t0\t103\t2024-04-22\t13"},
        {"torn between CR and LF", "N\t0\t103\t2024-04-22\t13\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        write(dayFile(), whole + c.tail);
        restart();
        EXPECT_TRUE(recorded(kSheet101));
        EXPECT_FALSE(recorded(kSheet201));
        EXPECT_EQ(number(0, "101"), 12);
        EXPECT_EQ(number(0, "103"), 0);
        EXPECT_EQ(HighestRecordedSlipNumber(folder(), kDay, 0), 12);

        // The day's next number and a job go on after the whole lines.
        RecordSlipNumber(folder(), 0, QStringLiteral("104"), kDay, 13);
        EXPECT_TRUE(RecordAutomaticSlipJob(folder(), kSheet201));
        EXPECT_EQ(bytesOf(dayFile()), whole + "N\t0\t104\t2024-04-22\t13\r\nA\t" + kSheet201.toUtf8() + "\r\n");
        restart();
        EXPECT_TRUE(recorded(kSheet101));
        EXPECT_TRUE(recorded(kSheet201));
        EXPECT_EQ(number(0, "101"), 12);
        EXPECT_EQ(number(0, "103"), 0);
        EXPECT_EQ(number(0, "104"), 13);
        EXPECT_EQ(HighestRecordedSlipNumber(folder(), kDay, 0), 13);
        EXPECT_TRUE(surface.notices.isEmpty()) << surface.notices.join('|').toStdString();
    }
}

// A folder without a record: the pollers' job files, queued and done, are written into it as
// lines at the first start, once; a staff print is not. The numbers the printed jobs name
// count for the day, staff's too. A job file found later without its line gets one.
TEST_F(SlipRecord, TheJobFilesAreWrittenIntoTheRecordOnceAndAJobWithoutItsLineGetsOne) {
    doneJob(kSheet101, "PRINTED 주방\r\nNUMBER 2024-04-22 7\r\nOUT 240422_110003\r\n");
    doneJob(kStaff102, "BY STAFF\r\nNUMBER 2024-04-22 8\r\nPRINTED 주방\r\nOUT 240422_111003\r\n");
    ASSERT_TRUE(WriteSlipJobFile(kSheet201, JobQueuedBy::Poller, QString()));
    const auto lines = [this] { return QString::fromUtf8(bytesOf(dayFile())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); };
    const QStringList seeded = {"A\t" + kSheet101, "A\t" + kSheet201};

    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        restart();
        EXPECT_TRUE(recorded(kSheet101));
        EXPECT_TRUE(recorded(kSheet201));
        EXPECT_FALSE(recorded(kBill101));
        EXPECT_FALSE(recorded(kStaff102));
        EXPECT_EQ(number(0, "101"), 7);
        EXPECT_EQ(number(0, "102"), 8);
        EXPECT_EQ(HighestRecordedSlipNumber(folder(), kDay, 0), 8);
        EXPECT_EQ(lines(), seeded);
    }

    // The bill's job file was written just before a crash, its line not.
    doneJob(kBill101, "PRINTED 카운터\r\nNUMBER 2024-04-22 7\r\nOUT 240422_110006\r\n");
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        restart();
        EXPECT_TRUE(recorded(kBill101));
        EXPECT_EQ(lines(), seeded + QStringList{"A\t" + kBill101});
    }

    // The day file lost: the job files still guard, and fill it again.
    ASSERT_TRUE(QFile::remove(dayFile()));
    restart();
    for (const QString& job : {kSheet101, kBill101, kSheet201}) EXPECT_TRUE(recorded(job)) << job.toStdString();
    EXPECT_EQ(lines().size(), 3);
    EXPECT_EQ(HighestRecordedSlipNumber(folder(), kDay, 0), 8);
}

// A record that cannot be read or written: the status line says so once, and the pollers'
// job files and the numbers printed guard alone. The print-once database is gone too.
TEST_F(SlipRecord, ARecordThatCannotBeUsedIsToldOnceAndTheJobFilesGuardAlone) {
    const struct {
        const char* name;
        bool dayFileIsFolder;  // else the record's folder is a plain file
        QString notice;
    } cases[] = {
        {"a folder in the day file's place", true,
         QStringLiteral("전표 기록 파일에 쓸 수 없습니다 (prn_job/record/240422, 같은 이름의 폴더가 있습니다). "
                        "작업 파일과 VolnA.mdb로 중복 출력을 막습니다.")},
        {"a plain file in the record folder's place", false,
         QStringLiteral("전표 기록 파일에 쓸 수 없습니다 (prn_job/record, 폴더 자리에 파일이 있습니다). "
                        "작업 파일과 VolnA.mdb로 중복 출력을 막습니다.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        for (const char* file : {"VolnA.mdb", "VolnA.mdb-wal", "VolnA.mdb-shm"}) QFile::remove(path(QString::fromLatin1(file)));
        doneJob(kSheet101, "NUMBER 2024-04-22 5\r\nOUT 240422_110003\r\n");
        if (c.dayFileIsFolder)
            ASSERT_TRUE(QDir().mkpath(dayFile()));
        else
            write(folder() + QStringLiteral("/record"), "x");
        restart();
        surface.notices.clear();

        EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("101"), QStringLiteral("웹주문")), SlipQueueResult::AlreadyQueued);
        EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("102"), QStringLiteral("웹주문")), SlipQueueResult::Queued);
        EXPECT_EQ(QueueSlipOnce(1, 0, QStringLiteral("102"), QStringLiteral("웹주문")), SlipQueueResult::Queued);
        // Numbers go on after the one printed.
        EXPECT_EQ(Get_PaperNum(0, QStringLiteral("102")), QStringLiteral("6"));
        EXPECT_EQ(Get_PaperNum(0, QStringLiteral("103")), QStringLiteral("7"));
        ASSERT_FALSE(surface.notices.isEmpty());
        EXPECT_EQ(surface.notices.last(), c.notice);
        EXPECT_EQ(surface.notices.count(c.notice), 1);

        // The next start: the slips queued meanwhile are held by their job files.
        restart();
        for (const char* file : {"VolnA.mdb", "VolnA.mdb-wal", "VolnA.mdb-shm"}) QFile::remove(path(QString::fromLatin1(file)));
        EXPECT_EQ(QueueSlipOnce(0, 0, QStringLiteral("102"), QStringLiteral("웹주문")), SlipQueueResult::AlreadyQueued);
        EXPECT_EQ(QueueSlipOnce(1, 0, QStringLiteral("102"), QStringLiteral("웹주문")), SlipQueueResult::AlreadyQueued);
        EXPECT_FALSE(surface.notices.isEmpty());
    }
}

}  // namespace slip_record_test
