#include "analysis/analysis_db.h"

#include "common/background.h"
#include "common/local_db.h"
#include "common/log.h"
#include "common/paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringEncoder>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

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

namespace {

// A visit day "yyyy-MM-dd" as the number yyyymmdd (0 for another text): days compare as
// their texts do.
int dayNumber(const QString& day) {
    if (day.size() != 10) return 0;
    int n = 0;
    for (int i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) continue;
        const char16_t c = day.at(i).unicode();
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The customer key's bytes as the column's collation groups them (ASCII letters folded),
// written over `key`, which keeps its buffer from row to row.
void groupKey(const char* data, qsizetype size, std::string& key) {
    key.assign(data, size_t(size));
    for (char& ch : key)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch + ('a' - 'A'));
}

// Looks a key up by its bytes without making a string of them.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// One customer key of a kind's table: its first visit, its visits, whether an unregistered
// customer's order used it.
struct Customer {
    int first = 0;
    int visits = 0;
    bool unregistered = false;
    bool keyed = true;  // a non-empty key: its rows get the derived values
};

// Rows as the writer binds them, every text already in the database's encoding (UTF-8), so
// the writer's thread does no conversion: the reading thread has the time for it.
struct EncodedBatch {
    struct Value {
        enum Kind : quint8 { Null, Integer, Text } kind = Null;
        qint64 number = 0;
        qsizetype offset = 0;
        qsizetype length = 0;
    };
    QByteArray text;
    std::vector<Value> values;  // columns per row, row after row
    // Of each row: its day as a number and whether an unregistered customer ordered it.
    struct Row {
        int day;
        bool unregistered;
    };
    std::vector<Row> rows;

    void addNull() { values.push_back(Value{}); }
    void addInteger(qint64 n) { values.push_back(Value{Value::Integer, n, 0, 0}); }
    void addText(QStringEncoder& utf8, const QString& s) {
        if (s.isNull()) return addNull();
        const qsizetype at = text.size();
        text.resize(at + utf8.requiredSpace(s.size()));
        char* end = utf8.appendToBuffer(text.data() + at, s);
        text.resize(end - text.constData());
        values.push_back(Value{Value::Text, 0, at, text.size() - at});
    }
    // As the driver binds a value: a number as a number, any other value as its text.
    void addVariant(QStringEncoder& utf8, const QVariant& v) {
        if (!v.isValid() || v.isNull()) return addNull();
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort: return addInteger(v.toLongLong());
        default: return addText(utf8, v.toString());
        }
    }
};

// What one kind's table needs on the writer's thread.
struct KindWrite {
    KindWrite(const AnalysisKind& k, const QString& path, const QString& p, const FillControl& c)
        : kind(k), databasePath(path), prefix(p), table(QString::fromUtf8(k.table)), control(c) {}
    const AnalysisKind& kind;
    const QString databasePath;
    const QString prefix;
    const QString table;
    const FillControl& control;
    TableFillResult result;
    QElapsedTimer clock;
    // The customer keys of the rows written (the key column's bytes, letters folded; a NULL
    // key groups apart from the empty one, as in SQL).
    std::unordered_map<std::string, int, KeyHash, std::equal_to<>> customerOf;
    std::vector<Customer> customers;
    std::string keyBuffer;
    std::unique_ptr<SqliteStatement> insert;
    QString insertSql;
    bool begun = false;
    bool broken = false;
    bool insertFailureLogged = false;
    // Each written row: where it is, whose it is and its day.
    struct Note {
        qint64 rowid;
        int customer;
        int day;
    };
    std::vector<Note> notes;

    // The customer of a key (nullptr: NULL); keyed: neither empty nor NULL.
    int customerFor(const char* data, qsizetype size) {
        static const std::string nullKey(1, '\0');
        if (data)
            groupKey(data, size, keyBuffer);
        else
            keyBuffer = nullKey;
        auto known = customerOf.find(std::string_view(keyBuffer));
        if (known == customerOf.end()) {
            if (customerOf.empty()) customerOf.reserve(32768);
            known = customerOf.emplace(keyBuffer, static_cast<int>(customers.size())).first;
            customers.push_back(Customer{});
            customers.back().keyed = data && size > 0;
        }
        return known->second;
    }
};

}  // namespace

// The writing thread: takes the kinds' steps one after the other on one connection.
struct AnalysisWriter::Thread {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable room;
    std::deque<std::function<void()>> tasks;
    bool quit = false;
    bool busy = false;
    std::thread thread;
    // Used on the writer's thread only.
    std::unique_ptr<JetDatabase> database;
    QString databasePath;
    std::vector<AnalysisWriter::KindResult> results;

    static constexpr size_t kQueuedTasks = 6;
    // The customer key's place among a row's values (NUM, 방문일, cPhoneT, ...).
    static constexpr size_t kKeyColumn = 2;

    void post(std::function<void()> task) {
        std::unique_lock guard(lock);
        if (!thread.joinable()) thread = std::thread([this] { run(); });
        room.wait(guard, [&] { return tasks.size() < kQueuedTasks; });
        tasks.push_back(std::move(task));
        wake.notify_one();
    }
    void drain() {
        std::unique_lock guard(lock);
        room.wait(guard, [&] { return tasks.empty() && !busy; });
    }
    void stop() {
        {
            std::unique_lock guard(lock);
            if (!thread.joinable()) return;
            quit = true;
            wake.notify_one();
        }
        thread.join();
    }
    void run() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock guard(lock);
                wake.wait(guard, [&] { return !tasks.empty() || quit; });
                if (tasks.empty()) break;
                task = std::move(tasks.front());
                tasks.pop_front();
                busy = true;
            }
            task();
            std::unique_lock guard(lock);
            busy = false;
            room.notify_all();
        }
        // The connection belongs to this thread: it goes here.
        database.reset();
    }

    void fail(KindWrite& w, const QString& line) {
        WriteLog(line);
        w.result.ok = false;
    }
    void commit(KindWrite& w) {
        QSqlDatabase db = database->db();
        if (!db.commit()) {
            WriteLog(w.prefix + QStringLiteral(" SQL EXEC Error: \r\nCOMMIT ") + db.lastError().text());
            w.result.ok = false;
        }
    }

    // Opens the file, empties the table and prepares the insert, in the transaction that
    // will hold the rows. Failures are logged and end the kind's writing.
    void begin(KindWrite& w) {
        w.begun = true;
        w.clock.start();
        // A missing file is logged, never shown: this runs in the background.
        if (!QFileInfo(w.databasePath).isFile()) {
            WriteLog(QStringLiteral("데이터베이스 '") + w.databasePath + QStringLiteral("'에 접근할 수 없습니다.") +
                     QStringLiteral("파일이 없거나, 네트웍이 끊긴 상태입니다."));
            fail(w, w.prefix + QStringLiteral(" DB OPEN Error: '") + w.databasePath + QLatin1Char('\''));
            w.broken = true;
            return;
        }
        if (database && databasePath != w.databasePath) database.reset();
        if (!database) {
            JetOpenDB(database, w.databasePath);
            databasePath = w.databasePath;
            if (database) {
                // The file is made anew from the template at every start, so the fill needs
                // no flush to the disk and no journal on it; a table and its indexes are
                // built in memory.
                QSqlQuery pragma(database->db());
                pragma.exec(QStringLiteral("PRAGMA synchronous=OFF"));
                pragma.exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
                pragma.exec(QStringLiteral("PRAGMA cache_size=-16384"));
                pragma.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
            }
        }
        if (!database) {
            fail(w, w.prefix + QStringLiteral(" DB OPEN Error: '") + w.databasePath + QLatin1Char('\''));
            w.broken = true;
            return;
        }
        QSqlDatabase db = database->db();
        // One transaction for the loader's rows, committed also after a later failure, so
        // rows written before it stay (as they did without a transaction).
        db.transaction();
        int affected = 0;
        const QString empty = QStringLiteral("DELETE FROM ") + w.table;
        if (!JetExec(*database, empty, dbFailOnError, affected)) {
            db.rollback();
            fail(w, w.prefix + QStringLiteral(" SQL EXEC Error: \r\n") + empty);
            w.broken = true;
            return;
        }
        for (const QString& drop : analysisIndexDrops(w.kind)) {
            if (!JetExec(*database, drop, dbFailOnError, affected)) {
                commit(w);
                fail(w, w.prefix + QStringLiteral(" SQL EXEC Error: \r\n") + drop);
                w.broken = true;
                return;
            }
        }
        // The derived columns are written with the row's own values (its day, one visit), so
        // that setting its customer's values later changes no row's size.
        const QStringList columns = analysisColumnsOf(w.kind) << QStringLiteral("최초방문일") << QStringLiteral("총방문수");
        w.insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(w.table, columns.join(QStringLiteral(", ")),
                               QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        w.insert = std::make_unique<SqliteStatement>(db, w.insertSql);
        if (!w.insert->ready()) {
            w.insert.reset();
            commit(w);
            fail(w, w.prefix + QStringLiteral(" RS OPEN Error: \r\n") + w.table);
            w.broken = true;
        }
    }

    void write(KindWrite& w, const EncodedBatch& batch) {
        if (w.broken || !w.insert) return;
        sqlite3* handle = SqliteHandleOf(database->db());
        sqlite3_stmt* insert = w.insert->handle();
        const int columns = sqlite3_bind_parameter_count(insert);
        const size_t rows = batch.rows.size();
        for (size_t r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const EncodedBatch::Value& v = batch.values[r * size_t(columns) + size_t(c)];
                if (v.kind == EncodedBatch::Value::Integer)
                    sqlite3_bind_int64(insert, c + 1, v.number);
                else if (v.kind == EncodedBatch::Value::Text)
                    sqlite3_bind_text(insert, c + 1, batch.text.constData() + v.offset, int(v.length), SQLITE_STATIC);
                else
                    sqlite3_bind_null(insert, c + 1);
            }
            const int rc = sqlite3_step(insert);
            sqlite3_reset(insert);
            if (rc == SQLITE_DONE) {
                ++w.result.rowsWritten;
                const EncodedBatch::Row& row = batch.rows[r];
                const EncodedBatch::Value& key = batch.values[r * size_t(columns) + kKeyColumn];
                const int customer = key.kind == EncodedBatch::Value::Text
                                         ? w.customerFor(batch.text.constData() + key.offset, key.length)
                                         : w.customerFor(nullptr, 0);
                Customer& c = w.customers[static_cast<size_t>(customer)];
                if (c.visits == 0 || row.day < c.first) c.first = row.day;
                ++c.visits;
                c.unregistered = c.unregistered || row.unregistered;
                w.notes.push_back(KindWrite::Note{sqlite3_last_insert_rowid(handle), customer, row.day});
            } else if (!w.insertFailureLogged) {
                // The failing row is skipped; the rest go on, and the loader answers False.
                w.insertFailureLogged = true;
                WriteLog(w.prefix + QStringLiteral(" SQL EXEC Error: \r\n") + w.insertSql + QStringLiteral("\r\n") +
                         w.insert->errorText());
                w.result.ok = false;
            }
        }
        sqlite3_clear_bindings(insert);
    }

    void drop(KindWrite& w) {
        if (w.begun && !w.broken && database) {
            w.insert.reset();
            database->db().rollback();
        }
        w.result = TableFillResult{};
        w.begun = false;
        w.broken = false;
        w.insertFailureLogged = false;
        w.notes.clear();
        w.customerOf.clear();
        w.customers.clear();
    }

    // The rows are in: each customer key's first visit and number of visits where they
    // differ from the row's own, the indexes, the commit (only the commit when stopped).
    void end(KindWrite& w, bool stopped) {
        const std::vector<Customer>& customers = w.customers;
        if (w.broken || !w.begun) return;
        w.insert.reset();
        w.result.parseInsertMs = w.clock.restart();
        // A stopped fill keeps its rows without the indexes: its file is never read, and the
        // next fill starts again from the template. A stop that comes while the table waits
        // for its turn counts too: the program's end does not wait for a table's indexes.
        if (stopped || w.control.stop.load()) {
            commit(w);
            w.result.ok = false;
            return;
        }
        const QString deriveSql = QStringLiteral("UPDATE %1 SET 최초방문일 = ?, 총방문수 = ? WHERE rowid = ?").arg(w.table);
        {
            SqliteStatement derive(database->db(), deriveSql);
            sqlite3_stmt* update = derive.handle();
            if (!update) {
                commit(w);
                fail(w, w.prefix + QStringLiteral(" SQL EXEC Error: \r\n") + deriveSql);
                return;
            }
            std::vector<QByteArray> firstDays(customers.size());
            for (const KindWrite::Note& note : w.notes) {
                const Customer& c = customers[static_cast<size_t>(note.customer)];
                if (!c.keyed || (c.visits == 1 && c.first == note.day)) continue;
                QByteArray& first = firstDays[static_cast<size_t>(note.customer)];
                if (first.isEmpty())
                    first = QByteArray::number(c.first / 10000).rightJustified(4, '0') + '-' +
                            QByteArray::number(c.first / 100 % 100).rightJustified(2, '0') + '-' +
                            QByteArray::number(c.first % 100).rightJustified(2, '0');
                sqlite3_bind_text(update, 1, first.constData(), int(first.size()), SQLITE_STATIC);
                sqlite3_bind_int64(update, 2, c.visits);
                sqlite3_bind_int64(update, 3, note.rowid);
                const int rc = sqlite3_step(update);
                sqlite3_reset(update);
                if (rc != SQLITE_DONE) {
                    commit(w);
                    fail(w, w.prefix + QStringLiteral(" SQL EXEC Error: \r\n") + deriveSql + QStringLiteral("\r\n") +
                                derive.errorText());
                    return;
                }
            }
        }
        w.notes = {};
        w.result.unregistered = static_cast<qint32>(
            std::count_if(customers.begin(), customers.end(), [](const Customer& c) { return c.unregistered; }));
        w.customerOf = {};
        w.customers = {};
        int affected = 0;
        for (const QString& index : analysisIndexStatements(w.kind)) {
            if (!JetExec(*database, index, dbFailOnError, affected)) {
                commit(w);
                fail(w, w.prefix + QStringLiteral(" SQL EXEC Error: \r\n") + index);
                return;
            }
        }
        commit(w);
        // The table's pages go with it: the next table needs pages of its own.
        QSqlQuery(database->db()).exec(QStringLiteral("PRAGMA shrink_memory"));
        w.result.deriveMs = w.clock.elapsed();
    }
};

AnalysisWriter::AnalysisWriter() : m_thread(std::make_unique<Thread>()) {}
AnalysisWriter::~AnalysisWriter() { m_thread->stop(); }

std::vector<AnalysisWriter::KindResult> AnalysisWriter::wait() {
    m_thread->drain();
    return m_thread->results;
}

struct AnalysisTableFill::Work {
    Work(const AnalysisKind& k, const QString& path, const MemberDirectory& m, FillControl& c, AnalysisWriter* shared)
        : kind(k),
          control(c),
          prefix(QStringLiteral("E)") + kAnalysisObject + QStringLiteral("->") + QString::fromUtf8(k.loader)),
          reader(k, m),
          records([this](QStringView record) { return take(record); }),
          own(shared ? nullptr : std::make_unique<AnalysisWriter>()),
          writer(shared ? *shared : *own),
          write(std::make_shared<KindWrite>(k, path, prefix, c)) {
        batch.text.reserve(kBatchRows * 256);
    }

    static constexpr size_t kBatchRows = 512;

    const AnalysisKind& kind;
    FillControl& control;
    const QString prefix;
    OrderRecordReader reader;
    ListRecordStream records;
    std::unique_ptr<AnalysisWriter> own;
    AnalysisWriter& writer;
    std::shared_ptr<KindWrite> write;
    QStringEncoder utf8{QStringEncoder::Utf8};
    EncodedBatch batch;
    int recordsRead = 0;
    bool stopped = false;
    bool begun = false;    // the writer was told to empty the table
    bool dropped = false;  // the reply failed or was cut: nothing of it counts
    int walked = 0;

    AnalysisWriter::Thread& thread() { return *writer.m_thread; }

    void beginOnce() {
        if (begun) return;
        begun = true;
        thread().post([w = write, &t = thread()] { t.begin(*w); });
    }

    void flush() {
        if (batch.rows.empty()) return;
        auto full = std::make_shared<EncodedBatch>(std::move(batch));
        batch = EncodedBatch{};
        batch.text.reserve(kBatchRows * 256);
        thread().post([w = write, full, &t = thread()] { t.write(*w, *full); });
    }

    void add(const AnalysisRow& row) {
        batch.addText(utf8, row.num);
        batch.addText(utf8, row.day);
        batch.addText(utf8, row.phoneKey);
        batch.addVariant(utf8, row.memberNum);
        batch.addText(utf8, row.name);
        batch.addText(utf8, row.level);
        batch.addVariant(utf8, row.sex);
        batch.addVariant(utf8, row.age);
        batch.addVariant(utf8, row.birthday);
        batch.addVariant(utf8, row.memo);
        batch.addText(utf8, row.kind);
        if (kind.amount) batch.addInteger(row.amount);
        if (kind.regions)
            for (const QString& region : row.regions) batch.addText(utf8, region);
        if (!row.phoneKey.isEmpty()) {
            batch.addText(utf8, row.day);
            batch.addInteger(1);
        } else {
            batch.addNull();
            batch.addNull();
        }
        batch.rows.push_back(EncodedBatch::Row{dayNumber(row.day), row.kind == QStringLiteral("미등록")});
    }

    // A logout or the exit stopped the fill, or the program's end its lane.
    bool stopRequested() const { return control.stop.load() || WorkStopped(); }

    // One record of the reply: read here, written by the writer.
    bool take(QStringView record) {
        ++recordsRead;
        if (stopped) return true;  // counted, no longer written
        beginOnce();
        if ((++walked & 255) == 0) {
            control.rows.store(walked);
            if (stopRequested()) {
                stopped = true;
                return true;
            }
        }
        const std::optional<AnalysisRow> row = reader.read(record);
        if (!row) return true;
        add(*row);
        if (batch.rows.size() >= kBatchRows) flush();
        return true;
    }

    // Drops what a failed or cut reply wrote: the table ends as an empty reply leaves it.
    void dropReply() {
        batch = EncodedBatch{};
        if (begun) thread().post([w = write, &t = thread()] { t.drop(*w); });
        recordsRead = 0;
        stopped = false;
        dropped = true;
        begun = false;
        walked = 0;
    }

    TableFillResult end() {
        control.rows.store(walked);
        TableFillResult result;
        result.records = recordsRead;
        // Text without a record (an error page, a message of the server): the table stays.
        if (recordsRead == 0 && records.hadText() && !dropped) return result;
        // Stopped before its first record: the table is not touched.
        if (!begun && stopRequested()) {
            result.stopped = true;
            result.ok = false;
            return result;
        }
        beginOnce();
        flush();
        // A stop that came after the last look at it: the table keeps its rows, unindexed.
        stopped = stopped || stopRequested();
        result.stopped = stopped;
        const int index = kind.index;
        thread().post([w = write, stopped = stopped, index, &t = thread()] {
            t.end(*w, stopped);
            t.results.push_back(AnalysisWriter::KindResult{index, w->result});
        });
        if (own) {
            // Written before the loader answers.
            own->wait();
            const TableFillResult& written = write->result;
            result.ok = written.ok && !stopped;
            result.rowsWritten = written.rowsWritten;
            result.parseInsertMs = written.parseInsertMs;
            result.deriveMs = written.deriveMs;
            result.unregistered = written.ok ? written.unregistered : std::nullopt;
        }
        return result;
    }
};

AnalysisTableFill::AnalysisTableFill(const AnalysisKind& kind, const QString& databasePath,
                                     const MemberDirectory& members, FillControl& control, AnalysisWriter* writer)
    : m_work(std::make_unique<Work>(kind, databasePath, members, control, writer)) {}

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
