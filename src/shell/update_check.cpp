/*
 * Decides after a login whether a newer program should be downloaded, and corrects the record of
 * an update that did not take hold. The check clears its fields in the shared g_Update, fills them
 * from the newest matching database row, then weighs three versions: the published one, the
 * running one and the one Patch.ini remembers. A published version that Patch.ini does not name
 * yet can lead to the download window; one it already names can only have its recorded result
 * corrected. Both database routines open a connection of their own.
 */
#include "shell/update_check.h"

#include "common/reset.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/settings_store.h"
#include "common/text_utils.h"
#include "common/timing.h"
#include "shell/update_db.h"
#include "state/program_state.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

UpdateGlobals g_Update;

namespace {
const GlobalReset resetUpdateCheck("g_Update", [] { g_Update = UpdateGlobals{}; });
}  // namespace

namespace {

const QString kPatch = QStringLiteral("Patch");
const QString kHistoryTable = QStringLiteral("NUV_Order_PatchItemTB");

void svrLog(const QString& text) { MsgFileMS(QStringLiteral("[Svr1] ") + text, QString()); }

QString elapsedText(qint64 since) { return FormatThousands(TickCountMs() - since, true) + QStringLiteral("ms 경과. "); }

// Connects as both routines do, with their log lines and box; nullptr when the server is out of reach.
std::unique_ptr<UpdateDbConnection> connectLogged(const QString& routine) {
    svrLog(QStringLiteral("StartUp") + QStringLiteral("→") + routine);
    ODBC_MySQL_CONN_STRING();
    const qint64 t = TickCountMs();
    auto connection = std::make_unique<UpdateDbConnection>();
    // The caller owns the returned connection, so its early returns need no Close(): the
    // destructor does it.
    if (!ODBC_MySQL_CONN_OPEN(*connection)) {
        svrLog(elapsedText(t) + QStringLiteral("서버와 연결 실패!"));
        MsgBox(QStringLiteral("서버에 연결할 수 없습니다!"), MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("패치 확인"));
        return nullptr;
    }
    svrLog(elapsedText(t) + QStringLiteral("서버와 연결됨."));
    return connection;
}

// The driver's error code arrives as text; text that is no number, empty text included, becomes -1
// in the log line.
int nativeNumber(const QSqlError& e) {
    bool ok = false;
    const int n = e.nativeErrorCode().toInt(&ok);
    return ok ? n : -1;
}

QString cutBytes(const QString& text, int bytes) { return LeftMbcs(text, bytes); }

// Binds by position, so the list must follow the order of the question marks. A failed prepare and
// a failed execute both give false, with the reason left in q.lastError() for the caller's log
// line.
bool execBound(QSqlQuery& q, const QString& sql, const QVariantList& binds) {
    if (!q.prepare(sql)) return false;
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
    return q.exec();
}

}  // namespace

QString PatchIniPath() { return JoinPath(ProgramFolder(), QStringLiteral("Patch.ini")); }

QString ReadPatchIni(const QString& key) {
    // g_Settings2 also serves other code, such as the error line in NUV_GetPatchVersion, so its
    // file name is kept here and put back.
    const QString before = g_Settings2.GetFileName();
    g_Settings2.SetFileName(PatchIniPath());
    const QString value = g_Settings2.ReadValue(kPatch, key, QString());
    g_Settings2.SetFileName(before);
    return value;
}

void WritePatchIni(const QString& key, const QString& value) {
    const QString before = g_Settings2.GetFileName();
    g_Settings2.SetFileName(PatchIniPath());
    g_Settings2.WriteValue(kPatch, key, value);
    g_Settings2.SetFileName(before);
}

// The third part is fixed at 0: major 2, minor 5 and tweak 13 give 2.5.0.13.
QString GetAppVersion() {
    return QString::number(KV_VERSION_MAJOR) + QLatin1Char('.') + QString::number(KV_VERSION_MINOR) +
           QStringLiteral(".0.") + QString::number(KV_VERSION_TWEAK + 0);
}

int VersionCompare(const QString& a, const QString& b) {
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < pa.size() && i < pb.size(); ++i) {
        const qint32 x = ToNumber(pa[i]);
        const qint32 y = ToNumber(pb[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (pa.size() == pb.size()) return 0;
    return pa.size() < pb.size() ? -1 : 1;
}

bool NUV_GetPatchVersion(bool forced) {
    const auto connection = connectLogged(QStringLiteral("NUV_GetPatchVersion"));
    if (!connection) return false;
    QString sql = QStringLiteral("Select * From NUV_Order_PatchTB Where P_TYPE=?");
    if (g_Shell.g_DevMode) sql += QStringLiteral("   And P_USE_DEV = 'T'");
    else if (forced) sql += QStringLiteral("   And P_USE_FORCE = 'T'");
    else sql += QStringLiteral("   And P_USE = 'T'");
    // Newest first, so the single q.next() below takes the matching row with the highest P_AUTO.
    sql += QStringLiteral(" Order By P_AUTO Desc");
    const qint64 t = TickCountMs();
    QSqlQuery q(connection->db());
    if (!execBound(q, sql, {g_Update.g_ProgramType})) {
        g_Settings2.WriteLogLine(ErrorLine(QStringLiteral("StartUp"), QStringLiteral("NUV_GetPatchVersion"), 6,
                                           nativeNumber(q.lastError()), q.lastError().text()));
        return false;
    }
    // Finding no row still counts as success. The check emptied g_ServerVersion beforehand and
    // reads the empty text as nothing published.
    if (q.next()) {
        const QVariant version = q.value(QStringLiteral("P_VERSION"));
        g_Update.g_ServerVersion = version.isNull() ? QString() : version.toString();
        g_Update.g_DownloadSize = ToNumber(q.value(QStringLiteral("P_SIZE")));
        // A table without this column gives index -1, which leaves the hash empty instead of
        // failing the check.
        const int hashField = q.record().indexOf(QStringLiteral("P_SHA256"));
        g_Update.g_ServerSha256 = hashField < 0 ? QString() : q.value(hashField).toString().trimmed();
    }
    q.finish();
    connection->Close();
    svrLog(elapsedText(t) + QStringLiteral("데이터 처리 완료."));
    return true;
}

bool NUV_PutPatchHistory(const QString& downProg, const QString& downOk) {
    const auto connection = connectLogged(QStringLiteral("NUV_PutPatchHistory"));
    if (!connection) return false;
    const qint64 t = TickCountMs();
    QSqlQuery q(connection->db());
    // Rows hold the store name and the adapter address cut as they were stored, so the
    // newest row of this machine is found by those same cut values.
    const QString branch = cutBytes(g_Shell.g_StoreName, 40);
    const QString mac = cutBytes(g_Shell.g_MacAddress, 50);
    bool ok = true;
    // Holds the step reached, so the error line tells the lookup (2), the update (3) and the
    // insert (4) apart.
    int erl = 0;
    if (downOk == QStringLiteral("E")) {
        erl = 2;
        ok = execBound(q,
                       QStringLiteral("SELECT P_AUTO FROM ") + kHistoryTable +
                           QStringLiteral(" WHERE P_TYPE = ?   AND P_VERSION = ?   AND P_BRANCH = ?   AND P_MAC = ?"
                                          " ORDER BY P_AUTO Desc LIMIT 1"),
                       {g_Update.g_ProgramType, g_Update.g_ServerVersion, branch, mac});
        // When no row matches, ok stays true: there is nothing to mark and the routine reports
        // success.
        if (ok && q.next()) {
            const QVariant key = q.value(0);
            q.finish();
            erl = 3;
            ok = execBound(q, QStringLiteral("UPDATE ") + kHistoryTable + QStringLiteral(" SET P_DOWN_OK = ? WHERE P_AUTO = ?"),
                           {downOk, key});
        }
    } else {
        erl = 4;
        ok = execBound(q,
                       QStringLiteral("INSERT INTO ") + kHistoryTable +
                           QStringLiteral(" (P_TYPE, P_VERSION, P_BRANCH, P_COMP_NAME, P_MAC, P_OS, P_KIND, P_APP_PATH,"
                                          " P_DOWN_PROG, P_DOWN_OK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {g_Update.g_ProgramType, g_Update.g_ServerVersion, branch, cutBytes(g_Shell.g_StoreName, 100), mac,
                        cutBytes(g_Shell.g_OSName, 50), QStringLiteral("unknown"), ProgramFolder(), downProg, downOk});
    }
    if (!ok) {
        g_Settings.WriteLogLine(ErrorLine(QStringLiteral("StartUp"), QStringLiteral("NUV_PutPatchHistory"), erl,
                                          nativeNumber(q.lastError()), q.lastError().text(), QStringLiteral("<e>")));
        return false;
    }
    q.finish();
    connection->Close();
    svrLog(elapsedText(t) + QStringLiteral("데이터 처리 완료."));
    return true;
}

bool NUV_자동_업그레이드(const UpdateDownloadOpener& openDownloadWindow, bool& mustEnd) {
    mustEnd = false;
    g_Update.g_ProgramType = QStringLiteral("A");
    // Values from an earlier login must not survive: if no row matches this time, an old version
    // would pass for a published one.
    g_Update.g_ServerVersion.clear();
    g_Update.g_DownloadSize = 0;
    g_Update.g_ServerSha256.clear();
    g_Update.g_LocalVersion = GetAppVersion();

    if (!NUV_GetPatchVersion(false)) return false;
    const QString S = g_Update.g_ServerVersion;
    const QString L = g_Update.g_LocalVersion;
    if (S.isEmpty()) return true;
    const QString V = ReadPatchIni(QStringLiteral("Version"));
    const QString R = ReadPatchIni(QStringLiteral("Result"));

    if (S != V) {
        if (VersionCompare(S, L) != 1) return true;
        // Without a published size there is nothing to verify the file against: no update.
        if (g_Update.g_DownloadSize <= 0) {
            WriteLog(QStringLiteral("[Svr1] ") + S + QStringLiteral(" 패치 파일 크기 없음"));
            return true;
        }
        g_Update.g_UpdateFileName = QStringLiteral("NuvaeOrder_Last.EXE");
        // Without an opener mustEnd stays false and the check still counts as complete.
        if (openDownloadWindow) mustEnd = openDownloadWindow();
        return true;
    }
    if (L == S) return true;
    // Patch.ini records a success, yet another version is running. Writing Error first means the
    // next check finds no Success and leaves the history alone. The result of the history write is
    // ignored, so a failure there does not fail the check.
    if (R == QStringLiteral("Success")) {
        WritePatchIni(QStringLiteral("Result"), QStringLiteral("Error"));
        NUV_PutPatchHistory(QString(), QStringLiteral("E"));
    }
    return true;
}
