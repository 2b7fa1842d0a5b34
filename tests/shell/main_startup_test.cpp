#include "state/program_state.h"
#include "shell/startup.h"
#include "shell/ui/frm_login.h"
#include "shell/ui/startup_main.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

#include <QDate>
#include <QDir>
#include <QLockFile>

namespace main_startup_test {

class MainStartup : public TempProgramFolder {
protected:
    void TearDown() override {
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

}  // namespace main_startup_test
