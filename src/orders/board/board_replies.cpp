#include "orders/board/board_replies.h"

#include "common/log.h"
#include "common/reset.h"

BoardReplyGlobals g_BoardReplies;

namespace {
const GlobalReset g_boardRepliesReset("board replies", [] { g_BoardReplies = BoardReplyGlobals{}; });
}  // namespace

ServerReply BoardPost(const QString& formName, const QString& routine, const QString& path, const RequestBody& body,
                      QString& last) {
    const QString channel = QStringLiteral("_WinHttp_2");
    const QString head = formName + QStringLiteral("→") + routine + QStringLiteral(" ... ");
    const QString address = CurrentServerAccount().serverURL + path;
    WriteLog(head + address + u'?' + body.logText(), channel);
    ServerReply reply = GetWinHttp(address, body);
    if (reply.text == last)
        WriteLog(head + QStringLiteral("ResponseStr: 이전과 같음"), channel);
    else
        WriteLogJoined(head + QStringLiteral("ResponseStr:\r\n"), reply.text, channel);
    last = reply.text;
    return reply;
}
