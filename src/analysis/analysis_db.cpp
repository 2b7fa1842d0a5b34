#include "analysis/analysis_db.h"

#include "common/local_db.h"
#include "common/log.h"
#include "common/paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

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
        out << QStringLiteral("CREATE INDEX ix_%1_cPhoneT ON %1 (cPhoneT COLLATE NOCASE)").arg(table);
        out << QStringLiteral("CREATE INDEX ix_%1_방문일 ON %1 (방문일)").arg(table);
    }
    return out;
}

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

TableFillResult FillAnalysisTable(const AnalysisKind& kind, const QString& databasePath, const QString& reply,
                                  const MemberDirectory& members, FillControl& control) {
    TableFillResult result;
    const QString prefix = QStringLiteral("E)") + kAnalysisObject + QStringLiteral("->") + QString::fromUtf8(kind.loader);
    const QString table = QString::fromUtf8(kind.table);
    result.records = ListRecordCount(reply);
    control.records.store(result.records);
    control.rows.store(0);
    // Text without a record (an error page, a message of the server): the table stays.
    if (!reply.isEmpty() && result.records == 0) return result;

    const auto failed = [&result](const QString& line) {
        WriteLog(line);
        result.ok = false;
        return result;
    };
    // A missing file is logged, never shown: this runs in the background.
    if (!QFileInfo(databasePath).isFile()) {
        WriteLog(QStringLiteral("데이터베이스 '") + databasePath + QStringLiteral("'에 접근할 수 없습니다.") +
                 QStringLiteral("파일이 없거나, 네트웍이 끊긴 상태입니다."));
        return failed(prefix + QStringLiteral(" DB OPEN Error: '") + databasePath + QLatin1Char('\''));
    }
    std::unique_ptr<JetDatabase> database;
    JetOpenDB(database, databasePath);
    if (!database) return failed(prefix + QStringLiteral(" DB OPEN Error: '") + databasePath + QLatin1Char('\''));
    QSqlDatabase db = database->db();
    QElapsedTimer clock;
    clock.start();
    // The file is made anew from the template at every start, so the fill needs no flush to
    // the disk and no journal on it.
    {
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        pragma.exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    }

    // One transaction for the loader's rows, committed also after a later failure, so rows
    // written before it stay (as they did without a transaction).
    db.transaction();
    const auto commit = [&] {
        if (!db.commit()) {
            WriteLog(prefix + QStringLiteral(" SQL EXEC Error: \r\nCOMMIT ") + db.lastError().text());
            result.ok = false;
        }
    };

    int affected = 0;
    const QString empty = QStringLiteral("DELETE FROM ") + table;
    if (!JetExec(*database, empty, dbFailOnError, affected)) {
        db.rollback();
        return failed(prefix + QStringLiteral(" SQL EXEC Error: \r\n") + empty);
    }

    const QStringList columns = analysisColumnsOf(kind);
    const QString insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")),
                                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    QSqlQuery insert(db);
    if (!insert.prepare(insertSql)) {
        commit();
        return failed(prefix + QStringLiteral(" RS OPEN Error: \r\n") + table);
    }

    OrderRecordReader reader(kind, members);
    int walked = 0;
    bool insertFailureLogged = false;
    ForEachListRecord(reply, [&](QStringView record) {
        if ((++walked & 255) == 0) {
            control.rows.store(walked);
            if (control.stop.load()) {
                result.stopped = true;
                return false;
            }
        }
        const std::optional<AnalysisRow> row = reader.read(record);
        if (!row) return true;
        int i = 0;
        insert.bindValue(i++, row->num);
        insert.bindValue(i++, row->day);
        insert.bindValue(i++, row->phoneKey);
        insert.bindValue(i++, row->memberNum);
        insert.bindValue(i++, row->name);
        insert.bindValue(i++, row->level);
        insert.bindValue(i++, row->sex);
        insert.bindValue(i++, row->age);
        insert.bindValue(i++, row->birthday);
        insert.bindValue(i++, row->memo);
        insert.bindValue(i++, row->kind);
        if (kind.amount) insert.bindValue(i++, row->amount);
        if (kind.regions)
            for (const QString& region : row->regions) insert.bindValue(i++, region);
        if (insert.exec()) {
            ++result.rowsWritten;
        } else if (!insertFailureLogged) {
            // The failing row is skipped; the rest go on, and the loader answers False.
            insertFailureLogged = true;
            WriteLog(prefix + QStringLiteral(" SQL EXEC Error: \r\n") + insertSql + QStringLiteral("\r\n") +
                     insert.lastError().text());
            result.ok = false;
        }
        return true;
    });
    insert.finish();
    control.rows.store(walked);
    result.parseInsertMs = clock.restart();
    if (result.stopped) {
        commit();
        result.ok = false;
        return result;
    }

    const QString countSql = QStringLiteral("SELECT COUNT(*) FROM (SELECT cPhoneT FROM %1 WHERE cKindT = ? GROUP BY cPhoneT)")
                                 .arg(table);
    std::unique_ptr<JetRecordset> count;
    JetOpenRST(*database, count, countSql, dbOpenDynaset, 0, 0, false, QString(), {QStringLiteral("미등록")});
    if (!count) {
        commit();
        return failed(prefix + QStringLiteral(" RS OPEN Error: \r\n") + countSql);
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
        return failed(prefix + QStringLiteral(" SQL EXEC Error: \r\n") + derive);
    }
    commit();
    result.deriveMs = clock.elapsed();
    return result;
}
