#pragma once
#include "common/server_request.h"

#include <QString>

#include <array>

// The last settings and list reply of each board (0 reservation, 1 takeout, 2 waiting,
// 3 delivery). They outlive the windows and only decide whether a reply is logged in full
// or as "이전과 같음".
struct BoardReplyGlobals {
    std::array<QString, 4> g_LastListReply;
    std::array<QString, 4> g_LastStateReply;
};
extern BoardReplyGlobals g_BoardReplies;

// One board request: formName + "→" + routine + " ... " + address + "?" + body before, the
// reply (or "이전과 같음" when it equals `last`) after, both on "_WinHttp_2"; `last` then
// holds the reply.
ServerReply BoardPost(const QString& formName, const QString& routine, const QString& path, const RequestBody& body,
                      QString& last);
