#pragma once
#include "printing/slip_order.h"

#include <QList>
#include <QString>

// One print of a slip on one printer: a copy of a kitchen sheet (or one per-item block of
// it), or the bill on one bill printer. The key names it in the print job's file, so a
// retry sends only what did not print.
struct SlipPrint {
    QString printerName;
    QString key;
    QString text;
    bool pauseBefore = false;  // a further copy on the serial printer waits a second first
};

// The kitchen order sheets of an order under the current printer settings, in the order
// they go out: the lines routed to each kitchen station, then the whole order on each
// order-sheet printer. A printer that is a station and an order-sheet printer gets both
// documents; within one role it gets each line once, however many of its slots or of the
// line's names lead to it; a slot's name leads to the lines naming it without the blanks around
// it. A line that reaches no printer a slot holds (a whole-order printer that no slot holds
// prints nothing) is logged on "_PRN" and, when asked, its index is added to unreached.
QList<SlipPrint> BuildOrderSheets(const SlipOrder& order, const QList<SlipLine>& lines, int orderType,
                                  const QString& extra, QList<int>* unreached = nullptr);

// The bill of an order, one print per bill printer that is named and not "없음". Empty, with the
// reason in error, when the total leaves the 32-bit range.
QList<SlipPrint> BuildBill(const SlipOrder& order, const QList<SlipLine>& lines, int orderType, const QString& extra,
                           QString* error = nullptr);

// The layout of one menu line on the kitchen sheet and on the bill (with CR LF).
QString SheetMenuLine(const SlipLine& line);
QString BillMenuLine(const SlipLine& line);
