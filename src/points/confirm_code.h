#pragma once
#include "common/server_request.h"

#include <QString>

// The verification code the server sends to a member before points are spent: the first
// send ("/program/SendComfirmNumber.php", by member number) and the send again
// ("/program/SendComfirmNumberRefresh.php", by phone). No widget here.

inline const QString kConfirmCodePath = QStringLiteral("/program/SendComfirmNumber.php");
inline const QString kConfirmCodeRefreshPath = QStringLiteral("/program/SendComfirmNumberRefresh.php");

RequestBody ConfirmCodeBody(const QString& memberNum);
// phone: the member's number as shown; sent without "-".
RequestBody ConfirmCodeRefreshBody(const QString& phone);

enum class ConfirmCodeAnswer {
    AlreadySent,  // "있음": a code went to this member before (wins over "성공")
    Sent,         // "성공"
    Failed,       // the server's refusal "실패", or a request that reached no server
    // Anything else once the request may have reached the server (the reply lost, another
    // status, a page without the words): a code may have gone to the member.
    Unknown,
};
ConfirmCodeAnswer ReadConfirmCodeReply(const ServerReply& reply);

// Posts one of the two requests with its numbered trace lines on "_WinHttp":
// label + " ... " + address + "?" + body, and label + " ... ResponseStr:" CR LF + reply,
// where label is e.g. "인증번호_전송(1)".
ServerReply PostConfirmCode(const QString& label, const QString& path, const RequestBody& body);
