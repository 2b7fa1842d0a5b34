#include "state/link_mode.h"

#include "common/background.h"
#include "common/clock.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/files.h"
#include "common/paths.h"
#include "common/reset.h"
#include "common/settings_store.h"
#include "state/link_message.h"
#include "state/link_outbox.h"
#include "state/main_surface.h"
#include "state/program_state.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

LinkGlobals g_Link;

namespace {

// A value that is no true/false text leaves the flag as it was.
void readFlag(const QString& key, bool& target) {
    const QString v = g_Settings.ReadValue(QStringLiteral("Set"), key, QString()).trimmed();
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) { target = true; return; }
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) { target = false; return; }
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (ok) target = n != 0.0;
}

void readInt(const QString& key, int& target) {
    bool ok = false;
    const double n = g_Settings.ReadValue(QStringLiteral("Set"), key, QStringLiteral("0")).trimmed().toDouble(&ok);
    if (ok) target = static_cast<int>(n);
}

class WmctrlRaiser : public WindowRaiser {
public:
    bool raise(const QString& title) override {
        const QString wmctrl = QStandardPaths::findExecutable(QStringLiteral("wmctrl"));
        if (wmctrl.isEmpty()) {
            WriteLog(QStringLiteral("BringWindowToFront() ... wmctrl 없음: ") + title);
            return false;
        }
        QProcess p;
        p.start(wmctrl, {QStringLiteral("-F"), QStringLiteral("-a"), title});
        // Bounded: a stuck window manager must not hang the counter.
        if (!p.waitForFinished(2000)) {
            p.kill();
            p.waitForFinished(500);
            return false;
        }
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

WindowRaiser*& currentRaiser() {
    static WindowRaiser* r = nullptr;
    return r;
}
const GlobalReset resetLinkMode("link", [] {
    currentRaiser() = nullptr;
    g_Link = LinkGlobals{};
});

}  // namespace

namespace {
QString& mapPrefix() {
    static QString p = QStringLiteral("mmNuvORDER");
    return p;
}
}  // namespace

void SetLinkMapPrefix(const QString& prefix) { mapPrefix() = prefix.isEmpty() ? QStringLiteral("mmNuvORDER") : prefix; }

namespace {
const GlobalReset g_prefixReset("link map prefix", [] { SetLinkMapPrefix(QString()); });
}  // namespace

QString LinkMapName(int index) { return mapPrefix() + QString::number(index); }

void CreateLinkMaps() {
    bool told = false;
    for (int i = 0; i < 2; ++i) {
        auto m = std::make_unique<MMapper>();
        try {
            m->CreateMap(LinkMapName(i), LinkMessage::Size);
        } catch (const MMapperError& e) {
            // The channel stays dead for the whole run (its reads and writes fail and are
            // ignored), so staff are told once why the POS program gets nothing.
            LogError(QStringLiteral("StartUp"), QStringLiteral("CreateLinkMaps(") + LinkMapName(i) + QLatin1Char(')'), 0,
                     static_cast<int>(e.number()), e.description());
            if (!told) MsgBox(QStringLiteral("POS 연동 채널을 만들 수 없습니다.\r\n") + e.description(), MsgIcon::Critical);
            told = true;
        }
        g_Link.g_LinkMaps[static_cast<size_t>(i)] = std::move(m);
    }
}

QString LinkFilePath() {
    return MapWindowsPath(g_Shell.g_LinkTavok ? QStringLiteral("C:\\LinkToTavok_NuvOrder.ini")
                                              : QStringLiteral("C:\\LinkToTavok_NuvBooking.ini"));
}

void ReadLinkFile() {
    const QString before = g_Settings.GetFileName();
    g_Settings.SetFileName(LinkFilePath());
    readInt(QStringLiteral("Left"), g_Link.g_LinkWindowPos[0]);
    readInt(QStringLiteral("Top"), g_Link.g_LinkWindowPos[1]);
    g_Shell.g_LoginID = g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("ID"), QString());
    g_Shell.g_LoginPW = g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("PW"), QString());
    if (g_Shell.g_LinkTavok) {
        readFlag(QStringLiteral("UseNuvAutoKitchenSheet"), g_Link.g_AutoKitchenSheet);
        readFlag(QStringLiteral("UseNuvAutoOutSheet"), g_Link.g_AutoOutSheet);
        readFlag(QStringLiteral("UseOdbcCustomerNuvOrder"), g_Link.g_OdbcCustomer);
    }
    g_Settings.SetFileName(before);
}

namespace {

// The lane's acknowledgement and the interface thread's hand-offs share channel 0: the
// acknowledgement's read and write are one step against this program's own writes.
QMutex& channelLock() {
    static QMutex lock;
    return lock;
}

int32_t readCommand(int index) {
    MMapper* m = g_Link.g_LinkMaps[static_cast<size_t>(index)].get();
    if (!m) return 0;
    QByteArray record(LinkMessage::Size, '\0');
    try {
        m->ReadMap(record.data(), LinkMessage::Size);
    } catch (const MMapperError&) {
        return 0;
    }
    return LinkMessage::DecodeCommand(record);
}

bool writeCommand(int index, int32_t command) {
    MMapper* m = g_Link.g_LinkMaps[static_cast<size_t>(index)].get();
    if (!m) return false;
    const QByteArray record = LinkMessage::Encode(command);
    try {
        m->WriteMap(record.constData(), LinkMessage::Size);
    } catch (const MMapperError&) {
        return false;
    }
    return true;
}

}  // namespace

namespace {

// This program's commands waiting for their channel, and when it last wrote each channel.
// Under channelLock: the lane's acknowledgement writes channel 0 too.
struct QueuedCommand {
    int32_t command = 0;
    LinkCommandStep prepare;
    LinkKeep keep;
    QString store;         // the store logged in when it was sent
    QDate day;             // the day it was sent
    quint64 order = 0;     // across both channels, so the file keeps the order they were sent in
};
struct Outbox {
    std::deque<QueuedCommand> waiting;
    std::optional<qint64> lastWrite;
    QString lastWhat;  // the hand-off the last write announced ("" for another command)
};
std::array<Outbox, 2>& outboxes() {
    static std::array<Outbox, 2> boxes;
    return boxes;
}
quint64& sentOrder() {
    static quint64 n = 0;
    return n;
}
// The hand-offs a start found kept for another store than the one logged in: they stay in the
// kept list, unsent, for a start that logs in to their store. Under channelLock.
QList<KeptCommand>& keptForOtherStores() {
    static QList<KeptCommand> kept;
    return kept;
}
// The hand-offs being sent now (their file, then their command), by the order they were sent
// in: still kept, marked as going, until their command is written. Under channelLock.
std::map<quint64, KeptCommand>& goingNow() {
    static std::map<quint64, KeptCommand> going;
    return going;
}

// Marks a hand-off as going (under channelLock); false for a command that is no hand-off.
bool markGoing(int index, const QueuedCommand& q) {
    if (!q.keep.keepable()) return false;
    KeptCommand going{index, q.command, q.keep, q.store, q.day};
    going.going = true;
    goingNow()[q.order] = going;
    return true;
}
// Staff were told in this run that the kept file could not be cleared.
bool& unclearedTold() {
    static bool told = false;
    return told;
}
// Staff were told in this run that a queued hand-off could not be kept on disk.
bool& unkeptTold() {
    static bool told = false;
    return told;
}
const QString kUnclearedOutboxKey = QStringLiteral("POS 전달 목록 지우지 못함");

// The interface thread's timer that sends the queued commands when their time has come.
QPointer<QTimer>& sendTimer() {
    static QPointer<QTimer> timer;
    return timer;
}

const GlobalReset resetOutboxes("link outboxes", [] { ResetLinkState(); });

bool validChannel(int index) { return index == 0 || index == 1; }

// The partner asked for a refresh and the clock tick has not answered it: a command written now
// would replace the request unread. Under channelLock.
bool refreshStanding(int index) {
    return index == 0 && readCommand(0) == static_cast<int32_t>(LinkCommand::RefreshBoards);
}

// How long the channel's next command must still wait (0: it may go now).
qint64 waitBeforeNext(const Outbox& box, qint64 now) {
    if (!box.lastWrite) return 0;
    return qMax<qint64>(0, *box.lastWrite + kLinkCommandSpacingMs - now);
}

QString commandName(int index, int32_t command) {
    return QStringLiteral("채널 ") + QString::number(index) + QStringLiteral(" 명령 ") + QString::number(command);
}

// ---- The hand-offs kept for the next start ----

// Replaces what is kept by the list. Where the kept file itself cannot be changed, staff are told
// once a run: it stays in the program folder, and the record beside it keeps the list, what waits
// to go (`change` Waiting: a hand-off queued, going or kept at a start or a quit) or what is left
// once hand-offs went (Sent, and a list left empty), which do not go again.
OutboxWrite writeOutboxFile(const QList<KeptCommand>& kept, KeptChange change = KeptChange::Waiting) {
    const OutboxWrite written = WriteOutbox(kept);
    if (written == OutboxWrite::RecordedBeside && !unclearedTold()) {
        unclearedTold() = true;
        ShowNotice(OutboxKeptBesideText(kept.isEmpty() ? KeptChange::Sent : change), kUnclearedOutboxKey,
                   NoticeEnd::WhenDismissed);
    }
    return written;
}

// The one file a command announces, in the hand-off place of the program folder: "Z3.ZZ" of the
// link folder for command 3, a time-named ".Z0" of the print folder for command 13, and so on.
// A kept entry naming any other path (another folder, "..", another command's file) is not its own.
bool ownHandoffFile(int channel, int32_t command, const QString& file) {
    const auto same = [](const QString& a, const QString& b) {
        return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
    };
    const int32_t firstScreen = static_cast<int32_t>(LinkCommand::HandOverTakeout);
    const int32_t firstPrint = static_cast<int32_t>(LinkCommand::PrintTakeoutSlip);
    if (channel == 0 && command >= firstScreen && command < firstScreen + 3)
        return !g_Shell.g_LinkFolder.isEmpty() &&
               same(file, JoinPath(g_Shell.g_LinkFolder, QStringLiteral("Z%1.ZZ").arg(command)));
    if (channel == 1 && command >= firstPrint && command < firstPrint + 6) {
        static const QRegularExpression stamped(QStringLiteral("^\\d{8}-\\d{6}\\.Z\\d$"));
        const QString name = QFileInfo(file).fileName();
        return !g_Shell.g_PrintFolder.isEmpty() && stamped.match(name).hasMatch() &&
               name.endsWith(QString::number(command - firstPrint)) && same(file, JoinPath(g_Shell.g_PrintFolder, name));
    }
    return false;
}

// A kept hand-off of today, in its own file, for another store than the one logged in: it waits
// for its store's login.
bool keptForAnotherStore(const KeptCommand& k) {
    return ownHandoffFile(k.channel, k.command, k.keep.file) && k.day == WallNow().date() && !k.store.isEmpty() &&
           k.store != g_Shell.g_StoreNo;
}

// Why a kept hand-off may not go in this run; empty when it may.
QString whyKeptCannotGo(const KeptCommand& k) {
    if (!ownHandoffFile(k.channel, k.command, k.keep.file))
        return QStringLiteral("전달 파일이 맞지 않음 '") + k.keep.file + QLatin1Char('\'');
    if (!k.day.isValid()) return QStringLiteral("날짜 없음");
    if (k.day != WallNow().date()) return QStringLiteral("다른 날 ") + k.day.toString(Qt::ISODate);
    if (k.store.isEmpty() || k.store != g_Shell.g_StoreNo)
        return QStringLiteral("다른 매장 '") + k.store + QStringLiteral("' (로그인 '") + g_Shell.g_StoreNo + QStringLiteral("')");
    if (!g_Link.g_LinkMaps[static_cast<size_t>(k.channel)]) return QStringLiteral("연동 채널 없음");
    return QString();
}

// The hand-offs queued, and the one going now, in the order they were sent, after those kept for
// other stores. Under channelLock.
QList<KeptCommand> queuedKeepable() {
    std::vector<std::pair<quint64, KeptCommand>> found;
    for (int index = 0; index < 2; ++index)
        for (const QueuedCommand& q : outboxes()[static_cast<size_t>(index)].waiting)
            if (q.keep.keepable()) found.push_back({q.order, KeptCommand{index, q.command, q.keep, q.store, q.day}});
    for (const auto& [order, going] : goingNow()) found.push_back({order, going});
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<KeptCommand> kept = keptForOtherStores();
    for (auto& f : found) kept.append(std::move(f.second));
    return kept;
}

// One writer of the kept list at a time, from the look at the queue to the file synced: a later
// look is never written over by an earlier one.
QMutex& keepLock() {
    static QMutex lock;
    return lock;
}

// The program folder keeps every hand-off queued, and the one going now marked so, as the queue
// stands: written whole and synced before the hand-off counts as queued, and again as each is
// struck off. A crash or a power cut then leaves on disk each pressed hand-off that had not gone.
OutboxWrite keepQueue(KeptChange change = KeptChange::Waiting) {
    QMutexLocker keeping(&keepLock());
    QList<KeptCommand> kept;
    {
        QMutexLocker lock(&channelLock());
        kept = queuedKeepable();
    }
    const OutboxWrite written = writeOutboxFile(kept, change);
    if (written == OutboxWrite::Failed && !kept.isEmpty() && !unkeptTold()) {
        unkeptTold() = true;
        ShowNotice(UnkeptHandoffsText(), QStringLiteral("POS 전달 목록 기록 못함"), NoticeEnd::WhenDismissed);
    }
    return written;
}

void nameUnsent(const QStringList& whats) {
    if (whats.isEmpty()) return;
    ShowNotice(UnsentHandoffsText(whats), QStringLiteral("POS 전달 못함 ") + whats.join(u','), NoticeEnd::WhenDismissed);
}

void nameForOtherStores(const QStringList& whats) {
    if (whats.isEmpty()) return;
    ShowNotice(HandoffsForOtherStoresText(whats), QStringLiteral("POS 전달 다른 매장 ") + whats.join(u','),
               NoticeEnd::WhenDismissed);
}

void nameUncertain(const QStringList& whats) {
    if (whats.isEmpty()) return;
    ShowNotice(UncertainHandoffsText(whats), QStringLiteral("POS 전달 불확실 ") + whats.join(u','), NoticeEnd::WhenDismissed);
}

// A hand-off whose command was written (or given up) is struck off the kept list.
void strikeOff(bool kept, quint64 order) {
    if (!kept) return;
    {
        QMutexLocker lock(&channelLock());
        goingNow().erase(order);
    }
    keepQueue(KeptChange::Sent);
}

// Sends the channel's first queued command when its time has come: its step first (outside
// the lock: it may write a file), then the command unless the step failed. The channel's turn
// is taken before the step, so nothing else goes meanwhile. A hand-off is kept marked as going
// from before its step until its command is written, then struck off.
void sendNextIfDue(int index, qint64 now) {
    QueuedCommand next;
    bool kept = false;
    {
        QMutexLocker lock(&channelLock());
        Outbox& box = outboxes()[static_cast<size_t>(index)];
        if (box.waiting.empty() || waitBeforeNext(box, now) > 0 || refreshStanding(index)) return;
        next = std::move(box.waiting.front());
        box.waiting.pop_front();
        box.lastWrite = now;
        box.lastWhat = next.keep.what;
        kept = markGoing(index, next);
    }
    if (kept) keepQueue();
    if (next.prepare && !next.prepare(true)) {
        WriteLog(QStringLiteral("POS 연동 명령을 보내지 않음(준비 실패): ") + commandName(index, next.command));
    } else {
        QMutexLocker lock(&channelLock());
        // The step ran outside the lock: a refresh the partner wrote meanwhile is not replaced.
        if (refreshStanding(index)) {
            Outbox& box = outboxes()[static_cast<size_t>(index)];
            next.prepare = {};  // its file is written; only the command is left
            goingNow().erase(next.order);
            box.waiting.push_front(std::move(next));
            box.lastWrite.reset();
            lock.unlock();
            // Not going any more: kept as queued again.
            if (kept) keepQueue();
            return;
        }
        if (!writeCommand(index, next.command))
            WriteLog(QStringLiteral("POS 연동 명령을 쓰지 못함: ") + commandName(index, next.command));
    }
    strikeOff(kept, next.order);
}

// The shortest wait of a queued command; nullopt when none waits.
std::optional<qint64> nextDueIn(qint64 now) {
    QMutexLocker lock(&channelLock());
    std::optional<qint64> soonest;
    for (int index = 0; index < 2; ++index) {
        const Outbox& box = outboxes()[static_cast<size_t>(index)];
        if (box.waiting.empty()) continue;
        qint64 wait = waitBeforeNext(box, now);
        if (refreshStanding(index)) wait = qMax(wait, kLinkRefreshRecheckMs);
        soonest = soonest ? qMin(*soonest, wait) : wait;
    }
    return soonest;
}

// The timer lives on the interface thread; a command queued from elsewhere arms it there.
void armSendTimer() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (!OnInterfaceThread()) {
        ToInterfaceThread([] { armSendTimer(); });
        return;
    }
    const std::optional<qint64> due = nextDueIn(TickCountMs());
    QTimer* timer = sendTimer();
    if (!due) {
        if (timer) timer->stop();
        return;
    }
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [] { SendDueLinkCommands(); });
        sendTimer() = timer;
    }
    // At least a millisecond: a clock that does not move (a test's) never spins the loop.
    timer->start(static_cast<int>(qMax<qint64>(1, *due)));
}

}  // namespace

int32_t ReadLinkCommand(int index) {
    QMutexLocker lock(&channelLock());
    return readCommand(index);
}

bool WriteLinkCommand(int index, int32_t command) {
    QMutexLocker lock(&channelLock());
    if (validChannel(index)) outboxes()[static_cast<size_t>(index)].lastWrite.reset();
    return writeCommand(index, command);
}

namespace {
bool sendOrQueue(int index, QueuedCommand queued) {
    bool kept = false;
    {
        QMutexLocker lock(&channelLock());
        Outbox& box = outboxes()[static_cast<size_t>(index)];
        const qint64 now = TickCountMs();
        queued.order = ++sentOrder();
        if (!box.waiting.empty() || waitBeforeNext(box, now) > 0 || refreshStanding(index)) {
            const bool keepable = queued.keep.keepable();
            const QString named = commandName(index, queued.command) + QStringLiteral(" (") + queued.keep.what + QLatin1Char(')');
            box.waiting.push_back(std::move(queued));
            lock.unlock();
            // On disk before it counts as queued.
            if (keepable) {
                keepQueue();
                WriteLog(QStringLiteral("POS 연동 명령을 기록하고 차례를 기다립니다: ") + named);
            }
            armSendTimer();
            return true;
        }
        box.lastWrite = now;
        box.lastWhat = queued.keep.what;
        kept = markGoing(index, queued);
    }
    // Going at once, it is kept as going all the same: a crash between its file and its command
    // leaves it named at the next start, never lost in silence.
    if (kept) keepQueue();
    if (queued.prepare && !queued.prepare(false)) {
        strikeOff(kept, queued.order);
        return false;
    }
    QMutexLocker lock(&channelLock());
    if (refreshStanding(index)) {
        // The partner asked meanwhile: the command waits for the acknowledgement, its file written.
        Outbox& box = outboxes()[static_cast<size_t>(index)];
        queued.prepare = {};
        goingNow().erase(queued.order);
        box.waiting.push_front(std::move(queued));
        box.lastWrite.reset();
        lock.unlock();
        // Not going any more: kept as queued.
        if (kept) keepQueue();
        armSendTimer();
        return true;
    }
    const bool written = writeCommand(index, queued.command);
    lock.unlock();
    strikeOff(kept, queued.order);
    return written;
}
}  // namespace

bool SendLinkCommand(int index, int32_t command, LinkCommandStep prepare, LinkKeep keep) {
    if (!validChannel(index)) return false;
    // A channel that is not open has no partner to pace: what goes with the command is still
    // written, and the command fails as a write to it always did.
    if (!g_Link.g_LinkMaps[static_cast<size_t>(index)]) {
        if (prepare) prepare(false);
        return false;
    }
    QueuedCommand queued;
    queued.command = command;
    queued.prepare = std::move(prepare);
    queued.keep = std::move(keep);
    queued.store = g_Shell.g_StoreNo;
    queued.day = WallNow().date();
    return sendOrQueue(index, std::move(queued));
}

void SendDueLinkCommands() {
    const qint64 now = TickCountMs();
    for (int index = 0; index < 2; ++index) sendNextIfDue(index, now);
    armSendTimer();
}

void ResetLinkState() {
    {
        QMutexLocker lock(&channelLock());
        outboxes() = {};
        goingNow().clear();
        keptForOtherStores().clear();
    }
    unclearedTold() = false;
    unkeptTold() = false;
    if (sendTimer()) sendTimer()->stop();
    g_Link = LinkGlobals{};
}

bool LinkHandoffInFlight(const QString& what) {
    if (what.isEmpty()) return false;
    QMutexLocker lock(&channelLock());
    const qint64 now = TickCountMs();
    for (const Outbox& box : outboxes()) {
        if (box.lastWrite && box.lastWhat == what && waitBeforeNext(box, now) > 0) return true;
        for (const QueuedCommand& q : box.waiting)
            if (q.keep.what == what) return true;
    }
    return false;
}

int QueuedLinkCommands() {
    QMutexLocker lock(&channelLock());
    int queued = 0;
    for (const Outbox& box : outboxes()) queued += static_cast<int>(box.waiting.size());
    return queued;
}

qint64 LinkQueueTurnsMs() {
    QMutexLocker lock(&channelLock());
    const qint64 now = TickCountMs();
    qint64 longest = 0;
    for (const Outbox& box : outboxes())
        if (!box.waiting.empty())
            longest = qMax(longest, waitBeforeNext(box, now) +
                                        static_cast<qint64>(box.waiting.size() - 1) * kLinkCommandSpacingMs);
    return longest;
}

void FlushLinkCommands(int limitMs) {
    const QDeadlineTimer deadline(limitMs);
    for (;;) {
        const qint64 now = TickCountMs();
        const std::optional<qint64> due = nextDueIn(now);
        if (!due) return;
        if (*due > deadline.remainingTime()) break;
        // The program is ending: its event loop has returned, so this thread may sleep.
        if (*due > 0) QThread::msleep(static_cast<unsigned long>(*due));
        for (int index = 0; index < 2; ++index) sendNextIfDue(index, TickCountMs());
    }
    QList<KeptCommand> kept;
    {
        QMutexLocker lock(&channelLock());
        kept = queuedKeepable();
        for (int index = 0; index < 2; ++index) {
            Outbox& box = outboxes()[static_cast<size_t>(index)];
            for (const QueuedCommand& left : box.waiting)
                WriteLog((left.keep.keepable() ? QStringLiteral("POS 연동 명령을 다음 시작에 보냅니다: ")
                                               : QStringLiteral("POS 연동 명령을 보내지 못하고 종료합니다: ")) +
                         commandName(index, left.command) +
                         (left.keep.what.isEmpty() ? QString() : QStringLiteral(" (") + left.keep.what + QLatin1Char(')')));
            box.waiting.clear();
        }
    }
    // What went meanwhile is gone from the list, the rest stays (the list kept them all along).
    QMutexLocker keeping(&keepLock());
    writeOutboxFile(kept);
}

QString UnsentHandoffsText(const QStringList& whats) {
    return OrdersNotice(QStringLiteral("POS로 보내지 못한 주문이 있습니다. POS에서 확인해주세요."), whats);
}

QString HandoffsForOtherStoresText(const QStringList& whats) {
    return OrdersNotice(QStringLiteral("다른 매장에서 POS로 보내려던 주문은 보내지 않고 둡니다. 그 매장으로 로그인하면 "
                                       "보냅니다."),
                        whats);
}

QString UncertainHandoffsText(const QStringList& whats) {
    return OrdersNotice(QStringLiteral("POS로 보내던 중 프로그램이 끝나, 보냈는지 알 수 없는 주문이 있습니다. 다시 보내지 "
                                       "않았습니다. POS에서 확인해주세요."),
                        whats);
}

QString UnkeptHandoffsText() {
    return QStringLiteral("POS로 보낼 주문을 프로그램 폴더(LinkOutbox.json)에 기록하지 못했습니다. 프로그램이 갑자기 "
                          "끝나면 보내지 못할 수 있습니다. 프로그램 폴더의 권한과 남은 공간을 확인해주세요.");
}

QString OutboxKeptBesideText(KeptChange change) {
    // What happened first, short enough to read whole on the status line; the rest a click away.
    const QString what = change == KeptChange::Waiting
                             ? QStringLiteral("보낼 주문은 같은 폴더의 LinkOutbox.left.json에 기록해 두고 차례대로 보냅니다.")
                             : QStringLiteral("보낸 주문은 목록 파일에 남지만 같은 폴더의 LinkOutbox.left.json에 기록해 다시 보내지 않습니다.");
    return QStringLiteral("POS 전달 목록을 바꾸지 못했습니다. ") + what +
           QStringLiteral(" 프로그램 폴더의 LinkOutbox.json 파일 권한을 확인해주세요.");
}

QString UnchangeableOutboxText(const QStringList& whats) {
    return OrdersNotice(QStringLiteral("지난 실행에서 POS로 보내지 못한 주문 목록(LinkOutbox.json)을 고칠 수 없어, 두 번 "
                                       "보내지 않도록 보내지 않았습니다. POS에서 확인하고 프로그램 폴더의 권한을 확인해주세요."),
                        whats);
}

QString DamagedOutboxText(const QString& aside, const QStringList& whats) {
    const QString kept = aside.isEmpty() ? QString()
                                         : QStringLiteral(" 파일은 ") + QFileInfo(aside).fileName() +
                                               QStringLiteral(" 이름으로 보관했습니다.");
    const QString what = QStringLiteral("지난 실행에서 POS로 보내지 못한 주문 목록(LinkOutbox.json)을 읽을 수 없어 보내지 "
                                        "않았습니다.") +
                         kept + QStringLiteral(" POS에서 확인해주세요.");
    return whats.isEmpty() ? what : OrdersNotice(what, whats);
}

void SendKeptLinkCommands() {
    const OutboxRead read = ReadOutbox();
    if (read.damaged) {
        // Nothing of it goes: what a damaged list says cannot be trusted whole. It is kept, not
        // dropped, and staff are told what can still be read of it.
        const QString aside = SetOutboxAside();
        LogError(QStringLiteral("LinkMode"), QStringLiteral("SendKeptLinkCommands(") + LinkOutboxPath() + QLatin1Char(')'),
                 0, 0,
                 read.fault + (aside.isEmpty() ? QStringLiteral(" / 옮기지 못함") : QStringLiteral(" / 보관: ") + aside) +
                     QStringLiteral(" / ") + read.salvaged.join(QStringLiteral(", ")));
        ShowNotice(DamagedOutboxText(aside, read.salvaged), QStringLiteral("POS 전달 목록 손상"), NoticeEnd::WhenDismissed);
        return;
    }
    if (read.kept.isEmpty()) {
        keepQueue();  // an empty list is not read again
        return;
    }
    QStringList unsent;
    QStringList uncertain;
    QStringList forOthers;
    QList<KeptCommand> going;
    QList<KeptCommand> others;
    for (const KeptCommand& k : read.kept) {
        const QString what = k.keep.what.isEmpty() ? QStringLiteral("알 수 없는 주문") : k.keep.what;
        if (k.going) {
            // The last run ended while it went: the partner may have read it. Sent again it could
            // be read twice, so staff check it.
            WriteLog(QStringLiteral("지난 실행에서 보내던 POS 연동 명령은 다시 보내지 않음(보냈는지 알 수 없음): ") +
                     commandName(k.channel, k.command) + QStringLiteral(" (") + what + QLatin1Char(')'));
            if (!uncertain.contains(what)) uncertain << what;
            continue;
        }
        if (keptForAnotherStore(k)) {
            // Its store's work: kept as it stands for a start that logs in there.
            WriteLog(QStringLiteral("다른 매장의 POS 연동 명령은 그 매장의 로그인을 기다립니다(매장 '") + k.store +
                     QStringLiteral("', 로그인 '") + g_Shell.g_StoreNo + QStringLiteral("'): ") +
                     commandName(k.channel, k.command) + QStringLiteral(" (") + what + QLatin1Char(')'));
            if (!forOthers.contains(what)) forOthers << what;
            others.append(k);
            continue;
        }
        const QString why = whyKeptCannotGo(k);
        if (!why.isEmpty()) {
            WriteLog(QStringLiteral("지난 실행의 POS 연동 명령을 보낼 수 없음(") + why + QStringLiteral("): ") +
                     commandName(k.channel, k.command) + QStringLiteral(" (") + what + QLatin1Char(')'));
            if (!unsent.contains(what)) unsent << what;
            continue;
        }
        going.append(k);
    }
    {
        QMutexLocker lock(&channelLock());
        keptForOtherStores() = others;
    }
    nameForOtherStores(forOthers);
    // Each hand-off is struck off the list once it went, in the file or in the record beside it.
    // Where neither can be written, every start would send the whole list again: none goes.
    if (!going.isEmpty() && writeOutboxFile(read.kept) == OutboxWrite::Failed) {
        QStringList held;
        for (const KeptCommand& k : going)
            if (!held.contains(k.keep.what)) held << k.keep.what;
        WriteLog(QStringLiteral("POS 전달 목록을 바꿀 수 없어 지난 실행의 명령을 보내지 않습니다: ") + held.join(u','));
        ShowNotice(UnchangeableOutboxText(held), QStringLiteral("POS 전달 목록 바꿀 수 없음"), NoticeEnd::WhenDismissed);
        nameUnsent(unsent);
        nameUncertain(uncertain);
        return;
    }
    for (const KeptCommand& k : going) {
        WriteLog(QStringLiteral("지난 실행의 POS 연동 명령을 보냅니다: ") + commandName(k.channel, k.command) +
                 QStringLiteral(" (") + k.keep.what + QLatin1Char(')'));
        QueuedCommand queued;
        queued.command = k.command;
        queued.keep = k.keep;
        queued.store = k.store;
        queued.day = k.day;
        const LinkKeep keep = k.keep;
        queued.prepare = [keep](bool) {
            const QString failure = TextWriteFailure(keep.text, keep.file);
            if (failure.isEmpty()) return true;
            WriteLog(QStringLiteral("POS 전달 파일을 쓰지 못해 명령을 보내지 않음: ") + keep.file);
            nameUnsent({keep.what});
            return false;
        };
        // Always through the queue, so the file still lists it until it went.
        QMutexLocker lock(&channelLock());
        queued.order = ++sentOrder();
        outboxes()[static_cast<size_t>(k.channel)].waiting.push_back(std::move(queued));
    }
    const bool queuedAny = !going.isEmpty();
    nameUnsent(unsent);
    nameUncertain(uncertain);
    // The list keeps those queued now: the named ones are the notice's.
    keepQueue();
    if (queuedAny) {
        armSendTimer();
        SendDueLinkCommands();
    }
}

namespace {

bool refreshAsked() { return ReadLinkCommand(0) == static_cast<int32_t>(LinkCommand::RefreshBoards); }

// The loads let window events run; a hand-off command written meanwhile must not be wiped
// by the acknowledgement, so only a refresh still standing is answered, in one step with
// the look at it. It does not wait for the channel's spacing: the partner's refresh replaced
// this program's last command, so the partner had read that one. A command queued after it
// waits for the acknowledgement to be read in its turn.
void acknowledgeRefresh() {
    QMutexLocker lock(&channelLock());
    if (readCommand(0) != static_cast<int32_t>(LinkCommand::RefreshBoards)) return;
    writeCommand(0, static_cast<int32_t>(LinkCommand::Acknowledge));
    outboxes()[0].lastWrite = TickCountMs();
    // The acknowledgement announces no hand-off: the last one was read before the partner asked.
    outboxes()[0].lastWhat.clear();
    const bool waiting = !outboxes()[0].waiting.empty();
    lock.unlock();
    // A command held back by the request goes a spacing after the acknowledgement.
    if (waiting) armSendTimer();
}

}  // namespace

bool PollLinkChannel(const std::function<void()>& reloadDelivery, const std::function<void()>& reloadTakeout) {
    if (!refreshAsked()) return false;
    if (reloadDelivery) reloadDelivery();
    if (reloadTakeout) reloadTakeout();
    acknowledgeRefresh();
    return true;
}

bool PollLinkChannelInBackground(BusyFlag& busy, QObject* context, std::function<void()> reloadDelivery,
                                 std::function<void()> reloadTakeout) {
    // Outside link mode there is no channel to read.
    if (!g_Link.g_LinkMaps[0]) return false;
    BackgroundLane& lane = Lane(QStringLiteral("link"));
    const QPointer<QObject> guard(context);
    return RunInBackground(lane, busy, context, refreshAsked,
                           [&lane, &busy, guard, reloadDelivery, reloadTakeout](bool refresh) {
                               // Held again through the loads, so ticks meanwhile leave them be.
                               if (!refresh || !busy.tryTake()) return;
                               if (reloadDelivery) reloadDelivery();
                               if (reloadTakeout) reloadTakeout();
                               if (!guard) return;
                               BusyFlag* flag = &busy;
                               RunJobOnLane(lane, [guard, flag]() -> std::function<void()> {
                                   acknowledgeRefresh();
                                   return [guard, flag] {
                                       if (guard) flag->release();
                                   };
                               });
                           });
}

WindowRaiser* SetWindowRaiser(WindowRaiser* raiser) {
    WindowRaiser* before = currentRaiser();
    currentRaiser() = raiser;
    return before;
}

bool BringWindowToFront(const QString& title) {
    static WmctrlRaiser wmctrl;
    WindowRaiser* r = currentRaiser() ? currentRaiser() : &wmctrl;
    return r->raise(title);
}

bool LinkCloseButton() {
    if (g_Shell.g_LinkTavok) {
        BringWindowToFront(QStringLiteral("누브 주문"));
        SendLinkCommand(0, static_cast<int32_t>(LinkCommand::CloseButton));
        return true;
    }
    if (g_Shell.g_LinkBooking) {
        BringWindowToFront(QStringLiteral("누브 영업"));
        return true;
    }
    return false;
}
