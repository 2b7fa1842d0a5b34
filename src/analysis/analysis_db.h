#pragma once
#include "analysis/analysis_records.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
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
    std::atomic<int> records{0};  // records of the reply, when known beforehand
    // A reply read as it arrives: its bytes read and its announced length (0: not known).
    std::atomic<qint64> bytesRead{0};
    std::atomic<qint64> bytesExpected{0};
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

// One loader's table work on its reply (Load_예약_전체 and its siblings), taking the reply's
// text as it arrives: at the first record it empties the table and appends each kept record
// as it is read, in one transaction through one prepared insert; at the end it derives
// 최초방문일 and 총방문수 with one grouped update and counts the distinct unregistered
// customers. A reply that holds text but no record leaves the table as it is; an empty one
// empties it. Only the record being read is held, never the whole reply.
class AnalysisTableFill {
public:
    AnalysisTableFill(const AnalysisKind& kind, const QString& databasePath, const MemberDirectory& members,
                      FillControl& control);
    ~AnalysisTableFill();
    AnalysisTableFill(const AnalysisTableFill&) = delete;
    AnalysisTableFill& operator=(const AnalysisTableFill&) = delete;

    // The next piece of the reply's text.
    void feed(QStringView piece);
    // The reply ended. whole is false when it failed or was cut: what came of it is dropped
    // and the table is emptied, as for an empty reply.
    TableFillResult finish(bool whole);

private:
    struct Work;
    std::unique_ptr<Work> m_work;
};

// The same on a reply held whole.
TableFillResult FillAnalysisTable(const AnalysisKind& kind, const QString& databasePath, const QString& reply,
                                  const MemberDirectory& members, FillControl& control);
