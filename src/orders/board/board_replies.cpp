/*
 * Sends one board request and logs it before and after. An unchanged reply costs one short log
 * line instead of its full text, and the caller gets the whole reply either way.
 */
#include "orders/board/board_replies.h"

#include "common/log.h"
#include "common/reset.h"

BoardReplyGlobals g_BoardReplies;

namespace {
// After this reset the next reply of each board is compared with an empty fingerprint instead of
// an earlier one.
const GlobalReset g_boardRepliesReset("board replies", [] { g_BoardReplies = BoardReplyGlobals{}; });
}  // namespace

ServerReply BoardPost(const QString& formName, const QString& routine, const QString& path, const RequestBody& body,
                      ReplyFingerprint& last) {
    const QString channel = QStringLiteral("_WinHttp_2");
    const QString head = formName + QStringLiteral("→") + routine + QStringLiteral(" ... ");
    const QString address = CurrentServerAccount().serverURL + path;
    WriteLog(head + address + u'?' + body.logText(), channel);
    ServerReply reply = GetWinHttp(address, body);
    const ReplyFingerprint now = ReplyFingerprint::of(reply.text);
    if (now == last)
        WriteLog(head + QStringLiteral("ResponseStr: 이전과 같음"), channel);
    else
        WriteReplyTrace(head + QStringLiteral("ResponseStr:\r\n"), reply.text, channel);
    last = now;
    return reply;
}
