#include "shell/main_timers.h"

#include "analysis/analysis_loaders.h"
#include "common/files.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/text_utils.h"
#include "common/timing.h"
#include "printing/order_polling.h"
#include "printing/slip_outputs.h"
#include "shell/shell_globals.h"

#include <QDir>
#include <QFile>
#include <QLocale>

MainTimerGlobals g_Timers;

namespace {
MainWindowSurface* g_surface = nullptr;

// Sets a flag for the length of a scope.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};

// Appended without the log writers: their failure box must not open from a timer.
bool appendJobLine(const QString& path, const QString& line) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    return f.write(bytes) == bytes.size();
}

bool moveToDone(const QString& folder, const QString& name) {
    const QString done = JoinPath(folder, QStringLiteral("done"));
    if (!QDir().mkpath(done)) return false;
    return QFile::rename(JoinPath(folder, name), JoinPath(done, name));
}

void notice(const QString& text) {
    if (g_surface) g_surface->showNotice(text);
}
}  // namespace

MainWindowSurface* SetMainWindowSurface(MainWindowSurface* surface) {
    MainWindowSurface* before = g_surface;
    g_surface = surface;
    return before;
}

MainWindowSurface* MainSurface() { return g_surface; }

QString BoardCountCaption(int board, qint32 newCount, qint32 allCount) {
    return g_Shell.g_TopButton.at(board) + QStringLiteral(" (") + QString::number(newCount) + '/' +
           QString::number(allCount) + ')';
}

void ShowBoardCount(int board, qint32 newCount, qint32 allCount) {
    if (board < 0 || board > 3) return;
    g_Timers.g_PollCounts[board * 2] = newCount;
    g_Timers.g_PollCounts[board * 2 + 1] = allCount;
    if (g_surface) g_surface->setBoardCount(board, BoardCountCaption(board, newCount, allCount), newCount != 0);
}

QString ClockText(const QDateTime& now) {
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    QString day = korean.dayName(now.date().dayOfWeek(), QLocale::LongFormat);
    day.remove(QStringLiteral("요일"));
    return now.toString(QStringLiteral("MM.dd")) + QStringLiteral(" (") + day + QStringLiteral(") ") +
           now.toString(QStringLiteral("HH:mm"));
}

SpoolJob ParseSpoolJobName(const QString& fileName) {
    SpoolJob job;
    job.name = fileName;
    const QStringList parts = fileName.split('_');
    if (parts.size() < 6) return job;
    job.complete = true;
    job.slipKind = ToNumber(parts.at(2));
    job.orderKind = ToNumber(parts.at(3));
    job.orderNo = QString::number(ToNumber(parts.at(4)));
    job.extra = parts.at(5);
    return job;
}

PrintSpoolRunner::PrintSpoolRunner(PrintJob print, Ready ready) : m_print(std::move(print)), m_ready(std::move(ready)) {}

QString PrintSpoolRunner::folder() const { return g_Shell.g_PrintJobFolder; }

bool PrintSpoolRunner::finish(const QString& name, const QString& line) {
    bool& lineWritten = m_finished[name];
    if (!lineWritten) lineWritten = appendJobLine(JoinPath(folder(), name), line);
    if (lineWritten && moveToDone(folder(), name)) {
        m_finished.remove(name);
        m_failures.remove(name);
        return true;
    }
    WriteLog(QStringLiteral("e)frmMainMDI->TimerPrn_Timer 작업 파일을 done으로 옮기지 못함: ") + name);
    return false;
}

void PrintSpoolRunner::retryMoves(const QStringList& names) {
    for (const QString& name : names) {
        if (m_finished.contains(name)) finish(name, QStringLiteral("OUT ") + LogNow().toString(QStringLiteral("yyMMdd_HHmmss")));
    }
}

PrintSpoolRunner::Outcome PrintSpoolRunner::Tick() {
    if (m_PrnBusy) return Outcome::Busy;
    BusyFlag busy(m_PrnBusy);
    if (m_ready && !m_ready()) return Outcome::NotReady;

    const QString dir = folder();
    if (dir.isEmpty()) return Outcome::NoJob;
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeAll(QStringLiteral("done"));  // the finished jobs' folder's name, never a job
    // Finished jobs whose move failed earlier are only moved, never printed again.
    retryMoves(names);

    const qint64 nowMs = TickCountMs();
    QString chosen;
    for (const QString& name : names) {
        if (m_finished.contains(name) || !QFile::exists(JoinPath(dir, name))) continue;
        auto f = m_failures.constFind(name);
        if (f != m_failures.constEnd() && f->nextTryMs > nowMs) continue;
        chosen = name;
        break;
    }
    if (chosen.isEmpty()) return Outcome::NoJob;

    const QString stamp = LogNow().toString(QStringLiteral("yyMMdd_HHmmss"));
    const SpoolJob job = ParseSpoolJobName(chosen);
    SlipResult result;
    if (job.complete && (job.slipKind == 0 || job.slipKind == 1)) {
        const QString routine = job.slipKind == 0 ? QStringLiteral("PRN_주방전표(") : QStringLiteral("PRN_계산서(");
        WriteLog(routine + QString::number(job.orderKind) + QStringLiteral(", ") + job.orderNo + QStringLiteral(", ") +
                     job.extra,
                 QStringLiteral("_PRN0"));
        if (m_print) result = m_print(job);
    }

    Outcome outcome;
    if (result.ok) {
        finish(chosen, QStringLiteral("OUT ") + stamp);
        outcome = Outcome::Printed;
    } else {
        Failure& f = m_failures[chosen];
        ++f.count;
        const QString reason = result.message.isEmpty() ? QStringLiteral("출력 실패") : result.message;
        WriteLog(QStringLiteral("e)frmMainMDI->TimerPrn_Timer ") + chosen + QStringLiteral(" (") +
                     QString::number(f.count) + QStringLiteral("회) ") + reason,
                 QStringLiteral("_PRN0"));
        if (f.count <= MaxRetries) {
            f.nextTryMs = nowMs + RetryDelayMs;
            notice(QStringLiteral("전표 출력 실패, 10초 후 다시 출력합니다: ") + reason);
            outcome = Outcome::Retrying;
        } else {
            finish(chosen, QStringLiteral("OUT ") + stamp + QStringLiteral(" 출력 실패: ") + reason);
            notice(QStringLiteral("전표를 출력하지 못했습니다: ") + reason);
            outcome = Outcome::GaveUp;
        }
    }
    DelayMs(PauseMs);
    return outcome;
}

SlipResult PrintSpoolJob(const SpoolJob& job) {
    BackgroundPrintScope scope;
    const bool ok = job.slipKind == 0 ? PRN_주방전표(job.orderKind, job.orderNo, job.extra)
                                      : PRN_계산서(job.orderKind, job.orderNo, job.extra);
    SlipResult r;
    r.ok = ok && !scope.failed();
    r.message = scope.failures();
    return r;
}

void RunStartWork() {
    const QString folder = ProgramFolder();
    const QString database = JoinPath(folder, QStringLiteral("kalVopOrder.mdb"));
    ShellCopyFile(JoinPath(folder, QStringLiteral("kalVopOrder.0.mdb")), database);
    if (FileExists(database)) {
        Load_회원_전체();
        Load_예약_전체();
        Load_포장_전체();
        Load_웨이팅_전체();
        Load_배달_전체();
    }
    g_Timers.g_StatsReady = true;
}
