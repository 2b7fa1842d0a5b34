#include "shell/main_timers.h"

#include "common/log.h"
#include "common/paths.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "printing/order_polling.h"
#include "state/program_state.h"

namespace {

// Posts one count request, traced with its label on the channel; a reply equal to the
// previous one is logged as one short line. "" when the request failed.
QString postTraced(const QString& path, const QString& label, const QString& channel, const RequestBody& body,
                   QString& previous) {
    const QString address = g_Shell.g_ServerURL + path;
    WriteLog(label + address + '?' + body.logText(), channel);
    const ServerReply reply = GetWinHttp(address, body, true);
    const QString text = reply.ok() ? reply.text : QString();
    if (text == previous)
        WriteLog(label + QStringLiteral("ResponseStr: 이전과 같음"), channel);
    else
        WriteLogJoined(label + QStringLiteral("ResponseStr:\r\n"), text, channel);
    previous = text;
    return text;
}

qint32 taggedNumber(const QString& reply, const QString& name) {
    QString value;
    ReadTaggedField(reply, name + '[', ']' + name, value);
    return ToNumber(value);
}

// Reservation (board 0) or waiting list (board 2): the counts onto the board's button.
void boardCount(int board, const QString& path, const QString& label) {
    RequestBody body;
    body.add(QStringLiteral("day"), QStringLiteral("all"))
        .add(QStringLiteral("day2"), QStringLiteral("all"))
        .add(QStringLiteral("noshowt"), QStringLiteral("Y"))
        .add(QStringLiteral("select"), QStringLiteral("all"));
    const QString reply =
        postTraced(path, label, QStringLiteral("_WinHttp_2"), body, g_Timers.g_LastPollReply[board]);
    ShowBoardCount(board, taggedNumber(reply, QStringLiteral("scount")), taggedNumber(reply, QStringLiteral("allcount")));
}

}  // namespace

namespace {
// A logout empties the id and the password until the next login.
bool StoreLoggedIn() { return !g_Shell.g_LoginID.isEmpty() && !g_Shell.g_LoginPW.isEmpty(); }
}  // namespace

void RunLoopTimerWork(BusyFlag& busyFlag) {
    // After a logout the id and password are empty: every request would only fail its
    // authentication. The timer keeps running and the counts stay as they were until the
    // next login.
    if (!StoreLoggedIn()) return;
    BusyScope busy(busyFlag);
    if (!busy.acquired()) return;
    g_Timers.g_PollCounts.fill(0);
    qint64 newEntries = 0;

    boardCount(0, QStringLiteral("/vbPHP/zzimorderload.php"), QStringLiteral("Count_예약(1) ... "));
    newEntries += g_Timers.g_PollCounts[0];
    출력_검색_포장();
    newEntries += g_Timers.g_PollCounts[2];
    boardCount(2, QStringLiteral("/vbPHP/waittingorderload.php"), QStringLiteral("Count_웨이팅(1) ... "));
    newEntries += g_Timers.g_PollCounts[4];
    출력_검색_배달();
    newEntries += g_Timers.g_PollCounts[6];

    const QString creditReply = postTraced(QStringLiteral("/program/alramsavingLoading.php"),
                                           QStringLiteral("Count_남은문자 ... "), QStringLiteral("_WinHttp_1"),
                                           RequestBody(), g_Timers.g_LastCreditReply);
    MainWindowSurface* surface = MainSurface();
    if (surface) surface->setCredit(taggedNumber(creditReply, QStringLiteral("smsPoint")));

    if (surface && surface->alarmSwitchOn() && newEntries > 0)
        surface->playAlarm(JoinPath(g_Shell.g_SoundFolder, QStringLiteral("DD.wav")));
}
