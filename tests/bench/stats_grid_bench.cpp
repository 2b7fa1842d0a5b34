#include "analysis/analysis_db.h"
#include "analysis/analysis_records.h"
#include "analysis/stats_queries.h"
#include "analysis/ui/frm_stats.h"
#include "common/ui/grid.h"
#include "common/local_db.h"
#include "common/paths.h"
#include "fake_server/endpoints_analysis.h"

#include <QApplication>
#include <QDateEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The statistics searches on the start-up copy's database of 100,000 orders of each kind
// (the fake server's generated history): each kind's query for one week, one month and the
// whole history, ending on the table's last visit day; and the window's whole search with
// its grid filled, for the whole history. Run with QT_QPA_PLATFORM=offscreen.
namespace {

constexpr int kStatsBenchOrders = 100000;

struct StatsBenchDb {
    QTemporaryDir dir;
    QString path;
    QDate last[4];
    QDate first[4];

    StatsBenchDb() {
        SetProgramFolder(dir.path());
        path = AnalysisDatabasePath();
        EnsureAnalysisTemplate(path);
        MemberDirectory members;
        const int memberCount = kStatsBenchOrders / 5;
        for (int list = 0; list < 2; ++list)
            members.rows << ReadMemberRecords(QString::fromStdString(AnalysisMemberListText(memberCount, list)),
                                              list == 0 ? QStringLiteral("birthdays") : QStringLiteral("birthday"),
                                              list == 0 ? QStringLiteral("정회원") : QStringLiteral("준회원"));
        BuildPhoneIndex(members);
        FillControl control;
        for (int kind = 0; kind < 4; ++kind) {
            const QString reply = QString::fromStdString(AnalysisOrderListText(kind, kStatsBenchOrders, memberCount));
            FillAnalysisTable(AnalysisKinds()[size_t(kind)], path, reply, members, control);
            std::unique_ptr<JetDatabase> db;
            JetOpenDB(db, path);
            std::unique_ptr<JetRecordset> rs;
            JetOpenRST(*db, rs, QStringLiteral("SELECT MIN(방문일), MAX(방문일) FROM ") +
                                    QString::fromUtf8(AnalysisKinds()[size_t(kind)].table));
            first[kind] = QDate::fromString(rs->Field(0).toString(), QStringLiteral("yyyy-MM-dd"));
            last[kind] = QDate::fromString(rs->Field(1).toString(), QStringLiteral("yyyy-MM-dd"));
            rs->Close();
        }
    }
};

StatsBenchDb& statsBenchDb() {
    static int argc = 1;
    static char name[] = "stats_grid_bench";
    static char* argv[] = {name, nullptr};
    // Left alive at exit: the SQL module's connection list is gone by the time a static
    // application would be destroyed, and its post routines then crash.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    static StatsBenchDb db;
    return db;
}

const char* const kStatsBenchKinds[4] = {"예약", "포장", "웨이팅", "배달"};

}  // namespace

// range(0): the kind (0 reservation … 3 delivery); range(1): the period in days, 0 for all.
static void BM_VisitSearch(benchmark::State& state) {
    StatsBenchDb& db = statsBenchDb();
    const int kind = int(state.range(0));
    const int days = int(state.range(1));
    const StatsKind& k = *FindStatsKind(QString::fromUtf8(kStatsBenchKinds[kind]));
    const QDate to = db.last[kind];
    const QDate from = days > 0 ? to.addDays(1 - days) : db.first[kind];
    int rows = 0;
    for (auto _ : state) {
        const VisitSearch s = RunVisitSearch(k, from, to, db.path, {16000, 4000, 1000});
        rows = int(s.rows.size());
        benchmark::DoNotOptimize(s.visitTotal);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_VisitSearch)
    ->ArgsProduct({{0, 1, 2, 3}, {7, 31, 0}})
    ->Unit(benchmark::kMillisecond);

// The search button of the window: the query and every row written into the grid.
static void BM_StatsWindowFill(benchmark::State& state) {
    StatsBenchDb& db = statsBenchDb();
    const int kind = int(state.range(0));
    frm통계 window;
    window.m_Kind = QString::fromUtf8(kStatsBenchKinds[kind]);
    window.기간[0]->setDate(db.first[kind]);
    window.기간[1]->setDate(db.last[kind]);
    for (auto _ : state) benchmark::DoNotOptimize(window.Load_검색결과());
    state.counters["rows"] = window.SPR->maxRows();
}
BENCHMARK(BM_StatsWindowFill)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
