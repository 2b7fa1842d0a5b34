#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The visit searches of the statistics window: one grouped query over a kind's table of
// the analysis database for a period, one row per customer key, and the six figures over
// the store's known customers. Window-free: the window writes what this gives it.

// One order kind of the statistics window.
struct StatsKind {
    const char* word;         // m_Kind: "예약", "포장", "웨이팅", "배달"
    const char* routine;      // "Load_예약검색결과", named in the log lines
    const char* table;        // the kind's table
    int countIndex;           // the kind's unregistered count (0 reservation … 3 delivery)
    bool amount;              // column 9: the sum of 금액
    bool regions;             // columns 13 to 15: the first row's region words
    const char* infoPrefix;   // the summary line's beginning
};
// The kind of a window's m_Kind; nullptr for any other word.
const StatsKind* FindStatsKind(const QString& word);

// One customer of the period, every value as the grid shows it.
struct VisitRow {
    QString memberNum;       // column 1
    QString name;            // column 3 ("-" for an empty name)
    QString level;           // column 4
    QString phoneKey;        // the customer key as stored
    QString phoneShown;      // column 5: the formatted number, or the key as stored
    QString sex, age, birthday;         // columns 6 to 8
    QString amount;                     // column 9 (kinds with amounts)
    std::array<QString, 3> regions;     // columns 13 to 15 (delivery)
    QString visits;          // column 11: visits in the period
    QString totalVisits;     // column 12: visits in the whole table
    bool returning = false;  // column 10 "O"
    QString memo;            // column 16
    // The key is the order's number, standing in for a phone number the order lacked.
    bool keyIsOrderNumber = false;

    // Columns 11 and 12 in C000C0 when the customer also visited outside the period.
    bool visitedOutside() const { return visits != totalVisits; }
};

// The counts the start-up copy left.
struct StatsCounts {
    qint32 regular = 0;       // g_RegularMemberCount
    qint32 associate = 0;     // g_AssociateMemberCount
    qint32 unregistered = 0;  // the kind's g_UnregisteredCount…
};
StatsCounts CurrentStatsCounts(const StatsKind& kind);

struct VisitSearch {
    bool ok = false;  // the query was read to its end
    QList<VisitRow> rows;
    // Set when the two sums fit 32 bits (else the run stopped before the query).
    std::optional<qint32> regular, associateFigure, base;
    qint32 visitTotal = 0;
    qint32 newCount = 0;
    qint32 returningCount = 0;
    // The statement as run (for the "RS OPEN Error" line and the tests).
    QString statement;
};

// The search of one kind over the days from..to (both included) in the database at `path`.
// Failures write the window's log lines ("E)frm통계->Load_…검색결과 DB OPEN Error: '…'",
// " RS OPEN Error: ", the error line) and give the rows read so far with ok false.
VisitSearch RunVisitSearch(const StatsKind& kind, const QDate& from, const QDate& to, const QString& path,
                           const StatsCounts& counts);

// A figure label: its tag (the plain number) and its caption.
struct StatsFigure {
    QString tag;
    QString caption;
};
// The six figures of a search, lblNO(0) to lblNO(5). Figures 0 and 1 stay blank when the
// sums overflowed.
std::array<StatsFigure, 6> StatsFigures(const VisitSearch& search);
// A rate in its plain form, rounded to one decimal by the settings store: 50, 12.5, 33.3.
QString StatsRateText(double rate);
// "검색된 회원 (…): " + the rows "#,##0" + "명".
QString StatsInfoLine(const StatsKind& kind, int rows);
// Whether the kind's copy at start-up failed or was cut (g_Analysis.g_KindUnavailable), and
// the line that says so in place of an empty period's figures.
bool StatsKindUnavailable(const StatsKind& kind);
QString StatsUnavailableLine(const StatsKind& kind);
// "선택된 회원: " + count "#,##0" + "명".
QString SelectedCountText(int count);

// The first day of the "1달" period: the same day a month earlier (its month's last day
// when it has no such day), plus one day.
QDate OneMonthPeriodStart(const QDate& today);
