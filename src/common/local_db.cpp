#include "common/local_db.h"

#include "common/reset.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/timing.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <atomic>
#include <cmath>

namespace {

std::function<void(int)>& retryWait() {
    static std::function<void(int)> fn;
    return fn;
}

std::function<double()>& randomSource() {
    static std::function<double()> fn;
    return fn;
}

const GlobalReset resetLocalDb("local_db", [] {
    retryWait() = {};
    randomSource() = {};
});

void waitMs(int ms) { retryWait() ? retryWait()(ms) : DelayMs(ms); }
double nextRandom() { return randomSource() ? randomSource()() : QRandomGenerator::global()->generateDouble(); }

// How an engine error is handled. SQLite's result codes stand in for the old engine's numbers:
// what a second try cannot mend (a faulty statement, a constraint, a file that is no database,
// a read-only file) is written once; what another program's hold on the file causes (busy,
// locked, I/O, cannot open) is tried again. No SQLite error is a lost server connection, so the
// reconnection question never comes up for these files.
enum class ErrorKind { Final, Retry };

struct EngineError {
    int number = 0;
    QString description;
};

EngineError engineError(const QSqlError& e) {
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    QString text = e.databaseText();
    if (text.isEmpty()) text = e.driverText();
    return {ok ? code : -1, text};
}

ErrorKind classify(const EngineError& e) {
    switch (e.number & 0xFF) {
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
    case 7:   // SQLITE_NOMEM
    case 9:   // SQLITE_INTERRUPT
    case 10:  // SQLITE_IOERR
    case 13:  // SQLITE_FULL
    case 14:  // SQLITE_CANTOPEN
    case 15:  // SQLITE_PROTOCOL
    case 17:  // SQLITE_SCHEMA
        return e.number < 0 ? ErrorKind::Final : ErrorKind::Retry;
    default:
        return ErrorKind::Final;
    }
}

QString errorText(const EngineError& e) {
    return QStringLiteral("(") + QString::number(e.number) + QStringLiteral(") ") + e.description;
}

// One call's failure bookkeeping and its log lines.
class FailureLog {
public:
    FailureLog(QString prefixHead, QString tagPart, QString subject)
        : m_head(std::move(prefixHead)), m_tag(std::move(tagPart)), m_subject(std::move(subject)) {}
    int count = 0;

    QString prefix(int line) const { return m_head + QString::number(line) + m_tag + QStringLiteral("]"); }
    void errorLine(int line, const EngineError& e) const {
        WriteLog(prefix(line) + m_subject + QStringLiteral(": ") + errorText(e));
    }
    // Counts a failure of the statement at line and writes its line; true means "try again"
    // (after the wait), false that the routine gives up.
    bool handle(int line, const QSqlError& error, int limit) {
        ++count;
        const EngineError e = engineError(error);
        if (classify(e) == ErrorKind::Final) {
            errorLine(line, e);
            return false;
        }
        return retryOrGiveUp(line, e, limit);
    }
    bool retryOrGiveUp(int line, const EngineError& e, int limit) const {
        if (count < limit) {
            const int wait = JetRetryWaitMs(count, nextRandom());
            WriteLog(prefix(line) + m_subject + QStringLiteral(":") + QString::number(count - 1) + QStringLiteral("/") +
                     QString::number(wait) + QStringLiteral(" Tries/Waits\r\n") + errorText(e));
            waitMs(wait);
            return true;
        }
        WriteLog(prefix(line) + m_subject + QStringLiteral(":") + QString::number(count - 1) +
                 QStringLiteral(" Tries DONE."));
        return false;
    }

private:
    QString m_head;
    QString m_tag;
    QString m_subject;
};

QString newConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("jet-") + QString::number(++counter);
}

// The file as an SQLite URI whose mode forbids creating it: a database that vanished between
// the look and the open is reported, never replaced by an empty one.
QString openUri(const QString& path, bool readOnly) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
}

// Opens and touches the schema, so a file another program holds locked fails here and not later.
QSqlError tryOpen(const QString& name, const QString& path, bool exclusive, bool readOnly, const QString& connect) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(openUri(path, readOnly));
    QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=0");
    if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (!connect.isEmpty()) options += QLatin1Char(';') + connect;
    db.setConnectOptions(options);
    if (!db.open()) return db.lastError();
    QSqlQuery q(db);
    if (exclusive && !q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))) return q.lastError();
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) return q.lastError();
    return QSqlError();
}

QSqlError bindAndExec(QSqlQuery& q, const QString& sql, const QVariantList& binds) {
    if (!q.prepare(sql)) return q.lastError();
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
    if (!q.exec()) return q.lastError();
    return QSqlError();
}

bool isStatement(const QString& source) {
    for (const QChar c : source) {
        if (c.isSpace()) return true;
    }
    return false;
}

}  // namespace

JetDatabase::JetDatabase(const QString& connectionName) : m_connection(connectionName) {}
JetDatabase::~JetDatabase() { Close(); }

QSqlDatabase JetDatabase::db() const { return QSqlDatabase::database(m_connection, false); }

void JetDatabase::Close() {
    if (m_connection.isEmpty()) return;
    {
        QSqlDatabase d = QSqlDatabase::database(m_connection, false);
        if (d.isValid()) d.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

void SetJetRetryWait(std::function<void(int)> wait) { retryWait() = std::move(wait); }
void SetJetRandom(std::function<double()> random) { randomSource() = std::move(random); }

int JetRetryWaitMs(int n, double r) {
    const long long wait = static_cast<long long>(std::floor(r * 20 + 3)) * n * n;
    return static_cast<int>(std::min<long long>(wait, 500));
}

bool JetOpenDB(std::unique_ptr<JetDatabase>& database, const QString& path, bool exclusive, bool readOnly,
               const QString& connect, const QString& tag) {
    FailureLog log(tag.isEmpty() ? QStringLiteral("e)JetOpenDB[") : QStringLiteral("e))JetOpenDB["),
                   tag.isEmpty() ? QString() : QStringLiteral("/") + tag, path);
    if (!QFileInfo(path).isFile()) {
        ++log.count;
        MsgBox(QStringLiteral("데이터베이스 '") + path + QStringLiteral("'에 접근할 수 없습니다.") +
                   QStringLiteral("파일이 없거나, 네트웍이 끊긴 상태입니다."),
               MsgIcon::None, MsgButtons::Ok);
        WriteLog(QStringLiteral("e))JetOpenDB[") + QString::number(__LINE__) + QStringLiteral("/") + tag +
                 QStringLiteral("]") + path + QStringLiteral(" 파일을 열 수 없어 Open Function 종료......"));
        return false;
    }
    for (;;) {
        const QString name = newConnectionName();
        const QSqlError error = tryOpen(name, path, exclusive, readOnly, connect);
        if (!error.isValid()) {
            database = std::make_unique<JetDatabase>(name);
            return true;
        }
        QSqlDatabase::removeDatabase(name);
        if (!log.handle(__LINE__, error, 3)) return false;
    }
}

bool JetOpenRST(JetDatabase& database, std::unique_ptr<JetRecordset>& recordset, const QString& source, int type,
                int options, int lockEdits, bool trace, const QString& tag, const QVariantList& binds) {
    Q_UNUSED(type)
    Q_UNUSED(options)
    Q_UNUSED(lockEdits)
    Q_UNUSED(trace)
    Q_UNUSED(tag)
    const QSqlDatabase db = database.db();
    // A table name is a caller's constant, still quoted as an identifier.
    const QString sql = isStatement(source)
                            ? source
                            : QStringLiteral("SELECT * FROM ") +
                                  db.driver()->escapeIdentifier(source, QSqlDriver::TableName);
    FailureLog log(QStringLiteral("e)JetOpenRST["), QString(), source);
    QSqlQuery q(db);
    q.setForwardOnly(false);
    for (;;) {
        const QSqlError error = bindAndExec(q, sql, binds);
        if (!error.isValid()) break;
        if (!log.handle(__LINE__, error, 4)) return false;
    }
    int count = 0;
    bool moved = true;
    if (q.isSelect()) {
        if (q.last()) {
            count = q.at() + 1;
            moved = q.first();
        } else {
            // No rows: an empty recordset, which is a success. A stepping error is not.
            moved = !q.lastError().isValid();
        }
    }
    recordset = std::make_unique<JetRecordset>(q);
    recordset->RecordCount = count;
    return moved;
}

bool JetExec(JetDatabase& database, const QString& sql, int options, int& recordsAffected, const QVariantList& binds) {
    Q_UNUSED(options)  // SQLite always fails a statement as a whole
    FailureLog log(QStringLiteral("e)JetExec["), QString(), sql);
    QSqlQuery q(database.db());
    for (;;) {
        const QSqlError error = bindAndExec(q, sql, binds);
        if (!error.isValid()) {
            recordsAffected = q.numRowsAffected();
            return true;
        }
        if (!log.handle(__LINE__, error, 4)) return false;
    }
}
