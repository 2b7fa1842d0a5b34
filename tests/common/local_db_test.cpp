/*
 * Exercises opening a database file, opening recordsets and running statements against real SQLite
 * files in a temporary program folder. The fixture replaces the retry wait and the random source,
 * so the waits are recorded instead of slept and their lengths are known beforehand. Holder plays
 * a second program that locks the file. The tests then compare return values, recorded waits,
 * message boxes and log lines, to tell a lock, which is tried again, from errors that are reported
 * at once.
 */
#include "common/local_db.h"

#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace local_db_test {

class LocalDbTest : public TempProgramFolder {
protected:
    // The base class is set up first, before the hooks are installed. The wait hook stores through
    // this, so TearDown must withdraw it before the fixture goes away.
    void SetUp() override {
        TempProgramFolder::SetUp();
        SetJetRetryWait([this](int ms) { waits.append(ms); });
        // A fixed 0.5 gives waits of 13, 52 and 117 ms for the first three failures: 13 times 1, 4
        // and 9.
        SetJetRandom([] { return 0.5; });
    }
    void TearDown() override {
        // Background work ends while the hooks and the folder still exist.
        EndBackgroundWork();
        SetJetRetryWait(nullptr);
        SetJetRandom(nullptr);
        TempProgramFolder::TearDown();
    }
    // A database file made the way the owning areas make theirs: explicitly, with its schema.
    QString makeDb(const QString& name) {
        const QString file = path(name);
        {
            // The inner block destroys the query and the connection handle before removeDatabase;
            // Qt warns that the connection is still in use if a handle is alive at that point.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            // The primary key on orderno is what the duplicate insert in the constraint test runs
            // into.
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE a_order (orderno TEXT PRIMARY KEY, kind TEXT)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
        return file;
    }
    // Splits at line breaks, not at entries: an entry with a break inside it counts as two lines.
    QStringList logLines() const { return readAll(QFileInfo(LogFilePath(QString())).fileName()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    // Milliseconds of each wait asked for, in order. An empty list means that nothing was retried.
    QList<int> waits;
    ScopedMessageBox boxes;
};

// Another program's connection holding a lock on the file until it goes out of scope.
struct Holder {
    // The begin statement picks the lock: BEGIN EXCLUSIVE keeps others from reading and writing,
    // BEGIN IMMEDIATE takes only the right to write. The inserted row is never committed. The
    // connection name is fixed, so two holders must not live at the same time.
    Holder(const QString& file, const QString& begin) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(begin)) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO a_order VALUES ('held', 'x')")));
    }
    ~Holder() {
        {
            // The false argument keeps the lookup from opening the connection. As in makeDb, the
            // handle has to be gone before the connection is removed.
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("holder"), false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }
};

TEST(JetRetryWait, GrowsWithTheSquareOfTheFailureCountUnderTheCap) {
    // The figures fit a base of 3 to 22 ms, chosen by r, times the square of n. For n = 3 and r =
    // 0.9999 that is 22 * 9 = 198; for n = 5 it would be 22 * 25 = 550, which the cap brings down
    // to 500.
    const struct { int n; double r; int ms; } cases[] = {
        {1, 0.0, 3}, {1, 0.9999, 22}, {2, 0.0, 12}, {2, 0.9999, 88}, {3, 0.9999, 198}, {5, 0.9999, 500}, {9, 0.0, 243}};
    for (const auto& c : cases) EXPECT_EQ(JetRetryWaitMs(c.n, c.r), c.ms) << c.n << " " << c.r;
}

TEST_F(LocalDbTest, MissingFileIsReportedOnceAndNeverCreated) {
    const QString file = path(QStringLiteral("VolnA.mdb"));
    std::unique_ptr<JetDatabase> db;
    EXPECT_FALSE(JetOpenDB(db, file, false, false, QString(), QString()));
    EXPECT_EQ(db, nullptr);
    // SQLite by default creates a file that is not there when it opens it, so the absence is
    // checked explicitly.
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_EQ(boxes.box.shown[0].text, QStringLiteral("데이터베이스 '") + file +
                                           QStringLiteral("'에 접근할 수 없습니다.파일이 없거나, 네트웍이 끊긴 상태입니다."));
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::None);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    // The path is escaped because its dots and other signs would otherwise act as pattern
    // characters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[[0-9:.]+\]e\)\)JetOpenDB\[\d+/\])") +
                                   QRegularExpression::escape(file) + QStringLiteral(" 파일을 열 수 없어 Open Function 종료......$"))
                    .match(lines[0]).hasMatch()) << lines[0].toStdString();
    // A missing file is given up at the first attempt, unlike a locked one.
    EXPECT_TRUE(waits.isEmpty());
}

TEST_F(LocalDbTest, EmptyTableOpensWithNoRowsAndBoundValuesRoundTrip) {
    std::unique_ptr<JetDatabase> db;
    ASSERT_TRUE(JetOpenDB(db, makeDb(QStringLiteral("VolnA.mdb"))));
    std::unique_ptr<JetRecordset> rs;
    ASSERT_TRUE(JetOpenRST(*db, rs, QStringLiteral("a_order"), dbOpenTable));
    EXPECT_EQ(rs->RecordCount, 0);
    EXPECT_TRUE(rs->EOF_());
    rs->Close();

    int affected = -1;
    // The second value holds a quote and a whole SQL statement. Because it is bound and not pasted
    // into the text, it must come back unchanged from a table that still exists.
    for (const QString& no : {QStringLiteral("1"), QStringLiteral("2'; DROP TABLE a_order; --"), QStringLiteral("3")}) {
        ASSERT_TRUE(JetExec(*db, QStringLiteral("INSERT INTO a_order (orderno, kind) VALUES (?, ?)"), dbFailOnError,
                            affected, {no, QStringLiteral("포장")}));
        EXPECT_EQ(affected, 1);
    }
    ASSERT_TRUE(JetOpenRST(*db, rs, QStringLiteral("SELECT orderno, kind FROM a_order WHERE kind = ? ORDER BY orderno"),
                           dbOpenDynaset, 0, 0, false, QString(), {QStringLiteral("포장")}));
    // The count is complete right after opening, before any move through the rows.
    EXPECT_EQ(rs->RecordCount, 3);
    EXPECT_EQ(rs->Field(QStringLiteral("orderno")).toString(), QStringLiteral("1"));
    rs->MoveNext();
    // Fields are reached by name or by position; position 0 is orderno, the first column selected.
    // The column is text, so the rows sort by character: 1, then 2 with its tail, then 3.
    EXPECT_EQ(rs->Field(0).toString(), QStringLiteral("2'; DROP TABLE a_order; --"));
    rs->Close();
    ASSERT_TRUE(JetOpenRST(*db, rs, QStringLiteral("SELECT * FROM a_order WHERE kind = 'none'")));
    EXPECT_EQ(rs->RecordCount, 0);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(LocalDbTest, FileLockedByAnotherConnectionIsRetriedThenGivenUp) {
    const QString file = makeDb(QStringLiteral("kalVopOrder.mdb"));
    {
        // The block limits the lock to the failed open, so the file is free again for the last
        // check.
        Holder holder(file, QStringLiteral("BEGIN EXCLUSIVE"));
        std::unique_ptr<JetDatabase> db;
        EXPECT_FALSE(JetOpenDB(db, file));
        EXPECT_EQ(db, nullptr);
    }
    // Two waits mean three attempts to open; the third failure ends it without another wait.
    EXPECT_EQ(waits, (QList<int>{13, 52}));
    // Each retry line holds a line break of its own: 2 retry entries (4 lines) and the give-up line.
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 5);
    const QString head = QStringLiteral(R"(^\[[0-9:.]+\]e\)JetOpenDB\[\d+\])") + QRegularExpression::escape(file);
    EXPECT_TRUE(QRegularExpression(head + QStringLiteral(":0/13 Tries/Waits$")).match(lines[0]).hasMatch()) << lines[0].toStdString();
    const QString all = lines.join(QStringLiteral("\n"));
    // A retry entry gives the number of earlier failures, the coming wait in ms and, on its second
    // line, SQLite's error; code 5 is its busy code.
    EXPECT_TRUE(all.contains(QStringLiteral(":0/13 Tries/Waits\n(5) database is locked")));
    EXPECT_TRUE(all.contains(QStringLiteral(":1/52 Tries/Waits\n(5) database is locked")));
    EXPECT_TRUE(QRegularExpression(head + QStringLiteral(":2 Tries DONE.$")).match(lines.last()).hasMatch())
        << lines.last().toStdString();

    // Unlocked, the same file opens.
    std::unique_ptr<JetDatabase> db;
    EXPECT_TRUE(JetOpenDB(db, file));
}

TEST_F(LocalDbTest, StatementBlockedByAWriterIsTriedFourTimes) {
    const QString file = makeDb(QStringLiteral("VolnA.mdb"));
    std::unique_ptr<JetDatabase> db;
    ASSERT_TRUE(JetOpenDB(db, file));
    // The lock is taken after the database was opened, so it is the statement that is refused and
    // not the opening.
    Holder holder(file, QStringLiteral("BEGIN IMMEDIATE"));
    int affected = 77;
    const QString sql = QStringLiteral("INSERT INTO a_order (orderno, kind) VALUES (?, ?)");
    EXPECT_FALSE(JetExec(*db, sql, dbFailOnError, affected, {QStringLiteral("9"), QStringLiteral("배달")}));
    // A failed statement leaves the caller's count as it was; 77 is a value no single insert would
    // report.
    EXPECT_EQ(affected, 77);
    EXPECT_EQ(waits, (QList<int>{13, 52, 117}));
    const QString all = logLines().join(QStringLiteral("\n"));
    EXPECT_TRUE(all.contains(QStringLiteral("]") + sql + QStringLiteral(":2/117 Tries/Waits\n(5) database is locked")));
    EXPECT_TRUE(all.endsWith(QStringLiteral("]") + sql + QStringLiteral(":3 Tries DONE."))) << all.toStdString();
}

// Trying again cannot cure a duplicate key, a syntax error or an unknown table, so each gives one
// log line and no wait. The successful first insert writes none, which leaves three lines in the
// order of the calls.
TEST_F(LocalDbTest, FaultyStatementsAndConstraintsAreWrittenOnceWithoutRetry) {
    std::unique_ptr<JetDatabase> db;
    ASSERT_TRUE(JetOpenDB(db, makeDb(QStringLiteral("VolnA.mdb"))));
    int affected = 5;
    const QString insert = QStringLiteral("INSERT INTO a_order (orderno) VALUES (?)");
    ASSERT_TRUE(JetExec(*db, insert, dbFailOnError, affected, {QStringLiteral("1")}));
    EXPECT_FALSE(JetExec(*db, insert, dbFailOnError, affected, {QStringLiteral("1")}));  // primary key
    EXPECT_FALSE(JetExec(*db, QStringLiteral("INSERTT INTO a_order VALUES (1)"), dbFailOnError, affected));
    std::unique_ptr<JetRecordset> rs;
    EXPECT_FALSE(JetOpenRST(*db, rs, QStringLiteral("SELECT * FROM no_such_table")));
    EXPECT_EQ(rs, nullptr);
    EXPECT_TRUE(waits.isEmpty());
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 3);
    // 1555 is SQLite's extended code for a primary key violation; the 1 in the later lines is its
    // general error code.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("]") + insert + QStringLiteral(": (1555) UNIQUE constraint failed"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("e)JetExec[")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("INSERTT INTO a_order VALUES (1): (1) ")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("e)JetOpenRST[")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("SELECT * FROM no_such_table: (1) no such table")));
}

}  // namespace local_db_test
