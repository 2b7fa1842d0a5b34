#include "analysis/analysis_db.h"
#include "analysis/analysis_loaders.h"
#include "common/clock.h"
#include "common/paths.h"
#include "fake_server/endpoints_analysis.h"
#include "fake_server/fake_server.h"
#include "shell/main_timers.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace analysis_start_test {

class AnalysisStartTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        ASSERT_TRUE(m_server.start());
        m_server.withStore([](FakeStore& s) {
            AnalysisFake(s).members = 10;
            AnalysisFake(s).ordersPerKind = 30;
        });
        g_Shell.g_ServerURL = m_server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
    }
    void TearDown() override {
        m_server.stop();
        TempProgramFolder::TearDown();
    }
    TestClock m_clock;
    FakeServer m_server;
};

TEST_F(AnalysisStartTest, WithoutADatabaseNoLoaderRunsYetTheStatisticsOpen) {
    // A folder that cannot hold files: its parent is a plain file.
    QFile plain(path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    SetProgramFolder(path(QStringLiteral("plain/program")));
    ScopedMessageBox boxes;
    RunStartWorkOnce();
    EXPECT_TRUE(g_Timers.g_StatsReady);
    // The fill opens no box; the one box is the log's own, which cannot write there either.
    for (const QString& text : boxes.box.texts()) EXPECT_TRUE(text.startsWith(QStringLiteral("e)"))) << text.toStdString();
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(AnalysisStartTest, StatisticsWaitForTheFillAndAnotherStoreFillsAgain) {
    ScopedMessageBox boxes;
    EXPECT_FALSE(StatsReadyOrSay());
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("아직 준비되지 않았습니다!")});
    RunStartWorkOnce();
    ASSERT_TRUE(g_Timers.g_StatsReady);
    EXPECT_TRUE(StatsReadyOrSay());
    EXPECT_TRUE(QFileInfo::exists(AnalysisTemplatePath()));
    EXPECT_EQ(QFileInfo(AnalysisDatabasePath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // Logging in again as the same store keeps the tables.
    EXPECT_FALSE(PrepareStartWorkAgain(QStringLiteral("sample")));
    EXPECT_TRUE(g_Timers.g_StatsReady);
    // Another store's login closes the statistics until its own customers are loaded.
    m_server.clearRequests();
    m_server.withStore([](FakeStore& s) {
        s.id = "other";
        AnalysisFake(s).orderReply[0] = "예약 없음";
    });
    g_Shell.g_LoginID = QStringLiteral("other");
    EXPECT_TRUE(PrepareStartWorkAgain(QStringLiteral("other")));
    EXPECT_FALSE(g_Timers.g_StatsReady);
    RunStartWorkOnce();
    EXPECT_TRUE(g_Timers.g_StatsReady);
    EXPECT_EQ(m_server.requestCount("/vbPHP/MemberAnalyzeLoading1.php"), 1);
    EXPECT_FALSE(PrepareStartWorkAgain(QStringLiteral("other")));
    // The first store's reservations are gone although the new reply held none.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("start-test"));
    db.setDatabaseName(AnalysisDatabasePath());
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM 예약"), db);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("start-test"));
}

}  // namespace analysis_start_test
