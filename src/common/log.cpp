#include "common/log.h"

#include "common/message_box.h"
#include "common/paths.h"

#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

std::function<QDateTime()>& clockFn() {
    static std::function<QDateTime()> fn;
    return fn;
}

OnceNotice& writerNotices() {
    static OnceNotice n;
    return n;
}

QString failureNotice() {
    return QStringLiteral("이 메시지는 시스템에 심각한 영향을 미칠 수 있는 상황을\r\n검출했을 때 출력됩니다.");
}

// Available physical memory and the free part of the process's address space, in MB.
QString memoryFigures() {
    qint64 availKb = 0;
    qint64 vmSizeKb = 0;
    QFile mi(QStringLiteral("/proc/meminfo"));
    if (mi.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = mi.readAll().split('\n');
        for (const QByteArray& l : lines) {
            if (l.startsWith("MemAvailable:")) availKb = l.mid(13).trimmed().split(' ').value(0).toLongLong();
        }
    }
    QFile st(QStringLiteral("/proc/self/status"));
    if (st.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = st.readAll().split('\n');
        for (const QByteArray& l : lines) {
            if (l.startsWith("VmSize:")) vmSizeKb = l.mid(7).trimmed().split(' ').value(0).toLongLong();
        }
    }
    const qint64 addressSpaceKb = (sizeof(void*) == 8) ? (Q_INT64_C(128) << 30) : (Q_INT64_C(3) << 20);
    return QString::number(availKb / 1024) + '/' + QString::number((addressSpaceKb - vmSizeKb) / 1024);
}

// One append, opened and closed here so other programs can read the file at any time.
bool appendLine(const QString& path, const QString& line, const char* writer) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const int err = errno;
        const QString key = QString::fromLatin1(writer) + '|' + path;
        if (writerNotices().shouldShow(key)) {
            MsgBox(QStringLiteral("e)") + QString::fromLatin1(writer) + QStringLiteral("[4](") + QString::number(err) +
                       QStringLiteral(")") + f.errorString() + QStringLiteral("\r\n") + failureNotice(),
                   MsgIcon::Critical);
        }
        return false;
    }
    QByteArray bytes = line.toUtf8();
    bytes.append("\r\n");
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    if (ok) writerNotices().clear(QString::fromLatin1(writer) + '|' + path);
    return ok;
}

}  // namespace

void SetLogClock(std::function<QDateTime()> clock) { clockFn() = std::move(clock); }

QDateTime LogNow() { return clockFn() ? clockFn()() : QDateTime::currentDateTime(); }

QString LogFilePath(const QString& channel, const QDateTime& when) {
    return JoinPath(ProgramFolder(), when.toString(QStringLiteral("yyMMdd")) + channel + QStringLiteral(".log"));
}

QString LogFilePath(const QString& channel) { return LogFilePath(channel, LogNow()); }

QString LogStamp(const QDateTime& when, bool withMemory) {
    QString s = QLatin1Char('[') + when.toString(QStringLiteral("HH:mm:ss.zzz"));
    if (withMemory) s += QLatin1Char(' ') + memoryFigures();
    return s + QLatin1Char(']');
}

void MsgDebug2(const QString& text, const QString& channel, bool withMemory) {
    const QDateTime now = LogNow();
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
    const QDateTime now = LogNow();
    const QString target = path.isEmpty() ? LogFilePath(QString(), now) : path;
    return appendLine(target, LogStamp(now, false) + QLatin1Char(' ') + text, "MsgFileMS");
}

bool WriteText(const QString& text, const QString& path) {
    const QString target = path.isEmpty() ? LogFilePath(QString()) : path;
    return appendLine(target, text, "WriteText");
}

void MsgDebug(const QString&, const QString&, bool) {}
