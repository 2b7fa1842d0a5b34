#include "printing/order_polling.h"

#include "common/log.h"
#include "common/timing.h"
#include "printing/slip_layout.h"
#include "state/program_state.h"

// The order polls arrive with the order-polling work; until then each leaves its trace so
// the timers' rhythm shows in the logs.

bool 출력_검색_포장() {
    WriteLog(QStringLiteral("출력_검색_포장"), QStringLiteral("_PRN0"));
    return true;
}

bool 출력_검색_배달() {
    WriteLog(QStringLiteral("출력_검색_배달"), QStringLiteral("_PRN0"));
    return true;
}

namespace {

// Each print that has not printed on an earlier try of the job goes out now; a further
// copy on paper waits a second first.
bool printAll(const QList<SlipPrint>& prints, PrintContext& context) {
    bool ok = true;
    for (const SlipPrint& p : prints) {
        if (context.printedBefore(p.key)) continue;
        if (p.pauseBefore && !g_Shell.g_FilePrint) DelayMs(1000);
        if (PrintOneOutput(p.printerName, p.text, context))
            context.outputPrinted(p.key);
        else
            ok = false;
    }
    return ok;
}

// An order the server did not return prints nothing: a sheet without lines, or a bill
// of "0원", would pass for a printed slip.
bool loadFailed(const SlipOrder& order, const QString& routine, const QString& orderNo, PrintContext& context) {
    if (order.loaded) return false;
    const QString message = QStringLiteral("주문을 불러오지 못했습니다 (") + orderNo + ')';
    WriteLog(routine + ' ' + message, QStringLiteral("_PRN0"));
    context.recordFailure(message);
    return true;
}

}  // namespace

bool PRN_주방전표(int orderKind, const QString& orderNo, const QString& extra, PrintContext& context) {
    const QString routine = QStringLiteral("PRN_주방전표");
    const SlipOrder order = Load_SlipOrder(orderKind, orderNo, routine);
    if (loadFailed(order, routine, orderNo, context)) return false;
    const QList<SlipLine> lines = Get_SlipLines(order.menuText, true);
    return printAll(BuildOrderSheets(order, lines, orderKind, extra), context);
}

bool PRN_계산서(int orderKind, const QString& orderNo, const QString& extra, PrintContext& context) {
    const QString routine = QStringLiteral("PRN_계산서");
    const SlipOrder order = Load_SlipOrder(orderKind, orderNo, routine);
    if (loadFailed(order, routine, orderNo, context)) return false;
    QString error;
    const QList<SlipPrint> prints = BuildBill(order, Get_SlipLines(order.menuText, false), orderKind, extra, &error);
    if (!error.isEmpty()) {
        context.recordFailure(error);
        return false;
    }
    return printAll(prints, context);
}
