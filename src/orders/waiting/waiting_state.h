#pragma once
#include "common/server_request.h"
#include "orders/board/own_order.h"

#include <QString>

#include <optional>

// The state commands of the waiting detail dialog, one post each to "/Admin/waitstatechange.php":
// the state word as "msgt", at most one extra field, then the entry as "zzimnum". No window here.
enum class WaitingCommand { Guide, Call, Seat, Pay, Cancel, NoShow };

struct WaitingCommandKind {
    QString word;      // "msgt"
    QString extraKey;  // "table", "paytype", "reason", or "" for none
    QString question;  // asked with Yes and No before sending; "" sends at once
    QString label;     // the trace lines' routine
    QString command;   // the command as staff know it, in the unknown-outcome text
};
const WaitingCommandKind& WaitingCommandOf(WaitingCommand command);
// What the command does to where the entry stands, chosen by hand (HandStep).
HandStep WaitingHandStep(WaitingCommand command);

// The pairs after the login. `extra` goes out under the command's extra key, as it stands,
// only when given (a seat outside seat mode is not sent).
RequestBody WaitingCommandBody(WaitingCommand command, qint32 entry, const std::optional<QString>& extra);
// Sends the command once with its two trace lines; done only with status 200 and "성공" in the reply.
WriteOutcome PostWaitingCommand(WaitingCommand command, qint32 entry, const std::optional<QString>& extra);

// "처리 실패!" CR LF "잠시 후 다시 이용해주세요."
QString WaitingCommandFailedText();
