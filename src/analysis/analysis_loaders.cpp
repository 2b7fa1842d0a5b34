#include "analysis/analysis_loaders.h"

#include "analysis/analysis_db.h"
#include "analysis/analysis_state.h"
#include "common/background.h"
#include "common/files.h"
#include "common/freed_memory.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "state/main_surface.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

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
// The running fill's waits (its downloads) end on this stop.
std::shared_ptr<WorkStop> g_fillWaits;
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
    g_fillWaits.reset();
    g_fillStage.store(0);
    g_fillControl.stop.store(false);
    g_fillControl.rows.store(0);
    g_fillControl.records.store(0);
});

// Stopped by a logout or the exit, or its lane by the end of the program.
bool fillStopped() { return g_fillControl.stop.load() || WorkStopped(); }

// The bar shows the stage and the records walked; from the lane it is moved by a queued call.
void showFillBar() {
    const int records = g_fillControl.records.load();
    const qint64 expected = g_fillControl.bytesExpected.load();
    int within = 0;
    if (expected > 0)
        within = static_cast<int>(g_fillControl.bytesRead.load() * kFillStageSteps / expected);
    else if (records > 0)
        within = static_cast<int>(qint64(g_fillControl.rows.load()) * kFillStageSteps / records);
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

QString fillReplySizeText(qint64 bytes, int records) {
    return QStringLiteral("ResponseStr: 생략. (") + QString::number(bytes) + QStringLiteral(" Byte, ") +
           QString::number(records) + QStringLiteral("건)");
}

// Starts a stage of the fill: the bar shows its start.
void startFillStage(int stage) {
    g_fillStage.store(stage);
    g_fillControl.rows.store(0);
    g_fillControl.records.store(0);
    g_fillControl.bytesRead.store(0);
    g_fillControl.bytesExpected.store(0);
    showFillBar();
}

// One reply of the fill, read as it arrives.
struct StreamedReply {
    ServerReply reply;
    bool blank = true;    // nothing but blanks came
    qint64 workMs = 0;    // of the time, the work on the pieces
};

// Sends one request of the fill; its trace line shows the body with secrets masked. The
// replies run to megabytes: each piece goes to `take` as it arrives and is not kept; with
// barByBytes the bar moves with the bytes read. A stopped fill takes no more pieces.
StreamedReply postFillRequest(const QString& routine, const QString& path, const RequestBody& body,
                              const std::function<void(QStringView)>& take, bool barByBytes) {
    // Where the fill runs, the account is the copy handed to the lane.
    const QString address = CurrentServerAccount().serverURL + path;
    WriteLog(routine + QStringLiteral(" ... ") + address + QLatin1Char('?') + body.logText(), QStringLiteral("_WinHttp"));
    StreamedReply out;
    QElapsedTimer sinceBar;
    sinceBar.start();
    QElapsedTimer working;
    qint64 workNs = 0;
    out.reply = GetWinHttpStreamed(address, body, [&](QStringView piece, qint64 read, qint64 expected) {
        if (fillStopped()) return;
        working.start();
        if (out.blank)
            for (const QChar c : piece)
                if (!c.isSpace()) {
                    out.blank = false;
                    break;
                }
        if (barByBytes) {
            g_fillControl.bytesExpected.store(qMax<qint64>(expected, 0));
            g_fillControl.bytesRead.store(read);
        }
        take(piece);
        if (sinceBar.elapsed() >= 50) {
            sinceBar.restart();
            showFillBar();
        }
        workNs += working.nsecsElapsed();
    });
    out.workMs = workNs / 1000000;
    return out;
}

// Status 200 and, over https, not a blank text: ServerReply::ok() for a reply whose text
// was not kept.
bool streamedReplyOk(const StreamedReply& r) { return r.reply.status == 200 && !(r.reply.secure && r.blank); }

// One order loader: the kind's list is read into its table record by record as it
// arrives. With a shared writer the table's last steps are still being written when it
// returns.
bool loadOrderHistory(const AnalysisKind& kind, FillOutcome& outcome, const MemberDirectory& members,
                      AnalysisWriter* writer = nullptr) {
    if (fillStopped()) return false;
    const int stage = kind.index + 1;
    startFillStage(stage);
    QElapsedTimer clock;
    clock.start();
    RequestBody body;
    body.add(QStringLiteral("day"), QStringLiteral("all"))
        .add(QStringLiteral("day2"), QStringLiteral("all"))
        .add(QStringLiteral("noshowt"), QStringLiteral("N"))
        .add(QStringLiteral("select"), QStringLiteral("all"));
    const QString loader = QString::fromUtf8(kind.loader);
    AnalysisTableFill fill(kind, AnalysisDatabasePath(), members, g_fillControl, writer);
    const StreamedReply streamed = postFillRequest(loader + QStringLiteral("()"), QString::fromUtf8(kind.endpoint), body,
                                                   [&fill](QStringView piece) { fill.feed(piece); }, true);
    const qint64 received = clock.restart();
    // A reply cut short (no status) is dropped whole: it would pass for a kind with fewer
    // customers.
    const TableFillResult result = fill.finish(streamed.reply.status != 0);
    outcome.times.requestMs[stage] = received - streamed.workMs;
    outcome.times.workMs[stage] = streamed.workMs + clock.elapsed();
    outcome.times.deriveMs[stage] = result.deriveMs;
    WriteLog(loader + QStringLiteral("() ... ") + fillReplySizeText(streamed.reply.bodyBytes, result.records),
             QStringLiteral("_WinHttp"));
    if (result.unregistered) outcome.unregistered[static_cast<size_t>(kind.index)] = *result.unregistered;
    // A reply that failed or was cut would pass for a kind without customers.
    if (!streamedReplyOk(streamed) && !fillStopped()) {
        outcome.failed[static_cast<size_t>(kind.index)] = true;
        WriteLog(QStringLiteral("E)lib_NUV_Order->") + loader + QStringLiteral(" 자료를 받지 못했습니다 (") +
                 QString::number(streamed.reply.status) + QLatin1Char(')'));
    }
    return result.ok;
}

bool loadMembers(FillOutcome& outcome) {
    outcome.members = MemberDirectory{};
    outcome.regularCount = 0;
    outcome.associateCount = 0;
    if (fillStopped()) return false;
    startFillStage(0);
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
    MemberDirectory directory;
    // The directory stays for the run: a grade, sex, age or birthday that many members share
    // is held once.
    QSet<QString> sharedWords;
    const auto share = [&sharedWords](QString& word) {
        if (word.isEmpty()) return;
        const auto known = sharedWords.constFind(word);
        if (known != sharedWords.constEnd())
            word = *known;
        else
            sharedWords.insert(word);
    };
    qint32 counts[2] = {0, 0};
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2; ++i) {
        const QString routine = QStringLiteral("Load_회원_전체(") + QString::number(i + 1) + QLatin1Char(')');
        const Request& r = requests[i];
        const qsizetype before = directory.rows.size();
        ListRecordStream records([&](QStringView record) {
            MemberRow row = ReadMemberRecord(record, r.birthday, r.kind);
            for (QString* word : {&row.level, &row.sex, &row.age, &row.birthday}) share(*word);
            directory.rows.append(std::move(row));
            return true;
        });
        const StreamedReply streamed =
            postFillRequest(routine, r.path, r.body, [&records](QStringView piece) { records.feed(piece); }, false);
        records.finish();
        // A list cut short counts as no list, as an empty reply does.
        if (streamed.reply.status == 0) directory.rows.resize(before);
        outcome.times.requestMs[0] += clock.restart() - streamed.workMs;
        outcome.times.workMs[0] += streamed.workMs;
        if (fillStopped()) return false;
        counts[i] = static_cast<qint32>(directory.rows.size() - before);
        WriteLog(routine + QStringLiteral(" ... ") + fillReplySizeText(streamed.reply.bodyBytes, counts[i]),
                 QStringLiteral("_WinHttp"));
        // The bar moves by the two lists.
        g_fillControl.rows.store(i + 1);
        g_fillControl.records.store(2);
        showFillBar();
    }
    directory.rows.squeeze();
    BuildPhoneIndex(directory);
    outcome.times.workMs[0] += clock.elapsed();
    outcome.regularCount = counts[0];
    outcome.associateCount = counts[1];
    outcome.members = std::move(directory);
    return true;
}

// The whole fill where the lane runs it: the template, the copy, the members, then the
// order loaders in their order, each kind's list written into its table as it arrives, so
// no reply is ever held whole. Touches no program-wide state but the fill's own counters:
// what it found is in the outcome.
FillOutcome runFill(const QString& templatePath, const QString& database) {
    // What the fill took (its pieces, its records, the database's pages) goes back to the
    // system when it ends, whichever way it ends.
    struct HandBackWhenDone {
        ~HandBackWhenDone() { HandBackFreedMemory(); }
    } handBack;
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
    // One kind's table is finished while the next kind's list is read.
    AnalysisWriter writer;
    for (const AnalysisKind& kind : AnalysisKinds()) {
        if (fillStopped()) break;
        loadOrderHistory(kind, outcome, members, &writer);
    }
    for (const AnalysisWriter::KindResult& written : writer.wait()) {
        const auto kind = static_cast<size_t>(written.kind);
        outcome.times.deriveMs[kind + 1] = written.result.deriveMs;
        // The count of unregistered customers comes with the written table; one whose writing
        // failed has none to show.
        outcome.unregistered[kind] = written.result.ok ? written.result.unregistered : std::nullopt;
    }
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
    auto waits = std::make_shared<WorkStop>();
    g_fillWaits = waits;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QString templatePath = AnalysisTemplatePath();
    const QString database = AnalysisDatabasePath();
    RunJobOnLane(Lane(QStringLiteral("analysis")), [templatePath, database, clock, waits, done = std::move(done)]() mutable
                 -> std::function<void()> {
        auto outcome = std::make_shared<FillOutcome>([&] {
            const WatchedStop watch(waits);
            return runFill(templatePath, database);
        }());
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
    if (!g_fillState.running) return;
    g_fillControl.stop.store(true);
    // Its download ends now, not when the reply has come whole.
    if (g_fillWaits) g_fillWaits->request();
}

bool AnalysisFillRunning() { return g_fillState.running; }

bool AnalysisRefillNeeded(const QString& loginId) {
    if (!g_fillState.ran) return false;
    // A stopped fill still ending will not be complete.
    if (g_fillState.running) return g_fillControl.stop.load();
    return !g_fillState.complete || g_fillState.storeId != loginId;
}

AnalysisFillTimes LastAnalysisFillTimes() { return g_fillState.times; }

bool StatsReadyOrSay() {
    if (g_Timers.g_StatsReady) return true;
    MsgBox(QStringLiteral("아직 준비되지 않았습니다!"));
    return false;
}
