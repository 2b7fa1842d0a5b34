#pragma once
#include <QString>

#include <functional>

// Files, folders and processes.
bool FolderExists(const QString& path);
bool FileExists(const QString& path);
// Makes every missing level of the path, waiting between levels.
void MakeDirectory(const QString& strPathName);
