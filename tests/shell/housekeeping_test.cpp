/*
 * Tests start-up and clean-up work against a temporary program folder: making the start-up
 * folders, trimming old logs and finished print jobs, and writing the start-up block of the main
 * log. The fixtures reset the shared g_Shell before InitStartupGlobals fills it, and the tests
 * take their folders from it. Files are made with dates or counters in their names, the code under
 * test runs, and the names left on disk are compared. Hooks for the folder delay and the network
 * adapters stand in for the real ones and are cleared in TearDown.
 */
#include "common/clock.h"
#include "common/files.h"
#include "common/machine_info.h"
#include "shell/housekeeping.h"
#include "shell/startup.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <gtest/gtest.h>

#include <algorithm>

namespace housekeeping_test {

class HousekeepingTest : public TempProgramFolder {
protected:
    // The globals are blanked before InitStartupGlobals, so a value set by an earlier test cannot
    // carry over. The delay hook replaces the wait with a count of the folders present at that
    // moment.
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
        InitStartupGlobals();
        SetMakeDirectoryDelay([this](int) { existingAtWait.append(existingFolders()); });
    }
    // The delay hook captures this fixture, so it has to be cleared before the fixture is
    // destroyed. Background work is ended first, while the hooks and globals it may use are still
    // in place.
    void TearDown() override {
        EndBackgroundWork();
        SetMakeDirectoryDelay(nullptr);
        SetAdapterSource(nullptr);
        g_Shell = ShellGlobals{};
        TempProgramFolder::TearDown();
    }
    // The order matters: the print job folder stands before its "done" subfolder, the parent-first
    // order the folder test expects.
    QStringList startupFolders() const {
        const ShellGlobals& s = g_Shell;
        return {s.g_MenuImageFolder, s.g_PrintJobFolder, s.g_PrintJobFolder + QStringLiteral("/done"),
                s.g_DataFolder,      s.g_LinkFolder,     s.g_PrintFolder};
    }
    int existingFolders() const {
        int n = 0;
        for (const QString& f : startupFolders()) n += QFileInfo(f).isDir() ? 1 : 0;
        return n;
    }
    // Files in a random creation order, so that only the name can say which is older.
    static void makeFiles(const QString& folder, QStringList names) {
        // The assertion below returns from this helper only, so a test goes on after a file that
        // could not be made. Names that already exist are just opened again, which lets a test top
        // up a folder.
        QDir().mkpath(folder);
        std::shuffle(names.begin(), names.end(), *QRandomGenerator::global());
        for (const QString& n : names) {
            QFile f(folder + '/' + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    static QStringList daily(int count, const QString& channel) {
        QStringList names;
        // Two-digit padding keeps name order equal to day order up to a count of 99. With channel
        // "_PRN", i = 0 gives 230101_PRN.log and i = 29 gives 230130_PRN.log.
        for (int i = 0; i < count; ++i) names.append(QStringLiteral("2301%1").arg(i + 1, 2, 10, QChar('0')) + channel + QStringLiteral(".log"));
        return names;
    }
    // Sorted by name, so results can be compared directly with lists built in ascending order.
    static QStringList filesIn(const QString& folder, const QString& filter) {
        return QDir(folder).entryList({filter}, QDir::Files, QDir::Name);
    }
    QList<int> existingAtWait;
};

TEST_F(HousekeepingTest, MakesTheMissingFoldersParentFirstAndLeavesPresentOnes) {
    MakeStartupFolders();
    for (const QString& f : startupFolders()) EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
    // One wait per folder made, each after one more of the six is there, in the table's order.
    EXPECT_EQ(existingAtWait, (QList<int>{1, 2, 3, 4, 5, 6}));
    // The loop above reads the same globals as the code under test; this literal path also pins
    // where one of them must point.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("라온판/LINK"))).isDir());

    QFile kept(g_Shell.g_LinkFolder + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    // Emptied so that the second run's waits stand alone: with the folders present, there must be
    // none.
    existingAtWait.clear();
    MakeStartupFolders();
    EXPECT_TRUE(existingAtWait.isEmpty());
    EXPECT_TRUE(kept.exists());
}

TEST_F(HousekeepingTest, KeepsTheNewest21LogsOfAChannel) {
    // Exactly at the limit of 21, nothing may go.
    makeFiles(m_dir.path(), daily(21, QStringLiteral("_PRN")));
    EXPECT_TRUE(로그_파일_삭제(QStringLiteral("??????_PRN.log")));
    EXPECT_EQ(filesIn(m_dir.path(), QStringLiteral("*_PRN.log")).size(), 21);

    // The first 21 names are there already, so this brings the channel to 30 files, not 51.
    makeFiles(m_dir.path(), daily(30, QStringLiteral("_PRN")));
    makeFiles(m_dir.path(), daily(30, QStringLiteral("_PRN0")));
    makeFiles(m_dir.path(), daily(30, QStringLiteral("1")));
    makeFiles(m_dir.path(), daily(25, QString()));
    DeleteOldFiles();
    const QStringList prn = filesIn(m_dir.path(), QStringLiteral("*_PRN.log"));
    // Of 30 logs the nine with the lowest names go, leaving 230110 to 230130.
    EXPECT_EQ(prn, daily(30, QStringLiteral("_PRN")).mid(9));
    // These two channels stay at 30 although they exceed 21: their names resemble the trimmed
    // ones, and a looser file pattern would catch them.
    EXPECT_EQ(filesIn(m_dir.path(), QStringLiteral("*_PRN0.log")).size(), 30);
    EXPECT_EQ(filesIn(m_dir.path(), QStringLiteral("??????1.log")).size(), 30);
    // Six question marks match exactly six characters, so names such as 2301011.log are not
    // counted here. Of 25 logs the first four go, leaving 230105 to 230125.
    EXPECT_EQ(filesIn(m_dir.path(), QStringLiteral("??????.log")), daily(25, QString()).mid(4));
}

TEST_F(HousekeepingTest, KeepsTheNewest500FinishedPrintJobs) {
    const QString done = g_Shell.g_PrintJobFolder + QStringLiteral("/done");
    QStringList jobs;
    for (int i = 0; i < 501; ++i) jobs.append(QStringLiteral("230101%1_T.txt").arg(i, 6, 10, QChar('0')));
    // Jobs 1 to 500 fill the folder exactly to the limit; job 0 is held back for the second half.
    makeFiles(done, jobs.mid(1));
    DeleteOldFiles();
    EXPECT_EQ(filesIn(done, QStringLiteral("*")).size(), 500);

    // The lowest name is created last. It must still be the one removed, which shows that the name
    // decides and not the file's time.
    makeFiles(done, jobs.mid(0, 1));
    DeleteOldFiles();
    EXPECT_EQ(filesIn(done, QStringLiteral("*")), jobs.mid(1));
}

// A busy day keeps every finished job of the days the pollers still see, and the record of
// the automatic slips keeps its days; only older ones go.
TEST_F(HousekeepingTest, TheFinishedJobsAndTheSlipRecordOfThePollersDaysStay) {
    const QString done = g_Shell.g_PrintJobFolder + QStringLiteral("/done");
    const QString record = g_Shell.g_PrintJobFolder + QStringLiteral("/record");
    const QDate today = WallNow().date();
    const QString old = today.addDays(-30).toString(QStringLiteral("yyMMdd"));
    const QString recent = today.addDays(-2).toString(QStringLiteral("yyMMdd"));
    const auto jobs = [](const QString& day, int count) {
        QStringList names;
        // Both %1 places take the same number: i = 7 gives the day followed by
        // _000007.000_0_1_000007_.
        for (int i = 0; i < count; ++i) names.append(day + QStringLiteral("_%1.000_0_1_%1_").arg(i, 6, 10, QChar('0')));
        return names;
    };
    // 600 jobs of today exceed the limit of 500 on their own, so the count alone would remove some
    // of them; only the ten from 30 days ago may go.
    const QStringList todays = jobs(today.toString(QStringLiteral("yyMMdd")), 600), olds = jobs(old, 10);
    makeFiles(done, todays + olds);
    makeFiles(record, {old, recent, today.toString(QStringLiteral("yyMMdd"))});
    DeleteOldFiles();
    EXPECT_EQ(filesIn(done, QStringLiteral("*")), todays);
    EXPECT_EQ(filesIn(record, QStringLiteral("*")), (QStringList{recent, today.toString(QStringLiteral("yyMMdd"))}));
}

class StartupLogBlockTest : public HousekeepingTest {
protected:
    void SetUp() override {
        HousekeepingTest::SetUp();
        // Asks Qt for the current user settings folder through a throwaway object, since QSettings
        // has no getter for it. With only an organization name the ini file lies directly in that
        // folder. This must come before setPath changes it.
        m_userConfig = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("probe")).fileName()).absolutePath();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    void TearDown() override {
        // Work still running could open settings, so it ends before the process-wide path points
        // back to the user's own folder.
        EndBackgroundWork();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_userConfig);
        HousekeepingTest::TearDown();
    }
    QString mainLog() const {
        QFile f(LogFilePath(QString()));
        // A log that cannot be opened reads as empty text, so the checks on its content fail.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString m_userConfig;
};

TEST_F(StartupLogBlockTest, WritesVersionSystemAndAdapters) {
    SetAdapterSource([] { return QList<NetAdapter>{{QStringLiteral("00:AA:11:BB:22:CC"), QStringLiteral("10.0.0.2"), true}}; });
    WriteStartupLogBlock();
    const QString log = mainLog();
    const QString bits = Is64BitOS() ? QStringLiteral(", 64비트") : QStringLiteral(", 32비트");
    EXPECT_EQ(g_Shell.g_OSName, GetWindowsVersionName() + bits);
    EXPECT_TRUE(log.contains(QString(40, '=') + QStringLiteral("\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Version: ") + g_Shell.g_VersionText + QStringLiteral("\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("OS: ") + g_Shell.g_OSName + QStringLiteral("\r\n")));
    // The NIC line keeps the address as the adapter gives it, while the MAC line and g_MacAddress
    // hold it without colons.
    EXPECT_TRUE(log.contains(QStringLiteral("NIC: 00:AA:11:BB:22:CC\r\nMAC: 00AA11BB22CC\r\n")));
    EXPECT_EQ(g_Shell.g_MacAddress, QStringLiteral("00AA11BB22CC"));
}

TEST_F(StartupLogBlockTest, WithoutAdaptersTheLabelsEndTheLines) {
    SetAdapterSource([] { return QList<NetAdapter>{}; });
    WriteStartupLogBlock();
    // Both labels are still written, each with its trailing space, when there is no adapter to
    // name.
    EXPECT_TRUE(mainLog().contains(QStringLiteral("NIC: \r\nMAC: \r\n"))) << mainLog().toStdString();
    EXPECT_TRUE(g_Shell.g_MacAddress.isEmpty());
}

}  // namespace housekeeping_test
