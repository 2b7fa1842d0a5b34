#pragma once
#include "common/server_request.h"

#include <QString>

#include <array>

// The last settings and list reply of each board (0 reservation, 1 takeout, 2 waiting,
// 3 delivery), as their length and digest. They outlive the windows and only decide
// whether a reply is logged or written as "이전과 같음".
struct BoardReplyGlobals {
    std::array<ReplyFingerprint, 4> g_LastListReply;
    std::array<ReplyFingerprint, 4> g_LastStateReply;
};
extern BoardReplyGlobals g_BoardReplies;

// One board request: formName + "→" + routine + " ... " + address + "?" + body before, the
// reply (WriteReplyTrace, or "이전과 같음" when it equals `last`) after, both on
// "_WinHttp_2"; `last` then holds the reply's fingerprint.
ServerReply BoardPost(const QString& formName, const QString& routine, const QString& path, const RequestBody& body,
                      ReplyFingerprint& last);
