#include "common/ini_file.h"

#include "common/cp949.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringDecoder>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// The file's lines as text, and how to write them back the way they came.
struct IniText {
    QStringList lines;
    bool cp949 = false;
    bool bom = false;
    bool crlf = true;
};

IniText decode(const QByteArray& raw) {
    IniText t;
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        t.bom = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        t.cp949 = true;
        text = FromCp949(bytes);
    }
    t.crlf = bytes.isEmpty() || bytes.contains("\r\n");
    t.lines = text.split(QLatin1Char('\n'));
    // A final line break leaves one empty piece that is no line of the file.
    if (!t.lines.isEmpty() && t.lines.last().isEmpty()) t.lines.removeLast();
    for (QString& l : t.lines) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    }
    return t;
}

QByteArray encode(const IniText& t) {
    const QString eol = t.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& l : t.lines) text += l + eol;
    QByteArray bytes = t.cp949 ? ToCp949(text) : text.toUtf8();
    if (t.bom) bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

// The name of a "[name]" line, or a null text for any other line.
QString sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return QString();
    const qsizetype end = t.indexOf(QLatin1Char(']'));
    if (end < 1) return QString();
    const QString name = t.mid(1, end - 1).trimmed();
    return name.isNull() ? QStringLiteral("") : name;
}

// Splits a "key=value" line; false for comments and lines of no known form.
bool keyValueOf(const QString& line, QString* key, QString* value) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 1) return false;
    *key = t.left(eq).trimmed();
    if (value) *value = t.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Lines [begin, end) of the first section of that name; begin is the header line. False when absent.
bool findSection(const QStringList& lines, const QString& section, qsizetype* begin, qsizetype* end) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionOf(lines[i]);
        if (name.isNull() || !sameName(name, section)) continue;
        qsizetype j = i + 1;
        while (j < lines.size() && sectionOf(lines[j]).isNull()) ++j;
        *begin = i;
        *end = j;
        return true;
    }
    return false;
}

QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool writeAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Temporary file beside the target, then one rename: readers see the old file or the new one.
bool replaceFile(const QString& path, const QByteArray& data) {
    const QFileInfo info(path);
    QByteArray temp = QFile::encodeName(JoinPath(info.path(), QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    const QByteArray target = QFile::encodeName(path);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return false;
    struct stat st {};
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    if (ok && ::stat(target.constData(), &st) == 0) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) ::unlink(temp.constData());
    return ok;
}

QMutex& writeLock() {
    static QMutex m;
    return m;
}

}  // namespace

QString IniFile::ResolvePath(const QString& path) {
    const QString p = MapWindowsPath(path);
    if (p.isEmpty()) return p;
    const QFileInfo info(p);
    if (info.exists()) return p;
    const QString name = info.fileName();
    const QStringList entries =
        QDir(info.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& e : entries) {
        if (sameName(e, name)) return JoinPath(info.path(), e);
    }
    return p;
}

std::optional<QString> IniFile::Read(const QString& path, const QString& section, const QString& key) {
    QFile f(ResolvePath(path));
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    const IniText t = decode(f.readAll());
    qsizetype begin = 0;
    qsizetype end = 0;
    if (!findSection(t.lines, section, &begin, &end)) return std::nullopt;
    for (qsizetype i = begin + 1; i < end; ++i) {
        QString k;
        QString v;
        if (keyValueOf(t.lines[i], &k, &v) && sameName(k, key)) return v;
    }
    return std::nullopt;
}

namespace {

// Sets key=value in the first section of that name, adding the key after the section's
// last key, or the section at the end of the file.
void setKey(IniText& t, const QString& sectionName, const QString& keyName, const QString& val) {
    qsizetype begin = 0;
    qsizetype end = 0;
    if (findSection(t.lines, sectionName, &begin, &end)) {
        qsizetype lastKey = begin;
        for (qsizetype i = begin + 1; i < end; ++i) {
            QString k;
            if (!keyValueOf(t.lines[i], &k, nullptr)) continue;
            if (sameName(k, keyName)) {
                t.lines[i] = k + QLatin1Char('=') + val;
                return;
            }
            lastKey = i;
        }
        t.lines.insert(lastKey + 1, keyName + QLatin1Char('=') + val);
    } else {
        if (!t.lines.isEmpty() && !t.lines.last().trimmed().isEmpty()) t.lines.append(QString());
        t.lines.append(QLatin1Char('[') + sectionName + QLatin1Char(']'));
        t.lines.append(keyName + QLatin1Char('=') + val);
    }
}

// The file's lines as they are now (none for a new file); false when it exists but cannot be read.
bool readForRewrite(const QString& target, IniText* t) {
    QFile f(target);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    *t = decode(f.readAll());
    return true;
}

}  // namespace

bool IniFile::Write(const QString& path, const QString& section, const QString& key, const QString& value) {
    return WriteSection(path, section, {{key, value}});
}

bool IniFile::WriteSection(const QString& path, const QString& section, const QList<QPair<QString, QString>>& values) {
    const QString target = ResolvePath(path);
    if (target.isEmpty() || section.isEmpty() || values.isEmpty()) return false;
    for (const auto& kv : values)
        if (oneLine(kv.first).trimmed().isEmpty()) return false;
    QMutexLocker lock(&writeLock());

    IniText t;
    if (!readForRewrite(target, &t)) return false;
    const QString sectionName = oneLine(section).trimmed();
    for (const auto& kv : values) setKey(t, sectionName, oneLine(kv.first).trimmed(), oneLine(kv.second).trimmed());
    return replaceFile(target, encode(t));
}
