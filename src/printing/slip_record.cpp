#include "printing/slip_record.h"

#include "common/clock.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/reset.h"
#include "printing/print_spool.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>

namespace {

const QString kJobLine = QStringLiteral("A\t");
const QString kNumberLine = QStringLiteral("N\t");

// What the record holds, read once per folder and run and kept up with the lines written since.
struct RecordCache {
    QMutex lock;
    QString folder;
    QSet<QString> slips;
    QHash<QString, RecordedSlipNumber> numbers;  // by type|order
    QHash<QString, int> highest;                 // by day|type
};
RecordCache& cache() {
    static RecordCache c;
    return c;
}
const GlobalReset resetSlipRecord("slip record", [] {
    QMutexLocker locked(&cache().lock);
    cache().folder.clear();
});

QString recordFolder(const QString& jobFolder) { return JoinPath(jobFolder, QStringLiteral("record")); }
QString orderKey(int orderType, const QString& orderNo) { return QString::number(orderType) + '|' + orderNo; }
QString dayKey(const QString& day, int orderType) { return day + '|' + QString::number(orderType); }

void noteLine(RecordCache& c, const QString& line) {
    if (line.startsWith(kJobLine)) {
        const SpoolJob job = ParseSpoolJobName(line.mid(kJobLine.size()));
        if (job.complete) c.slips.insert(SlipJobKey(job));
        return;
    }
    if (!line.startsWith(kNumberLine)) return;
    const QStringList f = line.split('\t');
    if (f.size() < 5) return;
    bool typeOk = false, numberOk = false;
    const int type = f.at(1).toInt(&typeOk);
    const int number = f.at(4).toInt(&numberOk);
    if (!typeOk || !numberOk || number <= 0) return;
    c.numbers.insert(orderKey(type, f.at(2)), {f.at(3), number});
    int& highest = c.highest[dayKey(f.at(3), type)];
    highest = std::max(highest, number);
}

bool appendLine(const QString& jobFolder, const QString& line) {
    const QString dir = recordFolder(jobFolder);
    QDir().mkpath(dir);
    QFile f(JoinPath(dir, WallNow().toString(QStringLiteral("yyMMdd"))));
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    if (f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(bytes) == bytes.size() && f.flush()) return true;
    WriteLog(QStringLiteral("E)lib_NUV_Order->전표 기록에 쓰지 못함: ") + f.fileName() + ' ' + f.errorString() + ' ' + line,
             QStringLiteral("_PRN0"));
    return false;
}

// The cache of that folder, read now when it is not yet; call with the lock held.
RecordCache& loaded(const QString& jobFolder) {
    RecordCache& c = cache();
    if (c.folder == jobFolder) return c;
    c.folder = jobFolder;
    c.slips.clear();
    c.numbers.clear();
    c.highest.clear();
    const QDir dir(recordFolder(jobFolder));
    if (!dir.exists()) {
        // The first start with a record: the jobs there are so far stand for the slips queued.
        c.slips = SlipJobKeysInSpool(jobFolder);
        QDir().mkpath(dir.path());
        return c;
    }
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"))) noteLine(c, line);
    }
    return c;
}

}  // namespace

bool AutomaticSlipRecorded(const QString& jobFolder, const QString& slipKey) {
    if (jobFolder.isEmpty()) return false;
    QMutexLocker locked(&cache().lock);
    return loaded(jobFolder).slips.contains(slipKey);
}

bool RecordAutomaticSlipJob(const QString& jobFolder, const QString& jobName) {
    if (jobFolder.isEmpty()) return false;
    const QString line = kJobLine + jobName;
    QMutexLocker locked(&cache().lock);
    noteLine(loaded(jobFolder), line);
    return appendLine(jobFolder, line);
}

std::optional<RecordedSlipNumber> RecordedSlipNumberOf(const QString& jobFolder, int orderType, const QString& orderNo) {
    if (jobFolder.isEmpty()) return std::nullopt;
    QMutexLocker locked(&cache().lock);
    const RecordCache& c = loaded(jobFolder);
    const auto it = c.numbers.constFind(orderKey(orderType, orderNo));
    if (it == c.numbers.constEnd()) return std::nullopt;
    return *it;
}

int HighestRecordedSlipNumber(const QString& jobFolder, const QString& day, int orderType) {
    if (jobFolder.isEmpty()) return 0;
    QMutexLocker locked(&cache().lock);
    return loaded(jobFolder).highest.value(dayKey(day, orderType));
}

void RecordSlipNumber(const QString& jobFolder, int orderType, const QString& orderNo, const QString& day, int number) {
    if (jobFolder.isEmpty() || number <= 0) return;
    const QString line = kNumberLine + QString::number(orderType) + '\t' + orderNo + '\t' + day + '\t' + QString::number(number);
    QMutexLocker locked(&cache().lock);
    noteLine(loaded(jobFolder), line);
    appendLine(jobFolder, line);
}

void ThinSlipRecord(const QString& jobFolder, const QDate& today) {
    if (jobFolder.isEmpty()) return;
    const QString oldest = today.addDays(-SlipRecordDays).toString(QStringLiteral("yyMMdd"));
    QDir dir(recordFolder(jobFolder));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        // Only the record's own day files: "yyMMdd".
        if (name.size() != 6 || name >= oldest) continue;
        if (!dir.remove(name)) WriteLog(QStringLiteral("e)ThinSlipRecord 지우지 못함: ") + dir.filePath(name));
    }
}
