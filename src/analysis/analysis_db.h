#pragma once
#include "analysis/analysis_records.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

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
    sqlite3_stmt* handle() const { return m_statement; }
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

// The writing of the loaders' tables: a thread of its own with a connection of its own,
// which writes the rows a loader reads while it reads them, and builds a table's derived
// counts and indexes while the next loader reads its reply. The reading and the writing
// each take a processor; only a few batches of rows wait between them.
class AnalysisWriter {
public:
    AnalysisWriter();
    // Waits for the writing to end.
    ~AnalysisWriter();
    AnalysisWriter(const AnalysisWriter&) = delete;
    AnalysisWriter& operator=(const AnalysisWriter&) = delete;

    // What the writing of each kind's table found (the kind's index, its result's ok,
    // rowsWritten and times), in the order the tables were finished.
    struct KindResult {
        int kind;
        TableFillResult result;
    };
    // Waits until everything handed over is written.
    std::vector<KindResult> wait();

private:
    friend class AnalysisTableFill;
    struct Thread;
    std::unique_ptr<Thread> m_thread;
};

// One loader's table work on its reply (Load_예약_전체 and its siblings), taking the reply's
// text as it arrives: at the first record it empties the table and appends each kept record
// as it is read, in one transaction through one prepared insert; at the end it sets
// 최초방문일 and 총방문수 of each customer key (counted as the rows were written), builds the
// indexes and counts the distinct unregistered customers. A reply that holds text but no record
// leaves the table as it is; an empty one empties it. Only the record being read and a few
// batches of rows are held, never the whole reply.
//
// With a writer of its own, finish() returns once the table is written. With a shared
// writer it returns once the reply is read (its result then tells only what the reading
// found: records and stopped), and the writer's wait() tells the rest.
class AnalysisTableFill {
public:
    AnalysisTableFill(const AnalysisKind& kind, const QString& databasePath, const MemberDirectory& members,
                      FillControl& control, AnalysisWriter* writer = nullptr);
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
