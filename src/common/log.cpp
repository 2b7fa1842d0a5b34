#include "common/log.h"

#include "common/reset.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "common/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

OnceNotice& writerNotices() {
    static OnceNotice n;
    return n;
}
const GlobalReset resetLog("log", [] { writerNotices() = OnceNotice{}; });

QMutex& writerLock() {
    static QMutex m;
    return m;
}

QString failureNotice() {
    return QStringLiteral("이 메시지는 시스템에 심각한 영향을 미칠 수 있는 상황을\r\n검출했을 때 출력됩니다.");
}

qint64 firstNumberKb(const QByteArray& fileText, const QByteArray& label) {
    for (const QByteArray& l : fileText.split('\n')) {
        if (l.startsWith(label)) return l.mid(label.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

QByteArray readProcFile(const char* name) {
    QFile f(QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Available physical memory, and the part of the process's address space not yet taken.
QString memoryFigures() {
    const qint64 availKb = firstNumberKb(readProcFile("/proc/meminfo"), "MemAvailable:");
    const qint64 vmSizeKb = firstNumberKb(readProcFile("/proc/self/status"), "VmSize:");
    const qint64 addressSpace = (sizeof(void*) == 8) ? (Q_INT64_C(128) << 40) : (Q_INT64_C(3) << 30);
    return MemoryFiguresText(availKb * 1024, addressSpace - vmSizeKb * 1024);
}

// What went wrong, as one condition for every channel: a folder that cannot be written
// fails the same way for the main log, "_PRN" and the rest, and so is shown once.
QString conditionKey(const QString& path, int err) {
    if (err == EMFILE || err == ENFILE) return QStringLiteral("handles");
    return QFileInfo(path).absolutePath() + QLatin1Char(':') + QString::number(err);
}

// The failure of a write, shown once per condition until a write into that folder
// succeeds again; from background work as a notice that blocks nothing.
void reportFailure(const QString& path, const char* writer, int err) {
    {
        QMutexLocker lock(&writerLock());
        if (!writerNotices().shouldShow(conditionKey(path, err))) return;
    }
    QString text;
    if (err == EMFILE || err == ENFILE) {
        text = QStringLiteral("파일을 열기 위한 번호를 취득할 수 없슴니다.");
    } else {
        text = QStringLiteral("e)") + QString::fromLatin1(writer) + QStringLiteral("[4](") + QString::number(err) +
               QStringLiteral(")") + QString::fromLocal8Bit(std::strerror(err));
    }
    ShowFailure(text + QStringLiteral("\r\n") + failureNotice(), MsgIcon::Critical);
}

// Conditions of a folder are over once a write into it succeeds.
void clearConditions(const QString& path) {
    writerNotices().clearPrefix(QFileInfo(path).absolutePath() + QLatin1Char(':'));
    writerNotices().clear(QStringLiteral("handles"));
}

// One append, opened and closed here so other programs can read the file at any time.
// The logs hold customers' names, phones and addresses: new files are the owner's only.
bool appendLine(const QString& path, const QString& line, const char* writer) {
    QByteArray bytes = line.toUtf8();
    bytes.append("\r\n");
    int err = 0;
    {
        QMutexLocker lock(&writerLock());
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            err = errno;
        } else {
            const char* p = bytes.constData();
            qsizetype left = bytes.size();
            while (left > 0) {
                const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    err = n < 0 ? errno : EIO;
                    break;
                }
                p += n;
                left -= n;
            }
            if (::close(fd) != 0 && err == 0) err = errno;
        }
        if (err == 0) {
            clearConditions(path);
            return true;
        }
    }
    reportFailure(path, writer, err);
    return false;
}

}  // namespace

QString LogFilePath(const QString& channel, const QDateTime& when) {
    return JoinPath(ProgramFolder(), when.toString(QStringLiteral("yyMMdd")) + channel + QStringLiteral(".log"));
}

QString LogFilePath(const QString& channel) { return LogFilePath(channel, WallNow()); }

QString MemoryFiguresText(qint64 physicalBytes, qint64 virtualBytes) {
    constexpr qint64 kMB = 1048576;
    return QString::number(physicalBytes / kMB) + QLatin1Char('/') + QString::number(virtualBytes / kMB);
}

QString LogStamp(const QDateTime& when, bool withMemory) {
    QString s = QLatin1Char('[') + when.toString(QStringLiteral("HH:mm:ss.zzz"));
    if (withMemory) s += QLatin1Char(' ') + memoryFigures();
    return s + QLatin1Char(']');
}

void MsgDebug2(const QString& text, const QString& channel, bool withMemory) {
    const QDateTime now = WallNow();
    appendLine(LogFilePath(channel, now), LogStamp(now, withMemory) + text, "MsgDebug2");
}

void WriteLog(const QString& text, const QString& channel, bool withMemory) {
    try {
        MsgDebug2(text, channel, withMemory);
    } catch (...) {
        // A log writer must never take its caller down.
    }
}

bool MsgFileMS(const QString& text, const QString& path) {
    const QDateTime now = WallNow();
    const QString target = path.isEmpty() ? LogFilePath(QString(), now) : path;
    return appendLine(target, LogStamp(now, false) + QLatin1Char(' ') + text, "MsgFileMS");
}

bool WriteText(const QString& text, const QString& path) {
    const QString target = path.isEmpty() ? LogFilePath(QString()) : path;
    return appendLine(target, text, "WriteText");
}

void MsgDebug(const QString&, const QString&, bool) {}
