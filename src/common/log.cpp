#include "common/log.h"

#include "common/background.h"
#include "common/reset.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "common/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

OnceNotice& writerNotices() {
    static OnceNotice n;
    return n;
}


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
    // Only the user-interface thread shows boxes and notices: a failure met on a worker
    // (background work on its lane) is handed to it.
    if (!OnInterfaceThread()) {
        ToInterfaceThread([path, writer, err] {
            const BackgroundWork background;
            reportFailure(path, writer, err);
        });
        return;
    }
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
// Gives 0, or the error number of the failed step.
int appendBytes(const QString& path, const QByteArray& bytes) {
    int err = 0;
    QMutexLocker lock(&writerLock());
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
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
    if (err == 0) clearConditions(path);
    return err;
}

// An entry is kept as its head (stamp and caller's words) and its text, so a whole reply
// is neither copied nor encoded on the caller's thread when the entry is deferred.
// Bounding: none when overBytes is 0 (see WriteLogJoinedBounded).
struct LogBound {
    qsizetype overBytes = 0;
    qsizetype keepBytes = 0;
    bool (*keepWhole)(const QString&) = nullptr;
};

// A long text's size, digest and head in its place.
QByteArray boundedText(const QByteArray& utf8, qsizetype keepBytes) {
    qsizetype cut = std::min(keepBytes, utf8.size());
    while (cut > 0 && cut < utf8.size() && (static_cast<uchar>(utf8.at(cut)) & 0xC0) == 0x80) --cut;
    const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha1).toHex();
    return QStringLiteral("(전체 %1바이트, SHA-1 %2, 앞 %3바이트만 기록)\r\n")
               .arg(utf8.size())
               .arg(QString::fromLatin1(digest))
               .arg(cut)
               .toUtf8() +
           utf8.left(cut);
}

struct LogEntry {
    QString path;
    QString head;
    QString text;
    const char* writer;
    LogBound bound{};
    qsizetype size() const { return head.size() + text.size(); }
    QByteArray bytes() const {
        QByteArray b = head.toUtf8();
        QByteArray t = text.toUtf8();
        if (bound.overBytes > 0 && t.size() > bound.overBytes && !(bound.keepWhole && bound.keepWhole(text)))
            t = boundedText(t, bound.keepBytes);
        b += t;
        b.append("\r\n");
        return b;
    }
};

// An entry of the size of a whole list reply is handed to a thread of its own, so the
// window does not wait while it is encoded and written; an entry that comes while any
// wait queues behind them, so every file keeps the order of its lines. Small entries with
// nothing waiting are written at once, as before.
constexpr qsizetype kDeferredEntryChars = 32 * 1024;

struct DeferredFailure {
    QString path;
    const char* writer;
    int err;
};

void reportDeferredFailures();

class DeferredLogWriter {
public:
    DeferredLogWriter() {
        // Built before this writer, so they outlive the last write at exit.
        writerLock();
        writerNotices();
    }
    ~DeferredLogWriter() {
        {
            std::lock_guard lock(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }
    DeferredLogWriter(const DeferredLogWriter&) = delete;
    DeferredLogWriter& operator=(const DeferredLogWriter&) = delete;

    // Queues the entry when it is big or others wait (std::nullopt), else writes it on
    // this thread and gives the error number (0: written).
    std::optional<int> writeOrQueue(LogEntry entry, bool mayQueue) {
        std::unique_lock lock(m_lock);
        for (;;) {
            if (mayQueue && (m_pending > 0 || entry.size() >= kDeferredEntryChars)) {
                m_queue.push_back(std::move(entry));
                ++m_pending;
                if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
                lock.unlock();
                m_wake.notify_one();
                return std::nullopt;
            }
            if (m_pending == 0) return appendBytes(entry.path, entry.bytes());
            // A writer that reports its result waits for the queue ahead of it.
            m_drained.wait(lock, [this] { return m_pending == 0; });
        }
    }

    void flush() {
        std::unique_lock lock(m_lock);
        m_drained.wait(lock, [this] { return m_pending == 0; });
    }

    std::vector<DeferredFailure> takeFailures() {
        std::lock_guard lock(m_lock);
        return std::exchange(m_failures, {});
    }

private:
    void run() {
        std::unique_lock lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) return;  // stopping, all written
            const LogEntry entry = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            const int err = appendBytes(entry.path, entry.bytes());
            lock.lock();
            if (err != 0) {
                m_failures.push_back({entry.path, entry.writer, err});
                if (QCoreApplication* app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(app, [] { reportDeferredFailures(); }, Qt::QueuedConnection);
            }
            if (--m_pending == 0) m_drained.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<LogEntry> m_queue;
    int m_pending = 0;  // queued or being written
    bool m_stopping = false;
    std::vector<DeferredFailure> m_failures;
    std::thread m_thread;
};

DeferredLogWriter& deferredWriter() {
    static DeferredLogWriter w;
    return w;
}

// A deferred write that failed is past the work that wrote it: it is told as a notice,
// never as a box in the middle of whatever runs now.
void reportDeferredFailures() {
    const std::vector<DeferredFailure> failures = deferredWriter().takeFailures();
    BackgroundWork deferred;
    for (const DeferredFailure& f : failures) reportFailure(f.path, f.writer, f.err);
}

// Between tests: every entry written, failures of the test before forgotten.
const GlobalReset resetLog("log", [] {
    deferredWriter().flush();
    deferredWriter().takeFailures();
    writerNotices() = OnceNotice{};
});

// Entries of WriteLog may be deferred; the writers that tell their caller the outcome
// write at once, after the entries queued before them.
bool appendLine(LogEntry entry, bool mayQueue) {
    const QString path = entry.path;
    const char* writer = entry.writer;
    const std::optional<int> err = deferredWriter().writeOrQueue(std::move(entry), mayQueue);
    if (!err || *err == 0) return true;
    reportFailure(path, writer, *err);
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
    appendLine({LogFilePath(channel, now), LogStamp(now, withMemory), text, "MsgDebug2"}, true);
}

void WriteLog(const QString& text, const QString& channel, bool withMemory) {
    try {
        MsgDebug2(text, channel, withMemory);
    } catch (...) {
        // A log writer must never take its caller down.
    }
}

void WriteLogJoined(const QString& head, const QString& text, const QString& channel) {
    try {
        const QDateTime now = WallNow();
        appendLine({LogFilePath(channel, now), LogStamp(now, false) + head, text, "MsgDebug2"}, true);
    } catch (...) {
    }
}

void WriteLogJoinedBounded(const QString& head, const QString& text, const QString& channel, qsizetype overBytes,
                           qsizetype keepBytes, bool (*keepWhole)(const QString&)) {
    try {
        const QDateTime now = WallNow();
        appendLine({LogFilePath(channel, now), LogStamp(now, false) + head, text, "MsgDebug2",
                    LogBound{overBytes, keepBytes, keepWhole}},
                   true);
    } catch (...) {
    }
}

bool MsgFileMS(const QString& text, const QString& path) {
    const QDateTime now = WallNow();
    const QString target = path.isEmpty() ? LogFilePath(QString(), now) : path;
    return appendLine({target, LogStamp(now, false) + QLatin1Char(' '), text, "MsgFileMS"}, false);
}

bool WriteText(const QString& text, const QString& path) {
    const QString target = path.isEmpty() ? LogFilePath(QString()) : path;
    return appendLine({target, QString(), text, "WriteText"}, false);
}

void MsgDebug(const QString&, const QString&, bool) {}

void FlushLogs() {
    deferredWriter().flush();
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        reportDeferredFailures();
}
