/*
 * Runs the update check against a test database, from comparing versions to the history rows it
 * leaves. A check reads the published version into g_Update, weighs it against the running version
 * and the last try noted in Patch.ini, and calls the given function only when a download is due.
 * The history calls take version and program type from g_Update and store and adapter from
 * g_Shell, so the tests set these before they write or mark a row.
 */
#include "common/cp949.h"
#include "common/settings_store.h"
#include "update_fixture.h"

#include <QFileInfo>

namespace update_check_test {

// Parts compare by value, so 10 beats 9 and "01" equals "1". A missing part ranks below a zero
// one, which puts "1.2" under "1.2.0", and a part that is no number counts as 0, which makes "x.1"
// equal to "0.1".
TEST(VersionCompare, ComparesPartsAsNumbers) {
    const struct { const char* a; const char* b; int result; } cases[] = {
        {"1.10.0.1", "1.9.0.1", 1},  {"1.2", "1.2.0", -1},         {"01.2", "1.2", 0},
        {"1.0.0.10000", "1.0.0.9999", 1}, {"1.0.0.37", "1.0.0.37", 0}, {"1.0.0.1", "1.0.0.2", -1},
        {"", "1.0.0.1", -1},         {"x.1", "0.1", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.result) << c.a << " vs " << c.b;
    }
    // Three dots mean four parts; the third is fixed at 0.
    EXPECT_EQ(GetAppVersion().count(QLatin1Char('.')), 3);
    EXPECT_EQ(GetAppVersion().section(QLatin1Char('.'), 2, 2), QStringLiteral("0"));
}

class UpdateDbTest : public UpdateTestBase {
protected:
    // Rows come oldest first by P_AUTO. The tests index into this column order: 8 is P_DOWN_PROG
    // and 9 is P_DOWN_OK.
    QList<QVariantList> history() {
        return db().rows(QStringLiteral("SELECT P_TYPE, P_VERSION, P_BRANCH, P_COMP_NAME, P_MAC, P_OS, P_KIND, P_APP_PATH,"
                                        " P_DOWN_PROG, P_DOWN_OK FROM NUV_Order_PatchItemTB ORDER BY P_AUTO"));
    }
};

TEST_F(UpdateDbTest, DecisionTable) {
    const QString L = GetAppVersion();
    struct Row {
        const char* name;
        QString published;  // empty: no row
        QString version, result;  // Patch.ini; version empty: no file
        bool download;
        QString resultAfter;
    };
    // Patch.ini matters only when its version is the published one: with bumped(2) published and a
    // failure noted for bumped(1), the download still starts. When both match, no result leads to
    // another try, and only a "Success" whose version is not the running one is rewritten, to
    // "Error".
    const Row rows[] = {
        {"no published row", QString(), QString(), QString(), false, QString()},
        {"newer, never tried", bumped(1), QString(), QString(), true, QString()},
        {"newer, other version tried", bumped(2), bumped(1), QStringLiteral("Failure"), true, QStringLiteral("Failure")},
        {"same as running", L, QString(), QString(), false, QString()},
        {"withdrawn (lower)", bumped(-1), QString(), QString(), false, QString()},
        {"tried and running", L, L, QStringLiteral("Success"), false, QStringLiteral("Success")},
        {"success not running", bumped(1), bumped(1), QStringLiteral("Success"), false, QStringLiteral("Error")},
        {"failure is final", bumped(1), bumped(1), QStringLiteral("Failure"), false, QStringLiteral("Failure")},
        {"error is final", bumped(1), bumped(1), QStringLiteral("Error"), false, QStringLiteral("Error")},
        {"empty result is final", bumped(1), bumped(1), QStringLiteral(""), false, QStringLiteral("")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        db().resetUpdateTables();
        QFile::remove(PatchIniPath());
        if (!r.published.isEmpty()) {
            // Both decoys are higher than any version the table publishes, so choosing one by
            // mistake would show in g_ServerVersion.
            publish(bumped(5), QStringLiteral("1"), QStringLiteral("F"));  // not in use
            publish(bumped(6), QStringLiteral("1"), QStringLiteral("T"), QStringLiteral("B"));  // another program
            publish(r.published);
        }
        if (!r.version.isEmpty()) {
            WritePatchIni(QStringLiteral("Version"), r.version);
            WritePatchIni(QStringLiteral("Result"), r.result);
        }
        int opened = 0;
        // Starts as true so that the check has to clear it itself.
        bool mustEnd = true;
        // The function reports false, so a due download is counted but goes no further.
        EXPECT_TRUE(NUV_자동_업그레이드([&] { ++opened; return false; }, mustEnd));
        EXPECT_FALSE(mustEnd);
        EXPECT_EQ(opened, r.download ? 1 : 0);
        EXPECT_EQ(g_Update.g_ServerVersion, r.published);
        if (r.download) {
            EXPECT_EQ(g_Update.g_UpdateFileName, QStringLiteral("NuvaeOrder_Last.EXE"));
            EXPECT_EQ(g_Update.g_DownloadSize, 2048000);
        }
        // The check neither creates nor removes Patch.ini, even when it asks for a download.
        EXPECT_EQ(QFileInfo::exists(PatchIniPath()), !r.version.isEmpty());
        EXPECT_EQ(ReadPatchIni(QStringLiteral("Result")), r.resultAfter);
        EXPECT_TRUE(boxes.box.shown.isEmpty());
    }
}

// A wrong password stands in for a server that cannot be reached. The check then returns false,
// unlike the case of no newer version, which returns true.
TEST_F(UpdateDbTest, UnreachableDatabaseShowsTheBoxAndNothingElse) {
    g_Settings.WriteValue(QStringLiteral("UpdateDB"), QStringLiteral("Password"), QStringLiteral("wrong"));
    int opened = 0;
    bool mustEnd = false;
    EXPECT_FALSE(NUV_자동_업그레이드([&] { ++opened; return true; }, mustEnd));
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(mustEnd);
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_EQ(boxes.box.shown[0].text, QStringLiteral("서버에 연결할 수 없습니다!"));
    EXPECT_EQ(boxes.box.shown[0].title, QStringLiteral("패치 확인"));
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(QFileInfo::exists(PatchIniPath()));
    const QString log = readAll(QFileInfo(LogFilePath(QString())).fileName());
    EXPECT_TRUE(log.contains(QStringLiteral("] [Svr1] StartUp→NUV_GetPatchVersion\r\n")));
    // Either wording of the failure is accepted, with or without the elapsed time.
    EXPECT_TRUE(log.contains(QStringLiteral("ms 경과. 서버와 연결 실패!")) || log.contains(QStringLiteral("] [Svr1] 서버와 연결 실패!")));
    EXPECT_TRUE(log.contains(QStringLiteral("e)lib_DbAuthentication->ODBC_MySQL_CONN_OPEN[")));
    // The password in use must not reach the log, even when the connection error is written there.
    EXPECT_FALSE(log.contains(QStringLiteral("wrong")));
    EXPECT_FALSE(log.contains(QStringLiteral("vel8364")));
}

TEST_F(UpdateDbTest, DevModeAndEmptySizeSelectTheirRows) {
    publish(bumped(1));
    // Published like the row not in use in the decision table, but with "T" as its last argument:
    // development mode picks it, and normal mode falls back to bumped(1).
    publish(bumped(3), QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("A"), QStringLiteral("T"));
    g_Shell.g_DevMode = true;
    g_Update.g_ProgramType = QStringLiteral("A");
    ASSERT_TRUE(NUV_GetPatchVersion(false));
    EXPECT_EQ(g_Update.g_ServerVersion, bumped(3));

    // A row without a size publishes nothing to verify against: no download.
    g_Shell.g_DevMode = false;
    // The missing size reads back as 0. The version is still reported and the call still succeeds,
    // but nothing is opened although bumped(1) is newer.
    db().exec(QStringLiteral("UPDATE NUV_Order_PatchTB SET P_SIZE = NULL"));
    int opened = 0;
    bool mustEnd = false;
    EXPECT_TRUE(NUV_자동_업그레이드([&] { ++opened; return true; }, mustEnd));
    EXPECT_EQ(g_Update.g_ServerVersion, bumped(1));
    EXPECT_EQ(g_Update.g_DownloadSize, 0);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(mustEnd);
}

TEST_F(UpdateDbTest, HistoryRowsAreCutOnCharacterBoundariesAndMarkedByStoredValues) {
    g_Update.g_ProgramType = QStringLiteral("A");
    g_Update.g_ServerVersion = QStringLiteral("1.0.0.9");
    // 44 bytes in cp949: stored as its first 40 bytes, never half a character.
    g_Shell.g_StoreName = QStringLiteral("가나다라마바사아자차's 카타파하 본점 (역삼)");
    ASSERT_GT(Cp949Length(g_Shell.g_StoreName), 40);
    const QString cut = SettingsStore::TextLeftBytes(g_Shell.g_StoreName, 40);
    ASSERT_LE(Cp949Length(cut), 40);

    ASSERT_TRUE(NUV_PutPatchHistory(QStringLiteral("W"), QStringLiteral("T")));
    ASSERT_TRUE(NUV_PutPatchHistory(QStringLiteral("X"), QStringLiteral("F")));
    // The third row belongs to another store and is the newest of all, so marking by age alone
    // would hit the wrong one. The first name is put back because the comparisons and the later
    // marking depend on it.
    const QString otherStore = g_Shell.g_StoreName;
    g_Shell.g_StoreName = QStringLiteral("다른 가게");
    ASSERT_TRUE(NUV_PutPatchHistory(QStringLiteral("W"), QStringLiteral("T")));
    g_Shell.g_StoreName = otherStore;

    auto rows = history();
    ASSERT_EQ(rows.size(), 3);
    // Only P_BRANCH is shortened; P_COMP_NAME keeps the whole store name.
    EXPECT_EQ(rows[0], (QVariantList{QStringLiteral("A"), QStringLiteral("1.0.0.9"), cut, g_Shell.g_StoreName,
                                     g_Shell.g_MacAddress, g_Shell.g_OSName, QStringLiteral("unknown"), ProgramFolder(),
                                     QStringLiteral("W"), QStringLiteral("T")}));
    EXPECT_EQ(rows[1][8], QStringLiteral("X"));
    EXPECT_EQ(rows[1][9], QStringLiteral("F"));
    // What the server stores is EUC-KR.
    const auto hex = db().rows(QStringLiteral("SELECT HEX(P_BRANCH) FROM NUV_Order_PatchItemTB ORDER BY P_AUTO LIMIT 1"));
    ASSERT_EQ(hex.size(), 1);
    // HEX() shows the stored bytes themselves, so a wrong connection character set cannot hide
    // behind a matching conversion on the way back.
    EXPECT_EQ(hex[0][0].toString().toLower().toLatin1(), ToCp949(cut).toHex());

    // "E" marks only the newest row of this version, store and adapter.
    ASSERT_TRUE(NUV_PutPatchHistory(QString(), QStringLiteral("E")));
    rows = history();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][9], QStringLiteral("T"));
    EXPECT_EQ(rows[1][9], QStringLiteral("E"));
    EXPECT_EQ(rows[2][9], QStringLiteral("T"));

    // Another adapter has no row: nothing changes.
    g_Shell.g_MacAddress = QStringLiteral("FFFFFFFFFFFF");
    // Finding no row to mark still counts as success.
    ASSERT_TRUE(NUV_PutPatchHistory(QString(), QStringLiteral("E")));
    EXPECT_EQ(history()[0][9], QStringLiteral("T"));
}

TEST_F(UpdateDbTest, SuccessNotRunningTurnsIntoErrorOnceAndMarksHistory) {
    publish(bumped(1));
    g_Update.g_ProgramType = QStringLiteral("A");
    // Set by hand so that the history row carries the version the check will later look for; the
    // check itself reads it from the database.
    g_Update.g_ServerVersion = bumped(1);
    ASSERT_TRUE(NUV_PutPatchHistory(QStringLiteral("W"), QStringLiteral("T")));
    WritePatchIni(QStringLiteral("Version"), bumped(1));
    WritePatchIni(QStringLiteral("Result"), QStringLiteral("Success"));
    bool mustEnd = false;
    int opened = 0;
    // The first pass finds "Success" for a version that is not running, writes "Error" and marks
    // the history row. The second finds "Error", which is final, so neither pass opens a download
    // and no second row appears.
    for (int login = 0; login < 2; ++login) {
        EXPECT_TRUE(NUV_자동_업그레이드([&] { ++opened; return true; }, mustEnd));
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(ReadPatchIni(QStringLiteral("Result")), QStringLiteral("Error"));
    const auto rows = history();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][9], QStringLiteral("E"));
}

}  // namespace update_check_test
