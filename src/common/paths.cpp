/*
 * Finds the two base folders and maps Windows-style paths below them. Each lookup tries the
 * override, then an environment variable, then a default, and caches nothing, so a change shows at
 * the next call. The overrides are unlocked statics that the registered reset empties.
 */
#include "common/paths.h"

#include "common/reset.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& programOverride() { static QString s; return s; }
QString& driveOverride() { static QString s; return s; }
const GlobalReset resetPaths("paths", [] {
    programOverride().clear();
    driveOverride().clear();
});

QString withoutTrailingSlash(QString p) {
    while (p.size() > 1 && (p.endsWith('/') || p.endsWith('\\'))) p.chop(1);
    return p;
}
}  // namespace

QString ProgramFolder() {
    if (!programOverride().isEmpty()) return programOverride();
    const QString home = qEnvironmentVariable("KVORDER_HOME");
    if (!home.isEmpty()) return withoutTrailingSlash(QDir(home).absolutePath());
    // applicationDirPath needs an application object; before one exists the current directory
    // stands in.
    if (QCoreApplication::instance()) return withoutTrailingSlash(QCoreApplication::applicationDirPath());
    return withoutTrailingSlash(QDir::currentPath());
}

QString DriveRoot() {
    if (!driveOverride().isEmpty()) return driveOverride();
    const QString root = qEnvironmentVariable("KVORDER_DRIVE_ROOT");
    if (!root.isEmpty()) return withoutTrailingSlash(QDir(root).absolutePath());
    return ProgramFolder();
}

// Stored as given less trailing slashes: unlike the environment value, a relative folder is not
// made absolute.
void SetProgramFolder(const QString& folder) { programOverride() = folder.isEmpty() ? QString() : withoutTrailingSlash(folder); }
void SetDriveRoot(const QString& folder) { driveOverride() = folder.isEmpty() ? QString() : withoutTrailingSlash(folder); }

QString MapWindowsPath(const QString& windowsPath) {
    QString p = windowsPath;
    p.replace('\\', '/');
    // The drive letter is dropped, so "C:\a" and "D:\a" map to one path; "C:" alone gives the root
    // itself.
    if (p.size() >= 2 && p[1] == ':' && p[0].isLetter()) {
        QString rest = p.mid(2);
        while (rest.startsWith('/')) rest.remove(0, 1);
        return rest.isEmpty() ? DriveRoot() : JoinPath(DriveRoot(), rest);
    }
    return p;
}

QString JoinPath(const QString& folder, const QString& name) {
    // Here the name returns untouched, backslashes included.
    if (folder.isEmpty()) return name;
    QString a = folder;
    QString b = name;
    a.replace('\\', '/');
    b.replace('\\', '/');
    while (a.endsWith('/') && a.size() > 1) a.chop(1);
    while (b.startsWith('/')) b.remove(0, 1);
    return a + '/' + b;
}
