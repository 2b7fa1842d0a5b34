/*
 * Checks how replies from the store server become the analysis database that the statistics read.
 * The first fixture hands hand-written replies straight to FillAnalysisTable and reads the SQLite
 * tables back, so derived columns, customer keys and amounts can be compared row by row. The
 * second runs the whole fill, or single loaders, against a fake HTTP server and checks requests,
 * logs, notices, progress and stopping. Its tests set the store's sizes and replies before the
 * fill starts, because the fill works from what the server answers at that moment.
 */
#include "analysis/analysis_db.h"
#include "analysis/analysis_loaders.h"
#include "analysis/stats_queries.h"
#include "analysis/analysis_state.h"
#include "common/background.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/server_request.h"
#include "fake_server/endpoints_analysis.h"
#include "fake_server/fake_server.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/settled_window.h"
#include "support/temp_program_folder.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace analysis_fill_test {

namespace {

// Reads the analysis database on a connection of the test's own.
class AnalysisDbReader {
public:
    // The connection has a fixed name of its own, and adding a second one under that name would
    // replace the first. Keep one reader alive at a time; a test that needs two closes the first
    // in an inner scope.
    explicit AnalysisDbReader(const QString& path) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("analysis-test"));
        m_db.setDatabaseName(path);
        EXPECT_TRUE(m_db.open());
    }
    ~AnalysisDbReader() {
        m_db.close();
        // Qt wants no QSqlDatabase object left on a connection when it is removed, so the member
        // is overwritten with an empty one first.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("analysis-test"));
    }
    // Rows of a query, each row's values joined by "|".
    QStringList rows(const QString& sql) {
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList values;
            // An SQL NULL is written out as the word NULL, which keeps it apart from an empty
            // text: a row of '' and NULL reads "|NULL".
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    // A query that fails gives no rows and so counts as 0, but rows() has then already recorded a
    // failure.
    int count(const QString& table) { return rows(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).toInt(); }
    void exec(const QString& sql) {
        QSqlQuery q(m_db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    }

private:
    QSqlDatabase m_db;
};

QString orderRecord(const QString& num, const QString& state, const QString& phone, const QString& day,
               const QString& extra = QString()) {
    // The five values go in with one arg() call, so a percent sign inside a value is not taken for
    // a placeholder. The number is used twice: record 7 comes from the customer 손님7.
    return QStringLiteral("<menurzzs>num[%1]num YN[%2]YN phone[%3]phone requestname[손님%1]requestname regdatess[%4]regdatess %5</menurzzs>")
        .arg(num, state, phone, day, extra);
}

class AnalysisTableTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        // A fatal failure here keeps the test body from running, so the tests can rely on the
        // empty tables being there.
        ASSERT_TRUE(EnsureAnalysisTemplate(AnalysisDatabasePath()));
    }
    // The kind is a position in AnalysisKinds(): 0 예약, 1 포장, 2 웨이팅, 3 배달. The member directory is
    // empty unless the test fills it, so customers otherwise come out as unregistered.
    TableFillResult fill(int kind, const QString& reply) {
        return FillAnalysisTable(AnalysisKinds()[kind], AnalysisDatabasePath(), reply, m_members, m_control);
    }
    TestClock m_clock;
    MemberDirectory m_members;
    FillControl m_control;
};

}  // namespace

TEST_F(AnalysisTableTest, TemplateHasTheTablesIndexesAndOwnerOnlyMode) {
    const QString templatePath = AnalysisTemplatePath();
    ASSERT_TRUE(EnsureAnalysisTemplate(templatePath));
    // The mask leaves only the read bits of group and others, so 0 means that neither may read the
    // file, whatever the owner's bits are.
    EXPECT_EQ(QFileInfo(templatePath).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    AnalysisDbReader db(templatePath);
    const QStringList indexes = db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
    EXPECT_EQ(indexes.size(), 8);
    EXPECT_TRUE(indexes.contains(QStringLiteral("ix_배달_cPhoneT")));
    EXPECT_TRUE(indexes.contains(QStringLiteral("ix_예약_방문일")));
    // Amounts are 64-bit and phones compare without regard to letter case.
    db.exec(QStringLiteral("INSERT INTO 포장 (cPhoneT, 금액) VALUES ('ab', 5000000000)"));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT 금액 FROM 포장 WHERE cPhoneT = 'AB'")), QStringList{QStringLiteral("5000000000")});
}

TEST_F(AnalysisTableTest, DerivesFirstVisitAndVisitCountPerCustomer) {
    // Records 1, 2 and 4 write one phone in three ways, and all become the key 01055. Record 3 has
    // that phone too, but its state N keeps it out, so its 2023 date must not become the first
    // visit. Record 6 has no phone and takes its own number as the key. The text before the first
    // record is skipped.
    const QString reply = QStringLiteral("목록") + orderRecord("1", "Y", "010-5-5", "2024-03-02 18:00:00") +
                          orderRecord("2", "finish", "01055", "2024-01-05") + orderRecord("3", "N", "01055", "2023-01-01") +
                          orderRecord("4", "Y", "010-55", "2024-02-10 12:30") + orderRecord("5", "Y", "0107", "2024-04-01") +
                          orderRecord("6", "Y", "", "2024-04-02");
    const TableFillResult r = fill(0, reply);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.records, 6);
    // Six records are read and five written: record 3 is counted but not stored.
    EXPECT_EQ(r.rowsWritten, 5);
    AnalysisDbReader db(AnalysisDatabasePath());
    // The group 01055 has three visits, the earliest on 2024-01-05, and each of its rows carries
    // both values. The time of day is cut from 방문일.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT NUM, 방문일, cPhoneT, 최초방문일, 총방문수 FROM 예약 ORDER BY NUM")),
              (QStringList{"1|2024-03-02|01055|2024-01-05|3", "2|2024-01-05|01055|2024-01-05|3",
                           "4|2024-02-10|01055|2024-01-05|3", "5|2024-04-01|0107|2024-04-01|1",
                           "6|2024-04-02|6|2024-04-02|1"}));
    // The same customer's takeout orders count in their own table.
    const TableFillResult takeout = fill(1, QStringLiteral("<menurzzs>num[9]num YN[완료]YN phone[01055]phone day[2024-05-05]day</menurzzs>"));
    EXPECT_TRUE(takeout.ok);
    // The count is 1 although the same phone has three reservations. The record has no menu, so
    // its amount is 0.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT 총방문수, 금액 FROM 포장")), QStringList{QStringLiteral("1|0")});
}

// Customer keys group as the column compares them (ASCII letters in either case), and a row
// without any key keeps its derived columns empty.
TEST_F(AnalysisTableTest, DerivedCountsGroupKeysAsTheColumnComparesThem) {
    // AB7 and ab7 are one customer with two visits, the first on 2024-01-01, while 가B7 stands
    // alone. The last record has neither phone nor number, so nothing is left to make a key from.
    const QString reply = orderRecord("1", "Y", "AB7", "2024-02-01") + orderRecord("2", "Y", "ab7", "2024-01-01") +
                          orderRecord("3", "Y", "가B7", "2024-03-01") + orderRecord("", "Y", "", "2024-03-02");
    const TableFillResult r = fill(0, reply);
    EXPECT_TRUE(r.ok);
    ASSERT_TRUE(r.unregistered.has_value());
    EXPECT_EQ(*r.unregistered, 3);
    AnalysisDbReader db(AnalysisDatabasePath());
    // Ordered by rowid, the order of writing, because the last row has no number to sort by. The
    // IS NULL column shows that its visit count is really missing and not 0.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT NUM, cPhoneT, 최초방문일, 총방문수 IS NULL, 총방문수 FROM 예약 ORDER BY rowid")),
              (QStringList{"1|AB7|2024-01-01|0|2", "2|ab7|2024-01-01|0|2", "3|가B7|2024-03-01|0|1", "||NULL|1|NULL"}));
}

TEST_F(AnalysisTableTest, CountsDistinctUnregisteredCustomersAndStoresNamesVerbatim) {
    // The first value is the member number, the second the name, the fourth the phone and the last
    // the kind, as the row of order 4 shows below. The phone index is built after the rows are
    // set.
    m_members.rows = {{"11", "회원", "VIP", "0101", "", "", "", "", "정회원"}};
    BuildPhoneIndex(m_members);
    // The quote and the SQL in this name must arrive in the column as plain text. Were they run as
    // part of a statement, the row count and the stored name below would differ.
    const QString hostile = QStringLiteral("O'Brien'); DELETE FROM 예약;--");
    const QString reply = orderRecord("1", "Y", "0109", "2024-01-01") + orderRecord("2", "Y", "010-9", "2024-01-02") +
                          QStringLiteral("<menurzzs>num[3]num YN[Y]YN phone[]phone requestname[%1]requestname "
                                         "regdatess[2024-01-03]regdatess</menurzzs>")
                              .arg(hostile) +
                          orderRecord("4", "Y", "0101", "2024-01-04");
    const TableFillResult r = fill(0, reply);
    EXPECT_TRUE(r.ok);
    ASSERT_TRUE(r.unregistered.has_value());
    // Orders 1 and 2 share the key 0109, order 3 falls back to its number, and order 4 belongs to
    // a member: two unregistered customers.
    EXPECT_EQ(*r.unregistered, 2);
    AnalysisDbReader db(AnalysisDatabasePath());
    EXPECT_EQ(db.count(QStringLiteral("예약")), 4);
    // An unregistered customer keeps the name given in the order and has no member number. For
    // order 4 the directory's name replaces 손님4.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT cNameT, cKindT, cLevelT, cNum FROM 예약 WHERE NUM = '3'")),
              QStringList{hostile + QStringLiteral("|미등록|(미)|NULL")});
    EXPECT_EQ(db.rows(QStringLiteral("SELECT cNameT, cKindT, cNum FROM 예약 WHERE NUM = '4'")),
              QStringList{QStringLiteral("회원|정회원|11")});
}

TEST_F(AnalysisTableTest, WritesAmountsAndRegionsOfDeliveries) {
    const QString reply = QStringLiteral(
        "<menurzzs>num[1]num YN[수락]YN phone[0101]phone regdates[2024-01-01]regdates "
        "menu[<menuliner><mnuprice>12,000</mnuprice><subprice>500</subprice></menuliner><menuliner><mnuprice>3000원</mnuprice></menuliner>]menu "
        "address[한빛도 한결시 미르구 솔내동 12-3]address addressPlus[]addressPlus</menurzzs>"
        "<menurzzs>num[2]num YN[출발]YN phone[0101]phone regdates[2024-01-01]regdates</menurzzs>");
    EXPECT_TRUE(fill(3, reply).ok);
    AnalysisDbReader db(AnalysisDatabasePath());
    // The amount is 12000 + 3000 = 15000: the comma and 원 are dropped, and the subprice of 500 is
    // not added. Of the address, the first word, the next two together and the fourth become the
    // regions, and the house number is left out. Order 2, in state 출발, is not stored.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT NUM, 금액, 지역1, 지역2, 지역3 FROM 배달")),
              QStringList{QStringLiteral("1|15000|한빛도|한결시 미르구|솔내동")});
}

TEST_F(AnalysisTableTest, ATextWithoutRecordsKeepsTheTableAnEmptyReplyEmptiesIt) {
    EXPECT_TRUE(fill(0, orderRecord("1", "Y", "0101", "2024-01-01")).ok);
    const TableFillResult message = fill(0, QStringLiteral("잠시 후 다시 시도하세요"));
    EXPECT_TRUE(message.ok);
    // No value means that nothing was counted, which a caller must keep apart from a count of 0:
    // the earlier rows, and the number that belongs to them, still hold.
    EXPECT_FALSE(message.unregistered.has_value());
    AnalysisDbReader db(AnalysisDatabasePath());
    EXPECT_EQ(db.count(QStringLiteral("예약")), 1);
    // An empty reply is still a successful fill, with no rows and a count of 0.
    const TableFillResult failed = fill(0, QString());
    EXPECT_TRUE(failed.ok);
    ASSERT_TRUE(failed.unregistered.has_value());
    EXPECT_EQ(*failed.unregistered, 0);
    EXPECT_EQ(db.count(QStringLiteral("예약")), 0);
}

TEST_F(AnalysisTableTest, AMissingDatabaseIsALogLineNotABox) {
    ScopedMessageBox boxes;
    // The folder in this path does not exist, so opening the database fails before the valid
    // record can matter.
    const QString missing = path(QStringLiteral("없음/kalVopOrder.mdb"));
    const TableFillResult r =
        FillAnalysisTable(AnalysisKinds()[2], missing, orderRecord("1", "호출", "", "2024-01-01"), m_members, m_control);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    // Log lines must be flushed before the file is read, or the line looked for may not be there
    // yet.
    FlushLogs();
    QFile log(LogFilePath(QString()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .contains(QStringLiteral("E)lib_NUV_Order->Load_웨이팅_전체 DB OPEN Error: '") + missing + "'"));
}

TEST_F(AnalysisTableTest, AStopRequestEndsTheWalkWithItsRowsKept) {
    QString reply;
    for (int i = 1; i <= 1000; ++i) reply += orderRecord(QString::number(i), "Y", QString::number(i), "2024-01-01");
    // The stop is asked for before the walk begins, yet 255 rows are written: the walk acts on the
    // flag only from the 256th record on, and what it wrote by then stays. A change to how often
    // the flag is looked at changes this number.
    m_control.stop.store(true);
    const TableFillResult r = fill(0, reply);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.stopped);
    AnalysisDbReader db(AnalysisDatabasePath());
    EXPECT_EQ(db.count(QStringLiteral("예약")), 255);
}

// ---- The whole fill against the fake server ----

namespace {

class AnalysisFillTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        ASSERT_TRUE(m_server.start());
        // The address is known only once the server has started. The requests take address and
        // login from these g_Shell fields, so the expected bodies below contain "sample".
        g_Shell.g_ServerURL = m_server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        SetMainWindowSurface(&m_surface);
    }
    void TearDown() override {
        m_server.stop();
        TempProgramFolder::TearDown();
    }
    void sizes(int members, int orders) {
        // The replies are prepared after both sizes are set, since they are generated from them.
        // The order count is per kind: 300 means 300 for each of the four.
        m_server.withStore([=](FakeStore& s) {
            AnalysisFake(s).members = members;
            AnalysisFake(s).ordersPerKind = orders;
            PrepareAnalysisReplies(s);
        });
    }
    QString trace() {
        FlushLogs();
        QFile f(LogFilePath(QStringLiteral("_WinHttp")));
        // A missing trace file gives an empty text, so a check that something is absent proves
        // little without another that finds a line.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    TestClock m_clock;
    FakeServer m_server;
    RecordingSurface m_surface;
};

}  // namespace

TEST_F(AnalysisFillTest, FillsEveryTableFromTheGeneratedStore) {
    sizes(200, 300);
    ScopedMessageBox boxes;
    ASSERT_TRUE(RunAnalysisFill());
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    // The generated store makes four of five members regular ones: 160 of 200, with 40 associates.
    EXPECT_EQ(g_Analysis.g_RegularMemberCount, 160);
    EXPECT_EQ(g_Analysis.g_AssociateMemberCount, 40);
    EXPECT_EQ(g_Analysis.g_Members.rows.size(), 200);
    AnalysisDbReader db(AnalysisDatabasePath());
    for (const char* table : {"예약", "웨이팅", "배달"}) {
        const QString t = QString::fromUtf8(table);
        // The bound is well below the 300 orders sent, which leaves room for records whose state
        // keeps them out of the table.
        EXPECT_GT(db.count(t), 100) << table;
        // Every row carries its group's first visit and visit count.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT COUNT(*) FROM %1 AS a WHERE 총방문수 <> (SELECT COUNT(*) FROM %1 AS b "
                                         "WHERE b.cPhoneT = a.cPhoneT) OR 최초방문일 <> (SELECT MIN(방문일) FROM %1 AS b "
                                         "WHERE b.cPhoneT = a.cPhoneT)")
                              .arg(t)),
                  QStringList{QStringLiteral("0")})
            << table;
        // The three kinds are regular members, associate members and unregistered customers, so
        // the generated orders must cover them all.
        EXPECT_EQ(db.rows(QStringLiteral("SELECT COUNT(DISTINCT cKindT) FROM ") + t), QStringList{QStringLiteral("3")});
    }
    // The count kept in memory must agree with the one the table itself gives for distinct
    // customer keys.
    EXPECT_EQ(g_Analysis.g_UnregisteredCountDelivery(),
              db.rows(QStringLiteral("SELECT COUNT(DISTINCT cPhoneT) FROM 배달 WHERE cKindT = '미등록'")).value(0).toInt());
    // The requests as the server expects them; the replies' customers never reach the trace.
    const std::vector<FakeRequest> requests = m_server.requests();
    // Two member lists and four order lists make six requests. The assertion also guards the
    // indexing below.
    ASSERT_GE(requests.size(), 6u);
    EXPECT_EQ(requests[0].path, "/vbPHP/MemberAnalyzeLoading1.php");
    EXPECT_EQ(requests[0].rawBody, "ID=sample&PassWord=sample&SettingText1=0&SettingText2=전체회원 분석&RegT1=&RegT2=");
    EXPECT_EQ(requests[1].rawBody, "ID=sample&PassWord=sample&textz=임시");
    EXPECT_EQ(requests[2].rawBody, "ID=sample&PassWord=sample&day=all&day2=all&noshowt=N&select=all");
    const QString log = trace();
    EXPECT_TRUE(log.contains(QStringLiteral("Load_회원_전체(1) ... ResponseStr: 생략. (")));
    EXPECT_TRUE(log.contains(QStringLiteral("Load_배달_전체() ... ResponseStr: 생략. (")));
    EXPECT_TRUE(log.contains(QStringLiteral("Load_예약_전체() ... ") + m_server.baseUrl() +
                             QStringLiteral("/vbPHP/zzimorderload.php?ID=sample&PassWord=***&day=all")));
    // These two absences count because the lines found above show that the trace was written and
    // read.
    EXPECT_FALSE(log.contains(QStringLiteral("회원1")));
    EXPECT_FALSE(log.contains(QStringLiteral("손님")));
    EXPECT_TRUE(m_server.violations().empty());
    // The bar went through the stages and was hidden at the end.
    ASSERT_FALSE(m_surface.progress.isEmpty());
    // A maximum of 0 hides the bar.
    EXPECT_EQ(m_surface.progress.last(), std::make_pair(0, 0));
}

TEST_F(AnalysisFillTest, AFailedRequestEmptiesItsTableATextWithoutRecordsKeepsIt) {
    sizes(10, 20);
    ASSERT_TRUE(RunAnalysisFill());
    {
        // This reader lives in its own block so that its connection is gone before the loaders run
        // and the second reader opens under the same name.
        AnalysisDbReader db(AnalysisDatabasePath());
        ASSERT_GT(db.count(QStringLiteral("예약")), 0);
        ASSERT_GT(db.count(QStringLiteral("웨이팅")), 0);
    }
    // The count must be above 0 first, or finding 0 afterwards would prove nothing.
    ASSERT_GT(g_Analysis.g_UnregisteredCountReservation(), 0);
    m_server.withStore([](FakeStore& s) {
        AnalysisFake(s).orderStatus[0] = 500;
        AnalysisFake(s).orderReply[2] = "잠시 후 다시 시도하세요";
    });
    const int waitingBefore = g_Analysis.g_UnregisteredCountWaiting();
    // The loader returns true even after a status 500: the failed request counts as an empty
    // reply, which clears the table and its unregistered count.
    EXPECT_TRUE(Load_예약_전체());
    EXPECT_TRUE(Load_웨이팅_전체());
    AnalysisDbReader db(AnalysisDatabasePath());
    EXPECT_EQ(db.count(QStringLiteral("예약")), 0);
    EXPECT_EQ(g_Analysis.g_UnregisteredCountReservation(), 0);
    EXPECT_GT(db.count(QStringLiteral("웨이팅")), 0);
    EXPECT_EQ(g_Analysis.g_UnregisteredCountWaiting(), waitingBefore);
}

// A kind whose copy fails (status 500) or is cut (the reply stops halfway) writes one log
// line and shows one notice naming it, and its statistics say they are not available; the
// other kinds fill as usual.
TEST_F(AnalysisFillTest, AKindWhoseCopyFailsIsNamedOnceAndItsStatisticsAreNotAvailable) {
    sizes(10, 20);
    // Short limits, so that the delivery reply held back below is given up soon.
    SetHttpTimeoutsOverride(HttpTimeouts{2000, 2000, 2000, 300});
    m_server.withStore([](FakeStore& s) { AnalysisFake(s).orderStatus[1] = 500; });
    m_server.on("/vbPHP/deliveryorderload.php", [](const FakeRequest& req, FakeStore& store) {
        FakeResponse cut = AnalysisOrderList(req, store, 3);
        // The server sends half of the ordinary delivery reply and then holds the rest, so the
        // download starts well but never completes.
        cut.holdAfterBytes = int(cut.body.size() / 2);
        return cut;
    });
    ScopedMessageBox boxes;
    ASSERT_TRUE(RunAnalysisFill());
    // The notices come in the order in which the kinds are loaded, takeout before delivery.
    EXPECT_EQ(m_surface.notices, (QStringList{QStringLiteral("포장 통계 자료를 불러오지 못했습니다."),
                                              QStringLiteral("배달 통계 자료를 불러오지 못했습니다.")}));
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    FlushLogs();
    QFile mainLog(LogFilePath(QString()));
    ASSERT_TRUE(mainLog.open(QIODevice::ReadOnly));
    const QString main = QString::fromUtf8(mainLog.readAll());
    EXPECT_EQ(main.count(QStringLiteral("E)lib_NUV_Order->Load_포장_전체 자료를 받지 못했습니다 (500)")), 1);
    // The cut reply is logged with 0 in the place where the takeout line has its HTTP status 500.
    EXPECT_EQ(main.count(QStringLiteral("E)lib_NUV_Order->Load_배달_전체 자료를 받지 못했습니다 (0)")), 1);
    for (const char* word : {"예약", "포장", "웨이팅", "배달"}) {
        const StatsKind* kind = FindStatsKind(QString::fromUtf8(word));
        ASSERT_NE(kind, nullptr);
        const bool failed = QByteArray(word) == "포장" || QByteArray(word) == "배달";
        EXPECT_EQ(StatsKindUnavailable(*kind), failed) << word;
    }
    EXPECT_EQ(StatsUnavailableLine(*FindStatsKind(QStringLiteral("포장"))), QStringLiteral("포장 통계 자료를 사용할 수 없습니다."));
    AnalysisDbReader db(AnalysisDatabasePath());
    EXPECT_GT(db.count(QStringLiteral("예약")), 0);
    EXPECT_GT(db.count(QStringLiteral("웨이팅")), 0);
    // The rows of the half that came before the cut are not kept.
    EXPECT_EQ(db.count(QStringLiteral("배달")), 0);
}

TEST_F(AnalysisFillTest, MembersFromBothListsOrAnEmptyDirectoryWhenBothFail) {
    m_server.withStore([](FakeStore& s) {
        AnalysisFake(s).memberReply[0] =
            "<menurzzs>num[1]num phone[010-1]phone</menurzzs><menurzzs>num[2]num phone[0102]phone</menurzzs>"
            "<menurzzs>num[3]num phone[0103]phone</menurzzs>";
        // The second list answers with a text without records, which gives no associates and does
        // not disturb the three regular members.
        AnalysisFake(s).memberReply[1] = "없음";
    });
    EXPECT_TRUE(Load_회원_전체());
    EXPECT_EQ(g_Analysis.g_RegularMemberCount, 3);
    EXPECT_EQ(g_Analysis.g_AssociateMemberCount, 0);
    // find() returns the row's position, so 0 is the first member, whose phone 010-1 is indexed as
    // 0101. A phone that is not there gives -1.
    EXPECT_EQ(g_Analysis.g_Members.find(QStringLiteral("0101")), 0);
    m_server.withStore([](FakeStore& s) { AnalysisFake(s).memberStatus = {500, 500}; });
    // With both lists failing the load still returns true, and the members of the earlier load are
    // gone instead of being kept.
    EXPECT_TRUE(Load_회원_전체());
    EXPECT_EQ(g_Analysis.g_RegularMemberCount, 0);
    EXPECT_TRUE(g_Analysis.g_Members.rows.isEmpty());
    EXPECT_EQ(g_Analysis.g_Members.find(QString()), -1);
}

TEST_F(AnalysisFillTest, StoppingEndsTheFillAndAskForAnotherOne) {
    sizes(50, 2000);
    // The waiting list's request waits at the server until the stop was asked for on the
    // takeout stage (the bar moves by queued calls, after the fill went on).
    m_server.holdPath("/vbPHP/waittingorderload.php", true);
    m_surface.onProgress = [this](int value, int) {
        if (value < 2000) return;
        // The stop comes before the release. The other way round, the waiting list could finish
        // and the delivery request go out before the fill learned that it should end.
        StopAnalysisFill();
        m_server.holdPath("/vbPHP/waittingorderload.php", false);
    };
    EXPECT_FALSE(RunAnalysisFill());
    EXPECT_FALSE(AnalysisFillRunning());
    // The loaders after the stop sent nothing.
    EXPECT_EQ(m_server.requestCount("/vbPHP/deliveryorderload.php"), 0);
    EXPECT_TRUE(AnalysisRefillNeeded(QStringLiteral("sample")));
    // Left in place, the callback would stop the second fill as well.
    m_surface.onProgress = nullptr;
    ASSERT_TRUE(RunAnalysisFill());
    EXPECT_FALSE(AnalysisRefillNeeded(QStringLiteral("sample")));
    // A complete fill belongs to the login it was made for, so another login still needs its own.
    EXPECT_TRUE(AnalysisRefillNeeded(QStringLiteral("another")));
}

// A logout while the copy downloads a list: the download ends at once (the server would go
// on holding it for ten minutes), and a login meanwhile, while the stopped copy is still
// ending, asks for the copy again.
TEST_F(AnalysisFillTest, AStopEndsTheDownloadUnderWayAndALoginMeanwhileAsksForTheFillAgain) {
    sizes(50, 2000);
    // Ten minutes for each limit, so a finish within the 30 seconds waited below can only come
    // from the stop and not from a timeout.
    SetHttpTimeoutsOverride(HttpTimeouts{600000, 600000, 600000, 600000});
    m_server.withStore([](FakeStore& s) {
        AnalysisFake(s).orderStallAfterBytes[0] = int(AnalysisFake(s).generatedOrders[0].size() / 2);
    });
    // Empty until the callback runs, which tells a fill that never reported from one that reported
    // false.
    std::optional<bool> complete;
    ASSERT_TRUE(StartAnalysisFill([&complete](bool c) { complete = c; }));
    const QDeadlineTimer until(30000);
    while (m_server.requestCount("/vbPHP/zzimorderload.php") == 0 && !until.hasExpired())
        PumpOnce();
    // The loop above also ends at its deadline, so this makes sure that a download is really under
    // way before it is stopped.
    ASSERT_EQ(m_server.requestCount("/vbPHP/zzimorderload.php"), 1);

    StopAnalysisFill();
    // Asked at once, while the stopped fill may still be ending; the answer must be the same then
    // as after it has finished.
    EXPECT_TRUE(AnalysisRefillNeeded(QStringLiteral("sample")));
    // The callback writes to a local variable of this test, so the background work has to be over
    // before the test returns.
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_EQ(complete, std::optional<bool>(false));
    EXPECT_TRUE(AnalysisRefillNeeded(QStringLiteral("sample")));
    // The loaders after the stop sent nothing.
    EXPECT_EQ(m_server.requestCount("/vbPHP/toorderload.php"), 0);

    m_server.withStore([](FakeStore& s) { AnalysisFake(s).orderStallAfterBytes[0] = -1; });
    ASSERT_TRUE(RunAnalysisFill());
    EXPECT_FALSE(AnalysisRefillNeeded(QStringLiteral("sample")));
}

// The start-up fill at a size given by KV_ANALYSIS_BENCH_ORDERS (orders over the four kinds,
// default 4 000) with a fifth as many members: the time per stage and the longest beat of a
// 50 ms timer of this thread are printed, and the bar moves.
TEST_F(AnalysisFillTest, KeepsTheWindowAnsweringWhileItFills) {
    const int orders = qEnvironmentVariableIsSet("KV_ANALYSIS_BENCH_ORDERS")
                           ? qEnvironmentVariableIntValue("KV_ANALYSIS_BENCH_ORDERS")
                           : 4000;
    // With the default of 4000 this gives 800 members and 1000 orders per kind.
    sizes(orders / 5, orders / 4);
    QElapsedTimer beat;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(50);
    int gapAt = -1;  // the bar's value when the longest gap ended
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // On a free thread the ticks are about 50 ms apart. A longer gap is time in which the
        // thread could not run its timer, and a window would not have answered either.
        const qint64 gap = beat.restart();
        if (gap > longestGap) {
            longestGap = gap;
            gapAt = m_surface.progress.isEmpty() ? -1 : m_surface.progress.last().first;
        }
    });
    QElapsedTimer total;
    total.start();
    beat.start();
    ticker.start();
    ASSERT_TRUE(RunAnalysisFill());
    const qint64 elapsed = total.elapsed();
    ticker.stop();
    // A block at the very end is followed by no tick, so the time since the last one is compared
    // too.
    longestGap = std::max(longestGap, beat.elapsed());
    const AnalysisFillTimes times = LastAnalysisFillTimes();
    const char* names[] = {"members", "reservation", "takeout", "waiting", "delivery"};
    for (int i = 0; i < 5; ++i)
        std::printf("[ stage    ] %-11s request %5lld ms, table %5lld ms (derived columns %lld ms)\n", names[i],
                    static_cast<long long>(times.requestMs[i]), static_cast<long long>(times.workMs[i]),
                    static_cast<long long>(times.deriveMs[i]));
    std::printf("[ total    ] %d orders, %d members: %lld ms; longest timer gap %lld ms (bar at %d)\n", orders,
                orders / 5, static_cast<long long>(elapsed), static_cast<long long>(longestGap), gapAt);
    // The limits hold on a machine of its own (run it under `taskset -c 0,1`); on a machine
    // shared with builds the scheduler alone makes longer gaps, so the normal run only reports.
    if (qEnvironmentVariableIsSet("KV_ANALYSIS_BENCH_ORDERS")) {
        EXPECT_LE(longestGap, 100);
        if (orders >= 100000) {
            EXPECT_LT(elapsed, 2000);
        }
    }
    int distinct = 0;
    int last = -1;
    // Entries with a maximum of 0 only hide the bar and are skipped. The values must never fall,
    // and since last starts at -1 the first one already counts as a change; at least five are
    // wanted for the five stages.
    for (const auto& [value, maximum] : m_surface.progress) {
        if (maximum == 0) continue;
        if (value != last) ++distinct;
        EXPECT_GE(value, last);
        last = value;
    }
    EXPECT_GE(distinct, 5);
}

}  // namespace analysis_fill_test
