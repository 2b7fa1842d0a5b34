#include "state/program_state.h"
#include "shell/startup.h"
#include "shell/ui/frm_login.h"
#include "shell/ui/startup_main.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

#include <QDate>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>

#include <csignal>
#include <unistd.h>

namespace main_startup_test {

class MainStartup : public TempProgramFolder {
protected:
    void TearDown() override {
        EndBackgroundWork();
        ReleaseSingleInstance();
        LoginWindow()->hide();
        g_Shell = ShellGlobals{};
        TempProgramFolder::TearDown();
    }
};

TEST_F(MainStartup, FreshFolderGetsFlagsFoldersLogBlockAndLoginWindow) {
    ScopedMessageBox boxes;
    ASSERT_TRUE(Main({QStringLiteral("-FILEPRINT"), QString(), QStringLiteral("-deva")}));
    EXPECT_TRUE(g_Shell.g_FilePrint);
    EXPECT_TRUE(g_Shell.g_OptDevA);
    EXPECT_FALSE(g_Shell.g_LinkTavok);
    for (const char* folder : {"menu_img", "prn_job/done", "라온판/LINK", "라온판/Print"})
        EXPECT_TRUE(QDir(path(QString::fromUtf8(folder))).exists()) << folder;
    const QString log = readAll(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log"));
    EXPECT_TRUE(log.contains(QString(40, QLatin1Char('=')))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("]Version: 1.0.0.1 #37")));
    EXPECT_TRUE(log.contains(QStringLiteral("]OS: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("]NIC: ")) && log.contains(QStringLiteral("\r\nMAC: ")));
    EXPECT_TRUE(LoginWindow()->isVisible());
    EXPECT_TRUE(LoginWindow()->m_FirstActivated);
    EXPECT_FALSE(LoginWindow()->m_ReLogin);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

TEST_F(MainStartup, AProgramFolderNotYetMadeIsMadeAtTheFirstStart) {
    SetProgramFolder(path(QStringLiteral("new/home")));
    ScopedMessageBox boxes;
    EXPECT_TRUE(Main({}));
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_TRUE(QDir(path(QStringLiteral("new/home/menu_img"))).exists());
    EXPECT_TRUE(LoginWindow()->isVisible());
}

TEST_F(MainStartup, SecondCopyShowsTheBoxLogsAndTouchesNothing) {
    QLockFile other(path(QStringLiteral("kvorder.lock")));
    ASSERT_TRUE(other.tryLock(0));
    ScopedMessageBox boxes;
    EXPECT_FALSE(Main({}));
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_EQ(boxes.box.shown[0].text, QStringLiteral("이미 실행중이어서 종료합니다!"));
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(QDir(path(QStringLiteral("menu_img"))).exists());
    EXPECT_FALSE(QDir(path(QStringLiteral("prn_job"))).exists());
    const QString log = readAll(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".log"));
    EXPECT_EQ(log.count(QStringLiteral("이미 실행중이어서 종료합니다!")), 1);
    EXPECT_FALSE(log.contains(QStringLiteral("Version:")));
    EXPECT_FALSE(LoginWindow()->isVisible());
}

// Beyond the largest process number Linux gives (2^22).
constexpr pid_t kNoProcess = 4194305;

// A program folder where nothing can be written ends the start with its own reason, naming the
// folder, and never as a second copy; nothing of the start runs.
void expectRefusedAsUnwritable(const QString& folder) {
    SetProgramFolder(folder);
    ScopedMessageBox boxes;
    EXPECT_FALSE(Main({}));
    ASSERT_EQ(boxes.box.shown.size(), 1) << boxes.box.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(boxes.box.shown[0].text, QStringLiteral("프로그램 폴더에 쓸 수 없어 종료합니다: ") + folder);
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(QDir(folder + QStringLiteral("/menu_img")).exists());
    EXPECT_FALSE(LoginWindow()->isVisible());
}

TEST_F(MainStartup, AProgramFolderThatCannotBeMadeIsNamedAsSuch) {
    // A file stands where the folder's parent should be: no user, root included, makes it.
    QFile file(path(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    expectRefusedAsUnwritable(path(QStringLiteral("plain/home")));
}

TEST_F(MainStartup, AReadOnlyProgramFolderIsNamedAsSuch) {
    // Permission bits do not bind root, who runs the tests: the folder is made immutable, which
    // holds for root too; as another user a folder without write permission is enough.
    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The lock a crashed run left there (its process gone), which a read-only folder keeps from
    // being taken over: still no copy runs.
    QFile stale(folder + QStringLiteral("/kvorder.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(kNoProcess) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
                QSysInfo::machineHostName().toUtf8() + '\n');
    stale.close();
    ASSERT_NE(::kill(kNoProcess, 0), 0);
    const bool root = ::geteuid() == 0;
    const auto lock = [&](bool on) {
        if (root) return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), folder}) == 0;
        return QFile::setPermissions(folder, on ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const bool locked = lock(true);
    const auto unlock = qScopeGuard([&] { lock(false); });
    QFile probe(folder + QStringLiteral("/probe"));
    if (!locked || probe.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "this file system keeps no folder from root's writes (chattr +i refused)";
    expectRefusedAsUnwritable(folder);
}

}  // namespace main_startup_test
