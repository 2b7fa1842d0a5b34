#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

// The local databases are SQLite files under their old names (VolnA.mdb, kalVopOrder.mdb).
// A caller opens a database for one operation (or, like the print-once guard, keeps a
// connection of its own thread), works through its recordsets and closes them; these routines never close anything and never pass an error on: they retry what may
// pass on a second try, write what failed to the main log and answer true or false.

// An open database file. Closing (or destroying) it releases its connection.
class JetDatabase {
public:
    explicit JetDatabase(const QString& connectionName);
    ~JetDatabase();
    JetDatabase(const JetDatabase&) = delete;
    JetDatabase& operator=(const JetDatabase&) = delete;

    QSqlDatabase db() const;
    void Close();

private:
    QString m_connection;
};

// Recordset types of the callers.
constexpr int dbOpenTable = 1;    // a table name: every row of the table
constexpr int dbOpenDynaset = 2;  // a SELECT statement
constexpr int dbFailOnError = 128;

// Rows of a query, positioned on the first row; RecordCount is complete.
class JetRecordset {
public:
    explicit JetRecordset(QSqlQuery query) : m_query(std::move(query)) {}
    int RecordCount = 0;
    bool EOF_() const { return !m_query.isValid(); }
    void MoveNext() { m_query.next(); }
    QVariant Field(const QString& name) const { return m_query.value(name); }
    QVariant Field(int index) const { return m_query.value(index); }
    QSqlQuery& query() { return m_query; }
    void Close() { m_query.finish(); }

private:
    QSqlQuery m_query;
};

// The database's handle is set only when the open succeeded. A missing file is never created.
bool JetOpenDB(std::unique_ptr<JetDatabase>& database, const QString& path, bool exclusive = false,
               bool readOnly = false, const QString& connect = QString(), const QString& tag = QString());
// source: a table name or an SQL statement whose "?" placeholders take the values of binds in order.
bool JetOpenRST(JetDatabase& database, std::unique_ptr<JetRecordset>& recordset, const QString& source,
                int type = dbOpenDynaset, int options = 0, int lockEdits = 0, bool trace = false,
                const QString& tag = QString(), const QVariantList& binds = {});
bool JetExec(JetDatabase& database, const QString& sql, int options, int& recordsAffected,
             const QVariantList& binds = {});

// The wait between two tries and its random source; tests replace both so they never sleep.
// nullptr restores the defaults (an event-processing wait and a uniform random number).
void SetJetRetryWait(std::function<void(int ms)> wait);
void SetJetRandom(std::function<double()> random);
// The wait before the n-th repetition, r in [0, 1).
int JetRetryWaitMs(int n, double r);
