#include "common/files.h"

#include <QDir>
#include <QFileInfo>

bool FolderExists(const QString& path) { return QFileInfo(path).isDir(); }
bool FileExists(const QString& path) { return QFileInfo(path).isFile(); }
void MakeDirectory(const QString& strPathName) { QDir().mkpath(strPathName); }
