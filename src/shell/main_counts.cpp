#include "shell/main_timers.h"

#include "common/background.h"
#include "common/paths.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "printing/order_polling.h"
#include "printing/slip_settings.h"
#include "state/program_state.h"

namespace {

qint32 taggedNumber(const QString& reply, const QString& name) {
    QString value;
    ReadNamedField(reply, name, value);
    return ToNumber(value);
}

// Reservation (board 0) or waiting list (board 2): the counts onto the board's button.
// The new entries' count.
qint32 boardCount(int board, const QString& path, const QString& label) {
    RequestBody body;
    body.add(QStringLiteral("day"), QStringLiteral("all"))
        .add(QStringLiteral("day2"), QStringLiteral("all"))
        .add(QStringLiteral("noshowt"), QStringLiteral("Y"))
        .add(QStringLiteral("select"), QStringLiteral("all"));
    // The counts stand outside the records, wherever they stand.
    const QString reply = PollTraced(label, path, body, QStringLiteral("_WinHttp_2"));
    const QString head = ListReplyHead(reply);
    const qint32 newCount = taggedNumber(head, QStringLiteral("scount"));
    if (const std::optional<TopButtonCounts> top = TopButtonCountsOf(reply, head))
        ShowBoardCount(board, top->newCount, top->allCount);
    return newCount;
}

struct LoopRun {
    qint64 newEntries = 0;
    qint32 credit = 0;
};

// The tick's requests in their order, where the loop's lane runs them; the pollers read the
// printer settings of the moment the tick was handed over.
LoopRun loopRequests(const std::shared_ptr<const SlipSettings>& settings) {
    const ScopedSlipSettings reading(settings);
    LoopRun run;
    run.newEntries += boardCount(0, QStringLiteral("/vbPHP/zzimorderload.php"), QStringLiteral("Count_예약(1) ... "));
    run.newEntries += PollTakeoutOrders().newCount;
    run.newEntries += boardCount(2, QStringLiteral("/vbPHP/waittingorderload.php"), QStringLiteral("Count_웨이팅(1) ... "));
    run.newEntries += PollDeliveryOrders().newCount;
    const QString creditReply = PollTraced(QStringLiteral("Count_남은문자 ... "), QStringLiteral("/program/alramsavingLoading.php"),
                                           RequestBody(), QStringLiteral("_WinHttp_1"));
    run.credit = taggedNumber(creditReply, QStringLiteral("smsPoint"));
    return run;
}

// A logout empties the id and the password until the next login.
bool StoreLoggedIn() { return !g_Shell.g_LoginID.isEmpty() && !g_Shell.g_LoginPW.isEmpty(); }

}  // namespace

bool RunLoopTimerWork(BusyFlag& busyFlag, QObject* context) {
    // After a logout the id and password are empty: every request would only fail its
    // authentication. The timer keeps running and the counts stay as they were until the
    // next login.
    if (!StoreLoggedIn() || busyFlag.isSet()) return false;
    g_Timers.g_PollCounts.fill(0);
    const QString alarmFile = JoinPath(g_Shell.g_SoundFolder, QStringLiteral("DD.wav"));
    std::shared_ptr<const SlipSettings> settings = TakeSlipSettings();
    return RunInBackground(Lane(QStringLiteral("loop")), busyFlag, context, [settings] { return loopRequests(settings); },
                           [alarmFile](LoopRun run) {
        MainWindowSurface* surface = MainSurface();
        if (!surface) return;
        surface->setCredit(run.credit);
        if (surface->alarmSwitchOn() && run.newEntries > 0) surface->playAlarm(alarmFile);
    });
}
