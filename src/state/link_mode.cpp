#include "state/link_mode.h"

#include "common/background.h"
#include "common/clock.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/reset.h"
#include "common/settings_store.h"
#include "state/link_message.h"
#include "state/program_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <deque>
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
};
struct Outbox {
    std::deque<QueuedCommand> waiting;
    std::optional<qint64> lastWrite;
};
std::array<Outbox, 2>& outboxes() {
    static std::array<Outbox, 2> boxes;
    return boxes;
}

// The interface thread's timer that sends the queued commands when their time has come.
QPointer<QTimer>& sendTimer() {
    static QPointer<QTimer> timer;
    return timer;
}

const GlobalReset resetOutboxes("link outboxes", [] { ResetLinkState(); });

bool validChannel(int index) { return index == 0 || index == 1; }

// How long the channel's next command must still wait (0: it may go now).
qint64 waitBeforeNext(const Outbox& box, qint64 now) {
    if (!box.lastWrite) return 0;
    return qMax<qint64>(0, *box.lastWrite + kLinkCommandSpacingMs - now);
}

QString commandName(int index, int32_t command) {
    return QStringLiteral("채널 ") + QString::number(index) + QStringLiteral(" 명령 ") + QString::number(command);
}

// Sends the channel's first queued command when its time has come: its step first (outside
// the lock: it may write a file), then the command unless the step failed. The channel's turn
// is taken before the step, so nothing else goes meanwhile.
void sendNextIfDue(int index, qint64 now) {
    QueuedCommand next;
    {
        QMutexLocker lock(&channelLock());
        Outbox& box = outboxes()[static_cast<size_t>(index)];
        if (box.waiting.empty() || waitBeforeNext(box, now) > 0) return;
        next = std::move(box.waiting.front());
        box.waiting.pop_front();
        box.lastWrite = now;
    }
    if (next.prepare && !next.prepare(true)) {
        WriteLog(QStringLiteral("POS 연동 명령을 보내지 않음(준비 실패): ") + commandName(index, next.command));
        return;
    }
    QMutexLocker lock(&channelLock());
    if (!writeCommand(index, next.command))
        WriteLog(QStringLiteral("POS 연동 명령을 쓰지 못함: ") + commandName(index, next.command));
}

// The shortest wait of a queued command; nullopt when none waits.
std::optional<qint64> nextDueIn(qint64 now) {
    QMutexLocker lock(&channelLock());
    std::optional<qint64> soonest;
    for (const Outbox& box : outboxes())
        if (!box.waiting.empty()) {
            const qint64 wait = waitBeforeNext(box, now);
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

bool SendLinkCommand(int index, int32_t command, LinkCommandStep prepare) {
    if (!validChannel(index)) return false;
    // A channel that is not open has no partner to pace: what goes with the command is still
    // written, and the command fails as a write to it always did.
    if (!g_Link.g_LinkMaps[static_cast<size_t>(index)]) {
        if (prepare) prepare(false);
        return false;
    }
    {
        QMutexLocker lock(&channelLock());
        Outbox& box = outboxes()[static_cast<size_t>(index)];
        const qint64 now = TickCountMs();
        if (!box.waiting.empty() || waitBeforeNext(box, now) > 0) {
            box.waiting.push_back({command, std::move(prepare)});
            lock.unlock();
            armSendTimer();
            return true;
        }
        box.lastWrite = now;
    }
    if (prepare && !prepare(false)) return false;
    QMutexLocker lock(&channelLock());
    return writeCommand(index, command);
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
    }
    if (sendTimer()) sendTimer()->stop();
    g_Link = LinkGlobals{};
}

int QueuedLinkCommands() {
    QMutexLocker lock(&channelLock());
    int queued = 0;
    for (const Outbox& box : outboxes()) queued += static_cast<int>(box.waiting.size());
    return queued;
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
    QMutexLocker lock(&channelLock());
    for (int index = 0; index < 2; ++index) {
        Outbox& box = outboxes()[static_cast<size_t>(index)];
        for (const QueuedCommand& left : box.waiting)
            WriteLog(QStringLiteral("POS 연동 명령을 보내지 못하고 종료합니다: ") + commandName(index, left.command));
        box.waiting.clear();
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
