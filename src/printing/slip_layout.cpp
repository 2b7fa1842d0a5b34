/*
 * Lays out kitchen order sheets and bills as printer text, control codes included, and returns
 * them as SlipPrint entries; nothing is sent to a printer here. BuildOrderSheets decides which
 * printer gets which lines, renders them with SheetMenuLine and puts a heading and footer around
 * them, while BuildBill renders one text with BillMenuLine for the named bill printers. Options
 * come from SlipPrinter() and control codes from SlipShell(). Column widths are counted in bytes
 * and add up to 42 per line, or 21 in double-width print, so widening one column means narrowing
 * another.
 */
#include "printing/slip_layout.h"

#include "common/error_line.h"
#include "common/log.h"
#include "common/settings_store.h"
#include "common/text_utils.h"
#include "common/thousands.h"
#include "printing/printer_settings.h"
#include "printing/slip_settings.h"
#include "state/program_state.h"

#include <algorithm>
#include <limits>

namespace {

const QString kLayoutCrLf = QStringLiteral("\r\n");
const QString kNoPrinter = QStringLiteral("없음");

QString layoutNormal() { return ControlText(SlipShell().g_PrnNormal); }
// Going back to normal before the line break keeps a size set for one line from carrying over into
// the next.
QString layoutLineEnd() { return layoutNormal() + kLayoutCrLf; }

QString layoutRule(QChar c, int n) { return QString(n, c) + kLayoutCrLf; }

// The amount column widens to hold the whole amount; the name column before it gives the room.
struct PriceColumn {
    QString text;
    int width;
    int nameWidth;
};
PriceColumn priceColumn(const SlipLine& line, int width, int nameWidth) {
    const QString text = FormatThousands(ToNumber(line.price));
    // With columns of 7 and 31, the amount 12,345,678 takes 10 bytes, so over is 3 and the columns
    // become 10 and 28; their sum stays 38.
    const int over = std::max(0, LenMbcs(text) - width);
    return {text, width + over, nameWidth - over};
}

// Pieces of a text wrapped at width; an empty text still gives one empty piece.
QStringList layoutPieces(const QString& text, int width) {
    QStringList p = WrapMbcs(text, width);
    // Callers depend on a first piece: bigPricedLine takes parts.last(), and the other layouts
    // print count and amount beside piece 0.
    if (p.isEmpty()) p.append(QString());
    return p;
}

QString bigPricedLine(const SlipLine& line) {
    const QString big = ControlText(SlipShell().g_PrnBig);
    const bool main = !line.isOption();
    // Name 9, count 4 and amount 8 fill the 21 columns of double-width print.
    const PriceColumn price = priceColumn(line, 8, 9);
    const QString tail = main ? PadLeftB(line.count, 4) + PadLeftB(price.text, price.width) : QString();
    if (LenMbcs(line.text) <= price.nameWidth) return big + PadRightB(line.text, price.nameWidth) + tail + layoutLineEnd();
    // A long name uses the full width first, and count and amount join its last piece if that fits
    // the name column: 30 single-byte characters with an amount of up to 8 bytes give a line of
    // 21, then one of 9 with the figures.
    const QStringList parts = layoutPieces(line.text, 21);
    QString out;
    for (int i = 0; i + 1 < parts.size(); ++i) out += big + parts.at(i) + layoutLineEnd();
    const QString& last = parts.last();
    if (LenMbcs(last) <= price.nameWidth) return out + big + PadRightB(last, price.nameWidth) + tail + layoutLineEnd();
    out += big + last + layoutLineEnd();
    // There is no room beside the last piece, so the figures get a line of their own. The count
    // column gives up what the amount takes beyond 8: for a 9-byte amount it is 12 wide, still 21
    // in all.
    if (main) out += big + PadLeftB(line.count, 13 + 8 - price.width) + PadLeftB(price.text, price.width) + layoutLineEnd();
    return out;
}

QString sheetHeading(const SlipOrder& order, int orderType, const QString& extra) {
    QString h = ControlText(SlipShell().g_PrnInit) + kLayoutCrLf + kLayoutCrLf;
    for (int i = 0; i < SlipPrinter().g_OrderSheetTopMargin; ++i) h += kLayoutCrLf;
    const QString title = orderType == 0 ? QStringLiteral("< 포장 주문서 >") : QStringLiteral("★★ 배달 주문서 ★★");
    h += ControlText(SlipShell().g_PrnBig) + CenterB(title, 21) + layoutNormal() + kLayoutCrLf;
    h += orderType == 0 ? layoutRule('-', 42)
                        : QString(14, '-') + QStringLiteral(" [ 고객정보 ] ") + QString(14, '-') + kLayoutCrLf;
    h += Get_CustomerLines(order, orderType, extra);
    h += layoutRule('=', 42);
    return h;
}

QString sheetFooter(const SlipOrder& order) {
    QString f = layoutRule('=', 42);
    f += Get_OrderNoLine(order, SlipPrinter().g_OrderSheetOrderNoFont);
    if (SlipPrinter().g_OrderSheetFooterOn && !SlipPrinter().g_OrderSheetFooter.isEmpty())
        f += kLayoutCrLf + Get_FooterLines(SlipPrinter().g_OrderSheetFooterFont, SlipPrinter().g_OrderSheetFooter);
    f += kLayoutCrLf.repeated(6) + ControlText(SlipShell().g_PrnCut);
    return f;
}

}  // namespace

QString SheetMenuLine(const SlipLine& line) {
    const bool show = SlipPrinter().g_OrderSheetShowPrice;
    const int font = SlipPrinter().g_OrderSheetItemFont;
    if (show && font == 2) return bigPricedLine(line);
    const QString prefix = ControlText(font == 1 ? SlipShell().g_PrnTall : font == 2 ? SlipShell().g_PrnBig : SlipShell().g_PrnNormal);
    const bool main = !line.isOption();
    // Together with the count of 4, these widths make 42 with the 10-wide amount (28), 21 in
    // double width (17) and 42 without amounts (38). Tall print keeps the normal width.
    int nameWidth = show ? 28 : font == 2 ? 17 : 38;
    QString tail;
    if (main) {
        tail = PadLeftB(line.count, 4);
        if (show) {
            const PriceColumn price = priceColumn(line, 10, nameWidth);
            nameWidth = price.nameWidth;
            tail += PadLeftB(price.text, price.width);
        }
    }
    const QStringList parts = layoutPieces(line.text, nameWidth);
    QString out;
    for (int i = 0; i < parts.size(); ++i)
        out += prefix + PadRightB(parts.at(i), nameWidth) + (i == 0 ? tail : QString()) + layoutLineEnd();
    return out;
}

QString BillMenuLine(const SlipLine& line) {
    const int font = SlipPrinter().g_BillItemFont;
    if (font != 0 && font != 1) return QString();
    const QString prefix = ControlText(font == 1 ? SlipShell().g_PrnTall : SlipShell().g_PrnNormal);
    QString out;
    if (line.isOption()) {
        // Option pieces carry no count or amount; 35 is the name and count columns together (31 +
        // 4), so the amount column stays blank.
        for (const QString& piece : layoutPieces(line.text, 35)) out += prefix + piece + layoutLineEnd();
        return out;
    }
    const PriceColumn price = priceColumn(line, 7, 31);
    const QStringList parts = layoutPieces(line.text, price.nameWidth);
    for (int i = 0; i < parts.size(); ++i) {
        out += prefix + PadRightB(parts.at(i), price.nameWidth);
        if (i == 0) out += PadLeftB(line.count, 4) + PadLeftB(price.text, price.width);
        out += layoutLineEnd();
    }
    return out;
}

QList<SlipPrint> BuildOrderSheets(const SlipOrder& order, const QList<SlipLine>& lines, int orderType,
                                  const QString& extra, QList<int>* unreached) {
    // One document per printer and role: a kitchen station gets the lines routed to it, an
    // order-sheet printer the whole order. Slots that name one printer in one role give it
    // one document; a printer in both roles gets both, the station's lines first.
    struct SheetDocument {
        QString printer;
        QList<int> lines;
        bool whole;
        bool secondRole;  // a whole order after the station's lines on the same printer
    };
    QList<SheetDocument> documents;
    const auto hasDocument = [&documents](const QString& printer, bool whole) {
        return std::any_of(documents.cbegin(), documents.cend(),
                           [&](const SheetDocument& d) { return d.printer == printer && d.whole == whole; });
    };
    for (const QString& station : SlipPrinter().g_PrinterName) {
        const QString named = NamedPrinter(station);
        if (named.isEmpty() || hasDocument(station, false)) continue;
        SheetDocument d{station, {}, false, false};
        for (int i = 0; i < lines.size(); ++i) {
            const auto& routed = lines.at(i).printers;
            if (std::find(routed.cbegin(), routed.cend(), named) != routed.cend()) d.lines.append(i);
        }
        if (!d.lines.isEmpty()) documents.append(d);
    }
    QList<int> everyLine;
    for (int i = 0; i < lines.size(); ++i) everyLine.append(i);
    for (const QString& sheetPrinter : SlipPrinter().g_OrderSheetPrinter) {
        if (sheetPrinter.isEmpty() || sheetPrinter == kNoPrinter || everyLine.isEmpty() || hasDocument(sheetPrinter, true))
            continue;
        // The station loop has to be finished by now, since its documents decide whether this one
        // counts as a second role.
        documents.append({sheetPrinter, everyLine, true, hasDocument(sheetPrinter, false)});
    }
    // Printers go in the order their names first stand in the slots and then among the
    // order-sheet printers; each printer's station lines come before its whole order.
    QStringList names(SlipPrinter().g_PrinterName.cbegin(), SlipPrinter().g_PrinterName.cend());
    for (const QString& n : SlipPrinter().g_OrderSheetPrinter) names.append(n);
    // Stability matters: station documents were appended first and stay ahead of a whole order for
    // the same printer. Slots A and B with order-sheet printer A give station A, whole A, station
    // B.
    std::stable_sort(documents.begin(), documents.end(), [&names](const SheetDocument& a, const SheetDocument& b) {
        return names.indexOf(a.printer) < names.indexOf(b.printer);
    });

    // Paper comes only from a printer a slot holds: a whole order for any other name fails as
    // it would on paper, and the lines it carried must not pass for printed.
    const auto held = [](const QString& printer) {
        const auto& slots = SlipPrinter().g_PrinterName;
        return std::find(slots.cbegin(), slots.cend(), printer) != slots.cend();
    };
    // This check precedes the return for no documents, so an order without a printer still reports
    // each of its lines. Indices are appended to unreached, which may be null and is not cleared
    // first.
    for (int i = 0; i < lines.size(); ++i) {
        bool reached = false;
        for (const SheetDocument& d : documents) reached = reached || (d.lines.contains(i) && held(d.printer));
        if (reached) continue;
        WriteLog(QStringLiteral("PRN_주방전표 출력할 프린터가 없는 메뉴: ") + lines.at(i).text, QStringLiteral("_PRN"));
        if (unreached) unreached->append(i);
    }
    if (documents.isEmpty()) return {};

    const QString heading = sheetHeading(order, orderType, extra);
    const QString footer = sheetFooter(order);
    const QString cut = ControlText(SlipShell().g_PrnCut);
    const bool perItem = SlipPrinter().g_OrderSheetPerItem;
    const int copies = std::max(1, SlipPrinter().g_OrderSheetCopies);

    QList<SlipPrint> prints;
    for (const SheetDocument& d : documents) {
        QStringList blocks;
        for (int i : d.lines) {
            // In per-item mode a main line opens a block and the options after it join it: main,
            // option, main gives two blocks, otherwise one. The first line opens a block even if
            // it is an option.
            if (blocks.isEmpty() || (perItem && !lines.at(i).isOption())) blocks.append(QString());
            blocks.last() += SheetMenuLine(lines.at(i));
        }
        QStringList sheets;
        for (const QString& block : blocks)
            if (!block.isEmpty()) sheets.append(heading + block + footer);
        // The sheets of a copy become one text with a single cut at its end, headings and footers
        // repeated inside; the sheet number in the key is then 0.
        if (SlipPrinter().g_OrderSheetNoCut) sheets = {sheets.join(QString()).remove(cut) + cut};
        // A printer in one role keeps the keys that job files already record.
        const QString tag = d.secondRole ? QStringLiteral("whole ") : QString();
        for (int copy = 1; copy <= copies; ++copy) {
            for (int b = 0; b < sheets.size(); ++b) {
                SlipPrint p;
                p.printerName = d.printer;
                // Role, copy, sheet and printer keep the keys apart, as in "sheet whole c2 b0 A".
                // The printer is joined after arg(), so a percent sign in its name is left alone.
                p.key = QStringLiteral("sheet ") + tag + QStringLiteral("c%1 b%2 ").arg(copy).arg(b) + d.printer;
                p.text = sheets.at(b);
                // The pause comes once between copies, ahead of a copy's first sheet: with 2
                // copies of 3 sheets, just before c2 b0.
                p.pauseBefore = copy > 1 && b == 0;
                prints.append(p);
            }
        }
    }
    return prints;
}

QList<SlipPrint> BuildBill(const SlipOrder& order, const QList<SlipLine>& lines, int orderType, const QString& extra,
                           QString* error) {
    qint64 total = 0;
    QString body;
    for (const SlipLine& line : lines) {
        // An option's total counts too, although BillMenuLine prints no amount for it.
        total += line.total;
        body += BillMenuLine(line);
    }
    // The sum is kept in 64 bits so that a value beyond 32 bits is noticed: 2,147,483,647 passes,
    // one more fails. An empty list also results when no bill printer is named, so a caller needs
    // the error text to tell the two apart.
    if (total > std::numeric_limits<qint32>::max() || total < std::numeric_limits<qint32>::min()) {
        const QString reason = QStringLiteral("합계가 너무 큽니다: ") + QString::number(total);
        g_Settings2.WriteLogLine(ErrorLine(QStringLiteral("lib_NUV_Order"), QStringLiteral("PRN_계산서"), 3, 6, reason), 3, 2);
        if (error) *error = reason;
        return {};
    }

    QString text;
    if (orderType == 0 || orderType == 1) {
        const QString title = orderType == 0 ? QStringLiteral("[ 영 수 증 ] > 포장") : QStringLiteral("[ 영 수 증 ] > 배달");
        text += ControlText(SlipShell().g_PrnInit) + ControlText(SlipShell().g_PrnBig) + CenterB(title, 21) + layoutNormal() + kLayoutCrLf;
    }
    text += QString(13, '-') + QStringLiteral(" [ 사업자정보 ] ") + QString(13, '-') + kLayoutCrLf;
    text += SlipSafeText(SlipShell().g_StoreName) + kLayoutCrLf;
    text += PadRightB(SlipSafeText(SlipShell().g_StoreLicense), 21) + PadLeftB(SlipSafeText(SlipShell().g_StoreTel), 21) + kLayoutCrLf;
    text += SlipSafeText(SlipShell().g_StoreAddress) + kLayoutCrLf;
    text += layoutRule('-', 42);
    text += Get_OrderNoLine(order, 0);
    text += layoutRule('=', 42);
    // The captions follow the columns of BillMenuLine: 10 + 21 + 4 bytes end with the count column
    // at 35, and the amount caption ends at 42.
    text += QStringLiteral("메  뉴  명") + QString(21, ' ') + QStringLiteral("수량   금액") + kLayoutCrLf;
    text += layoutRule('-', 42);
    text += body;
    text += layoutRule('-', 42);
    text += ControlText(SlipShell().g_PrnTall) +
            PadLeftB(QStringLiteral("합계(TOTAL) : ") + FormatThousands(total) + QStringLiteral("원"), 42) + layoutNormal() + kLayoutCrLf;
    text += QStringLiteral("고객정보 > ") + QString(31, '-') + kLayoutCrLf;
    text += Get_CustomerLines(order, orderType, extra);
    if (SlipPrinter().g_BillFooterOn && !SlipPrinter().g_BillFooter.isEmpty())
        text += layoutRule('-', 42) + Get_FooterLines(SlipPrinter().g_BillFooterFont, SlipPrinter().g_BillFooter);
    text += kLayoutCrLf.repeated(4) + ControlText(SlipShell().g_PrnCut);

    QList<SlipPrint> prints;
    // Two bill slots naming one printer give it two bills, unlike order sheets; the slot number
    // keeps their keys apart.
    for (int i = 0; i < 2; ++i) {
        const QString& name = SlipPrinter().g_BillPrinter[i];
        // A bill printer left unnamed names none, as "없음" does.
        if (name.isEmpty() || name == kNoPrinter) continue;
        prints.append({name, QStringLiteral("bill %1 ").arg(i) + name, text, false});
    }
    return prints;
}
