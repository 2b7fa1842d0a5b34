/*
 * Fetches the remaining message credit from the server, numbering the requests in a single counter
 * that also sets how much is logged and that returns to 0 through the global reset or
 * ResetMessageCreditCalls.
 */
#include "orders/message_credit.h"

#include "common/reset.h"
#include "common/log.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"
#include "state/program_state.h"

namespace {
int& calls() {
    static int n = 0;
    return n;
}
const GlobalReset resetMessageCredit("message credit", [] { calls() = 0; });
}  // namespace

int MessageCreditCalls() { return calls(); }
void ResetMessageCreditCalls() { calls() = 0; }

int NUV_남은문자() {
    // Counted before the request goes out, so a failed call uses up a number too.
    const int count = ++calls();
    const QString address = g_Shell.g_ServerURL + QStringLiteral("/program/alramsavingLoading.php");
    const RequestBody body;
    const ServerReply reply = GetWinHttp(address, body, true);
    QString line = QStringLiteral("NUV_남은문자() ... (") + FormatThousands(count) + ')';
    if (count % 10 == 0) line += ' ' + address + '?' + body.logText() + QStringLiteral(" → ") + reply.text;
    // Written before the reply is checked, so failed requests are logged as well.
    WriteLog(line, QStringLiteral("_WinHttp_1"));
    if (!reply.ok()) return 0;
    QString point;
    ReadNamedField(reply.text, QStringLiteral("smsPoint"), point);
    return ToNumber(point);
}
