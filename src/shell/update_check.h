#pragma once
#include "common/thousands.h"

#include <QString>

#include <functional>

// The update check after every login: the version the vendor publishes in its update
// database against the running one and the last attempt recorded in Patch.ini.

struct UpdateGlobals {
    QString g_ProgramType;
    QString g_ServerVersion;
    qint32 g_DownloadSize = 0;
    QString g_LocalVersion;
    QString g_UpdateFileName;
    QString g_UpdateDbConnString;
    // The SHA-256 (hex) of the program file when the published row carries one (column P_SHA256).
    QString g_ServerSha256;
};
extern UpdateGlobals g_Update;

// Opens the download window modally; answers whether the program must end now.
using UpdateDownloadOpener = std::function<bool()>;

// True when the check ran to its end, whatever it decided; false when an error stopped it.
// mustEnd is set when the download window started the new program (or the user chose to end).
bool NUV_자동_업그레이드(const UpdateDownloadOpener& openDownloadWindow, bool& mustEnd);

QString GetAppVersion();
// 1 when a is the higher version, 0 when equal, -1 when lower. The parts compare as numbers
// (1.10 is above 1.9, 10000 above 9999); with equal leading parts the shorter text is lower.
int VersionCompare(const QString& a, const QString& b);
// Newest published version and size into g_Update; both unchanged when no row matches.
// False when the database could not be reached or read.
bool NUV_GetPatchVersion(bool forced);
// downOk "E" marks the newest history row of this version, store and adapter; any other adds a row.
bool NUV_PutPatchHistory(const QString& downProg, const QString& downOk);

// Patch.ini in the program folder, read and written through g_Settings2, which is pointed
// back at its own file afterwards.
QString PatchIniPath();
void WritePatchIni(const QString& key, const QString& value);
QString ReadPatchIni(const QString& key);

