#include "analysis/stats_queries.h"

#include "analysis/analysis_state.h"
#include "common/error_line.h"
#include "common/local_db.h"
#include "common/log.h"
#include "common/settings_store.h"
#include "common/text_utils.h"
#include "common/thousands.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kStatsObject = QStringLiteral("frm통계");

const std::array<StatsKind, 4> kStatsKinds{{
    {"예약", "Load_예약검색결과", "예약", 0, false, false, "검색된 회원 (확정, 완료 중): "},
    {"포장", "Load_포장검색결과", "포장", 1, true, false, "검색된 회원 (접수, 완료 중): "},
    {"웨이팅", "Load_웨이팅검색결과", "웨이팅", 2, false, false, "검색된 회원 (호출, 완료 중): "},
    {"배달", "Load_배달검색결과", "배달", 3, true, true, "검색된 회원 (수락, 완료 중): "},
}};

// The grouped statement of a kind. The period's rows are grouped by the customer key; the
// "first" values of a group are those of its first row in the table's insertion order
// within the period (its smallest rowid), read with one join by rowid.
QString visitStatement(const StatsKind& kind) {
    const QString table = QString::fromUtf8(kind.table);
    QString s = QStringLiteral("WITH p AS (SELECT rowid AS r, cPhoneT, 방문일");
    if (kind.amount) s += QStringLiteral(", 금액");
    s += QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE 방문일 BETWEEN ? AND ?), ");
    s += QStringLiteral("g AS (SELECT MIN(r) AS fr, MIN(방문일) AS m방문일, COUNT(*) AS 방문수");
    if (kind.amount) s += QStringLiteral(", SUM(금액) AS s금액");
    s += QStringLiteral(" FROM p GROUP BY cPhoneT) ");
    s += QStringLiteral("SELECT t.cNum AS fNum, t.cNameT AS fNameT, t.cLevelT AS fLevelT, t.cPhoneT AS cPhoneT, "
                        "t.cSexT AS fSexT, t.cAgeT AS fAgeT, t.cBirthdayT AS fBirthdayT, ");
    if (kind.amount) s += QStringLiteral("g.s금액 AS s금액, ");
    if (kind.regions) s += QStringLiteral("t.지역1 AS f지역1, t.지역2 AS f지역2, t.지역3 AS f지역3, ");
    s += QStringLiteral("t.최초방문일 AS f최초방문일, g.m방문일 AS m방문일, g.방문수 AS 방문수, "
                        "t.총방문수 AS f총방문수, t.cMemoT AS fMemoT, t.NUM = t.cPhoneT AS keyIsOrder "
                        "FROM g JOIN ");
    s += table + QStringLiteral(" AS t ON t.rowid = g.fr ORDER BY t.cPhoneT");
    return s;
}

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

QString figureCaption(qint32 number, const QString& unit, std::optional<qint32> base) {
    const QString figure = FormatThousands(number);
    if (!base || *base == 0) return figure + unit + QStringLiteral(" ( 0% )");
    const double rate = double(number) / double(*base) * 100.0;
    return figure + unit + QStringLiteral(" (") + StatsRateText(rate) + QStringLiteral("%)");
}

}  // namespace

const StatsKind* FindStatsKind(const QString& word) {
    for (const StatsKind& kind : kStatsKinds)
        if (word == QString::fromUtf8(kind.word)) return &kind;
    return nullptr;
}

StatsCounts CurrentStatsCounts(const StatsKind& kind) {
    return {g_Analysis.g_RegularMemberCount, g_Analysis.g_AssociateMemberCount,
            g_Analysis.g_UnregisteredCount[size_t(kind.countIndex)]};
}

VisitSearch RunVisitSearch(const StatsKind& kind, const QDate& from, const QDate& to, const QString& path,
                           const StatsCounts& counts) {
    VisitSearch search;
    const QString routine = QString::fromUtf8(kind.routine);
    const QString prefix = QStringLiteral("E)") + kStatsObject + QStringLiteral("->") + routine;
    qint32 associate = 0;
    qint32 base = 0;
    if (__builtin_add_overflow(counts.associate, counts.unregistered, &associate) ||
        __builtin_add_overflow(counts.regular, associate, &base)) {
        LogError(kStatsObject, routine, 2, 6, QStringLiteral("오버플로"));
        return search;
    }
    search.regular = counts.regular;
    search.associateFigure = associate;
    search.base = base;

    std::unique_ptr<JetDatabase> database;
    JetOpenDB(database, path);
    if (!database) {
        WriteLog(prefix + QStringLiteral(" DB OPEN Error: '") + path + QLatin1Char('\''));
        return search;
    }
    search.statement = visitStatement(kind);
    std::unique_ptr<JetRecordset> records;
    JetOpenRST(*database, records, search.statement, dbOpenDynaset, 0, 0, false, QString(),
               {from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd"))});
    if (!records) {
        WriteLog(prefix + QStringLiteral(" RS OPEN Error: \r\n") + search.statement);
        return search;
    }
    QSqlQuery& q = records->query();
    const QSqlRecord columns = q.record();
    const int cNum = columns.indexOf(QStringLiteral("fNum")), cName = columns.indexOf(QStringLiteral("fNameT")),
              cLevel = columns.indexOf(QStringLiteral("fLevelT")), cPhone = columns.indexOf(QStringLiteral("cPhoneT")),
              cSex = columns.indexOf(QStringLiteral("fSexT")), cAge = columns.indexOf(QStringLiteral("fAgeT")),
              cBirthday = columns.indexOf(QStringLiteral("fBirthdayT")),
              cAmount = columns.indexOf(QStringLiteral("s금액")), cRegion = columns.indexOf(QStringLiteral("f지역1")),
              cFirst = columns.indexOf(QStringLiteral("f최초방문일")), cMin = columns.indexOf(QStringLiteral("m방문일")),
              cVisits = columns.indexOf(QStringLiteral("방문수")), cTotal = columns.indexOf(QStringLiteral("f총방문수")),
              cMemo = columns.indexOf(QStringLiteral("fMemoT")), cKeyIsOrder = columns.indexOf(QStringLiteral("keyIsOrder"));
    for (; !records->EOF_(); records->MoveNext()) {
        VisitRow row;
        row.memberNum = textOf(q.value(cNum));
        row.name = textOf(q.value(cName));
        if (row.name.isEmpty()) row.name = QStringLiteral("-");
        row.level = textOf(q.value(cLevel));
        row.phoneKey = textOf(q.value(cPhone));
        row.phoneShown = FormatPhone(row.phoneKey, false);
        if (row.phoneShown.isEmpty()) row.phoneShown = row.phoneKey;
        row.sex = textOf(q.value(cSex));
        row.age = textOf(q.value(cAge));
        row.birthday = textOf(q.value(cBirthday));
        if (kind.amount) row.amount = textOf(q.value(cAmount));
        if (kind.regions)
            for (int i = 0; i < 3; ++i) row.regions[size_t(i)] = textOf(q.value(cRegion + i));
        row.visits = textOf(q.value(cVisits));
        row.totalVisits = textOf(q.value(cTotal));
        if (__builtin_add_overflow(search.visitTotal, ToNumber(row.visits), &search.visitTotal)) {
            LogError(kStatsObject, routine, 8, 6, QStringLiteral("오버플로"));
            return search;
        }
        row.returning = textOf(q.value(cFirst)) != textOf(q.value(cMin));
        ++(row.returning ? search.returningCount : search.newCount);
        row.memo = textOf(q.value(cMemo));
        row.keyIsOrderNumber = q.value(cKeyIsOrder).toInt() == 1;
        search.rows.append(row);
    }
    records->Close();
    search.ok = true;
    return search;
}

std::array<StatsFigure, 6> StatsFigures(const VisitSearch& search) {
    std::array<StatsFigure, 6> f;
    const auto people = [](qint32 n) { return FormatThousands(n) + QStringLiteral(" 명"); };
    if (search.regular) f[0] = {QString::number(*search.regular), people(*search.regular)};
    if (search.associateFigure) f[1] = {QString::number(*search.associateFigure), people(*search.associateFigure)};
    const qint32 rows = qint32(search.rows.size());
    f[2] = {QString::number(rows), people(rows)};
    f[3] = {QString::number(search.visitTotal), figureCaption(search.visitTotal, QStringLiteral("회"), search.base)};
    f[4] = {QString::number(search.newCount), figureCaption(search.newCount, QStringLiteral("명"), search.base)};
    f[5] = {QString::number(search.returningCount),
            figureCaption(search.returningCount, QStringLiteral("명"), search.base)};
    return f;
}

QString StatsRateText(double rate) {
    QString text = QString::number(SettingsStore::RoundTo(rate, 1), 'f', 1);
    if (text.endsWith(QStringLiteral(".0"))) text.chop(2);
    return text;
}

QString StatsInfoLine(const StatsKind& kind, int rows) {
    return QString::fromUtf8(kind.infoPrefix) + FormatThousands(rows) + QStringLiteral("명");
}

QString SelectedCountText(int count) {
    return QStringLiteral("선택된 회원: ") + FormatThousands(count) + QStringLiteral("명");
}

QDate OneMonthPeriodStart(const QDate& today) {
    // addMonths takes the earlier month's last day when it lacks today's day.
    return today.addMonths(-1).addDays(1);
}
