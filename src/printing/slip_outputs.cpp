/*
 * Sends a finished slip to its printers and reports how it went. For each printer name the slip
 * goes to the day's print log first, then to the serial port; with g_FilePrint set, the log write
 * stands in for the port and its failure becomes the result. Failures collect in the caller's
 * PrintContext, which also decides whether a serial failure is logged or shown in a box.
 */
#include "printing/slip_outputs.h"

#include "common/log.h"
#include "common/message_box.h"
#include "printing/printer_settings.h"
#include "printing/slip_settings.h"
#include "state/program_state.h"

#include <algorithm>

// The last separator stays when item is empty, so the prefix for order 12, "nameless item 1|12|",
// does not match the keys of order 123.
QString NamelessLineNoticeKey(int orderKind, const QString& orderNo, const QString& item) {
    return QStringLiteral("nameless item ") + QString::number(orderKind) + u'|' + orderNo + u'|' + item;
}

PrinterSlots CurrentPrinterSlots() {
    PrinterSlots slots;
    for (int i = 0; i < 5; ++i) slots[i] = {SlipPrinter().g_PrinterName[i], SlipPrinter().g_PrinterPort[i], SlipPrinter().g_PrinterBaud[i]};
    return slots;
}

bool 파일_출력(const QString& printerName, const QString& slipText) {
    return SlipPort::WriteToPrintLog(CurrentPrinterSlots(), printerName, slipText);
}

bool 프린터_출력(const QString& printerName, const QString& slipText, PrintContext& context,
               const std::function<void()>& sent) {
    const SlipResult r =
        SlipPort::SendToPrinter(CurrentPrinterSlots(), SlipPrinter().g_PrintDelay, printerName, slipText, sent);
    if (r.ok || r.message.isEmpty()) return r.ok;
    context.recordFailure(r.message, printerName);
    if (context.isBackground())
        WriteLog(QStringLiteral("프린터_출력 ") + r.message, QStringLiteral("_PRN0"));
    else
        MsgBox(r.message, MsgIcon::Critical);
    return false;
}

bool PrintOneOutput(const QString& printerName, const QString& slipText, PrintContext& context,
                    const std::function<void()>& sent) {
    const bool logged = 파일_출력(printerName, slipText);
    if (!SlipShell().g_FilePrint) return 프린터_출력(printerName, slipText, context, sent);
    if (!logged) {
        context.recordFailure(QStringLiteral("인쇄 기록을 쓸 수 없습니다: ") + printerName, printerName);
        return false;
    }
    // The print log is the output only where it holds the slip, as the printer would have
    // printed it: a slip without name or text went nowhere, and one for a printer that no
    // slot holds fails as it would on paper.
    if (printerName.isEmpty() || slipText.isEmpty()) return true;
    // The log write returns true even when no slot has the name, so the slots are searched here.
    const PrinterSlots slots = CurrentPrinterSlots();
    if (std::none_of(slots.cbegin(), slots.cend(), [&](const PrinterSlot& s) { return s.name == printerName; })) {
        context.recordFailure(printerName + QStringLiteral(": 포트가 지정되지 않아 출력 안함."), printerName);
        return false;
    }
    // An empty slip has already returned true without this call, as on the serial path.
    if (sent) sent();
    return true;
}

bool PrintToOutputs(const QStringList& printerNames, const QString& slipText, PrintContext& context) {
    bool ok = true;
    for (const QString& name : printerNames) {
        // A failed printer does not keep the slip from the remaining ones; an empty list gives
        // true.
        if (!PrintOneOutput(name, slipText, context)) ok = false;
    }
    return ok;
}
