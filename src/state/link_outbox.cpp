#include "state/link_outbox.h"

#include "common/clock.h"
#include "common/error_line.h"
#include "common/files.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/reset.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

QString LinkOutboxPath() { return JoinPath(ProgramFolder(), QStringLiteral("LinkOutbox.json")); }

QString LinkOutboxLeftPath() { return JoinPath(ProgramFolder(), QStringLiteral("LinkOutbox.left.json")); }

namespace {

QMutex& outboxFileLock() {
    static QMutex lock;
    return lock;
}

std::function<void()>& outboxWatcher() {
    static std::function<void()> watcher;
    return watcher;
}
const GlobalReset resetOutboxWatcher("link outbox watcher", [] { outboxWatcher() = nullptr; });

const QString kDigestKey = QStringLiteral("kept");
const QString kLeftKey = QStringLiteral("left");

// The name is there, as a file, a folder or a link (a dangling one included).
bool namePresent(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// What a name holds now. A name that is there but cannot be read whole is unreadable.
struct NameRead {
    bool present = false;
    bool readable = false;
    QByteArray bytes;
    QString fault;
};

NameRead readName(const QString& path) {
    NameRead read;
    read.present = namePresent(path);
    if (!read.present) return read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.fault = file.errorString();
        return read;
    }
    read.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || read.bytes.size() != file.size()) {
        read.fault = file.errorString();
        return read;
    }
    read.readable = true;
    return read;
}

QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QJsonArray listJson(const QList<KeptCommand>& kept) {
    QJsonArray list;
    for (const KeptCommand& k : kept) {
        QJsonObject entry{{QStringLiteral("channel"), k.channel},
                          {QStringLiteral("command"), static_cast<int>(k.command)},
                          {QStringLiteral("file"), k.keep.file},
                          {QStringLiteral("text"), k.keep.text},
                          {QStringLiteral("what"), k.keep.what},
                          {QStringLiteral("store"), k.store},
                          {QStringLiteral("day"), k.day.toString(Qt::ISODate)}};
        if (k.going) entry.insert(QStringLiteral("going"), true);
        list.append(entry);
    }
    return list;
}

// A list whose entries are all records; nullopt otherwise.
std::optional<QList<KeptCommand>> listFrom(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    const QJsonArray list = value.toArray();
    if (!std::all_of(list.begin(), list.end(), [](const QJsonValue& v) { return v.isObject(); })) return std::nullopt;
    QList<KeptCommand> kept;
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        KeptCommand k;
        k.channel = o.value(QStringLiteral("channel")).toInt(-1);
        k.command = o.value(QStringLiteral("command")).toInt();
        k.keep.file = o.value(QStringLiteral("file")).toString();
        k.keep.text = o.value(QStringLiteral("text")).toString();
        k.keep.what = o.value(QStringLiteral("what")).toString();
        k.store = o.value(QStringLiteral("store")).toString();
        k.day = QDate::fromString(o.value(QStringLiteral("day")).toString(), Qt::ISODate);
        // Anything there but false counts as going: whether it went is not known.
        const QJsonValue going = o.value(QStringLiteral("going"));
        k.going = !going.isUndefined() && going != QJsonValue(false);
        kept.append(k);
    }
    return kept;
}

// The orders a damaged file still names: every whole "what" in it, whatever came after.
QStringList salvageWhats(const QByteArray& bytes) {
    static const QRegularExpression what(QStringLiteral(R"("what"\s*:\s*("(?:[^"\\]|\\.)*"))"));
    QStringList whats;
    for (auto it = what.globalMatch(QString::fromUtf8(bytes)); it.hasNext();) {
        const QJsonDocument one = QJsonDocument::fromJson('[' + it.next().captured(1).toUtf8() + ']');
        const QString text = one.array().at(0).toString();
        if (!text.isEmpty() && !whats.contains(text)) whats << text;
    }
    return whats;
}

// Why the bytes are no document of the expected shape; empty when they are.
QString parseFault(const QByteArray& bytes, const QJsonParseError& error, bool shaped) {
    if (bytes.isEmpty()) return QStringLiteral("빈 파일");
    if (error.error != QJsonParseError::NoError) return error.errorString();
    return shaped ? QString() : QStringLiteral("목록이 아님");
}

void markDamaged(OutboxRead& read, const QString& name, const QString& fault, const QByteArray& bytes) {
    read.damaged = true;
    read.fault += (read.fault.isEmpty() ? QString() : QStringLiteral(" / ")) + name + QStringLiteral(": ") + fault;
    for (const QString& what : salvageWhats(bytes))
        if (!read.salvaged.contains(what)) read.salvaged << what;
}

// The file replaced whole under its name: written beside it, synced and renamed over it. A link
// there is replaced by the file, its target never written; a crash leaves the old bytes or the new.
bool replaceWhole(const QString& path, const QByteArray& bytes, QString& fault) {
    const QFileInfo info(path);
    QTemporaryFile temp(JoinPath(info.absolutePath(), QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !SyncFileToDisk(temp)) {
        fault = temp.errorString();
        return false;
    }
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        fault = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temp.setAutoRemove(false);
    return true;
}

bool removeName(const QString& path, QString& fault) {
    if (!namePresent(path)) return true;
    QFile file(path);
    if (file.remove()) return true;
    fault = file.errorString();
    return false;
}

// The record beside the kept file: the digest of the bytes it stands for and the list left.
bool writeRecord(const QString& digest, const QList<KeptCommand>& kept, QString& fault) {
    const QJsonObject record{{kDigestKey, digest}, {kLeftKey, listJson(kept)}};
    return replaceWhole(LinkOutboxLeftPath(), QJsonDocument(record).toJson(QJsonDocument::Compact), fault);
}

// The program folder's names made, replaced or removed survive a power cut.
void syncFolder() { SyncFolderToDisk(QFileInfo(LinkOutboxPath()).absolutePath()); }

// An unused name beside the kept file: base + suffix, or base + "_2" + suffix and so on.
QString freeName(const QString& base, const QString& suffix) {
    QString name = base + suffix;
    for (int n = 2; namePresent(name); ++n) name = base + QLatin1Char('_') + QString::number(n) + suffix;
    return name;
}

bool moveName(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

OutboxRead ReadOutbox() {
    QMutexLocker lock(&outboxFileLock());
    OutboxRead read;
    const NameRead file = readName(LinkOutboxPath());
    const QString leftPath = LinkOutboxLeftPath();
    if (namePresent(leftPath)) {
        const NameRead left = readName(leftPath);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(left.bytes, &error);
        const std::optional<QList<KeptCommand>> list = listFrom(doc.object().value(kLeftKey));
        const QString digest = doc.object().value(kDigestKey).toString();
        const QString fault = !left.readable ? left.fault : parseFault(left.bytes, error, doc.isObject() && list);
        if (!fault.isEmpty()) {
            // What of the kept file went is not known: none of it goes.
            markDamaged(read, QFileInfo(leftPath).fileName(), fault, left.bytes);
            if (file.present) markDamaged(read, QFileInfo(LinkOutboxPath()).fileName(), QStringLiteral("기록 손상"), file.bytes);
            return read;
        }
        if (!file.present || digestOf(file.bytes) == digest) {
            read.kept = *list;
            return read;
        }
        // The kept file was written after the record: it holds the list, the record is old.
        QString removeFault;
        removeName(leftPath, removeFault);
        WriteLog(QStringLiteral("POS 전달 목록보다 오래된 기록을 지웁니다: ") + leftPath + QLatin1Char(' ') + removeFault);
    }
    if (!file.present) return read;
    if (!file.readable) {
        markDamaged(read, QFileInfo(LinkOutboxPath()).fileName(), file.fault, file.bytes);
        return read;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.bytes, &error);
    const std::optional<QList<KeptCommand>> list = doc.isArray() ? listFrom(doc.array()) : std::nullopt;
    const QString fault = parseFault(file.bytes, error, list.has_value());
    if (!fault.isEmpty()) {
        markDamaged(read, QFileInfo(LinkOutboxPath()).fileName(), fault, file.bytes);
        return read;
    }
    read.kept = *list;
    return read;
}

namespace {
OutboxWrite writeOutbox(const QList<KeptCommand>& kept) {
    QMutexLocker lock(&outboxFileLock());
    const QString path = LinkOutboxPath();
    const QString leftPath = LinkOutboxLeftPath();
    // The bytes a record stands for: the kept file as it is now.
    const auto digest = [&path] { return digestOf(readName(path).bytes); };
    const bool recorded = namePresent(leftPath);
    QString recordFault;
    // A record already there says what is left before the file changes: an end between the two
    // steps leaves the file and the record telling the same.
    bool recordHolds = recorded && writeRecord(digest(), kept, recordFault);
    QString fileFault;
    const bool changed = kept.isEmpty() ? removeName(path, fileFault)
                                        : replaceWhole(path, QJsonDocument(listJson(kept)).toJson(QJsonDocument::Compact),
                                                       fileFault);
    if (changed) {
        QString ignored;
        if (recorded) removeName(leftPath, ignored);  // one left behind is older than the file
        syncFolder();
        return OutboxWrite::Written;
    }
    // The kept file stays as it is: the record beside it stands for it from now on.
    if (!recordHolds) recordHolds = writeRecord(digest(), kept, recordFault);
    if (recordHolds) {
        syncFolder();
        WriteLog(QStringLiteral("POS 전달 목록을 바꾸지 못해 곁에 기록했습니다: ") + path + QStringLiteral(" (") + fileFault +
                 QStringLiteral(") → ") + leftPath + QStringLiteral(", 남은 명령 ") + QString::number(kept.size()) +
                 QStringLiteral("건"));
        return OutboxWrite::RecordedBeside;
    }
    LogError(QStringLiteral("LinkMode"), QStringLiteral("WriteOutbox(") + path + QLatin1Char(')'), 0, 0,
             fileFault + QStringLiteral(" / ") + leftPath + QStringLiteral(": ") + recordFault);
    return OutboxWrite::Failed;
}
}  // namespace

OutboxWrite WriteOutbox(const QList<KeptCommand>& kept) {
    const OutboxWrite written = writeOutbox(kept);
    if (outboxWatcher()) outboxWatcher()();
    return written;
}

void SetOutboxWatcher(std::function<void()> watcher) { outboxWatcher() = std::move(watcher); }

QString SetOutboxAside() {
    QMutexLocker lock(&outboxFileLock());
    const QString path = LinkOutboxPath();
    const QString leftPath = LinkOutboxLeftPath();
    const QString base = JoinPath(QFileInfo(path).absolutePath(),
                                  QStringLiteral("LinkOutbox_") + WallNow().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    QString aside;
    if (namePresent(path)) {
        aside = freeName(base, QStringLiteral(".json"));
        if (!moveName(path, aside)) return QString();
    }
    // A record goes aside only once the file it stands for did: without it, the file's list would
    // be read as it stands, what went of it included.
    if (namePresent(leftPath)) {
        const QString leftAside = freeName(base, QStringLiteral("_left.json"));
        if (moveName(leftPath, leftAside) && aside.isEmpty()) aside = leftAside;
    }
    syncFolder();
    return aside;
}
