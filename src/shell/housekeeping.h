#pragma once
#include <QString>

// Start-up housekeeping: the folders the program writes into, the log block about the
// program and the machine, and the clean-up that keeps logs and print jobs bounded.
void MakeStartupFolders();
void WriteStartupLogBlock();
void DeleteOldFiles();

// All but the newest 21 files of the program folder matching pattern ("?" one character, "*" any run).
bool 로그_파일_삭제(const QString& pattern);
// All but the newest 500 files of folder matching pattern. (The finished print jobs keep
// besides every job of the days the pollers see: DeleteOldFiles.)
bool 일부_파일_삭제(const QString& folder, const QString& pattern);
// The shared rule behind both: keep the `keep` names that sort last, and every name that
// sorts at or after keepFrom when one is given.
bool DeleteAllButNewest(const QString& folder, const QString& pattern, int keep, const QString& routine,
                        const QString& keepFrom = QString());
