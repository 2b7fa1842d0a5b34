#include "analysis/analysis_db.h"

#include "common/local_db.h"
#include "common/log.h"
#include "common/paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <atomic>

namespace {

const QString kAnalysisObject = QStringLiteral("lib_NUV_Order");

// Columns of the four tables; 금액 and the regions only where the kind writes them.
QStringList analysisColumnsOf(const AnalysisKind& kind) {
    QStringList c{QStringLiteral("NUM"),        QStringLiteral("방문일"), QStringLiteral("cPhoneT"),
                  QStringLiteral("cNum"),       QStringLiteral("cNameT"), QStringLiteral("cLevelT"),
                  QStringLiteral("cSexT"),      QStringLiteral("cAgeT"),  QStringLiteral("cBirthdayT"),
                  QStringLiteral("cMemoT"),     QStringLiteral("cKindT")};
    if (kind.amount) c << QStringLiteral("금액");
    if (kind.regions) c << QStringLiteral("지역1") << QStringLiteral("지역2") << QStringLiteral("지역3");
    return c;
}

// The indexes of a kind's table. The fill drops them and makes them again after its rows
// are in: one sort of the finished table costs far less than keeping them in order row by row.
QStringList analysisIndexStatements(const AnalysisKind& kind) {
    const QString table = QString::fromUtf8(kind.table);
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_cPhoneT ON %1 (cPhoneT COLLATE NOCASE)").arg(table),
            QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_방문일 ON %1 (방문일)").arg(table)};
}

QStringList analysisIndexDrops(const AnalysisKind& kind) {
    const QString table = QString::fromUtf8(kind.table);
    return {QStringLiteral("DROP INDEX IF EXISTS ix_%1_cPhoneT").arg(table),
            QStringLiteral("DROP INDEX IF EXISTS ix_%1_방문일").arg(table)};
}

QStringList analysisSchemaStatements() {
    QStringList out;
    for (const AnalysisKind& kind : AnalysisKinds()) {
        const QString table = QString::fromUtf8(kind.table);
        QString ddl = QStringLiteral(
                          "CREATE TABLE %1 (NUM TEXT, 방문일 TEXT, cPhoneT TEXT COLLATE NOCASE, cNum INTEGER, "
                          "cNameT TEXT, cLevelT TEXT, cSexT TEXT, cAgeT TEXT, cBirthdayT TEXT, cMemoT TEXT, "
                          "cKindT TEXT, 최초방문일 TEXT, 총방문수 INTEGER")
                          .arg(table);
        if (kind.amount) ddl += QStringLiteral(", 금액 INTEGER");
        if (kind.regions) ddl += QStringLiteral(", 지역1 TEXT, 지역2 TEXT, 지역3 TEXT");
        out << ddl + QLatin1Char(')');
        out << analysisIndexStatements(kind);
    }
    return out;
}

// One prepared INSERT run row after row on the connection's own SQLite handle, inside the
// connection's transaction. Qt's query object costs more per bound value than the insert
// itself; a history copy binds over a million of them.
class BulkInsert : public SqliteStatement {
public:
    BulkInsert(const QSqlDatabase& db, const QString& sql) : SqliteStatement(db, sql) {
        if (m_db && !m_statement) m_error = SqliteStatement::errorText();
    }

    QString errorText() const { return m_error; }

    // A null text is stored as NULL, an empty one as '', as the driver binds them.
    void bind(const QString& value) {
        ++m_next;
        if (value.isNull())
            sqlite3_bind_null(m_statement, m_next);
        else
            sqlite3_bind_text16(m_statement, m_next, value.utf16(), int(value.size() * sizeof(char16_t)),
                                SQLITE_TRANSIENT);
    }
    void bind(const QVariant& value) {
        if (!value.isValid() || value.isNull()) {
            sqlite3_bind_null(m_statement, ++m_next);
            return;
        }
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort: sqlite3_bind_int64(m_statement, ++m_next, value.toLongLong()); return;
        case QMetaType::Double: sqlite3_bind_double(m_statement, ++m_next, value.toDouble()); return;
        default: bind(value.toString());
        }
    }

    // Runs the row with the values bound since the last run; false with errorText() set when
    // the row was refused.
    bool exec() {
        m_next = 0;
        const int rc = sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        if (rc == SQLITE_DONE) return true;
        m_error = SqliteStatement::errorText();
        return false;
    }

private:
    int m_next = 0;
    QString m_error;
};

QString analysisTemplateConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("analysis-template-") + QString::number(++counter);
}

bool createAnalysisSchema(const QString& path, QString& failure) {
    const QString name = analysisTemplateConnectionName();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // The file is renamed into place only once complete, so it needs no journal.
            q.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
            q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
            ok = true;
            for (const QString& statement : analysisSchemaStatements()) {
                if (!q.exec(statement)) {
                    failure = statement + QStringLiteral(": ") + q.lastError().text();
                    ok = false;
                    break;
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace

sqlite3* SqliteHandleOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteStatement::SqliteStatement(const QSqlDatabase& db, const QString& sql) {
    m_db = SqliteHandleOf(db);
    if (!m_db) return;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
        m_statement = nullptr;
}

QString SqliteStatement::errorText() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString(); }

void SqliteStatement::close() {
    if (m_statement) sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

QString AnalysisDatabasePath() { return JoinPath(ProgramFolder(), QStringLiteral("kalVopOrder.mdb")); }
QString AnalysisTemplatePath() { return JoinPath(ProgramFolder(), QStringLiteral("kalVopOrder.0.mdb")); }

bool EnsureAnalysisTemplate(const QString& path) {
    if (QFileInfo(path).isFile()) return true;
    // Made under another name and renamed, so no half-made template is ever copied.
    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    QString failure;
    // Created empty with the owner's permissions first: the customers' data never sits in a
    // file others can read.
    {
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly) ||
            !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            failure = f.errorString();
    }
    if (failure.isEmpty() && createAnalysisSchema(temp, failure) && QFile::rename(temp, path)) return true;
    QFile::remove(temp);
    WriteLog(QStringLiteral("E)") + kAnalysisObject + QStringLiteral("->EnsureAnalysisTemplate '") + path +
             QStringLiteral("' ") + failure);
    return false;
}

struct AnalysisTableFill::Work {
    Work(const AnalysisKind& k, const QString& path, const MemberDirectory& m, FillControl& c)
        : kind(k),
          databasePath(path),
          members(m),
          control(c),
          prefix(QStringLiteral("E)") + kAnalysisObject + QStringLiteral("->") + QString::fromUtf8(k.loader)),
          table(QString::fromUtf8(k.table)),
          reader(k, m),
          records([this](QStringView record) { return take(record); }) {}

    const AnalysisKind& kind;
    const QString databasePath;
    const MemberDirectory& members;
    FillControl& control;
    const QString prefix;
    const QString table;
    OrderRecordReader reader;
    ListRecordStream records;
    TableFillResult result;
    QElapsedTimer clock;
    std::unique_ptr<JetDatabase> database;
    std::unique_ptr<BulkInsert> insert;
    QString insertSql;
    bool begun = false;   // the table was emptied and the insert prepared
    bool broken = false;  // a step before the rows failed: nothing more is written
    bool insertFailureLogged = false;
    bool dropped = false;  // the reply failed or was cut: nothing of it counts
    int walked = 0;

    void fail(const QString& line) {
        WriteLog(line);
        result.ok = false;
    }

    void commit() {
        QSqlDatabase db = database->db();
        if (!db.commit()) {
            WriteLog(prefix + QStringLiteral(" SQL EXEC Error: \r\nCOMMIT ") + db.lastError().text());
            result.ok = false;
        }
    }

    // Opens the file, empties the table and prepares the insert, in the transaction that
    // will hold the rows. False (logged) when a step failed.
    bool begin() {
        begun = true;
        clock.start();
        // A missing file is logged, never shown: this runs in the background.
        if (!QFileInfo(databasePath).isFile()) {
            WriteLog(QStringLiteral("데이터베이스 '") + databasePath + QStringLiteral("'에 접근할 수 없습니다.") +
                     QStringLiteral("파일이 없거나, 네트웍이 끊긴 상태입니다."));
            fail(prefix + QStringLiteral(" DB OPEN Error: '") + databasePath + QLatin1Char('\''));
            return false;
        }
        if (!database) JetOpenDB(database, databasePath);
        if (!database) {
            fail(prefix + QStringLiteral(" DB OPEN Error: '") + databasePath + QLatin1Char('\''));
            return false;
        }
        QSqlDatabase db = database->db();
        // The file is made anew from the template at every start, so the fill needs no flush
        // to the disk and no journal on it.
        {
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA synchronous=OFF"));
            pragma.exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
            pragma.exec(QStringLiteral("PRAGMA cache_size=-65536"));
            pragma.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
        }
        // One transaction for the loader's rows, committed also after a later failure, so
        // rows written before it stay (as they did without a transaction).
        db.transaction();
        int affected = 0;
        const QString empty = QStringLiteral("DELETE FROM ") + table;
        if (!JetExec(*database, empty, dbFailOnError, affected)) {
            db.rollback();
            fail(prefix + QStringLiteral(" SQL EXEC Error: \r\n") + empty);
            return false;
        }
        for (const QString& drop : analysisIndexDrops(kind)) {
            if (!JetExec(*database, drop, dbFailOnError, affected)) {
                commit();
                fail(prefix + QStringLiteral(" SQL EXEC Error: \r\n") + drop);
                return false;
            }
        }
        const QStringList columns = analysisColumnsOf(kind);
        insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, columns.join(QStringLiteral(", ")),
                             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        insert = std::make_unique<BulkInsert>(db, insertSql);
        if (!insert->ready()) {
            insert.reset();
            commit();
            fail(prefix + QStringLiteral(" RS OPEN Error: \r\n") + table);
            return false;
        }
        return true;
    }

    // One record of the reply, read and written at once.
    bool take(QStringView record) {
        ++result.records;
        if (result.stopped) return true;  // counted, no longer written
        if (!begun && !begin()) broken = true;
        if (broken) return true;
        if ((++walked & 255) == 0) {
            control.rows.store(walked);
            if (control.stop.load()) {
                result.stopped = true;
                return true;
            }
        }
        const std::optional<AnalysisRow> row = reader.read(record);
        if (!row) return true;
        insert->bind(row->num);
        insert->bind(row->day);
        insert->bind(row->phoneKey);
        insert->bind(row->memberNum);
        insert->bind(row->name);
        insert->bind(row->level);
        insert->bind(row->sex);
        insert->bind(row->age);
        insert->bind(row->birthday);
        insert->bind(row->memo);
        insert->bind(row->kind);
        if (kind.amount) insert->bind(QVariant(row->amount));
        if (kind.regions)
            for (const QString& region : row->regions) insert->bind(region);
        if (insert->exec()) {
            ++result.rowsWritten;
        } else if (!insertFailureLogged) {
            // The failing row is skipped; the rest go on, and the loader answers False.
            insertFailureLogged = true;
            WriteLog(prefix + QStringLiteral(" SQL EXEC Error: \r\n") + insertSql + QStringLiteral("\r\n") +
                     insert->errorText());
            result.ok = false;
        }
        return true;
    }

    // Drops what a failed or cut reply wrote: the table ends as an empty reply leaves it.
    void dropReply() {
        if (begun && !broken && database) {
            insert.reset();
            database->db().rollback();
        }
        result = TableFillResult{};
        dropped = true;
        begun = false;
        broken = false;
        insertFailureLogged = false;
        walked = 0;
    }

    TableFillResult end() {
        control.rows.store(walked);
        // Text without a record (an error page, a message of the server): the table stays.
        if (result.records == 0 && records.hadText() && !dropped) return result;
        // Stopped before its first record: the table is not touched.
        if (!begun && control.stop.load()) {
            result.stopped = true;
            result.ok = false;
            return result;
        }
        if (!begun && !begin()) broken = true;
        if (broken) return result;
        insert.reset();
        result.parseInsertMs = clock.restart();
        // A stopped fill keeps its rows without the indexes: its file is never read, and the
        // next fill starts again from the template.
        if (result.stopped) {
            commit();
            result.ok = false;
            return result;
        }
        int affected = 0;
        for (const QString& index : analysisIndexStatements(kind)) {
            if (!JetExec(*database, index, dbFailOnError, affected)) {
                commit();
                fail(prefix + QStringLiteral(" SQL EXEC Error: \r\n") + index);
                return result;
            }
        }
        const QString countSql =
            QStringLiteral("SELECT COUNT(*) FROM (SELECT cPhoneT FROM %1 WHERE cKindT = ? GROUP BY cPhoneT)").arg(table);
        std::unique_ptr<JetRecordset> count;
        JetOpenRST(*database, count, countSql, dbOpenDynaset, 0, 0, false, QString(), {QStringLiteral("미등록")});
        if (!count) {
            commit();
            fail(prefix + QStringLiteral(" RS OPEN Error: \r\n") + countSql);
            return result;
        }
        result.unregistered = count->Field(0).toInt();
        count->Close();
        // Every customer key's first visit and number of visits, in one statement.
        const QString derive = QStringLiteral(
                                   "UPDATE %1 SET 최초방문일 = g.m방문일, 총방문수 = g.cnt FROM (SELECT cPhoneT AS k, "
                                   "MIN(방문일) AS m방문일, COUNT(*) AS cnt FROM %1 GROUP BY cPhoneT) AS g "
                                   "WHERE %1.cPhoneT = g.k AND %1.cPhoneT <> ?")
                                   .arg(table);
        if (!JetExec(*database, derive, dbFailOnError, affected, {QString(QLatin1String(""))})) {
            commit();
            fail(prefix + QStringLiteral(" SQL EXEC Error: \r\n") + derive);
            return result;
        }
        commit();
        result.deriveMs = clock.elapsed();
        return result;
    }
};

AnalysisTableFill::AnalysisTableFill(const AnalysisKind& kind, const QString& databasePath,
                                     const MemberDirectory& members, FillControl& control)
    : m_work(std::make_unique<Work>(kind, databasePath, members, control)) {}

AnalysisTableFill::~AnalysisTableFill() = default;

void AnalysisTableFill::feed(QStringView piece) { m_work->records.feed(piece); }

TableFillResult AnalysisTableFill::finish(bool whole) {
    if (whole)
        m_work->records.finish();
    else
        m_work->dropReply();
    return m_work->end();
}

TableFillResult FillAnalysisTable(const AnalysisKind& kind, const QString& databasePath, const QString& reply,
                                  const MemberDirectory& members, FillControl& control) {
    control.records.store(ListRecordCount(reply));
    control.rows.store(0);
    AnalysisTableFill fill(kind, databasePath, members, control);
    fill.feed(reply);
    return fill.finish(true);
}
