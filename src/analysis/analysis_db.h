#pragma once
#include "analysis/analysis_records.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// The analysis database "kalVopOrder.mdb" and its template "kalVopOrder.0.mdb", both in the
// program folder, and the work of filling one table. The fill runs on a thread of its own
// with a connection of its own; it touches no window and no program-wide state.

struct sqlite3;
class QSqlDatabase;

QString AnalysisDatabasePath();
QString AnalysisTemplatePath();

// The SQLite handle of an open connection (nullptr when it has none), for the statements that
// skip the driver's per-value work.
sqlite3* SqliteHandleOf(const QSqlDatabase& db);

struct sqlite3_stmt;

// A statement prepared on a connection's own SQLite handle, finalized when it goes (or at
// close()). The bulk insert of a fill and the statistics search read and write through it.
class SqliteStatement {
public:
    SqliteStatement(const QSqlDatabase& db, const QString& sql);
    ~SqliteStatement() { close(); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ready() const { return m_statement != nullptr; }
    // The connection's last error message ("" without a connection).
    QString errorText() const;
    void close();

protected:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// Creates the template with the four tables and their indexes when it is missing; the file
// is readable by its owner only. False (and a log line) when it cannot be made.
bool EnsureAnalysisTemplate(const QString& path);

// What the user-interface thread and a running fill share.
struct FillControl {
    std::atomic<bool> stop{false};
    std::atomic<int> rows{0};     // records walked so far
    std::atomic<int> records{0};  // records of the reply
};

struct TableFillResult {
    bool ok = true;             // the loader's result
    int records = 0;            // "<menurzzs>" records of the reply
    int rowsWritten = 0;
    std::optional<qint32> unregistered;  // set when the count query ran
    bool stopped = false;
    // Time spent, for the log and the benchmark.
    qint64 parseInsertMs = 0;
    qint64 deriveMs = 0;
};

// One loader's table work on the reply (Load_예약_전체 and its siblings): empties the table,
// appends the kept records in one transaction through one prepared insert, derives 최초방문일
// and 총방문수 with one grouped update and counts the distinct unregistered customers. A reply
// that holds text but no record leaves the table as it is.
TableFillResult FillAnalysisTable(const AnalysisKind& kind, const QString& databasePath, const QString& reply,
                                  const MemberDirectory& members, FillControl& control);
