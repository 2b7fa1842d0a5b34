#include "printing/print_guard.h"

#include "common/clock.h"
#include "common/local_db.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "common/text_utils.h"
#include "printing/print_spool.h"
#include "printing/slip_record.h"
#include "state/program_state.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace {

const QString kPrintGuardObject = QStringLiteral("lib_NUV_Order");
// The times the database's rows are kept with.
const QString kStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Slips offered this run, "type|kind|number": the table's twin that no database fault reaches.
QSet<QString>& offeredThisRun() {
    static QSet<QString> set;
    return set;
}
const GlobalReset resetPrintGuard("print-once set", [] { offeredThisRun().clear(); });
// The pollers mark slips on their worker thread, staff print on the interface thread: one
// check-and-mark at a time, so a slip is never offered twice.
QMutex& printGuardLock() {
    static QMutex m;
    return m;
}

QString runKey(int orderType, int slipKind, const QString& orderNo) {
    return QString::number(orderType) + '|' + QString::number(slipKind) + '|' + orderNo;
}

const QString kLookup = QStringLiteral(
    "SELECT * FROM a_order WHERE o_type = ? AND o_code = ? ORDER BY o_gettime, ID LIMIT 1");
const QString kDayMaximum =
    QStringLiteral("SELECT Max(o_paper_no) AS MaxPaperNO FROM a_order WHERE o_date = ? AND o_type = ?");

// Files made before the table of seen steps existed get it when it is first needed.
const char* const kSeenTable =
    "CREATE TABLE IF NOT EXISTS a_seen (o_type INTEGER NOT NULL, o_code TEXT NOT NULL, o_step INTEGER NOT NULL, "
    "o_time TEXT, PRIMARY KEY (o_type, o_code))";

// The earliest step an order stood at when a state command staff sent here moved it on: kept until a
// poll meets the order (at a step of the road or finished), it leaves the road, or for a day.
const char* const kHandTable =
    "CREATE TABLE IF NOT EXISTS a_hand (o_type INTEGER NOT NULL, o_code TEXT NOT NULL, o_step INTEGER NOT NULL, "
    "o_time TEXT, PRIMARY KEY (o_type, o_code))";

// The jobs of the slips marked as queued, each written in the transaction of its mark and
// kept until the spool has finished it, with the store (its login) it was queued for.
const char* const kJobTable =
    "CREATE TABLE IF NOT EXISTS a_job (o_name TEXT PRIMARY KEY, o_type INTEGER NOT NULL, o_code TEXT NOT NULL, "
    "o_kind INTEGER NOT NULL, o_time TEXT, o_store TEXT)";

// The telephone registrations sent from here, each under a key of its own: the phone's
// digits, the order numbers the phone had before, whether the server took it and the order
// it made ("" while not known), and the store whose login sent it ("" for one an earlier version
// kept). Kept until a poll meets that order.
const char* const kRegistrationTable =
    "CREATE TABLE IF NOT EXISTS a_tel (o_key TEXT PRIMARY KEY, o_type INTEGER NOT NULL, o_phone TEXT NOT NULL, "
    "o_before TEXT NOT NULL, o_order TEXT NOT NULL, o_taken INTEGER NOT NULL, o_time TEXT NOT NULL, "
    "o_store TEXT NOT NULL DEFAULT '')";

// Telephone registrations whose outcome staff were told is unknown, one a phone of each board and
// store: what they sent, the numbers the lists held just before, the day they were for and their
// kitchen mark. Kept until an entry of that phone under that store's login has read the lists and
// settled it. ("" for the store of one an earlier version kept, in table a_telcheck.)
const char* const kUnsettledTable =
    "CREATE TABLE IF NOT EXISTS a_telkept (o_store TEXT NOT NULL, o_board INTEGER NOT NULL, o_phone TEXT NOT NULL, "
    "o_typed TEXT NOT NULL, o_day TEXT NOT NULL, o_listed TEXT NOT NULL, o_nameless INTEGER NOT NULL, "
    "o_facts TEXT NOT NULL, o_mark TEXT NOT NULL, o_time TEXT NOT NULL, PRIMARY KEY (o_store, o_board, o_phone))";

// The store the program folder last logged in to: what an earlier version kept for no store is
// that store's (one slot).
const char* const kLoginTable =
    "CREATE TABLE IF NOT EXISTS a_login (o_slot INTEGER PRIMARY KEY, o_store TEXT NOT NULL, o_time TEXT NOT NULL)";

// What staff typed into a telephone registration that a reply would read as fields or tags, by
// the registration's key, then by the order it made, under the store whose login sent it: a reply
// of that order reads those texts plain. Kept for kOwnValueDays.
const char* const kOwnValueTable =
    "CREATE TABLE IF NOT EXISTS a_owntext (o_key TEXT PRIMARY KEY, o_store TEXT NOT NULL, o_board INTEGER NOT NULL, "
    "o_code TEXT NOT NULL, o_texts TEXT NOT NULL, o_time TEXT NOT NULL)";
constexpr int kOwnValueDays = 8;

const char* const kSchema[] = {
    "CREATE TABLE a_order (ID INTEGER PRIMARY KEY AUTOINCREMENT, o_paper_no INTEGER, o_date TEXT, "
    "o_gettime TEXT, o_code TEXT, o_type INTEGER, o_prn_a INTEGER, o_prn_b INTEGER)",
    "CREATE INDEX a_order_type_code ON a_order (o_type, o_code)",
    "CREATE INDEX a_order_date_type ON a_order (o_date, o_type)",
    kSeenTable,
    kHandTable,
    kJobTable,
    kRegistrationTable,
    kUnsettledTable,
    kOwnValueTable,
};

// The steps seen this run, "type|number" -> step, or -1 for an order the table does not know.
struct SeenSteps {
    QMutex lock;
    QHash<QString, int> steps;
};
SeenSteps& seenThisRun() {
    static SeenSteps seen;
    return seen;
}
const GlobalReset resetSeenSteps("seen order steps", [] {
    QMutexLocker locked(&seenThisRun().lock);
    seenThisRun().steps.clear();
});

QString seenKey(int orderType, const QString& orderNo) { return QString::number(orderType) + '|' + orderNo; }

// The steps noted for orders moved by hand, "type|number" -> note: all of the table's once read,
// and every note of this run (the table's twin should the file fail).
struct HandNote {
    int step = 0;
    QString at;             // when it was noted, "yyyy-MM-dd HH:mm:ss"
    quint64 lastMove = 0;   // the run's count of moves at the last move of its order (0: the table's)
};
struct HandMoves {
    QMutex lock;
    QHash<QString, HandNote> steps;
    bool tableRead = false;
    quint64 moves = 0;  // the moves noted this run, kept or not
};
HandMoves& handMoves() {
    static HandMoves moves;
    return moves;
}
const GlobalReset resetHandMoves("hand-moved order steps", [] {
    QMutexLocker locked(&handMoves().lock);
    handMoves().steps.clear();
    handMoves().tableRead = false;
    handMoves().moves = 0;
});

// Builds the database beside its place and moves it there whole, so a failure never leaves
// a file without its table behind. A file of no bytes holds no table and counts as missing.
bool createDatabase(const QString& path) {
    static std::atomic<int> counter{0};
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    const QString connection = QStringLiteral("volna-create-") + QString::number(++counter);
    bool ok = false;
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(temporary);
        if (db.open()) {
            QSqlQuery q(db);
            ok = true;
            for (const char* statement : kSchema) {
                if (!q.exec(QString::fromLatin1(statement))) {
                    ok = false;
                    failure = q.lastError().text();
                    break;
                }
            }
            q.finish();
            db.close();
        } else {
            failure = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (ok) {
        QFile::remove(path);
        ok = QFile::rename(temporary, path);
        if (!ok) failure = QStringLiteral("rename");
    }
    if (!ok) {
        QFile::remove(temporary);
        WriteLog(QStringLiteral("E)") + kPrintGuardObject + QStringLiteral("->VolnA.mdb 만들기 실패: '") + path +
                 QStringLiteral("' ") + failure);
    }
    return ok;
}

// This thread's connection to the database, opened at its first use and kept for the run
// (a connection belongs to the thread that opened it). The write-ahead log lets the other
// threads read while one writes, and a poll's marks cost one sync when they are committed.
struct GuardConnection {
    std::unique_ptr<JetDatabase> db;
    QString path;
    int generation = -1;
    bool seenTableReady = false;
    bool handTableReady = false;
    bool jobTableReady = false;
    bool registrationTableReady = false;
    bool unsettledTableReady = false;
    bool ownValueTableReady = false;
    bool writing = false;  // a transaction of this connection is open
    int batches = 0;       // open SlipQueueBatch scopes of this thread: their writes wait for flush()
    // No file is read or written while a transaction is open: what the writes owe to files
    // waits for the commit. The record's lines go to the disk together, with a batch's at its flush.
    std::vector<std::function<void()>> afterCommit;
    QStringList recordLines;
    // Closed when its thread ends, while Qt's table of connections is still there (the lanes
    // are joined before the application goes, the main thread's objects go before any static
    // one); a thread that ends after it, among the statics, leaves the file to the process's
    // end, which SQLite's log survives.
    ~GuardConnection();
};
thread_local GuardConnection t_guardConnection;
// Whether Qt's table of connections may be gone: a static made after its first use goes before
// it does, and takes the lock a closing connection holds, so a thread that outlived the lanes'
// join and ends while the statics go either closes before the table goes or leaves its file.
std::mutex g_connectionTableLock;
bool g_connectionTableGone = false;
struct ConnectionTableWatch {
    ~ConnectionTableWatch() {
        const std::lock_guard lock(g_connectionTableLock);
        g_connectionTableGone = true;
    }
};
void watchConnectionTable() { static const ConnectionTableWatch watch; }
GuardConnection::~GuardConnection() {
    const std::lock_guard lock(g_connectionTableLock);
    if (g_connectionTableGone)
        (void)db.release();
    else
        db.reset();
}
// Bumped by the reset: every thread's connection is opened anew at its next use.
std::atomic<int> g_guardGeneration{0};

void closeConnection(GuardConnection& c) {
    c.db.reset();
    c.path.clear();
    c.seenTableReady = false;
    c.handTableReady = false;
    c.jobTableReady = false;
    c.registrationTableReady = false;
    c.unsettledTableReady = false;
    c.ownValueTableReady = false;
    c.writing = false;
    c.afterCommit.clear();
    c.recordLines.clear();
}

const GlobalReset resetGuardConnection("print-once connection", [] {
    ++g_guardGeneration;
    closeConnection(t_guardConnection);
});

// Another writer of the file (the print spool's thread, another poll) waits for the open
// transaction rather than failing at once.
const QString kGuardConnectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");

// The previous version kept a telephone registration's mark by its phone (a_reg): each such
// mark becomes a pending mark of its own, which the polls settle as they settle those noted
// here, and the old table goes in the same transaction, so no mark is taken over twice.
void takeOverPhoneMarksByPhone(JetDatabase& db) {
    std::unique_ptr<JetRecordset> rs;
    if (!JetOpenRST(db, rs, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'a_reg'"),
                    dbOpenDynaset, 0, 0, false, QString(), {}))
        return;
    const bool old = !rs->EOF_();
    rs->Close();
    if (!old) return;
    int affected = 0;
    if (!JetExec(db, QStringLiteral("BEGIN IMMEDIATE"), 0, affected)) return;
    // Another thread may have taken them over meanwhile: then the select below fails and all
    // is rolled back.
    int marks = 0;
    const bool moved =
        JetExec(db, QString::fromLatin1(kRegistrationTable), 0, affected) &&
        JetExec(db,
                QStringLiteral("INSERT OR IGNORE INTO a_tel (o_key, o_type, o_phone, o_before, o_order, o_taken, o_time) "
                               "SELECT 'a_reg ' || o_type || ' ' || o_phone, o_type, o_phone, o_before, '', 0, "
                               "COALESCE(o_time, '') FROM a_reg"),
                0, marks) &&
        JetExec(db, QStringLiteral("DROP TABLE a_reg"), 0, affected) && JetExec(db, QStringLiteral("COMMIT"), 0, affected);
    if (moved) {
        WriteLog(QStringLiteral("I)") + kPrintGuardObject + QStringLiteral("->이전 판의 전화주문 표시 ") +
                 QString::number(marks) + QStringLiteral("건을 옮김"));
        return;
    }
    JetExec(db, QStringLiteral("ROLLBACK"), 0, affected);
}

bool tableExists(JetDatabase& db, const QString& table) {
    std::unique_ptr<JetRecordset> rs;
    if (!JetOpenRST(db, rs, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"),
                    dbOpenDynaset, 0, 0, false, QString(), {table}))
        return false;
    const bool exists = !rs->EOF_();
    rs->Close();
    return exists;
}

// `read`, where given, says whether the table could be asked at all (false: the answer is no).
bool tableHasColumn(JetDatabase& db, const QString& table, const QString& column, bool* read = nullptr) {
    std::unique_ptr<JetRecordset> rs;
    const bool asked = JetOpenRST(db, rs, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = ?"), dbOpenDynaset,
                                  0, 0, false, QString(), {table, column});
    if (read) *read = asked;
    if (!asked) return false;
    const bool has = !rs->EOF_();
    rs->Close();
    return has;
}

// The previous version kept registrations and outcomes for no store in particular: a file of it
// gets the store's column for its marks (theirs stays "", a store's that is not known), and its
// kept outcomes move to the table kept by store, under "" too, the old table going in the same
// transaction. A registration kept for no store goes to the store the program folder last logged
// in to (claimStorelessRegistrations).
void takeOverStorelessRegistrations(JetDatabase& db) {
    const bool oldMarks = tableExists(db, QStringLiteral("a_tel")) && !tableHasColumn(db, QStringLiteral("a_tel"), QStringLiteral("o_store"));
    const bool oldKept = tableExists(db, QStringLiteral("a_telcheck"));
    if (!oldMarks && !oldKept) return;
    int affected = 0;
    if (!JetExec(db, QStringLiteral("BEGIN IMMEDIATE"), 0, affected)) return;
    // Another thread may have taken them over meanwhile: then a step below fails and all is
    // rolled back.
    bool moved = true;
    if (oldMarks)
        moved = JetExec(db, QStringLiteral("ALTER TABLE a_tel ADD COLUMN o_store TEXT NOT NULL DEFAULT ''"), 0, affected);
    int kept = 0;
    if (moved && oldKept)
        moved = JetExec(db, QString::fromLatin1(kUnsettledTable), 0, affected) &&
                JetExec(db,
                        QStringLiteral("INSERT OR IGNORE INTO a_telkept (o_store, o_board, o_phone, o_typed, o_day, "
                                       "o_listed, o_nameless, o_facts, o_mark, o_time) SELECT '', o_board, o_phone, "
                                       "o_typed, o_day, o_listed, o_nameless, o_facts, o_mark, o_time FROM a_telcheck"),
                        0, kept) &&
                JetExec(db, QStringLiteral("DROP TABLE a_telcheck"), 0, affected);
    if (moved && JetExec(db, QStringLiteral("COMMIT"), 0, affected)) {
        if (oldKept)
            WriteLog(QStringLiteral("I)") + kPrintGuardObject + QStringLiteral("->이전 판의 결과를 모르는 전화주문 ") +
                     QString::number(kept) + QStringLiteral("건을 옮김"));
        return;
    }
    JetExec(db, QStringLiteral("ROLLBACK"), 0, affected);
}

// This thread's open connection, making the database first when it is missing; the
// open's own failure lines go to the log, this routine's to the debug trace as before.
// Nothing is kept after a failed open: the next call tries again.
JetDatabase* guardDatabase(const QString& routine) {
    GuardConnection& c = t_guardConnection;
    const QString path = PrintOnceDatabasePath();
    if (c.db && (c.generation != g_guardGeneration.load() || c.path != path)) closeConnection(c);
    if (c.db) return c.db.get();
    const QFileInfo info(path);
    const bool missing = !info.exists() || (info.isFile() && info.size() == 0);
    std::unique_ptr<JetDatabase> db;
    if ((missing && !createDatabase(path)) || !JetOpenDB(db, path, false, false, kGuardConnectOptions)) {
        MsgDebug(QStringLiteral("E)") + kPrintGuardObject + QStringLiteral("->") + routine + QStringLiteral(" DB OPEN Error: '") +
                 path + QLatin1Char('\''));
        return nullptr;
    }
    int affected = 0;
    // Kept in the file: a file that cannot take the log still works with its rollback journal.
    JetExec(*db, QStringLiteral("PRAGMA journal_mode=WAL"), 0, affected);
    JetExec(*db, QStringLiteral("PRAGMA synchronous=FULL"), 0, affected);
    takeOverPhoneMarksByPhone(*db);
    takeOverStorelessRegistrations(*db);
    watchConnectionTable();
    c.db = std::move(db);
    c.path = path;
    c.generation = g_guardGeneration.load();
    return c.db.get();
}

bool exec(JetDatabase& db, const QString& sql, const QVariantList& binds) {
    int affected = 0;
    return JetExec(db, sql, 0, affected, binds);
}

// The record's lines owed so far, to the disk with one sync; a batch writes them with its jobs'.
void appendOwedRecordLines() {
    GuardConnection& c = t_guardConnection;
    if (c.batches == 0 && !c.recordLines.isEmpty())
        AppendSlipRecordLines(g_Shell.g_PrintJobFolder, std::exchange(c.recordLines, {}));
}

// Commits what this thread's connection has written so far; what fails to commit is rolled
// back (the set kept for the run still holds the marks), and the file work it owed is dropped.
// False when the commit failed.
bool commitWrites() {
    GuardConnection& c = t_guardConnection;
    bool committed = true;
    if (c.writing && c.db) {
        c.writing = false;
        committed = exec(*c.db, QStringLiteral("COMMIT"), {});
        if (!committed) exec(*c.db, QStringLiteral("ROLLBACK"), {});
    }
    if (!committed) {
        // What the files would say was rolled back with the rows.
        c.afterCommit.clear();
        c.recordLines.clear();
        return false;
    }
    for (const std::function<void()>& then : std::exchange(c.afterCommit, {})) then();
    appendOwedRecordLines();
    return true;
}

// File work owed by the writes: once they are committed, or now when no transaction is open.
void afterWrites(std::function<void()> then) {
    GuardConnection& c = t_guardConnection;
    if (c.writing)
        c.afterCommit.push_back(std::move(then));
    else
        then();
}
void owedRecordLine(const QString& line) {
    t_guardConnection.recordLines.append(line);
    if (!t_guardConnection.writing) appendOwedRecordLines();
}

// Joins the open transaction, or begins one; true when the caller's scope is to end it (no
// batch is open to end it at its flush).
bool beginGuardWrites(JetDatabase& db) {
    GuardConnection& c = t_guardConnection;
    if (c.writing) return false;
    // A transaction that cannot begin leaves each statement to commit on its own.
    c.writing = exec(db, QStringLiteral("BEGIN IMMEDIATE"), {});
    return c.writing && c.batches == 0;
}

// The writes of one guard call: they join the open transaction, or begin one that ends
// with the call, or, inside a batch, with the batch's flush.
class GuardWrites {
public:
    explicit GuardWrites(JetDatabase& db) : m_ends(beginGuardWrites(db)) {}
    ~GuardWrites() {
        if (m_ends) commitWrites();
    }
    GuardWrites(const GuardWrites&) = delete;
    GuardWrites& operator=(const GuardWrites&) = delete;

private:
    bool m_ends = false;
};

bool openRows(JetDatabase& db, std::unique_ptr<JetRecordset>& rs, const QString& sql, const QVariantList& binds,
              const QString& routine) {
    if (JetOpenRST(db, rs, sql, dbOpenDynaset, 0, 0, false, QString(), binds)) return true;
    MsgDebug(QStringLiteral("E)") + kPrintGuardObject + QStringLiteral("->") + routine + QStringLiteral(" RS OPEN Error: \r\n") +
             sql);
    return false;
}

// The database with a table that files made before it existed get when it is first needed.
JetDatabase* databaseWithTable(const QString& routine, const char* createTable, bool GuardConnection::*ready) {
    JetDatabase* db = guardDatabase(routine);
    if (!db || t_guardConnection.*ready) return db;
    if (!exec(*db, QString::fromLatin1(createTable), {})) return nullptr;
    t_guardConnection.*ready = true;
    return db;
}
JetDatabase* seenStepsDatabase(const QString& routine) {
    return databaseWithTable(routine, kSeenTable, &GuardConnection::seenTableReady);
}
JetDatabase* handMovesDatabase(const QString& routine) {
    return databaseWithTable(routine, kHandTable, &GuardConnection::handTableReady);
}
JetDatabase* jobsDatabase(const QString& routine) {
    GuardConnection& c = t_guardConnection;
    const bool ready = c.jobTableReady;
    JetDatabase* db = databaseWithTable(routine, kJobTable, &GuardConnection::jobTableReady);
    if (!db || ready) return db;
    // A table made before the jobs named their store gets the column; its rows name none.
    bool read = false;
    const bool has = tableHasColumn(*db, QStringLiteral("a_job"), QStringLiteral("o_store"), &read);
    if (!read) {
        MsgDebug(QStringLiteral("E)") + kPrintGuardObject + QStringLiteral("->") + routine +
                 QStringLiteral(" RS OPEN Error: \r\n") + QStringLiteral("pragma_table_info('a_job')"));
        c.jobTableReady = false;
        return nullptr;
    }
    if (!has && !exec(*db, QStringLiteral("ALTER TABLE a_job ADD COLUMN o_store TEXT"), {})) {
        c.jobTableReady = false;
        return nullptr;
    }
    return db;
}
JetDatabase* registrationsDatabase(const QString& routine) {
    return databaseWithTable(routine, kRegistrationTable, &GuardConnection::registrationTableReady);
}
JetDatabase* unsettledDatabase(const QString& routine) {
    return databaseWithTable(routine, kUnsettledTable, &GuardConnection::unsettledTableReady);
}
JetDatabase* ownValuesDatabase(const QString& routine) {
    return databaseWithTable(routine, kOwnValueTable, &GuardConnection::ownValueTableReady);
}

// Stored in the transaction that holds the slip's mark.
void recordQueuedJob(const QString& name, int orderType, int slipKind, const QString& orderNo, const QString& store) {
    JetDatabase* db = jobsDatabase(QStringLiteral("QueueSlipOnce"));
    if (!db) return;
    const GuardWrites writes(*db);
    exec(*db,
         QStringLiteral("INSERT OR REPLACE INTO a_job (o_name, o_type, o_code, o_kind, o_time, o_store) "
                        "VALUES (?, ?, ?, ?, ?, ?)"),
         {name, orderType, orderNo, slipKind, WallNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), store});
}

void forgetJobs(const QStringList& names, const QString& routine) {
    if (names.isEmpty()) return;
    JetDatabase* db = jobsDatabase(routine);
    if (!db) return;
    const GuardWrites writes(*db);
    for (const QString& name : names) exec(*db, QStringLiteral("DELETE FROM a_job WHERE o_name = ?"), {name});
}

QString flagColumn(int slipKind) { return slipKind == 0 ? QStringLiteral("o_prn_a") : QStringLiteral("o_prn_b"); }

// Whether a stored mark may lack its job file: from the start of a run until a restore has
// gone through, and again once a job file could not be written (its mark and job row are
// taken back in the same step, which may fail too).
std::atomic<bool> g_restoreNeeded{true};
// What a batch could not make durable: the record's lines of its jobs, the names of its job
// files. The restore at the next poll tries again.
std::atomic<bool> g_recordLinesOwed{false};
std::atomic<bool> g_folderSyncOwed{false};
const GlobalReset resetRestoreNeeded("queued-job restore", [] {
    g_restoreNeeded = true;
    g_recordLinesOwed = false;
    g_folderSyncOwed = false;
});
void owe(std::atomic<bool>& owed) {
    owed = true;
    g_restoreNeeded = true;
}

// The notice of a print record set aside at start, until the print spool shows it.
struct RenewedRecord {
    QMutex lock;
    QString notice;
};
RenewedRecord& renewedRecord() {
    static RenewedRecord r;
    return r;
}
const GlobalReset resetRenewedRecord("renewed print record", [] {
    QMutexLocker locked(&renewedRecord().lock);
    renewedRecord().notice.clear();
});

// SQLite's answers that say the file itself cannot serve: a statement its tables do not
// take, a read-only or unopenable file, damage, or no database at all. Being busy, out of
// memory or out of disk says nothing against the file.
bool faultOfTheFile(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    if (!ok) return false;
    for (const int fault : {1 /* ERROR */, 8 /* READONLY */, 11 /* CORRUPT */, 14 /* CANTOPEN */, 19 /* CONSTRAINT */,
                            20 /* MISMATCH */, 26 /* NOTADB */})
        if (code == fault) return true;
    return false;
}

// Why the file at path cannot be the print-once database: every table read and written as
// the guard does (the writes rolled back). "" when it can, or when nothing shows it cannot.
QString printRecordFault(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return QString();
    if (!info.isFile()) return QStringLiteral("파일이 아닙니다");
    if (info.size() == 0) return QString();  // made anew when first needed, as a missing one
    const QString connection = QStringLiteral("volna-check");
    QString fault;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(kGuardConnectOptions);
        if (!db.open()) {
            if (faultOfTheFile(db.lastError())) fault = db.lastError().text();
        } else {
            QSqlQuery q(db);
            const char* const probe[] = {
                "SELECT count(*) FROM sqlite_master",
                kSeenTable,
                kHandTable,
                kJobTable,
                kRegistrationTable,
                "SELECT ID, o_paper_no, o_date, o_gettime, o_code, o_type, o_prn_a, o_prn_b FROM a_order LIMIT 1",
                "SELECT o_type, o_code, o_step, o_time FROM a_seen LIMIT 1",
                "SELECT o_type, o_code, o_step, o_time FROM a_hand LIMIT 1",
                "SELECT o_name, o_type, o_code, o_kind, o_time FROM a_job LIMIT 1",
                "SELECT o_key, o_type, o_phone, o_before, o_order, o_taken, o_time FROM a_tel LIMIT 1",
                "BEGIN IMMEDIATE",
                "INSERT INTO a_order (o_paper_no, o_date, o_gettime, o_code, o_type, o_prn_a, o_prn_b) "
                "VALUES (0, '', '', '', -1, 0, 0)",
                "INSERT OR REPLACE INTO a_seen (o_type, o_code, o_step, o_time) VALUES (-1, '', 0, '')",
                "INSERT OR REPLACE INTO a_hand (o_type, o_code, o_step, o_time) VALUES (-1, '', 0, '')",
                "INSERT OR REPLACE INTO a_job (o_name, o_type, o_code, o_kind, o_time) VALUES ('', -1, '', -1, '')",
                "INSERT OR REPLACE INTO a_tel (o_key, o_type, o_phone, o_before, o_order, o_taken, o_time) "
                "VALUES ('', -1, '', '', '', 0, '')",
                "ROLLBACK",
                "PRAGMA quick_check(1)",
            };
            for (const char* statement : probe) {
                if (q.exec(QString::fromLatin1(statement))) continue;
                if (faultOfTheFile(q.lastError())) fault = q.lastError().text();
                break;
            }
            if (fault.isEmpty() && q.isActive() && q.next() && q.value(0).toString() != QStringLiteral("ok"))
                fault = q.value(0).toString();
            q.finish();
            // A check cut short leaves nothing written (with none open this does nothing).
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return fault;
}

}  // namespace

QString PrintOnceDatabasePath() { return JoinPath(ProgramFolder(), QStringLiteral("VolnA.mdb")); }

QString SetAsideUnreadablePrintRecord() {
    const QString path = PrintOnceDatabasePath();
    const QString fault = printRecordFault(path);
    if (fault.isEmpty()) return QString();
    closeConnection(t_guardConnection);
    ++g_guardGeneration;
    // Beside it, named by the date and time: "VolnA_20261213_101500.mdb".
    const QString base = JoinPath(ProgramFolder(), QStringLiteral("VolnA_") + WallNow().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    QString aside = base + QStringLiteral(".mdb");
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal")); ++n)
        aside = base + '_' + QString::number(n) + QStringLiteral(".mdb");
    const QString head = QStringLiteral("E)") + kPrintGuardObject + QStringLiteral("->VolnA.mdb ");
    // The log goes first: left behind, it would be read into the new file as if it were its own.
    bool moved = true;
    for (const QString& companion : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + companion) && !QFile::rename(path + companion, aside + companion)) moved = false;
    }
    if (!moved || !QFile::rename(path, aside)) {
        for (const QString& companion : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFileInfo::exists(aside + companion)) QFile::rename(aside + companion, path + companion);
        WriteLog(head + QStringLiteral("읽을 수 없는데 옮기지 못함: '") + path + QStringLiteral("' ") + fault);
        return QString();
    }
    WriteLog(head + QStringLiteral("읽을 수 없어 '") + aside + QStringLiteral("'(으)로 옮기고 새로 만듦: ") + fault);
    createDatabase(path);
    QMutexLocker locked(&renewedRecord().lock);
    renewedRecord().notice = QStringLiteral("전표 출력 기록(VolnA.mdb)을 읽을 수 없어 새로 만들었습니다. 이전 파일은 ") +
                             QFileInfo(aside).fileName() +
                             QStringLiteral(" 이름으로 보관했습니다.");
    return aside;
}

QString TakePrintRecordRenewalNotice() {
    QMutexLocker locked(&renewedRecord().lock);
    return std::exchange(renewedRecord().notice, QString());
}

QString SlipOrderNumber(const QString& orderNo) {
    if (orderNo.isEmpty()) return QString();
    for (const QChar c : orderNo) {
        if (c < u'0' || c > u'9') return QString();
    }
    qsizetype first = 0;
    while (first < orderNo.size() - 1 && orderNo.at(first) == u'0') ++first;
    return orderNo.mid(first);
}

QString CheckedSlipOrderNumber(const QString& routine, const QString& orderNo) {
    const QString number = SlipOrderNumber(orderNo);
    if (number.isEmpty()) {
        QString shown = orderNo;
        for (QChar& c : shown) {
            if (c.category() == QChar::Other_Control) c = u'?';
        }
        WriteLog(QStringLiteral("E)") + kPrintGuardObject + QStringLiteral("->") + routine +
                 QStringLiteral(" 주문번호가 숫자가 아니어서 건너뜀: '") + shown + QLatin1Char('\''));
    }
    return number;
}

QString Get_PaperNum(int orderType, const QString& orderNo) {
    const QString routine = QStringLiteral("Get_PaperNum");
    const QString now = WallNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString day = now.left(10);

    JetDatabase* db = guardDatabase(routine);
    if (!db) return QString();
    const QString folder = g_Shell.g_PrintJobFolder;
    // Read before the transaction begins: no other writer waits on a file read.
    LoadSlipWitnesses(folder);
    // The look-up, the new row and its number in one transaction: no other thread's call
    // can add the same order or take the same number in between.
    const GuardWrites writes(*db);
    std::unique_ptr<JetRecordset> rs;
    const QVariantList key{orderType, orderNo};
    if (!openRows(*db, rs, kLookup, key, routine)) return QString();
    if (rs->EOF_()) {
        rs->Close();
        // An order the record gave a number before the database was made anew keeps it.
        const std::optional<RecordedSlipNumber> recorded = RecordedSlipNumberOf(folder, orderType, orderNo);
        if (!exec(*db,
                  QStringLiteral("INSERT INTO a_order (o_gettime, o_date, o_code, o_type, o_paper_no) VALUES (?, ?, ?, ?, ?)"),
                  {now, recorded ? recorded->day : day, orderNo, orderType, recorded ? recorded->number : 0}))
            return QString();
        if (!openRows(*db, rs, kLookup, key, routine) || rs->EOF_()) return QString();
    }
    const qint64 id = rs->Field(QStringLiteral("ID")).toLongLong();
    qint32 paperNo = ToNumber(rs->Field(QStringLiteral("o_paper_no")));
    day = rs->Field(QStringLiteral("o_date")).toString();
    rs->Close();

    const bool assigned = paperNo == 0;
    if (assigned) {
        if (!openRows(*db, rs, kDayMaximum, {day, orderType}, routine)) return QString();
        if (!rs->EOF_()) paperNo = ToNumber(rs->Field(QStringLiteral("MaxPaperNO"))) + 1;
        rs->Close();
        // The day's numbers on paper go on, also past a database made anew that day.
        paperNo = std::max(paperNo, HighestRecordedSlipNumber(folder, day, orderType) + 1);
    }
    if (paperNo == 0) paperNo = 1;
    if (!exec(*db, QStringLiteral("UPDATE a_order SET o_paper_no = ? WHERE ID = ?"), {paperNo, id})) return QString();
    if (assigned) owedRecordLine(SlipNumberRecordLine(orderType, orderNo, day, paperNo));
    afterWrites([orderType, orderNo, day, paperNo] { NoteSlipNumberOfJob(orderType, orderNo, day, paperNo); });
    return QString::number(paperNo);
}

bool Get_PaperOut(int orderType, int slipKind, const QString& orderNo) {
    if (slipKind != 0 && slipKind != 1) return false;
    {
        QMutexLocker lock(&printGuardLock());
        const QString runKeyText = runKey(orderType, slipKind, orderNo);
        if (offeredThisRun().contains(runKeyText)) return true;
        // From here on the slip counts as offered for this run, whatever the table answers.
        offeredThisRun().insert(runKeyText);
    }

    const QString routine = QStringLiteral("Get_PaperOut");
    JetDatabase* db = guardDatabase(routine);
    if (!db) return false;
    LoadSlipWitnesses(g_Shell.g_PrintJobFolder);
    const GuardWrites writes(*db);
    Get_PaperNum(orderType, orderNo);
    std::unique_ptr<JetRecordset> rs;
    if (!openRows(*db, rs, kLookup, {orderType, orderNo}, routine) || rs->EOF_()) return false;
    const QString column = flagColumn(slipKind);
    const bool queued = ToBool(rs->Field(column));
    const qint64 id = rs->Field(QStringLiteral("ID")).toLongLong();
    rs->Close();
    if (queued) return true;
    exec(*db, QStringLiteral("UPDATE a_order SET ") + column + QStringLiteral(" = 1 WHERE ID = ?"), {id});
    return false;
}

namespace {
void offerAgain(int orderType, int slipKind, const QString& orderNo) {
    QMutexLocker lock(&printGuardLock());
    offeredThisRun().remove(runKey(orderType, slipKind, orderNo));
}
}  // namespace

void Undo_PaperOut(int orderType, int slipKind, const QString& orderNo) {
    if (slipKind != 0 && slipKind != 1) return;
    if (JetDatabase* db = guardDatabase(QStringLiteral("Undo_PaperOut"))) {
        const GuardWrites writes(*db);
        exec(*db, QStringLiteral("UPDATE a_order SET ") + flagColumn(slipKind) +
                      QStringLiteral(" = 0 WHERE o_type = ? AND o_code = ?"),
             {orderType, orderNo});
    }
    // Offered again only once the table no longer holds the mark.
    offerAgain(orderType, slipKind, orderNo);
}

// A batch of one: the mark is stored before the job file exists, also inside a batch.
SlipQueueResult QueueSlipOnce(int slipKind, int orderType, const QString& orderNo, const QString& extra) {
    bool written = true;
    SlipQueueBatch batch;
    const SlipQueueResult result = batch.queue(slipKind, orderType, orderNo, extra, [&written] { written = false; });
    batch.flush();
    return result == SlipQueueResult::Queued && !written ? SlipQueueResult::NotWritten : result;
}

SlipQueueBatch::SlipQueueBatch() {
    // The batch's look-ups of the record and the job files read nothing while its marks are open.
    m_witnessesReady = SlipWitnessesReady(g_Shell.g_PrintJobFolder);
    ++t_guardConnection.batches;
}

SlipQueueBatch::~SlipQueueBatch() {
    flush();
    if (--t_guardConnection.batches == 0) commitWrites();
}

SlipQueueResult SlipQueueBatch::queue(int slipKind, int orderType, const QString& orderNo, const QString& extra,
                                      std::function<void()> notWritten) {
    const QString number = CheckedSlipOrderNumber(QStringLiteral("QueueSlipOnce"), orderNo);
    if (number.isEmpty()) return SlipQueueResult::BadOrderNumber;
    if (!m_witnessesReady) {
        // Not yet known whether the record or a job file holds the slip: it stays owed.
        if (notWritten) notWritten();
        return SlipQueueResult::NotWritten;
    }
    if (Get_PaperOut(orderType, slipKind, number)) return SlipQueueResult::AlreadyQueued;
    // A print record made anew, or one that cannot be read, must not print a slip again: the
    // record of the automatic slips and their job files say it was queued.
    if (AutomaticSlipRecorded(g_Shell.g_PrintJobFolder, SlipJobKey(slipKind, orderType, number))) {
        WriteLog(QStringLiteral("E)") + kPrintGuardObject + QStringLiteral("->QueueSlipOnce 전표 기록이나 작업 파일에 있어 다시 넣지 않음: ") +
                     SlipJobKey(slipKind, orderType, number),
                 QStringLiteral("_PRN0"));
        return SlipQueueResult::AlreadyQueued;
    }
    const QString name = SlipJobName(QStringLiteral("QueueSlipOnce"), slipKind, orderType, number, extra, WallNow());
    // The store whose login the poll speaks for: only its login prints the slip.
    const QString store = CurrentServerAccount().loginID;
    recordQueuedJob(name, orderType, slipKind, number, store);
    m_jobs.push_back({slipKind, orderType, number, name, store, std::move(notWritten)});
    return SlipQueueResult::Queued;
}

void SlipQueueBatch::flush() {
    const bool committed = commitWrites();
    GuardConnection& c = t_guardConnection;
    QStringList recordLines = std::exchange(c.recordLines, {});
    std::vector<Job> jobs = std::exchange(m_jobs, {});
    if (!committed) {
        // The rollback took the marks and the jobs' names: a file written now would print a
        // slip that the next run marks and prints again. The slips stay owed instead.
        for (Job& job : jobs) {
            offerAgain(job.orderType, job.slipKind, job.orderNo);
            if (job.notWritten) job.notWritten();
        }
        return;
    }
    // The syncs of a poll do not grow with its slips: the job files are written aside unsynced,
    // the record's lines of them all go to the disk with one sync, and only then are the jobs
    // put under their names, which one sync of the folder makes durable. A job lost to a power
    // cut meanwhile is written again from its mark (RestoreQueuedSlipJobs).
    std::vector<const Job*> drafted, unwritten;
    for (const Job& job : jobs) {
        if (!WriteSlipJobDraft(job.name, job.store)) {
            unwritten.push_back(&job);
            continue;
        }
        drafted.push_back(&job);
        // However the finished jobs are thinned or the marks lost, the slip is not queued again.
        recordLines.append(AutomaticSlipJobRecordLine(job.name));
    }
    // Lines that did not reach the disk are owed, and go with the record's next append: the
    // jobs are put in place all the same (the record says on the status line that it cannot be
    // written, and the marks and the job files guard the slips meanwhile).
    if (!AppendSlipRecordLines(g_Shell.g_PrintJobFolder, recordLines)) owe(g_recordLinesOwed);
    bool unpublished = false;
    for (const Job* job : drafted) {
        if (PublishSlipJobDraft(job->name)) continue;
        // Marked and recorded: its file is made again from the mark.
        RemoveSlipJobDraft(job->name);
        unpublished = true;
    }
    // Names a power cut could still take: the folder is synced again before they count as written.
    if (!drafted.empty() && !SyncSlipJobFolder()) owe(g_folderSyncOwed);
    if (unpublished) g_restoreNeeded = true;
    if (unwritten.empty()) return;
    // Their marks are taken back once the files are done with.
    QStringList names;
    for (const Job* job : unwritten) {
        Undo_PaperOut(job->orderType, job->slipKind, job->orderNo);
        names.append(job->name);
    }
    forgetJobs(names, QStringLiteral("QueueSlipOnce"));
    commitWrites();
    g_restoreNeeded = true;
    for (const Job* job : unwritten)
        if (job->notWritten) job->notWritten();
}

void RestoreQueuedSlipJobs() {
    const QString routine = QStringLiteral("RestoreQueuedSlipJobs");
    // Cleared before the table is read: a job file that fails meanwhile sets it again.
    g_restoreNeeded = false;
    const auto unfinished = [] { g_restoreNeeded = true; };
    const QString folder = g_Shell.g_PrintJobFolder;
    if (folder.isEmpty()) return unfinished();
    JetDatabase* db = jobsDatabase(routine);
    std::unique_ptr<JetRecordset> rs;
    if (!db || !openRows(*db, rs, QStringLiteral("SELECT o_name, o_store FROM a_job ORDER BY o_name"), {}, routine))
        return unfinished();
    // A row of an earlier version names no store: its job is the first store's that logs in.
    QList<std::pair<QString, QString>> jobs;
    for (; !rs->EOF_(); rs->MoveNext()) jobs.append({rs->Field(0).toString(), rs->Field(1).toString()});
    rs->Close();
    QStringList finished;
    for (const auto& [name, store] : jobs) {
        // The spool moves a job by renaming it: looked for in this order, it is found in one
        // of the two places however the spool moves meanwhile.
        if (QFile::exists(JoinPath(folder, name))) continue;
        if (QFile::exists(JoinPath(JoinPath(folder, QStringLiteral("done")), name))) {
            finished.append(name);
        } else if (WriteSlipJobFile(name, JobQueuedBy::Poller, store)) {
            g_folderSyncOwed = true;
            if (!RecordAutomaticSlipJob(folder, name)) g_recordLinesOwed = true;
            WriteLog(QStringLiteral("E)") + kPrintGuardObject + QStringLiteral("->") + routine +
                         QStringLiteral(" 표시된 전표의 작업 파일이 없어 다시 만듦: ") + name,
                     QStringLiteral("_PRN0"));
        } else {
            unfinished();
        }
    }
    forgetJobs(finished, routine);
    if (g_recordLinesOwed.exchange(false) && !AppendOwedSlipRecordLines(folder)) owe(g_recordLinesOwed);
    if (g_folderSyncOwed.exchange(false) && !SyncSlipJobFolder()) owe(g_folderSyncOwed);
}

void RestoreQueuedSlipJobsWhenNeeded() {
    if (g_restoreNeeded) RestoreQueuedSlipJobs();
}

void ForgetQueuedSlipJob(const QString& name) {
    // A job that no poll queued (a print command's) has no row, and no file need be made for it.
    if (!t_guardConnection.db && !QFileInfo::exists(PrintOnceDatabasePath())) return;
    forgetJobs({name}, QStringLiteral("ForgetQueuedSlipJob"));
}

std::optional<OrderStep> SeenOrderStep(int orderType, const QString& orderNo) {
    const QString key = seenKey(orderType, orderNo);
    const auto known = [](int step) { return step < 0 ? std::nullopt : std::optional<OrderStep>(OrderStep(step)); };
    {
        QMutexLocker locked(&seenThisRun().lock);
        const auto it = seenThisRun().steps.constFind(key);
        if (it != seenThisRun().steps.constEnd()) return known(*it);
    }
    const QString routine = QStringLiteral("SeenOrderStep");
    JetDatabase* db = seenStepsDatabase(routine);
    std::unique_ptr<JetRecordset> rs;
    // Unread, the order counts as unseen now and the table is asked again at the next poll.
    if (!db ||
        !openRows(*db, rs, QStringLiteral("SELECT o_step FROM a_seen WHERE o_type = ? AND o_code = ?"),
                  {orderType, orderNo}, routine))
        return std::nullopt;
    int step = -1;
    if (!rs->EOF_()) {
        const int stored = rs->Field(0).toInt();
        if (stored >= int(OrderStep::Waiting) && stored <= int(OrderStep::Done)) step = stored;
    }
    rs->Close();
    QMutexLocker locked(&seenThisRun().lock);
    // A step remembered meanwhile by another caller is newer than the one read.
    QHash<QString, int>& steps = seenThisRun().steps;
    if (!steps.contains(key)) steps.insert(key, step);
    return known(steps.value(key));
}

void RememberOrderStep(int orderType, const QString& orderNo, OrderStep step) {
    const QString key = seenKey(orderType, orderNo);
    {
        QMutexLocker locked(&seenThisRun().lock);
        QHash<QString, int>& steps = seenThisRun().steps;
        if (steps.value(key, -1) == int(step)) return;
        steps.insert(key, int(step));
    }
    const QString now = WallNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    JetDatabase* db = seenStepsDatabase(QStringLiteral("RememberOrderStep"));
    if (!db) return;
    const GuardWrites writes(*db);
    exec(*db, QStringLiteral("INSERT OR REPLACE INTO a_seen (o_type, o_code, o_step, o_time) VALUES (?, ?, ?, ?)"),
         {orderType, orderNo, int(step), now});
}

namespace {
// A note serves the poll that next meets its order, which a poll does within seconds while the
// program runs; one a day old belongs to an order no poll met on its road since (cancelled
// elsewhere, gone from the list), and owes nothing any more.
constexpr int kHandNoteDays = 1;
QString handNoteCutoff() { return WallNow().addDays(-kHandNoteDays).toString(kStampFormat); }

// The table's notes join this run's once, and the notes past use leave it then: the table is small,
// and the poll asks of every order.
void readHandMoves() {
    {
        QMutexLocker locked(&handMoves().lock);
        if (handMoves().tableRead) return;
    }
    const QString routine = QStringLiteral("HandMoveFrom");
    JetDatabase* db = handMovesDatabase(routine);
    if (!db) return;
    const QString cutoff = handNoteCutoff();
    {
        const GuardWrites writes(*db);
        exec(*db, QStringLiteral("DELETE FROM a_hand WHERE o_time < ?"), {cutoff});
    }
    std::unique_ptr<JetRecordset> rs;
    // Unread, this run's notes stand alone and the table is asked again at the next look.
    if (!openRows(*db, rs, QStringLiteral("SELECT o_type, o_code, o_step, o_time FROM a_hand WHERE o_time >= ?"), {cutoff},
                  routine))
        return;
    QHash<QString, HandNote> stored;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int step = rs->Field(2).toInt();
        if (step >= int(OrderStep::Waiting) && step < int(OrderStep::Done))
            stored.insert(seenKey(rs->Field(0).toInt(), rs->Field(1).toString()), {step, rs->Field(3).toString()});
    }
    rs->Close();
    QMutexLocker locked(&handMoves().lock);
    if (handMoves().tableRead) return;
    // A note of this run is newer than the table's.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!handMoves().steps.contains(it.key())) handMoves().steps.insert(it.key(), it.value());
    handMoves().tableRead = true;
}

// The order's note, where one of use waits (under the lock).
HandNote* liveHandNote(const QString& key) {
    const auto it = handMoves().steps.find(key);
    if (it == handMoves().steps.end()) return nullptr;
    // Past use in a long run: the table's row goes at the next note or start.
    if (it->at < handNoteCutoff()) {
        handMoves().steps.erase(it);
        return nullptr;
    }
    return &*it;
}
}  // namespace

std::optional<OrderStep> HandMoveFrom(int orderType, const QString& orderNo) {
    readHandMoves();
    QMutexLocker locked(&handMoves().lock);
    const HandNote* note = liveHandNote(seenKey(orderType, orderNo));
    if (!note) return std::nullopt;
    return OrderStep(note->step);
}

quint64 HandMovesMark() {
    QMutexLocker locked(&handMoves().lock);
    return handMoves().moves;
}

bool NoteHandMove(int orderType, const QString& orderNo, OrderStep from) {
    readHandMoves();
    const QString now = WallNow().toString(kStampFormat);
    {
        QMutexLocker locked(&handMoves().lock);
        const quint64 move = ++handMoves().moves;
        const QString key = seenKey(orderType, orderNo);
        // A chain of moves before a poll owes the slips from the first one's step: an earlier note
        // stays, and this move keeps it from a poll that read the order before it (ForgetHandMove). A
        // poll that saw the order where this move found it owes those slips already, but only a note
        // makes the poll that meets it finished read it at all.
        if (HandNote* note = liveHandNote(key); note && note->step <= int(from)) {
            note->lastMove = move;
            return false;
        }
        handMoves().steps.insert(key, {int(from), now, move});
    }
    JetDatabase* db = handMovesDatabase(QStringLiteral("NoteHandMove"));
    if (!db) return true;
    const GuardWrites writes(*db);
    exec(*db, QStringLiteral("DELETE FROM a_hand WHERE o_time < ?"), {handNoteCutoff()});
    exec(*db, QStringLiteral("INSERT OR REPLACE INTO a_hand (o_type, o_code, o_step, o_time) VALUES (?, ?, ?, ?)"),
         {orderType, orderNo, int(from), now});
    return true;
}

void ForgetHandMove(int orderType, const QString& orderNo, OrderStep from, std::optional<quint64> pollBegan) {
    {
        QMutexLocker locked(&handMoves().lock);
        const QString key = seenKey(orderType, orderNo);
        const auto it = handMoves().steps.find(key);
        if (it != handMoves().steps.end()) {
            // A later press may have noted an earlier step meanwhile: that note stays.
            if (it->step != int(from)) return;
            // A move made since the poll began is one the poll's reading of the order may not show.
            if (pollBegan && it->lastMove > *pollBegan) return;
            handMoves().steps.erase(it);
        }
    }
    JetDatabase* db = handMovesDatabase(QStringLiteral("ForgetHandMove"));
    if (!db) return;
    const GuardWrites writes(*db);
    exec(*db, QStringLiteral("DELETE FROM a_hand WHERE o_type = ? AND o_code = ? AND o_step = ?"),
         {orderType, orderNo, int(from)});
}

HandMoveNote::HandMoveNote(int orderType, qint32 orderNo, const QString& from, const QString& to)
    : m_orderType(orderType), m_orderNo(QString::number(orderNo)) {
    const std::optional<OrderStep> fromStep = OrderStepOf(orderType, from);
    // A move to the end (picked up, completed) keeps its step like any other: the poll that meets
    // the order finished owes it the slips of the steps it was moved through.
    const std::optional<OrderStep> toStep = OwnOrderStepOf(orderType, to);
    if (fromStep && toStep && *fromStep < *toStep && NoteHandMove(orderType, m_orderNo, *fromStep)) m_noted = fromStep;
}

void HandMoveNote::refused() {
    if (m_noted) ForgetHandMove(m_orderType, m_orderNo, *std::exchange(m_noted, std::nullopt));
}

PrintGuardTransaction::PrintGuardTransaction() {
    if (JetDatabase* db = guardDatabase(QStringLiteral("PrintGuardTransaction"))) m_ends = beginGuardWrites(*db);
}

PrintGuardTransaction::~PrintGuardTransaction() {
    if (m_ends) commitWrites();
}

namespace {

// An empty text is bound as text, never as NULL, which the table's columns refuse.
QVariant textValue(const QString& text) { return text.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(text); }

// The marks of this run: the database's twin, so a registration noted while the file fails
// still counts for the run. Marks used up or dropped stay gone whatever the file says.
struct RunRegistrations {
    QMutex lock;
    QHash<QString, PhoneRegistration> marks;
    QSet<QString> gone;
    // The login what an earlier version kept for no store was last given out under ("" for none).
    QString storelessClaimedFor;
};
RunRegistrations& runRegistrations() {
    static RunRegistrations r;
    return r;
}
const GlobalReset resetRunRegistrations("telephone registrations", [] {
    QMutexLocker locked(&runRegistrations().lock);
    runRegistrations().marks.clear();
    runRegistrations().gone.clear();
    runRegistrations().storelessClaimedFor.clear();
});

// The telephone marks and kept outcomes an earlier version kept for no store become the store's
// the program folder last logged in to (`a_login`; where none is recorded, the store logging in
// now: the first login after that version, as its print jobs go); no other store ever finds them.
// `recordLogin`: this login is then the folder's last. Looked for once a run for each login, and
// written only where there is something to write.
void claimStorelessRegistrations(JetDatabase& db, const QString& login, const QString& routine, bool recordLogin = false) {
    if (login.isEmpty()) return;
    {
        QMutexLocker locked(&runRegistrations().lock);
        if (!recordLogin && runRegistrations().storelessClaimedFor == login) return;
    }
    // False where the query cannot be read.
    const auto firstRow = [&](const QString& sql, QString& value) {
        std::unique_ptr<JetRecordset> rs;
        if (!openRows(db, rs, sql, {}, routine)) return false;
        if (!rs->EOF_()) value = rs->Field(0).toString();
        rs->Close();
        return true;
    };
    QStringList storeless;
    for (const QString& table : {QStringLiteral("a_telkept"), QStringLiteral("a_tel")}) {
        QString any;
        if (tableExists(db, table) && tableHasColumn(db, table, QStringLiteral("o_store")) &&
            !firstRow(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE o_store = '' LIMIT 1"), any))
            return;
        if (!any.isEmpty()) storeless << table;
    }
    QString last;
    if (tableExists(db, QStringLiteral("a_login")) &&
        !firstRow(QStringLiteral("SELECT o_store FROM a_login WHERE o_slot = 1"), last))
        return;
    bool done = true;
    if (!storeless.isEmpty() || (recordLogin && last != login)) {
        const GuardWrites writes(db);
        const QString owner = last.isEmpty() ? login : last;
        int given = 0;
        for (const QString& table : storeless) {
            int affected = 0;
            done = JetExec(db, QStringLiteral("UPDATE OR IGNORE ") + table + QStringLiteral(" SET o_store = ? WHERE o_store = ''"),
                           0, affected, {owner}) && done;
            given += affected;
        }
        if (recordLogin)
            done = exec(db, QString::fromLatin1(kLoginTable), {}) &&
                   exec(db, QStringLiteral("INSERT OR REPLACE INTO a_login (o_slot, o_store, o_time) VALUES (1, ?, ?)"),
                        {login, WallNow().toString(kStampFormat)}) && done;
        if (given > 0)
            WriteLog(QStringLiteral("I)") + kPrintGuardObject + QStringLiteral("->이전 판이 매장 없이 남긴 전화주문 ") +
                     QString::number(given) + QStringLiteral("건을 마지막으로 로그인한 매장(") + owner +
                     QStringLiteral(")의 것으로 둠"));
    }
    if (!done) return;
    QMutexLocker locked(&runRegistrations().lock);
    runRegistrations().storelessClaimedFor = login;
}

}  // namespace

void NoteStoreLogin(const QString& login) {
    const QString routine = QStringLiteral("NoteStoreLogin");
    if (JetDatabase* db = guardDatabase(routine)) claimStorelessRegistrations(*db, login, routine, true);
}

QString NotePhoneRegistration(int orderType, const QString& phoneDigits, const QSet<QString>& before) {
    PhoneRegistration mark;
    mark.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    mark.orderType = orderType;
    mark.phoneDigits = phoneDigits;
    mark.store = CurrentServerAccount().loginID;
    for (const QString& num : before) mark.before.insert(SlipOrderNumber(num.trimmed()));
    mark.noted = WallNow();
    {
        QMutexLocker locked(&runRegistrations().lock);
        runRegistrations().marks.insert(mark.key, mark);
    }
    QStringList numbers(mark.before.cbegin(), mark.before.cend());
    numbers.sort();
    if (JetDatabase* db = registrationsDatabase(QStringLiteral("NotePhoneRegistration"))) {
        const GuardWrites writes(*db);
        exec(*db,
             QStringLiteral("INSERT INTO a_tel (o_key, o_type, o_phone, o_before, o_order, o_taken, o_time, o_store) "
                            "VALUES (?, ?, ?, ?, '', 0, ?, ?)"),
             {mark.key, orderType, textValue(phoneDigits), textValue(numbers.join(',')), mark.noted.toString(kStampFormat),
              textValue(mark.store)});
    }
    return mark.key;
}

void SetPhoneRegistrationOrder(const QString& key, const QString& orderNo) {
    if (key.isEmpty()) return;
    {
        QMutexLocker locked(&runRegistrations().lock);
        const auto it = runRegistrations().marks.find(key);
        if (it != runRegistrations().marks.end() && it->orderNo.isEmpty()) {
            it->taken = true;
            it->orderNo = orderNo;
        }
    }
    if (JetDatabase* db = registrationsDatabase(QStringLiteral("SetPhoneRegistrationOrder"))) {
        const GuardWrites writes(*db);
        // A mark settled meanwhile keeps its order.
        exec(*db, QStringLiteral("UPDATE a_tel SET o_taken = 1, o_order = ? WHERE o_key = ? AND o_order = ''"),
             {textValue(orderNo), key});
    }
    // What staff typed into it is known as theirs in that order's replies.
    if (!orderNo.isEmpty()) SetOwnValuesOrder(key, orderNo);
}

void DropPhoneRegistration(const QString& key) {
    if (key.isEmpty()) return;
    {
        QMutexLocker locked(&runRegistrations().lock);
        runRegistrations().marks.remove(key);
        runRegistrations().gone.insert(key);
    }
    if (JetDatabase* db = registrationsDatabase(QStringLiteral("DropPhoneRegistration"))) {
        const GuardWrites writes(*db);
        exec(*db, QStringLiteral("DELETE FROM a_tel WHERE o_key = ?"), {key});
    }
}

QList<PhoneRegistration> PhoneRegistrations(int orderType) {
    // Only the store logged in works its registrations (those an earlier version kept for no
    // store are given to one first); another store's wait for its login.
    const QString store = CurrentServerAccount().loginID;
    const auto ofStore = [&store](const QString& markStore) { return !store.isEmpty() && markStore == store; };
    QHash<QString, PhoneRegistration> found;
    const QString routine = QStringLiteral("PhoneRegistrations");
    // Read at every poll: a file made before the table existed has none to read, and gets it
    // only once a registration is noted.
    JetDatabase* db = guardDatabase(routine);
    if (db) claimStorelessRegistrations(*db, store, routine);
    std::unique_ptr<JetRecordset> rs;
    bool tableReady = db && t_guardConnection.registrationTableReady;
    if (db && !tableReady &&
        openRows(*db, rs, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'a_tel'"), {},
                 routine)) {
        tableReady = t_guardConnection.registrationTableReady = !rs->EOF_();
        rs->Close();
    }
    if (tableReady &&
        openRows(*db, rs,
                 QStringLiteral("SELECT o_key, o_phone, o_before, o_order, o_taken, o_time, o_store FROM a_tel "
                                "WHERE o_type = ?"),
                 {orderType}, routine)) {
        for (; !rs->EOF_(); rs->MoveNext()) {
            PhoneRegistration mark;
            mark.store = rs->Field(6).toString();
            if (!ofStore(mark.store)) continue;
            mark.key = rs->Field(0).toString();
            mark.orderType = orderType;
            mark.phoneDigits = rs->Field(1).toString();
            const QStringList before = rs->Field(2).toString().split(',', Qt::SkipEmptyParts);
            mark.before = QSet<QString>(before.cbegin(), before.cend());
            mark.orderNo = rs->Field(3).toString();
            mark.taken = ToBool(rs->Field(4));
            mark.noted = QDateTime::fromString(rs->Field(5).toString(), kStampFormat);
            found.insert(mark.key, mark);
        }
        rs->Close();
    }
    // What this run knows goes with the file: a mark it could not store, a settlement it could
    // not write, a mark it used up whose deletion is not committed yet.
    QMutexLocker locked(&runRegistrations().lock);
    for (const QString& key : runRegistrations().gone) found.remove(key);
    for (const PhoneRegistration& mark : runRegistrations().marks) {
        if (mark.orderType != orderType || !ofStore(mark.store)) continue;
        PhoneRegistration& stored = found[mark.key];
        if (stored.key.isEmpty()) {
            stored = mark;
            continue;
        }
        stored.taken = stored.taken || mark.taken;
        if (stored.orderNo.isEmpty()) stored.orderNo = mark.orderNo;
    }
    QList<PhoneRegistration> marks = found.values();
    std::sort(marks.begin(), marks.end(), [](const PhoneRegistration& a, const PhoneRegistration& b) {
        return std::pair(a.noted, a.key) < std::pair(b.noted, b.key);
    });
    return marks;
}

namespace {

// This run's twin of the table, so an unknown outcome noted while the file fails still holds
// for the run: by store, board and phone, a kept one or none (settled).
struct UnsettledKey {
    QString store;
    int board = 0;
    QString phoneKey;
    bool operator==(const UnsettledKey& o) const { return store == o.store && board == o.board && phoneKey == o.phoneKey; }
};
size_t qHash(const UnsettledKey& k, size_t seed = 0) { return qHashMulti(seed, k.store, k.board, k.phoneKey); }
struct RunUnsettled {
    QMutex lock;
    QHash<UnsettledKey, std::optional<UnsettledRegistration>> byPhone;
};
RunUnsettled& runUnsettled() {
    static RunUnsettled r;
    return r;
}
const GlobalReset resetRunUnsettled("unsettled telephone registrations", [] {
    QMutexLocker locked(&runUnsettled().lock);
    runUnsettled().byPhone.clear();
});

}  // namespace

void KeepUnsettledRegistration(const UnsettledRegistration& kept) {
    UnsettledRegistration r = kept;
    if (r.store.isNull()) r.store = CurrentServerAccount().loginID;
    {
        QMutexLocker locked(&runUnsettled().lock);
        runUnsettled().byPhone.insert({r.store, r.board, r.phoneKey}, r);
    }
    QStringList listed(r.listed.cbegin(), r.listed.cend());
    listed.sort();
    if (JetDatabase* db = unsettledDatabase(QStringLiteral("KeepUnsettledRegistration"))) {
        const GuardWrites writes(*db);
        exec(*db,
             QStringLiteral("INSERT OR REPLACE INTO a_telkept (o_store, o_board, o_phone, o_typed, o_day, o_listed, "
                            "o_nameless, o_facts, o_mark, o_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {textValue(r.store), r.board, textValue(r.phoneKey), textValue(r.phone), textValue(r.day.toString(Qt::ISODate)),
              textValue(listed.join(',')), r.nameless, textValue(r.facts), textValue(r.mark),
              (r.noted.isValid() ? r.noted : WallNow()).toString(kStampFormat)});
    }
}

namespace {

// The kept ones the query gives (columns as below), the store's own first.
QList<UnsettledRegistration> readUnsettled(const QString& where, const QVariantList& binds, const QString& routine) {
    JetDatabase* db = unsettledDatabase(routine);
    std::unique_ptr<JetRecordset> rs;
    QList<UnsettledRegistration> found;
    if (!db || !openRows(*db, rs,
                         QStringLiteral("SELECT o_board, o_phone, o_typed, o_day, o_listed, o_nameless, o_facts, o_mark, "
                                        "o_time, o_store FROM a_telkept WHERE ") +
                             where + QStringLiteral(" ORDER BY o_store DESC"),
                         binds, routine))
        return found;
    for (; !rs->EOF_(); rs->MoveNext()) {
        UnsettledRegistration r;
        r.board = rs->Field(0).toInt();
        r.phoneKey = rs->Field(1).toString();
        r.phone = rs->Field(2).toString();
        r.day = QDate::fromString(rs->Field(3).toString(), Qt::ISODate);
        const QStringList listed = rs->Field(4).toString().split(',', Qt::SkipEmptyParts);
        r.listed = QSet<QString>(listed.cbegin(), listed.cend());
        r.nameless = rs->Field(5).toInt();
        r.facts = rs->Field(6).toString();
        r.mark = rs->Field(7).toString();
        r.noted = QDateTime::fromString(rs->Field(8).toString(), kStampFormat);
        r.store = rs->Field(9).toString();
        if (r.store.isNull()) r.store = QStringLiteral("");
        found.append(r);
    }
    rs->Close();
    return found;
}

}  // namespace

std::optional<UnsettledRegistration> UnsettledRegistrationOf(int board, const QString& phoneKey) {
    // The store logged in finds its own (one an earlier version kept for no store is given to the
    // store the program folder last logged in to first); never another store's.
    const QString store = CurrentServerAccount().loginID;
    if (store.isEmpty()) return std::nullopt;
    const QString routine = QStringLiteral("UnsettledRegistrationOf");
    if (JetDatabase* db = unsettledDatabase(routine)) claimStorelessRegistrations(*db, store, routine);
    QList<UnsettledRegistration> found =
        readUnsettled(QStringLiteral("o_board = ? AND o_phone = ? AND o_store = ?"), {board, textValue(phoneKey), store}, routine);
    QMutexLocker locked(&runUnsettled().lock);
    const auto it = runUnsettled().byPhone.constFind({store, board, phoneKey});
    if (it != runUnsettled().byPhone.constEnd()) {
        if (*it) return *it;
        // Settled this run, whatever the file still says.
        return std::nullopt;
    }
    return found.isEmpty() ? std::nullopt : std::optional<UnsettledRegistration>(found.first());
}

std::optional<UnsettledRegistration> UnsettledRegistrationOfMark(const QString& mark) {
    if (mark.isEmpty()) return std::nullopt;
    {
        QMutexLocker locked(&runUnsettled().lock);
        for (auto it = runUnsettled().byPhone.cbegin(); it != runUnsettled().byPhone.cend(); ++it)
            if (*it && (*it)->mark == mark) return *it;
    }
    const QList<UnsettledRegistration> kept =
        readUnsettled(QStringLiteral("o_mark = ?"), {mark}, QStringLiteral("UnsettledRegistrationOfMark"));
    if (kept.isEmpty()) return std::nullopt;
    // One this run settled meanwhile is gone whatever the file still says.
    QMutexLocker locked(&runUnsettled().lock);
    const UnsettledRegistration& r = kept.first();
    if (runUnsettled().byPhone.contains({r.store, r.board, r.phoneKey})) return std::nullopt;
    return r;
}

QHash<QString, int> RegistrationsOfOtherStores() {
    QHash<QString, int> waiting;
    const QString store = CurrentServerAccount().loginID;
    if (store.isEmpty()) return waiting;
    const QString routine = QStringLiteral("RegistrationsOfOtherStores");
    JetDatabase* db = guardDatabase(routine);
    if (!db) return waiting;
    claimStorelessRegistrations(*db, store, routine);
    for (const QString& table : {QStringLiteral("a_tel"), QStringLiteral("a_telkept")}) {
        std::unique_ptr<JetRecordset> rs;
        if (!tableExists(*db, table) || !tableHasColumn(*db, table, QStringLiteral("o_store")) ||
            !openRows(*db, rs,
                      QStringLiteral("SELECT o_store, count(*) FROM ") + table +
                          QStringLiteral(" WHERE o_store <> '' AND o_store <> ? GROUP BY o_store"),
                      {store}, routine))
            continue;
        for (; !rs->EOF_(); rs->MoveNext()) waiting[rs->Field(0).toString()] += rs->Field(1).toInt();
        rs->Close();
    }
    return waiting;
}

void DropUnsettledRegistration(const UnsettledRegistration& kept) {
    const QString store = kept.store.isNull() ? CurrentServerAccount().loginID : kept.store;
    {
        QMutexLocker locked(&runUnsettled().lock);
        runUnsettled().byPhone.insert({store, kept.board, kept.phoneKey}, std::nullopt);
    }
    if (JetDatabase* db = unsettledDatabase(QStringLiteral("DropUnsettledRegistration"))) {
        const GuardWrites writes(*db);
        exec(*db, QStringLiteral("DELETE FROM a_telkept WHERE o_store = ? AND o_board = ? AND o_phone = ?"),
             {textValue(store), kept.board, textValue(kept.phoneKey)});
    }
}

namespace {

// The table's rows of the last days, read once a run and kept as they are written: every own
// load of an order asks for them, and this program alone writes them.
struct OwnValueRow {
    QString store;
    int board = 0;
    QString code;
    QStringList texts;
};
struct RunOwnValues {
    QMutex lock;
    bool loaded = false;
    QHash<QString, OwnValueRow> byKey;
};
RunOwnValues& runOwnValues() {
    static RunOwnValues r;
    return r;
}
const GlobalReset resetRunOwnValues("own typed values", [] {
    QMutexLocker locked(&runOwnValues().lock);
    runOwnValues().loaded = false;
    runOwnValues().byKey.clear();
});

QString ownValueCutoff() { return WallNow().addDays(-kOwnValueDays).toString(kStampFormat); }

// Under the lock.
void loadOwnValues() {
    RunOwnValues& r = runOwnValues();
    if (r.loaded) return;
    r.loaded = true;
    // Where no file was ever made, no text was noted: a board's load, which asks before it reads
    // its list, neither makes the file nor opens a connection on its lane for nothing.
    const QFileInfo file(PrintOnceDatabasePath());
    if (!file.exists() || (file.isFile() && file.size() == 0)) return;
    JetDatabase* db = ownValuesDatabase(QStringLiteral("OwnValuesOf"));
    std::unique_ptr<JetRecordset> rs;
    if (!db || !openRows(*db, rs,
                         QStringLiteral("SELECT o_key, o_store, o_board, o_code, o_texts FROM a_owntext WHERE o_time >= ?"),
                         {ownValueCutoff()}, QStringLiteral("OwnValuesOf")))
        return;
    for (; !rs->EOF_(); rs->MoveNext()) {
        OwnValueRow row;
        row.store = rs->Field(1).toString();
        row.board = rs->Field(2).toInt();
        row.code = rs->Field(3).toString();
        row.texts = QJsonDocument::fromJson(rs->Field(4).toString().toUtf8()).toVariant().toStringList();
        // Noted this run before the table was read: this run's stands.
        if (!r.byKey.contains(rs->Field(0).toString())) r.byKey.insert(rs->Field(0).toString(), row);
    }
    rs->Close();
}

}  // namespace

void NoteOwnValues(const QString& key, int board, const QStringList& values) {
    if (key.isEmpty() || values.isEmpty()) return;
    OwnValueRow row{CurrentServerAccount().loginID, board, QString(), values};
    {
        QMutexLocker locked(&runOwnValues().lock);
        loadOwnValues();
        runOwnValues().byKey.insert(key, row);
    }
    if (JetDatabase* db = ownValuesDatabase(QStringLiteral("NoteOwnValues"))) {
        const GuardWrites writes(*db);
        exec(*db, QStringLiteral("DELETE FROM a_owntext WHERE o_time < ?"), {ownValueCutoff()});
        exec(*db,
             QStringLiteral("INSERT OR REPLACE INTO a_owntext (o_key, o_store, o_board, o_code, o_texts, o_time) "
                            "VALUES (?, ?, ?, '', ?, ?)"),
             {key, textValue(row.store), board,
              QString::fromUtf8(QJsonDocument::fromVariant(values).toJson(QJsonDocument::Compact)),
              WallNow().toString(kStampFormat)});
    }
}

void SetOwnValuesOrder(const QString& key, const QString& orderNo) {
    if (key.isEmpty() || orderNo.isEmpty()) return;
    {
        QMutexLocker locked(&runOwnValues().lock);
        loadOwnValues();
        const auto it = runOwnValues().byKey.find(key);
        if (it == runOwnValues().byKey.end()) return;
        if (it->code.isEmpty()) it->code = orderNo;
    }
    if (JetDatabase* db = ownValuesDatabase(QStringLiteral("SetOwnValuesOrder"))) {
        const GuardWrites writes(*db);
        exec(*db, QStringLiteral("UPDATE a_owntext SET o_code = ? WHERE o_key = ? AND o_code = ''"), {orderNo, key});
    }
}

void DropOwnValues(const QString& key) {
    if (key.isEmpty()) return;
    {
        QMutexLocker locked(&runOwnValues().lock);
        loadOwnValues();
        if (!runOwnValues().byKey.remove(key)) return;
    }
    if (JetDatabase* db = ownValuesDatabase(QStringLiteral("DropOwnValues"))) {
        const GuardWrites writes(*db);
        exec(*db, QStringLiteral("DELETE FROM a_owntext WHERE o_key = ?"), {key});
    }
}

QStringList OwnValuesOf(int board, const QString& orderNo) {
    QStringList values;
    if (orderNo.isEmpty()) return values;
    const QString store = CurrentServerAccount().loginID;
    QMutexLocker locked(&runOwnValues().lock);
    loadOwnValues();
    for (const OwnValueRow& row : std::as_const(runOwnValues().byKey))
        if (row.board == board && row.code == orderNo && (row.store.isEmpty() || row.store == store))
            for (const QString& v : row.texts)
                if (!values.contains(v)) values << v;
    return values;
}

QStringList OwnValuesOfBoard(int board) {
    QStringList values;
    const QString store = CurrentServerAccount().loginID;
    QMutexLocker locked(&runOwnValues().lock);
    loadOwnValues();
    for (const OwnValueRow& row : std::as_const(runOwnValues().byKey))
        if (row.board == board && (row.store.isEmpty() || row.store == store))
            for (const QString& v : row.texts)
                if (!values.contains(v)) values << v;
    return values;
}

QStringList OwnValuesOfKey(const QString& key) {
    QMutexLocker locked(&runOwnValues().lock);
    loadOwnValues();
    return runOwnValues().byKey.value(key).texts;
}
