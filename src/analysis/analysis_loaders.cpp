#include "analysis/analysis_loaders.h"

#include "analysis/analysis_db.h"
#include "analysis/analysis_state.h"
#include "common/background.h"
#include "common/files.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "state/main_surface.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

AnalysisGlobals g_Analysis;

namespace {

constexpr int kFillStages = 5;
constexpr int kFillStageSteps = 1000;

// The interface thread's record of the fill; the fill itself runs on the lane "analysis".
struct AnalysisFillState {
    bool running = false;
    bool ran = false;
    bool complete = false;
    QString storeId;
    AnalysisFillTimes times;
};
AnalysisFillState g_fillState;
FillControl g_fillControl;
// The stage the fill is on, for the progress bar.
std::atomic<int> g_fillStage{0};

// What one fill found, kept on the lane and applied to g_Analysis on the interface thread.
struct FillOutcome {
    std::optional<MemberDirectory> members;
    qint32 regularCount = 0;
    qint32 associateCount = 0;
    std::array<std::optional<qint32>, 4> unregistered;
    std::array<bool, 4> failed{};  // the kind's copy failed or was cut
    AnalysisFillTimes times;
};

const GlobalReset resetAnalysis("analysis", [] {
    g_Analysis = AnalysisGlobals{};
    g_fillState = AnalysisFillState{};
    g_fillStage.store(0);
    g_fillControl.stop.store(false);
    g_fillControl.rows.store(0);
    g_fillControl.records.store(0);
});

bool fillStopped() { return g_fillControl.stop.load(); }

// The bar shows the stage and the records walked; from the lane it is moved by a queued call.
void showFillBar() {
    const int records = g_fillControl.records.load();
    const int within = records > 0 ? static_cast<int>(qint64(g_fillControl.rows.load()) * kFillStageSteps / records) : 0;
    const int value = g_fillStage.load() * kFillStageSteps + qMin(within, kFillStageSteps);
    ToInterfaceThread([value] {
        MainWindowSurface* surface = MainSurface();
        if (surface && g_fillState.running) surface->showFillProgress(value, kFillStages * kFillStageSteps);
    });
}

void hideFillBar() {
    if (MainWindowSurface* surface = MainSurface()) surface->showFillProgress(0, 0);
}

void applyMembers(const FillOutcome& outcome) {
    if (!outcome.members) return;
    g_Analysis.g_Members = *outcome.members;
    g_Analysis.g_RegularMemberCount = outcome.regularCount;
    g_Analysis.g_AssociateMemberCount = outcome.associateCount;
}

void applyKinds(const FillOutcome& outcome) {
    for (size_t i = 0; i < 4; ++i) {
        if (outcome.unregistered[i]) g_Analysis.g_UnregisteredCount[i] = *outcome.unregistered[i];
        g_Analysis.g_KindUnavailable[i] = outcome.failed[i];
    }
}

// A job on a thread of its own. wait() lets this thread wait in an event loop that keeps
// the windows and the timers going and moves the progress bar; when the application ends
// that loop early, the job is asked to stop and joined before wait() returns.
template <class R>
class OffThread {
public:
    explicit OffThread(std::function<R()> job) {
        m_thread = std::thread([this, job = std::move(job)] {
            m_out = job();
            m_done.store(true);
            QMetaObject::invokeMethod(&m_notifier, [this] {
                if (m_loop) m_loop->quit();
            }, Qt::QueuedConnection);
        });
    }
    ~OffThread() {
        if (m_thread.joinable()) {
            g_fillControl.stop.store(true);
            m_thread.join();
        }
    }
    OffThread(const OffThread&) = delete;
    OffThread& operator=(const OffThread&) = delete;

    R wait() {
        if (!m_done.load()) {
            QEventLoop loop;
            QTimer progress;
            progress.setInterval(50);
            QObject::connect(&progress, &QTimer::timeout, &progress, [] { showFillBar(); });
            progress.start();
            m_loop = &loop;
            if (!m_done.load()) loop.exec();
            m_loop = nullptr;
            if (!m_done.load()) g_fillControl.stop.store(true);
        }
        m_thread.join();
        showFillBar();
        return std::move(*m_out);
    }

private:
    QObject m_notifier;
    QEventLoop* m_loop = nullptr;
    std::atomic<bool> m_done{false};
    std::optional<R> m_out;
    std::thread m_thread;
};

template <class R>
R runOffThread(std::function<R()> job) {
    return OffThread<R>(std::move(job)).wait();
}

QString fillReplySizeText(qint64 bytes, int records) {
    return QStringLiteral("ResponseStr: 생략. (") + QString::number(bytes) + QStringLiteral(" Byte, ") +
           QString::number(records) + QStringLiteral("건)");
}

// Sends one request of the fill; its trace line shows the body with secrets masked. The
// replies run to megabytes: they are read and decoded off this thread.
ServerReply postFillRequest(const QString& routine, const QString& path, const RequestBody& body) {
    // Where the fill runs, the account is the copy handed to the lane.
    const QString address = CurrentServerAccount().serverURL + path;
    WriteLog(routine + QStringLiteral(" ... ") + address + QLatin1Char('?') + body.logText(), QStringLiteral("_WinHttp"));
    return GetWinHttp(address, body, ReplyReading::OnWorkerThread);
}

// One order loader in three steps, so that the fill can send the next kind's request while
// this kind's table is written.
struct OrderLoad {
    FillOutcome* outcome = nullptr;
    const AnalysisKind* kind = nullptr;
    ServerReply reply;
    QElapsedTimer clock;
    std::unique_ptr<OffThread<TableFillResult>> job;
};

bool requestOrderHistory(const AnalysisKind& kind, OrderLoad& load) {
    if (fillStopped()) return false;
    load.kind = &kind;
    load.clock.start();
    RequestBody body;
    body.add(QStringLiteral("day"), QStringLiteral("all"))
        .add(QStringLiteral("day2"), QStringLiteral("all"))
        .add(QStringLiteral("noshowt"), QStringLiteral("N"))
        .add(QStringLiteral("select"), QStringLiteral("all"));
    load.reply = postFillRequest(QString::fromUtf8(kind.loader) + QStringLiteral("()"), QString::fromUtf8(kind.endpoint), body);
    load.outcome->times.requestMs[kind.index + 1] = load.clock.restart();
    return !fillStopped();
}

void startHistoryTable(OrderLoad& load, const MemberDirectory& members) {
    g_fillStage.store(load.kind->index + 1);
    g_fillControl.rows.store(0);
    g_fillControl.records.store(0);
    showFillBar();
    load.job = std::make_unique<OffThread<TableFillResult>>(
        [kind = load.kind, path = AnalysisDatabasePath(), text = load.reply.text, &members] {
            return FillAnalysisTable(*kind, path, text, members, g_fillControl);
        });
}

bool finishHistoryTable(OrderLoad& load) {
    const TableFillResult result = load.job->wait();
    load.job.reset();
    const int stage = load.kind->index + 1;
    FillOutcome& outcome = *load.outcome;
    outcome.times.workMs[stage] = load.clock.elapsed();
    outcome.times.deriveMs[stage] = result.deriveMs;
    const QString loader = QString::fromUtf8(load.kind->loader);
    WriteLog(loader + QStringLiteral("() ... ") + fillReplySizeText(load.reply.bodyBytes, result.records),
             QStringLiteral("_WinHttp"));
    if (result.unregistered) outcome.unregistered[static_cast<size_t>(load.kind->index)] = *result.unregistered;
    // A reply that failed or was cut would pass for a kind without customers.
    if (!load.reply.ok() && !fillStopped()) {
        outcome.failed[static_cast<size_t>(load.kind->index)] = true;
        WriteLog(QStringLiteral("E)lib_NUV_Order->") + loader + QStringLiteral(" 자료를 받지 못했습니다 (") +
                 QString::number(load.reply.status) + QLatin1Char(')'));
    }
    return result.ok;
}

bool loadOrderHistory(const AnalysisKind& kind, FillOutcome& outcome, const MemberDirectory& members) {
    OrderLoad load;
    load.outcome = &outcome;
    if (!requestOrderHistory(kind, load)) return false;
    startHistoryTable(load, members);
    return finishHistoryTable(load);
}

bool loadMembers(FillOutcome& outcome) {
    outcome.members = MemberDirectory{};
    outcome.regularCount = 0;
    outcome.associateCount = 0;
    if (fillStopped()) return false;
    g_fillStage.store(0);
    g_fillControl.rows.store(0);
    g_fillControl.records.store(0);
    showFillBar();
    struct Request {
        QString path;
        RequestBody body;
        QString birthday;
        QString kind;
    };
    const Request requests[2] = {
        {QStringLiteral("/vbPHP/MemberAnalyzeLoading1.php"),
         RequestBody()
             .add(QStringLiteral("SettingText1"), QStringLiteral("0"))
             .add(QStringLiteral("SettingText2"), QStringLiteral("전체회원 분석"))
             .add(QStringLiteral("RegT1"), QString())
             .add(QStringLiteral("RegT2"), QString()),
         QStringLiteral("birthdays"), QStringLiteral("정회원")},
        {QStringLiteral("/program/SearchMember1.php"), RequestBody().add(QStringLiteral("textz"), QStringLiteral("임시")),
         QStringLiteral("birthday"), QStringLiteral("준회원")},
    };
    QList<MemberRow> lists[2];
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2; ++i) {
        const QString routine = QStringLiteral("Load_회원_전체(") + QString::number(i + 1) + QLatin1Char(')');
        const ServerReply reply = postFillRequest(routine, requests[i].path, requests[i].body);
        outcome.times.requestMs[0] += clock.restart();
        if (fillStopped()) return false;
        const Request& r = requests[i];
        QList<MemberRow> rows =
            runOffThread<QList<MemberRow>>([&] { return ReadMemberRecords(reply.text, r.birthday, r.kind); });
        WriteLog(routine + QStringLiteral(" ... ") + fillReplySizeText(reply.bodyBytes, static_cast<int>(rows.size())),
                 QStringLiteral("_WinHttp"));
        lists[i] = std::move(rows);
        g_fillControl.rows.store(i + 1);
        g_fillControl.records.store(2);
        outcome.times.workMs[0] += clock.restart();
    }
    MemberDirectory directory = runOffThread<MemberDirectory>([&] {
        MemberDirectory d;
        d.rows.reserve(lists[0].size() + lists[1].size());
        d.rows << lists[0] << lists[1];
        BuildPhoneIndex(d);
        return d;
    });
    outcome.times.workMs[0] += clock.elapsed();
    outcome.regularCount = static_cast<qint32>(lists[0].size());
    outcome.associateCount = static_cast<qint32>(lists[1].size());
    outcome.members = std::move(directory);
    return true;
}

// The whole fill where the lane runs it: the template, the copy, the members, then the
// order loaders in their order, each kind's request going out while the table of the kind
// before it is still being written. Touches no program-wide state but the fill's own
// counters: what it found is in the outcome.
FillOutcome runFill(const QString& templatePath, const QString& database) {
    FillOutcome outcome;
    EnsureAnalysisTemplate(templatePath);
    ShellCopyFile(templatePath, database);
    if (!FileExists(database)) {
        // Background work opens no box: the missing file is a log line.
        WriteLog(QStringLiteral("E)lib_NUV_Order->Start_Timer_Timer DB OPEN Error: '") + database +
                 QLatin1Char('\''));
        return outcome;
    }
    QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    loadMembers(outcome);
    const MemberDirectory& members = *outcome.members;
    OrderLoad loads[2];
    OrderLoad* running = nullptr;
    for (const AnalysisKind& kind : AnalysisKinds()) {
        OrderLoad& load = loads[kind.index % 2];
        load.outcome = &outcome;
        const bool sent = requestOrderHistory(kind, load);
        if (running) finishHistoryTable(*running);
        running = nullptr;
        if (!sent) break;
        startHistoryTable(load, members);
        running = &load;
    }
    if (running) finishHistoryTable(*running);
    return outcome;
}

// Where a loader is called on its own: its work where it is called, its results applied at once.
bool loadKindAlone(int index) {
    FillOutcome outcome;
    const bool ok = loadOrderHistory(AnalysisKinds()[static_cast<size_t>(index)], outcome, g_Analysis.g_Members);
    applyKinds(outcome);
    return ok;
}

}  // namespace

bool Load_회원_전체() {
    FillOutcome outcome;
    const bool ok = loadMembers(outcome);
    applyMembers(outcome);
    return ok;
}

bool Load_예약_전체() { return loadKindAlone(0); }
bool Load_포장_전체() { return loadKindAlone(1); }
bool Load_웨이팅_전체() { return loadKindAlone(2); }
bool Load_배달_전체() { return loadKindAlone(3); }

bool StartAnalysisFill(std::function<void(bool complete)> done) {
    if (g_fillState.running) return false;
    g_fillState.running = true;
    g_fillState.ran = true;
    g_fillState.complete = false;
    g_fillState.storeId = CurrentServerAccount().loginID;
    g_fillState.times = AnalysisFillTimes{};
    g_fillControl.stop.store(false);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QString templatePath = AnalysisTemplatePath();
    const QString database = AnalysisDatabasePath();
    RunJobOnLane(Lane(QStringLiteral("analysis")), [templatePath, database, clock, done = std::move(done)]() mutable
                 -> std::function<void()> {
        auto outcome = std::make_shared<FillOutcome>(runFill(templatePath, database));
        return [outcome, clock, done = std::move(done)] {
            applyMembers(*outcome);
            applyKinds(*outcome);
            g_fillState.complete = !fillStopped();
            g_fillState.running = false;
            g_fillState.times = outcome->times;
            g_fillState.times.totalMs = clock->elapsed();
            hideFillBar();
            // One notice per kind whose copy failed; its statistics say they are not there.
            for (const AnalysisKind& kind : AnalysisKinds())
                if (outcome->failed[static_cast<size_t>(kind.index)])
                    ShowNotice(QString::fromUtf8(kind.table) + QStringLiteral(" 통계 자료를 불러오지 못했습니다."));
            if (done) done(g_fillState.complete);
        };
    });
    return true;
}

bool RunAnalysisFill() {
    std::optional<bool> result;
    QEventLoop loop;
    if (!StartAnalysisFill([&result, &loop](bool complete) {
            result = complete;
            loop.quit();
        }))
        return false;
    if (!result) loop.exec();
    // The loop ended early (the application ends): the fill stops after the row it is on.
    if (!result) StopAnalysisFill();
    return result.value_or(false);
}

void StopAnalysisFill() {
    if (g_fillState.running) g_fillControl.stop.store(true);
}

bool AnalysisFillRunning() { return g_fillState.running; }

bool AnalysisRefillNeeded(const QString& loginId) {
    return g_fillState.ran && !g_fillState.running && (!g_fillState.complete || g_fillState.storeId != loginId);
}

AnalysisFillTimes LastAnalysisFillTimes() { return g_fillState.times; }

bool StatsReadyOrSay() {
    if (g_Timers.g_StatsReady) return true;
    MsgBox(QStringLiteral("아직 준비되지 않았습니다!"));
    return false;
}
