/*
 * Reads and writes single values in one INI file per application. Reading and saving both get the
 * path from UserRegistryFile, which follows the folder override when one is set, so they stay on
 * the same file.
 */
#include "common/user_registry.h"

#include "common/reset.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString& userRegistryFolder() {
    static QString folder;
    return folder;
}
const GlobalReset resetUserRegistry("UserRegistryFolder", [] { userRegistryFolder().clear(); });
}  // namespace

QString UserRegistryFile(const QString& application) {
    // For "App" the default is App/App.ini under the configuration folder; a set folder holds
    // App.ini directly, without the subfolder.
    const QString folder = userRegistryFolder().isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                     QStringLiteral("/") + application
                               : userRegistryFolder();
    return folder + QStringLiteral("/") + application + QStringLiteral(".ini");
}

void SetUserRegistryFolder(const QString& folder) { userRegistryFolder() = folder; }

QString UserRegistryValue(const QString& application, const QString& section, const QString& key) {
    const QString path = UserRegistryFile(application);
    // A missing file is answered here, before any settings object is made for it.
    if (!QFileInfo::exists(path)) return QString();
    QSettings s(path, QSettings::IniFormat);
    return s.value(section + QStringLiteral("/") + key).toString();
}

void SaveUserRegistryValue(const QString& application, const QString& section, const QString& key,
                           const QString& value) {
    const QString path = UserRegistryFile(application);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings s(path, QSettings::IniFormat);
    s.setValue(section + QStringLiteral("/") + key, value);
    // Writes the value out now, so a read through another QSettings object finds it.
    s.sync();
}
