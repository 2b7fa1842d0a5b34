/*
 * Prepares the program's folders and log at start-up and thins out old files. The log and
 * finished-job clean-up goes through DeleteAllButNewest, which judges age by file name alone, not
 * by file time, so it suits names that sort by date. The folder paths come from g_Shell and must
 * be set before these routines run; WriteStartupLogBlock stores the system name and MAC address
 * back there.
 */
#include "shell/housekeeping.h"

#include "common/clock.h"
#include "common/error_line.h"
#include "common/files.h"
#include "common/log.h"
#include "common/machine_info.h"
#include "common/paths.h"
#include "common/sorting.h"
#include "printing/slip_record.h"
#include "state/program_state.h"

#include <QDir>
#include <QFile>

void MakeStartupFolders() {
    const ShellGlobals& s = g_Shell;
    // The print job folder stands before its subfolder "done", so the parent is dealt with first.
    const QString folders[] = {s.g_MenuImageFolder, s.g_PrintJobFolder, JoinPath(s.g_PrintJobFolder, QStringLiteral("done")),
                               s.g_DataFolder,      s.g_LinkFolder,     s.g_PrintFolder};
    for (const QString& f : folders) {
        if (!FolderExists(f)) MakeDirectory(f);
    }
}

void WriteStartupLogBlock() {
    WriteLog(QString(40, QLatin1Char('=')));
    WriteLog(QStringLiteral("Version: ") + g_Shell.g_VersionText);
    g_Shell.g_OSName = GetWindowsVersionName() + (Is64BitOS() ? QStringLiteral(", 64비트") : QStringLiteral(", 32비트"));
    WriteLog(QStringLiteral("OS: ") + g_Shell.g_OSName);
    const QString nic = GetNicInfo(false);
    g_Shell.g_MacAddress = GetMACAddress();
    WriteLog(QStringLiteral("NIC: ") + nic + QStringLiteral("\r\nMAC: ") + g_Shell.g_MacAddress);
}

void DeleteOldFiles() {
    static const char* const patterns[] = {"??????.log",         "??????_Load.log",      "??????_PRN.log",
                                           "??????_WinHttp.log", "??????_XmlHttp.log",   "??????_WinHttp_1.log",
                                           "??????_WinHttp_2.log", "??????_WinHttp_3.log", "??????_WinHttp_4.log"};
    FlushLogs();
    for (const char* p : patterns) 로그_파일_삭제(QString::fromLatin1(p));
    // The finished jobs of the days the pollers still see stay, however many: the given-up
    // slips of the day are read from them.
    const QDate today = WallNow().date();
    // The cut-off is compared as text: with "240508", a job named "240507_9" may go while
    // "240508_1" stays, because a longer text sorts after its own beginning.
    DeleteAllButNewest(JoinPath(g_Shell.g_PrintJobFolder, QStringLiteral("done")), QStringLiteral("*.*"), 500,
                       QStringLiteral("일부_파일_삭제"), today.addDays(-SlipRecordDays).toString(QStringLiteral("yyMMdd")));
    ThinSlipRecord(g_Shell.g_PrintJobFolder, today);
}

bool DeleteAllButNewest(const QString& folder, const QString& pattern, int keep, const QString& routine,
                        const QString& keepFrom) {
    // "*.*" in the old wildcard dialect matches every name, with or without a dot.
    const QString nameFilter = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    QDir dir(folder);
    QStringList names = dir.entryList(QStringList{nameFilter}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // A missing folder gives an empty list and so counts as success.
    if (names.size() <= keep) return true;
    QuickSort(names, -2, -2);
    // With 503 names and keep at 500, the first three in sorted order are candidates.
    const qsizetype excess = names.size() - keep;
    for (qsizetype i = 0; i < excess; ++i) {
        // No other file is deleted in place of a protected one, so more than keep files may
        // remain.
        if (!keepFrom.isEmpty() && names.at(i) >= keepFrom) continue;
        const QString path = JoinPath(folder, names.at(i));
        QFile f(path);
        // Read-only files go too.
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
        // The first file that cannot be removed ends the run; those already deleted stay deleted
        // and the later candidates are left alone.
        if (!f.remove()) {
            LogError(QStringLiteral("lib_misc"), routine, 4, static_cast<int>(f.error()), f.errorString() + QStringLiteral(" (") + path + ')');
            return false;
        }
    }
    return true;
}

bool 로그_파일_삭제(const QString& pattern) {
    return DeleteAllButNewest(ProgramFolder(), pattern, 21, QStringLiteral("로그_파일_삭제"));
}

bool 일부_파일_삭제(const QString& folder, const QString& pattern) {
    return DeleteAllButNewest(folder, pattern, 500, QStringLiteral("일부_파일_삭제"));
}
