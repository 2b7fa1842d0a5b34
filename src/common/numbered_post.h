#pragma once
#include "common/log.h"
#include "common/server_request.h"

// A post traced under a numbered label, "Load_설정(1) ... " or "인증번호_재전송(2) ... ": the
// label carries its own brackets, so the usual trace (which adds "()") does not fit.
// label + " ... " + address + "?" + body (secrets masked), then label + " ... ResponseStr:"
// CR LF + reply, both on channel.
inline ServerReply ServerPostNumbered(QString label, const QString& path, const RequestBody& body, QString channel) {
    const QString address = CurrentServerAccount().serverURL + path;
    WriteLog(label + QStringLiteral(" ... ") + address + QLatin1Char('?') + body.logText(), channel);
    const ServerReply reply = GetWinHttp(address, body);
    WriteLog(label + QStringLiteral(" ... ResponseStr:\r\n") + reply.text, channel);
    return reply;
}
