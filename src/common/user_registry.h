#pragma once
#include <QString>

// Values kept per user under an application's name (the remembered reasons of the order
// dialogs): an INI file "<application>.ini" in the user's configuration folder, or in the
// folder a test names. A value that is missing reads as empty.
QString UserRegistryValue(const QString& application, const QString& section, const QString& key);
void SaveUserRegistryValue(const QString& application, const QString& section, const QString& key,
                           const QString& value);
// The file the application's values live in.
QString UserRegistryFile(const QString& application);
// Tests keep the values in a folder of their own ("" restores the user's folder).
void SetUserRegistryFolder(const QString& folder);
