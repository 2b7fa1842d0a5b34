/*
 * Runs the file, folder and process helpers on a temporary program folder and on real processes.
 * SetUp puts a recording hook in the place of MakeDirectory's delay, so a test reads the asked
 * waits from waits and the folder depth at each from madeBeforeWait, without sleeping. The process
 * tests start copies of the sleep program under a name of their own and swap the killer hook where
 * a signal should be noted and not sent. Hooks are cleared after every test.
 */
#include "common/cp949.h"
#include "common/files.h"
#include "common/paths.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace files_test {

class FilesTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        SetMakeDirectoryDelay([this](int ms) {
            waits.append(ms);
            // What existed when this wait began: the level just made is there.
            madeBeforeWait.append(countFolders());
        });
    }
    // The delay hook captures this, and a killer hook captures locals of the test that set it, so
    // neither may stay installed once the test is over.
    void TearDown() override {
        EndBackgroundWork();
        SetMakeDirectoryDelay(nullptr);
        SetProcessKiller(nullptr);
        TempProgramFolder::TearDown();
    }
    // Follows the first subfolder of each level and returns the depth reached, 0 for a folder
    // without subfolders. It measures a single chain; siblings are not counted.
    int countFolders() const {
        int n = 0;
        QDir d(m_dir.path());
        while (true) {
            const QStringList sub = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            if (sub.isEmpty()) return n;
            d.cd(sub.first());
            ++n;
        }
    }
    // A failed open ends this helper but not the test that called it, because the assertion
    // returns from the function it stands in.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so an empty result does not prove that the file
    // exists.
    QByteArray bytesOf(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QList<int> waits;
    QList<int> madeBeforeWait;
};

TEST_F(FilesTest, MakeDirectoryMakesEachMissingLevelAndWaitsAfterEach) {
    MakeDirectory(QStringLiteral("C:\\라온판\\Print"));
    EXPECT_TRUE(FolderExists(QStringLiteral("C:\\라온판")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("라온판/Print"))).isDir());
    EXPECT_EQ(waits, (QList<int>{500, 500}));
    // One folder stood there at the first wait and two at the second, so the wait comes after a
    // level is made and before the next one is tried.
    EXPECT_EQ(madeBeforeWait, (QList<int>{1, 2}));

    waits.clear();
    MakeDirectory(QStringLiteral("C:\\라온판\\Print\\"));  // exists: nothing made, no wait
    MakeDirectory(QStringLiteral("C:\\라온판\\LINK"));      // only the missing level waits
    EXPECT_EQ(waits, (QList<int>{500}));
    EXPECT_TRUE(FolderExists(path(QStringLiteral("라온판/LINK"))));
}

TEST_F(FilesTest, MakeDirectoryStopsAfterTwelveLevels) {
    QString deep = m_dir.path();
    for (int i = 1; i <= 14; ++i) deep += QStringLiteral("/L%1").arg(i);
    MakeDirectory(deep);
    EXPECT_EQ(countFolders(), 12);
    // One wait fewer than the twelve folders made. The second call finds those twelve and makes
    // the last two of the fourteen, with a wait for both.
    EXPECT_EQ(waits.size(), 11);
    EXPECT_FALSE(FolderExists(deep));

    // The next call goes on where this one stopped.
    waits.clear();
    MakeDirectory(deep);
    EXPECT_TRUE(FolderExists(deep));
    EXPECT_EQ(waits.size(), 2);
}

TEST_F(FilesTest, MakeDirectoryOfANetworkPathStartsBelowTheShare) {
    // "//server/share/a/b": the server and the share are taken as they are.
    const QString server = m_dir.path().section('/', 1, 1);
    // For a folder such as /tmp/x the server is "tmp" and the share "x", so the call gets
    // //tmp/x/a/b, which Linux resolves like /tmp/x/a/b. The levels a and b are missing, hence two
    // waits.
    const QString share = m_dir.path().section('/', 2);
    MakeDirectory(QStringLiteral("//") + server + '/' + share + QStringLiteral("/a/b"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a/b"))).isDir());
    EXPECT_EQ(waits.size(), 2);
}

TEST_F(FilesTest, MakeDirectoryLogsAFolderItCannotMakeAndKeepsWhatItMade) {
    writeFile(QStringLiteral("plain"), "x");
    const QString target = path(QStringLiteral("plain/deeper"));
    // A folder cannot be made under "plain", which is a file. The detour through "kept" puts a
    // level that can be made before the failure, and it is made because the path is walked as
    // written, with the ".." not resolved beforehand.
    MakeDirectory(path(QStringLiteral("kept")) + QStringLiteral("/../plain/deeper"));
    EXPECT_FALSE(QFileInfo(target).isDir());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("kept"))).isDir());
    QFile log(LogFilePath(QString()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The logged path is the one passed in, detour included, with a slash added at its end.
    EXPECT_TRUE(text.contains(QStringLiteral("e)lib_File->MakeDirectory(strPathName:=") + path(QStringLiteral("kept")) +
                              QStringLiteral("/../plain/deeper/)[")))
        << text.toStdString();
}

TEST_F(FilesTest, TextWriteReplacesTheFileWithCp949TextAndCrLf) {
    // The old content is longer than the new, 100 bytes against 10 (8 of CP949 text, then CR and
    // LF), so bytes left over from it would show.
    writeFile(QStringLiteral("hand.txt"), QByteArray(100, 'z'));
    EXPECT_TRUE(TextWrite(QStringLiteral("주문 1번"), path(QStringLiteral("hand.txt"))));
    EXPECT_EQ(bytesOf(QStringLiteral("hand.txt")), ToCp949(QStringLiteral("주문 1번")) + "\r\n");

    // An empty path falls back to TextWrite.txt, found here in the test's folder.
    EXPECT_TRUE(TextWrite(QStringLiteral("x"), QString()));
    EXPECT_EQ(bytesOf(QStringLiteral("TextWrite.txt")), QByteArray("x\r\n"));
}

TEST_F(FilesTest, TextWriteIntoAMissingFolderShowsTheFailure) {
    ScopedMessageBox boxes;
    EXPECT_FALSE(TextWrite(QStringLiteral("x"), path(QStringLiteral("missing/hand.txt"))));
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_TRUE(boxes.box.shown.first().text.startsWith(QStringLiteral("e)TextWrite[")));
    EXPECT_EQ(boxes.box.shown.first().icon, MsgIcon::Critical);
    // The failed write must not have made the folder on its way.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

TEST_F(FilesTest, TextWriteWithoutAFreeFileHandleSaysSo) {
    ScopedMessageBox boxes;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    // The copy keeps the hard limit and lowers the soft one alone, so the old soft limit can be
    // set again without special rights.
    rlimit tight = before;
    tight.rlim_cur = 3;  // only the standard streams: every further open fails
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const bool written = TextWrite(QStringLiteral("x"), path(QStringLiteral("hand.txt")));
    // The limit goes back before the result is judged, so an early return from a failed check
    // cannot leave the following tests without file handles.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_FALSE(written);
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_EQ(boxes.box.shown.first().text, QStringLiteral("파일을 열기 위한 번호를 취득할 수 없슴니다."));
    EXPECT_EQ(boxes.box.shown.first().icon, MsgIcon::Critical);
}

TEST_F(FilesTest, CopyReplacesTheDestinationAndLengthReadsTheSize) {
    writeFile(QStringLiteral("src.db"), "new content");
    writeFile(QStringLiteral("dst.db"), "old content that is longer");
    EXPECT_EQ(ShellCopyFile(path(QStringLiteral("src.db")), path(QStringLiteral("dst.db"))), 0);
    EXPECT_EQ(bytesOf(QStringLiteral("dst.db")), QByteArray("new content"));
    EXPECT_EQ(GetFileLength(path(QStringLiteral("dst.db"))), 11);

    QDir(m_dir.path()).mkdir(QStringLiteral("into"));
    // A destination that is an existing folder receives the file under its own name.
    EXPECT_EQ(ShellCopyFile(path(QStringLiteral("src.db")), path(QStringLiteral("into"))), 0);
    EXPECT_TRUE(FileExists(path(QStringLiteral("into/src.db"))));

    // A missing source gives a code other than 0 and leaves the destination's content as it was.
    EXPECT_NE(ShellCopyFile(path(QStringLiteral("none.db")), path(QStringLiteral("dst.db"))), 0);
    EXPECT_EQ(bytesOf(QStringLiteral("dst.db")), QByteArray("new content"));
    EXPECT_EQ(GetFileLength(path(QStringLiteral("none.db"))), 0);
    EXPECT_EQ(GetFileLength(m_dir.path()), 0);
    EXPECT_FALSE(FileExists(m_dir.path()));
    EXPECT_FALSE(FolderExists(path(QStringLiteral("dst.db"))));
}

// A program of our own under a name no other test uses, so the process list holds
// only the copies started here.
class ProcessTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        // The process id keeps parallel runs apart. With up to seven digits the name has at most
        // 14 characters, within the 15 that Linux keeps as a process's short name.
        name = QStringLiteral("kvprobe%1").arg(::getpid());
        exe = path(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
        // A later test runs the copy as another user, who needs the read and execute rights for
        // others.
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner | QFile::ExeOther | QFile::ReadOther);
    }
    // The fixture owns the processes in started. Each is killed and waited for before its object
    // is deleted and before the folder with the program goes.
    void TearDown() override {
        for (QProcess* p : started) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
        FilesTest::TearDown();
    }
    QProcess* start() {
        auto* p = new QProcess;
        started.append(p);
        p->start(exe, {QStringLiteral("60")});
        EXPECT_TRUE(p->waitForStarted(5000));
        return p;
    }
    QString name;
    QString exe;
    QList<QProcess*> started;
};

TEST_F(ProcessTest, FindsTheFirstByNameWithCaseIgnoredAndKillsIt) {
    EXPECT_EQ(IsProcessExist(name), 0);
    QProcess* first = start();
    QProcess* second = start();
    // The lowest process id counts as the first, whichever copy was started first.
    const qint64 lower = std::min(first->processId(), second->processId());
    EXPECT_EQ(IsProcessExist(name.toUpper()), lower);
    EXPECT_EQ(IsProcessExist(name.toUpper() + QStringLiteral(".EXE")), lower);

    KillProcess(first->processId());
    EXPECT_TRUE(first->waitForFinished(5000));
    EXPECT_EQ(second->state(), QProcess::Running);
}

TEST_F(ProcessTest, NeverSignalsAProcessGroupOrAnotherUsersProcess) {
    QList<qint64> signalled;
    SetProcessKiller([&](qint64 pid) { signalled.append(pid); });
    // To the system's kill call, 0 and negative numbers mean process groups or every process. Cut
    // to 32 bits, 0x100000000 becomes 0 and 0xFFFFFFFF becomes -1, so the range has to be checked
    // before the id is narrowed.
    for (qint64 pid : {qint64(0), qint64(-1), qint64(-2), qint64(0x100000000LL), qint64(0xFFFFFFFFLL)}) KillProcess(pid);
    EXPECT_TRUE(signalled.isEmpty());
    QProcess* own = start();
    KillProcess(own->processId());
    EXPECT_EQ(signalled, (QList<qint64>{own->processId()}));
    SetProcessKiller(nullptr);
    // The recording hook left this copy running. It has to end here, or the later search by name
    // would find it and not return 0.
    own->kill();
    ASSERT_TRUE(own->waitForFinished(5000));

    if (::geteuid() != 0) GTEST_SKIP() << "another user's process needs root to start";
    // The same program run by "nobody": neither found nor ended.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ReadOther);
    auto* foreign = new QProcess;
    started.append(foreign);
    // This runs in the child before the program is loaded. The group is changed first, because
    // after setuid the process no longer has the right to do it.
    foreign->setChildProcessModifier([] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(127);
    });
    foreign->start(exe, {QStringLiteral("60")});
    ASSERT_TRUE(foreign->waitForStarted(5000));
    // Proves that the change of user took effect before the search and the kill are judged.
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/%1").arg(foreign->processId())).ownerId(), 65534u);
    EXPECT_EQ(IsProcessExist(name), 0);
    SetProcessKiller([&](qint64 pid) { signalled.append(pid); });
    // The list still holds the id of the copy signalled above.
    signalled.clear();
    KillProcess(foreign->processId());
    EXPECT_TRUE(signalled.isEmpty());
}

}  // namespace files_test
