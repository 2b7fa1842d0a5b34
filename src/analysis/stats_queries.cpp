#include "analysis/stats_queries.h"

#include "analysis/analysis_db.h"
#include "analysis/analysis_state.h"
#include "common/error_line.h"
#include "common/local_db.h"
#include "common/log.h"
#include "common/settings_store.h"
#include "common/text_utils.h"
#include "common/thousands.h"

#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const QString kStatsObject = QStringLiteral("frm통계");

const std::array<StatsKind, 4> kStatsKinds{{
    {"예약", "Load_예약검색결과", "예약", 0, false, false, "검색된 회원 (확정, 완료 중): "},
    {"포장", "Load_포장검색결과", "포장", 1, true, false, "검색된 회원 (접수, 완료 중): "},
    {"웨이팅", "Load_웨이팅검색결과", "웨이팅", 2, false, false, "검색된 회원 (호출, 완료 중): "},
    {"배달", "Load_배달검색결과", "배달", 3, true, true, "검색된 회원 (수락, 완료 중): "},
}};

// The period's rows of a kind's table in insertion order (one pass over the table: a search
// of the whole history reads most of it, and a week's rows come as fast this way as through
// the day index followed by a sort). The grouping by customer key is done while reading:
// the first row of a key in this order gives the key's "first" values.
QString visitStatement(const StatsKind& kind) {
    QString s = QStringLiteral("SELECT cPhoneT, 방문일, ");
    if (kind.amount) s += QStringLiteral("금액, ");
    s += QStringLiteral("cNum, cNameT, cLevelT, cSexT, cAgeT, cBirthdayT, ");
    if (kind.regions) s += QStringLiteral("지역1, 지역2, 지역3, ");
    s += QStringLiteral("최초방문일, 총방문수, cMemoT, NUM = cPhoneT FROM ") + QString::fromUtf8(kind.table) +
         QStringLiteral(" WHERE +방문일 BETWEEN ? AND ? ORDER BY rowid");
    return s;
}

// The grouping key: the customer key's bytes with ASCII letters folded, as the column's
// collation compares them. Kept as bytes: most rows of a long period belong to a customer
// already seen, and their key then needs neither a text conversion nor an allocation.
void groupKeyOf(QByteArrayView key, std::string& out) {
    out.assign(key.data(), size_t(key.size()));
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch + ('a' - 'A'));
}

// The search's statement, read column by column.
class VisitStatement : public SqliteStatement {
public:
    using SqliteStatement::SqliteStatement;

    // Bound in the database's own encoding, so that no row's value is converted to compare.
    bool bind(int position, const QString& value) {
        const QByteArray text = value.toUtf8();
        return sqlite3_bind_text(m_statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    int step() { return sqlite3_step(m_statement); }
    // A column as text; NULL reads as the empty text. (Qt's decoder is much faster than
    // SQLite's conversion to UTF-16.)
    QString text(int column) const {
        const unsigned char* data = sqlite3_column_text(m_statement, column);
        if (!data) return QString();
        return QString::fromUtf8(reinterpret_cast<const char*>(data), sqlite3_column_bytes(m_statement, column));
    }
    // A column's bytes as stored, valid until the next step.
    QByteArrayView bytes(int column) const {
        const unsigned char* data = sqlite3_column_text(m_statement, column);
        return data ? QByteArrayView(reinterpret_cast<const char*>(data), sqlite3_column_bytes(m_statement, column))
                    : QByteArrayView();
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
};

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
    QSqlDatabase db = database->db();
    // Read through a mapping of the file: the database is opened anew for every search, and
    // reading its pages one call at a time costs more than the query.
    {
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA mmap_size=268435456"));
    }
    // The rows are read in one forward pass straight from SQLite: a search of the whole
    // history gives tens of thousands of customers, and the driver's per-value work would
    // cost more than the query.
    VisitStatement q(db, search.statement);
    if (!q.ready() || !q.bind(1, from.toString(QStringLiteral("yyyy-MM-dd"))) ||
        !q.bind(2, to.toString(QStringLiteral("yyyy-MM-dd")))) {
        WriteLog(prefix + QStringLiteral(" RS OPEN Error: \r\n") + search.statement);
        return search;
    }
    // Column positions of the statement.
    int c = 0;
    const int cPhone = c++, cDay = c++;
    const int cAmount = kind.amount ? c++ : -1;
    const int cNum = c++, cName = c++, cLevel = c++, cSex = c++, cAge = c++, cBirthday = c++;
    const int cRegion = kind.regions ? c : -1;
    if (kind.regions) c += 3;
    const int cFirst = c++, cTotal = c++, cMemo = c++, cKeyIsOrder = c++;

    // One group per key, in the order of their first rows (the order the list shows).
    struct Group {
        VisitRow row;
        QString firstEver;  // 최초방문일 of the first row
        QByteArray minDay;
        qint64 visits = 0;
        qint64 amount = 0;
        bool hasAmount = false;
    };
    std::vector<Group> groups;
    std::unordered_map<std::string, size_t> byKey;
    std::string key;
    for (;;) {
        const int step = q.step();
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            LogError(kStatsObject, routine, 8, step, q.errorText());
            return search;
        }
        groupKeyOf(q.bytes(cPhone), key);
        auto slot = byKey.find(key);
        if (slot == byKey.end()) {
            slot = byKey.emplace(key, groups.size()).first;
            const QString phoneKey = q.text(cPhone);
            Group g;
            VisitRow& row = g.row;
            row.memberNum = q.text(cNum);
            row.name = q.text(cName);
            if (row.name.isEmpty()) row.name = QStringLiteral("-");
            row.level = q.text(cLevel);
            row.phoneKey = phoneKey;
            row.sex = q.text(cSex);
            row.age = q.text(cAge);
            row.birthday = q.text(cBirthday);
            if (kind.regions)
                for (int i = 0; i < 3; ++i) row.regions[size_t(i)] = q.text(cRegion + i);
            row.totalVisits = q.text(cTotal);
            row.memo = q.text(cMemo);
            row.keyIsOrderNumber = q.integer(cKeyIsOrder) == 1;
            g.firstEver = q.text(cFirst);
            groups.push_back(std::move(g));
        }
        Group& g = groups[slot->second];
        const QByteArrayView day = q.bytes(cDay);
        if (g.visits == 0 || day < QByteArrayView(g.minDay)) g.minDay = day.toByteArray();
        ++g.visits;
        if (kind.amount && !q.isNull(cAmount)) {
            g.amount += q.integer(cAmount);
            g.hasAmount = true;
        }
    }
    search.rows.reserve(qsizetype(groups.size()));
    for (Group& g : groups) {
        VisitRow& row = g.row;
        row.phoneShown = FormatPhone(row.phoneKey, false);
        if (row.phoneShown.isEmpty()) row.phoneShown = row.phoneKey;
        row.visits = QString::number(g.visits);
        if (kind.amount && g.hasAmount) row.amount = QString::number(g.amount);
        if (__builtin_add_overflow(search.visitTotal, ToNumber(row.visits), &search.visitTotal)) {
            LogError(kStatsObject, routine, 8, 6, QStringLiteral("오버플로"));
            return search;
        }
        row.returning = g.firstEver != QString::fromUtf8(g.minDay);
        ++(row.returning ? search.returningCount : search.newCount);
        search.rows.append(std::move(row));
    }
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

bool StatsKindUnavailable(const StatsKind& kind) {
    return g_Analysis.g_KindUnavailable[size_t(kind.countIndex)];
}

QString StatsUnavailableLine(const StatsKind& kind) {
    return QString::fromUtf8(kind.table) + QStringLiteral(" 통계 자료를 사용할 수 없습니다.");
}

QString SelectedCountText(int count) {
    return QStringLiteral("선택된 회원: ") + FormatThousands(count) + QStringLiteral("명");
}

QDate OneMonthPeriodStart(const QDate& today) {
    // addMonths takes the earlier month's last day when it lacks today's day.
    return today.addMonths(-1).addDays(1);
}
