#pragma once
#include <QString>

// Where the program keeps its files. The program folder is the executable's folder,
// or $KVORDER_HOME when set. Paths that the system names under "C:\" live under the
// drive root ($KVORDER_DRIVE_ROOT, default the program folder).
QString ProgramFolder();
QString DriveRoot();
// Tests point the program at a temporary folder; an empty text goes back to the default.
void SetProgramFolder(const QString& folder);
void SetDriveRoot(const QString& folder);

// "C:\라온판\LINK" -> <drive root>/라온판/LINK; other texts only get "/" separators.
QString MapWindowsPath(const QString& windowsPath);
// Joins with exactly one "/" between the parts.
QString JoinPath(const QString& folder, const QString& name);
