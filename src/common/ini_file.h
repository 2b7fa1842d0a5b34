#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// One INI file on disk, read afresh at every call so that a value written through
// one route is seen at once through the other.
//
// - Section and key names compare without regard to letter case; the first section
//   and the first key of a name count, as with the profile functions.
// - Comments, blank lines and lines of no known form are kept when the file is rewritten;
//   an existing section or key keeps its own spelling.
// - A value is one line: line breaks inside a value are written as blanks, so a value can
//   never add keys or sections of its own. Blanks around names and values are dropped.
// - Our files are UTF-8. A file that is not valid UTF-8 (the link files a peer writes) is
//   read as cp949 and, should it ever be rewritten, kept in cp949.
// - A rewrite goes to a temporary file in the same folder, then replaces the file, so a
//   crash never leaves half a settings file. A new file is created readable by its owner
//   only (it may hold a password); an existing file keeps its permissions.
class IniFile {
public:
    // The file the path names, its file name matched without regard to letter case
    // against the files already in the folder ("kalvop.cfg" finds "Kalvop.cfg").
    // Windows-style paths ("C:\...", "\" separators) are mapped first.
    static QString ResolvePath(const QString& path);

    // The value, or nothing when the file, the section or the key is absent.
    static std::optional<QString> Read(const QString& path, const QString& section, const QString& key);
    // Stores key=value in the section, creating the file and the section when missing.
    // False when the file could not be written (it is then left as it was).
    static bool Write(const QString& path, const QString& section, const QString& key, const QString& value);
    // Stores every key=value of the list in the section in one rewrite, in the list's order
    // (keys already present keep their place). All or nothing: false, with the file left as
    // it was, when it could not be written.
    static bool WriteSection(const QString& path, const QString& section, const QList<QPair<QString, QString>>& values);
};
