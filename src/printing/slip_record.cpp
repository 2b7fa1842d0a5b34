#include "printing/slip_record.h"

#include "common/background.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/reset.h"
#include "printing/print_spool.h"
#include "state/main_surface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>

namespace {

const QString kJobLine = QStringLiteral("A\t");
const QString kNumberLine = QStringLiteral("N\t");
// In a job file: "NUMBER yyyy-MM-dd n", the number its order was printed with.
const QString kJobNumberLine = QStringLiteral("NUMBER ");
const QString kRecordNoticeKey = QStringLiteral("slip record unusable");

// What the record and the job files say, read once per folder and run and kept up with what
// was written since.
struct Witnesses {
    QMutex lock;
    QString folder;
    QSet<QString> slips;
    QHash<QString, RecordedSlipNumber> numbers;  // by type|order
    QHash<QString, int> highest;                 // by day|type
    QString readFault;                           // the notice of a record that could not be read
    bool writeFault = false;
    // Lines that could not be written: they go with the next append that can be.
    QStringList owed;
};
Witnesses& witnesses() {
    static Witnesses w;
    return w;
}
const GlobalReset resetSlipRecord("slip record", [] {
    QMutexLocker locked(&witnesses().lock);
    witnesses().folder.clear();
});

QString recordFolder(const QString& jobFolder) { return JoinPath(jobFolder, QStringLiteral("record")); }
QString orderKey(int orderType, const QString& orderNo) { return QString::number(orderType) + '|' + orderNo; }
QString dayKey(const QString& day, int orderType) { return day + '|' + QString::number(orderType); }

void noteNumber(Witnesses& w, int orderType, const QString& orderNo, const QString& day, int number, bool replace) {
    if (number <= 0) return;
    const QString key = orderKey(orderType, orderNo);
    if (replace || !w.numbers.contains(key)) w.numbers.insert(key, {day, number});
    int& highest = w.highest[dayKey(day, orderType)];
    highest = std::max(highest, number);
}

void noteLine(Witnesses& w, const QString& line) {
    if (line.startsWith(kJobLine)) {
        const SpoolJob job = ParseSpoolJobName(line.mid(kJobLine.size()));
        if (job.complete) w.slips.insert(SlipJobKey(job));
        return;
    }
    if (!line.startsWith(kNumberLine)) return;
    const QStringList f = line.split('\t');
    if (f.size() != 5) return;
    bool typeOk = false, numberOk = false;
    const int type = f.at(1).toInt(&typeOk);
    const int number = f.at(4).toInt(&numberOk);
    if (typeOk && numberOk) noteNumber(w, type, f.at(2), f.at(3), number, true);
}

// Why a file of the record cannot be used, as staff read it.
QString fileFault(const QString& path, bool writing) {
    const QFileInfo info(path);
    if (info.isDir()) return QStringLiteral("같은 이름의 폴더가 있습니다");
    if (info.exists() ? !(writing ? info.isWritable() : info.isReadable()) : !QFileInfo(info.path()).isWritable())
        return QStringLiteral("권한이 없습니다");
    return writing ? QStringLiteral("쓰기 실패") : QStringLiteral("읽기 실패");
}
// Why the record's folder cannot be used or made.
QString folderFault(const QString& dir) {
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir()) return QStringLiteral("폴더 자리에 파일이 있습니다");
    if (!QFileInfo(info.path()).isWritable()) return QStringLiteral("권한이 없습니다");
    return QStringLiteral("폴더를 만들 수 없습니다");
}

// Told once on the status line while it lasts; the job files and the database guard meanwhile.
void noticeFault(Witnesses& w, bool reading, const QString& path, const QString& reason, const QString& detail) {
    WriteLog(QStringLiteral("E)lib_NUV_Order->전표 기록을 ") + (reading ? QStringLiteral("읽지") : QStringLiteral("쓰지")) +
                 QStringLiteral(" 못함: ") + path + ' ' + reason + ' ' + detail,
             QStringLiteral("_PRN0"));
    const QString shown = QFileInfo(w.folder).fileName() + '/' + QDir(w.folder).relativeFilePath(path);
    const QString text = (reading ? QStringLiteral("전표 기록 파일을 읽을 수 없습니다 (") : QStringLiteral("전표 기록 파일에 쓸 수 없습니다 (")) +
                         shown + QStringLiteral(", ") + reason +
                         QStringLiteral("). 작업 파일과 VolnA.mdb로 중복 출력을 막습니다.");
    if (reading)
        w.readFault = text;
    else
        w.writeFault = true;
    ShowNotice(text, kRecordNoticeKey);
}

// Appends whole lines: a last line that a crash cut off is dropped first, so the new lines
// start on a fresh line and the cut one is never read as whole; then the file goes to disk.
bool appendWholeLines(const QString& path, const QStringList& lines, QString* failure) {
    QFile f(path);
    if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadWrite)) {
        *failure = f.errorString();
        return false;
    }
    const qint64 size = f.size();
    qint64 whole = 0;
    for (qint64 end = size; end > 0;) {
        const qint64 from = std::max<qint64>(0, end - 4096);
        const QByteArray chunk = f.seek(from) ? f.read(end - from) : QByteArray();
        if (chunk.size() != end - from) {
            *failure = f.errorString();
            return false;
        }
        const qsizetype at = chunk.lastIndexOf('\n');
        if (at >= 0) {
            whole = from + at + 1;
            break;
        }
        end = from;
    }
    if (whole < size) {
        WriteLog(QStringLiteral("e)lib_NUV_Order->끝나지 않은 줄을 버림: ") + path + ' ' + QString::number(size - whole) +
                     QStringLiteral("바이트"),
                 QStringLiteral("_PRN0"));
        if (!f.resize(whole)) {
            *failure = f.errorString();
            return false;
        }
    }
    QByteArray bytes;
    for (const QString& line : lines) bytes += (line + QStringLiteral("\r\n")).toUtf8();
    if (f.seek(whole) && f.write(bytes) == bytes.size() && SyncFileToDisk(f)) return true;
    *failure = f.errorString();
    return false;
}

// Into today's file, after the lines still owed; what cannot be written stays owed. Call with
// the lock held.
bool appendToRecord(Witnesses& w, QStringList lines) {
    lines = w.owed + lines;
    w.owed = lines;
    if (lines.isEmpty()) return true;
    const QString dir = recordFolder(w.folder);
    const QString path = JoinPath(dir, WallNow().toString(QStringLiteral("yyMMdd")));
    const QString detail = lines.join(QStringLiteral(" / "));
    const QFileInfo dirInfo(dir);
    if (!dirInfo.isDir() && (dirInfo.exists() || !QDir().mkpath(dir))) {
        noticeFault(w, false, dir, folderFault(dir), detail);
        return false;
    }
    QString failure;
    if (!appendWholeLines(path, lines, &failure)) {
        noticeFault(w, false, path, fileFault(path, true), failure + ' ' + detail);
        return false;
    }
    w.owed.clear();
    if (w.writeFault) {
        w.writeFault = false;
        if (w.readFault.isEmpty())
            ClearNotice(kRecordNoticeKey);
        else
            ShowNotice(w.readFault, kRecordNoticeKey);
    }
    return true;
}

bool dayName(const QString& name) {
    return name.size() == 6 && std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isDigit(); });
}

// The record's lines; the job names it holds go into recorded.
void readRecord(Witnesses& w, QSet<QString>& recorded) {
    const QString dir = recordFolder(w.folder);
    const QFileInfo info(dir);
    if (!info.exists()) return;
    if (!info.isDir()) {
        noticeFault(w, true, dir, folderFault(dir), QString());
        return;
    }
    const QDir d(dir);
    for (const QString& name : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString path = d.filePath(name);
        QFile f(path);
        if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly)) {
            if (dayName(name)) noticeFault(w, true, path, fileFault(path, false), f.errorString());
            continue;
        }
        for (const QString& line : WholeLinesOf(f.readAll())) {
            noteLine(w, line);
            if (line.startsWith(kJobLine)) recorded.insert(line.mid(kJobLine.size()));
        }
    }
}

struct JobFileNotes {
    bool byStaff = false;
    QString day;
    int number = 0;
};
// The job's lines, where it is queued or, moved meanwhile, done. One that cannot be read
// counts as the pollers'.
JobFileNotes readJobNotes(const QString& jobFolder, const QString& name) {
    JobFileNotes notes;
    QFile f(JoinPath(jobFolder, name));
    if (!f.open(QIODevice::ReadOnly)) {
        f.setFileName(JoinPath(JoinPath(jobFolder, QStringLiteral("done")), name));
        if (!f.open(QIODevice::ReadOnly)) return notes;
    }
    for (const QString& line : WholeLinesOf(f.readAll())) {
        if (line == StaffJobMark()) notes.byStaff = true;
        if (!line.startsWith(kJobNumberLine)) continue;
        const QStringList parts = line.mid(kJobNumberLine.size()).split(' ');
        bool ok = false;
        const int number = parts.size() == 2 ? parts.at(1).toInt(&ok) : 0;
        if (ok && number > 0) {
            notes.day = parts.at(0);
            notes.number = number;
        }
    }
    return notes;
}

// The job files, queued and done: the pollers' slips, and the numbers printed. A job file of
// the pollers that the record lacks gets its line now.
void readJobFiles(Witnesses& w, const QSet<QString>& recorded) {
    const QString oldest = WallNow().date().addDays(-SlipRecordDays).toString(QStringLiteral("yyMMdd"));
    QStringList missing;
    QSet<QString> seen;
    // The spool moves a job from the folder to "done": listed in this order, a job moved
    // meanwhile is found in the second listing.
    for (const QString& dir : {w.folder, JoinPath(w.folder, QStringLiteral("done"))}) {
        for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            // The program ends: the reading is left unfinished, and counts as not done.
            if (WorkStopped()) return;
            if (!IsSpoolJobName(name) || seen.contains(name)) continue;
            const SpoolJob job = ParseSpoolJobName(name);
            if (!job.complete) continue;
            seen.insert(name);
            const JobFileNotes notes = readJobNotes(w.folder, name);
            noteNumber(w, job.orderKind, job.orderNo, notes.day, notes.number, false);
            if (notes.byStaff) continue;
            w.slips.insert(SlipJobKey(job));
            if (!recorded.contains(name) && name.left(6) >= oldest) missing.append(name);
        }
    }
    if (missing.isEmpty()) return;
    missing.sort();  // by their stamps
    QStringList lines;
    for (const QString& name : missing) lines.append(kJobLine + name);
    if (appendToRecord(w, lines))
        WriteLog(QStringLiteral("e)lib_NUV_Order->기록에 없던 작업 파일을 전표 기록에 더함: ") + QString::number(missing.size()) +
                     QStringLiteral("건"),
                 QStringLiteral("_PRN0"));
}

// What that folder's witnesses say, read now when they are not yet; call with the lock held.
Witnesses& loaded(const QString& jobFolder) {
    Witnesses& w = witnesses();
    if (w.folder == jobFolder) return w;
    w.folder = jobFolder;
    w.slips.clear();
    w.numbers.clear();
    w.highest.clear();
    w.readFault.clear();
    w.writeFault = false;
    w.owed.clear();
    ClearNotice(kRecordNoticeKey);
    QSet<QString> recorded;
    readRecord(w, recorded);
    readJobFiles(w, recorded);
    if (WorkStopped()) w.folder.clear();
    return w;
}

thread_local JobSlipNumberScope* t_jobNumberScope = nullptr;

QString numberLine(const QString& day, int number) { return kJobNumberLine + day + ' ' + QString::number(number); }

}  // namespace

QString StaffJobMark() { return QStringLiteral("BY STAFF"); }

bool StaffJobFile(const QString& jobFolder, const QString& name) { return readJobNotes(jobFolder, name).byStaff; }

void LoadSlipWitnesses(const QString& jobFolder) {
    if (jobFolder.isEmpty()) return;
    QMutexLocker locked(&witnesses().lock);
    loaded(jobFolder);
}

namespace {
// The folder whose witnesses a lane is reading, while it does.
struct BackgroundRead {
    QMutex lock;
    QString folder;
};
BackgroundRead& backgroundRead() {
    static BackgroundRead r;
    return r;
}
const GlobalReset resetBackgroundRead("slip record background read", [] {
    QMutexLocker locked(&backgroundRead().lock);
    backgroundRead().folder.clear();
});
}  // namespace

const QString kWitnessesReadLine = QStringLiteral("전표 기록과 작업 파일을 읽었습니다");

void LoadSlipWitnessesInBackground(const QString& jobFolder) {
    if (jobFolder.isEmpty()) return;
    {
        QMutexLocker locked(&backgroundRead().lock);
        backgroundRead().folder = jobFolder;
    }
    Lane(QStringLiteral("slip record")).post([jobFolder] {
        LoadSlipWitnesses(jobFolder);
        {
            QMutexLocker locked(&backgroundRead().lock);
            if (backgroundRead().folder == jobFolder) backgroundRead().folder.clear();
        }
        // Beside the polls' lines: a poll whose entry follows this line queues its slips.
        if (!WorkStopped()) WriteLog(kWitnessesReadLine, QStringLiteral("_Load"));
    });
}

bool SlipWitnessesReady(const QString& jobFolder) {
    if (jobFolder.isEmpty()) return true;
    {
        QMutexLocker locked(&backgroundRead().lock);
        if (backgroundRead().folder == jobFolder) return false;
    }
    LoadSlipWitnesses(jobFolder);
    return true;
}

QString AutomaticSlipJobRecordLine(const QString& jobName) { return kJobLine + jobName; }

QString SlipNumberRecordLine(int orderType, const QString& orderNo, const QString& day, int number) {
    return kNumberLine + QString::number(orderType) + '\t' + orderNo + '\t' + day + '\t' + QString::number(number);
}

bool AppendOwedSlipRecordLines(const QString& jobFolder) {
    QMutexLocker locked(&witnesses().lock);
    // Lines are owed only to the folder whose witnesses were read: no reading starts here.
    Witnesses& w = witnesses();
    return jobFolder.isEmpty() || w.folder != jobFolder || appendToRecord(w, {});
}

bool AppendSlipRecordLines(const QString& jobFolder, const QStringList& lines) {
    if (jobFolder.isEmpty() || lines.isEmpty()) return lines.isEmpty();
    QMutexLocker locked(&witnesses().lock);
    Witnesses& w = loaded(jobFolder);
    for (const QString& line : lines) noteLine(w, line);
    return appendToRecord(w, lines);
}

bool AutomaticSlipRecorded(const QString& jobFolder, const QString& slipKey) {
    if (jobFolder.isEmpty()) return false;
    QMutexLocker locked(&witnesses().lock);
    return loaded(jobFolder).slips.contains(slipKey);
}

bool RecordAutomaticSlipJob(const QString& jobFolder, const QString& jobName) {
    return AppendSlipRecordLines(jobFolder, {AutomaticSlipJobRecordLine(jobName)});
}

std::optional<RecordedSlipNumber> RecordedSlipNumberOf(const QString& jobFolder, int orderType, const QString& orderNo) {
    if (jobFolder.isEmpty()) return std::nullopt;
    QMutexLocker locked(&witnesses().lock);
    const Witnesses& w = loaded(jobFolder);
    const auto it = w.numbers.constFind(orderKey(orderType, orderNo));
    if (it == w.numbers.constEnd()) return std::nullopt;
    return *it;
}

int HighestRecordedSlipNumber(const QString& jobFolder, const QString& day, int orderType) {
    if (jobFolder.isEmpty()) return 0;
    QMutexLocker locked(&witnesses().lock);
    return loaded(jobFolder).highest.value(dayKey(day, orderType));
}

void RecordSlipNumber(const QString& jobFolder, int orderType, const QString& orderNo, const QString& day, int number) {
    if (number > 0) AppendSlipRecordLines(jobFolder, {SlipNumberRecordLine(orderType, orderNo, day, number)});
}

JobSlipNumberScope::JobSlipNumberScope(const QString& jobFolder, const QString& jobName, int orderType,
                                       const QString& orderNo)
    : m_folder(jobFolder), m_name(jobName), m_orderType(orderType), m_orderNo(orderNo), m_outer(t_jobNumberScope) {
    t_jobNumberScope = this;
    // A job tried again already holds its number: the same line is not written twice.
    const JobFileNotes notes = jobFolder.isEmpty() ? JobFileNotes{} : readJobNotes(jobFolder, jobName);
    if (notes.number > 0) m_noted = numberLine(notes.day, notes.number);
}

JobSlipNumberScope::~JobSlipNumberScope() { t_jobNumberScope = m_outer; }

void NoteSlipNumberOfJob(int orderType, const QString& orderNo, const QString& day, int number) {
    JobSlipNumberScope* scope = t_jobNumberScope;
    if (!scope || scope->m_folder.isEmpty() || scope->m_orderType != orderType || scope->m_orderNo != orderNo || number <= 0)
        return;
    const QString line = numberLine(day, number);
    if (scope->m_noted == line) return;
    QString failure;
    if (appendWholeLines(JoinPath(scope->m_folder, scope->m_name), {line}, &failure))
        scope->m_noted = line;
    else
        WriteLog(QStringLiteral("e)lib_NUV_Order->전표 번호를 작업 파일에 쓰지 못함: ") + scope->m_name + ' ' + failure,
                 QStringLiteral("_PRN0"));
    QMutexLocker locked(&witnesses().lock);
    noteNumber(loaded(scope->m_folder), orderType, orderNo, day, number, false);
}

void ThinSlipRecord(const QString& jobFolder, const QDate& today) {
    if (jobFolder.isEmpty()) return;
    const QString oldest = today.addDays(-SlipRecordDays).toString(QStringLiteral("yyMMdd"));
    QDir dir(recordFolder(jobFolder));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        // Only the record's own day files: "yyMMdd".
        if (!dayName(name) || name >= oldest) continue;
        if (!dir.remove(name)) WriteLog(QStringLiteral("e)ThinSlipRecord 지우지 못함: ") + dir.filePath(name));
    }
}
