/*
 * Turns what the printer settings window shows into the texts to store, and prints test slips.
 * sectionValues is the hub: it runs list indices through the bounds methods, resolves printer
 * choices against the edited slot names and encodes the footers, but it only returns the pairs and
 * writes nothing itself. The test print works from g_Printer instead, so edits still held in a
 * PrinterSettingsEdit do not reach it.
 */
#include "printing/printer_settings_edit.h"

#include "common/text_utils.h"
#include "common/timing.h"
#include "printing/printer_settings.h"
#include "printing/slip_order.h"
#include "printing/slip_outputs.h"
#include "state/program_state.h"

namespace {
// The pause after each printer's test text, so the printers' output can be told apart.
constexpr qint64 kTestPrintPauseMs = 1500;

QString editFlagText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }
}  // namespace

int PrinterSettingsEdit::printDelay() const {
    const int n = ToNumber(delayText);
    // Out of range falls back to 1 instead of the nearer bound, matching the loader: 12 gives 1,
    // not 10.
    return n < 1 || n > 10 ? 1 : n;
}

int PrinterSettingsEdit::orderSheetCopies() const {
    // Item 0 stands for one copy, so the last item, 2, gives 3.
    return orderSheetCopiesIndex < 0 || orderSheetCopiesIndex > 2 ? 1 : orderSheetCopiesIndex + 1;
}

int PrinterSettingsEdit::orderSheetTopMargin() const {
    return orderSheetTopMarginIndex < 0 || orderSheetTopMarginIndex > 5 ? 0 : orderSheetTopMarginIndex;
}

QList<QPair<QString, QString>> PrinterSettingsEdit::sectionValues() const {
    QList<QPair<QString, QString>> v;
    auto add = [&v](const QString& key, const QString& value) { v.append({key, value}); };
    auto number = [&add](const QString& key, int n) { add(key, QString::number(n)); };
    auto flag = [&add](const QString& key, bool on) { add(key, editFlagText(on)); };
    for (int n = 0; n < 5; ++n) {
        const QString no = QString::number(n);
        add(QStringLiteral("이름") + no, names[n]);
        // A list without a selection is stored as 0, which reads back as no port; for the speed
        // below, 0 reads back as 9600.
        number(QStringLiteral("포트") + no, portIndex[n] < 0 ? 0 : portIndex[n]);
        number(QStringLiteral("통신속도") + no, speedIndex[n] < 0 ? 0 : speedIndex[n]);
    }
    number(QStringLiteral("출력딜레이"), printDelay());
    // The choice is matched with the names of this same edit, so a choice still showing a slot's
    // former name is stored as "없음".
    for (int n = 0; n < 2; ++n)
        add(QStringLiteral("주문서_프린터이름") + QString::number(n), PrinterChoiceToStore(orderSheetPrinter[n], names));
    number(QStringLiteral("주문서_출력타이밍"), orderSheetTiming);
    number(QStringLiteral("주문서_출력수"), orderSheetCopies());
    number(QStringLiteral("주문서_상단여백"), orderSheetTopMargin());
    flag(QStringLiteral("주문서_테이블_전각문자"), orderSheetTableWide);
    flag(QStringLiteral("주문서_꼬리말_출력"), orderSheetFooterOn);
    number(QStringLiteral("주문서_꼬리말_글자크기"), orderSheetFooterFont);
    add(QStringLiteral("주문서_꼬리말"), EncodePrinterFooter(orderSheetFooter));
    number(QStringLiteral("주문서_주문내역_글자크기"), orderSheetItemFont);
    flag(QStringLiteral("주문서_메뉴가격표시"), orderSheetShowPrice);
    flag(QStringLiteral("주문서_중간커팅금지"), orderSheetNoCut);
    number(QStringLiteral("주문서_테이블번호_글자크기"), orderSheetTableFont);
    number(QStringLiteral("주문서_주문번호_글자크기"), orderSheetOrderNoFont);
    flag(QStringLiteral("주문서_낱장출력"), orderSheetPerItem);
    for (int n = 0; n < 2; ++n)
        add(QStringLiteral("계산서_프린터이름") + QString::number(n), PrinterChoiceToStore(billPrinter[n], names));
    number(QStringLiteral("계산서_출력타이밍"), billTiming);
    flag(QStringLiteral("계산서_꼬리말_출력"), billFooterOn);
    number(QStringLiteral("계산서_꼬리말_글자크기"), billFooterFont);
    add(QStringLiteral("계산서_꼬리말"), EncodePrinterFooter(billFooter));
    number(QStringLiteral("계산서_주문내역_글자크기"), billItemFont);
    return v;
}

QString PrinterChoiceToStore(const QString& shown, const std::array<QString, 5>& names) {
    // The match is exact, blanks and case included. An empty choice matches an empty slot and is
    // returned as "", which the slip builders skip just as they skip "없음".
    for (const QString& name : names)
        if (name == shown) return name;
    return QStringLiteral("없음");
}

QStringList PrinterChoiceItems(const std::array<QString, 5>& names, bool skipEmpty) {
    QStringList items{QStringLiteral("없음")};
    // With empty names left out, item positions no longer follow slot numbers: for the slots A,
    // empty, B the item B is at 2, not 3.
    for (const QString& name : names)
        if (!skipEmpty || !name.isEmpty()) items.append(name);
    return items;
}

int OrderSheetFooterWidth(int sizeIndex) { return sizeIndex == 2 ? 21 : 42; }

QString WrapPrinterFooter(const QString& text, int width) {
    QString result;
    auto append = [&result](const QString& piece) {
        // An empty result doubles as the sign that no text has come yet, which drops leading empty
        // lines while later ones stay: the lines "", A, "", B become A, "", B.
        if (result.isEmpty())
            result = piece;
        else
            result += QStringLiteral("\r\n") + piece;
    };
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (LenMbcs(line) <= width) {
            append(line);
            continue;
        }
        for (const QString& piece : WrapMbcs(line, width)) append(piece);
    }
    return result;
}

QString PrinterTestText(const QString& name) {
    const ShellGlobals& s = g_Shell;
    const QString crlf = ControlText(s.g_CrLf);
    QString body = ControlText(s.g_PrnHuge) + QStringLiteral("확대A48B") + ControlText(s.g_PrnSizeReset) + crlf;
    body += ControlText(s.g_PrnBig) + QStringLiteral("가로세로") + ControlText(s.g_PrnWide) + QStringLiteral("가로") +
            ControlText(s.g_PrnTall) + QStringLiteral("세로") + ControlText(s.g_PrnNormal) + crlf;
    body += QStringLiteral("1234567890").repeated(6) + crlf;
    body += crlf.repeated(4);
    body += ControlText(s.g_PrnCut);
    return ControlText(s.g_PrnInit) + '[' + name + QStringLiteral("] ") + ControlText(s.g_PrnNormal) + body;
}

QStringList RunPrinterTestPrint(PrintContext& context) {
    QStringList printed;
    for (int n = 0; n < 5; ++n) {
        // The settings may change during a pause (the window's other buttons stay usable).
        const QString name = g_Printer.g_PrinterName[n];
        if (name.isEmpty() || g_Printer.g_PrinterPort[n] < 1) continue;
        const QString text = PrinterTestText(name);
        파일_출력(name, text);
        프린터_출력(name, text, context);
        // The name is listed whatever came of the output, so the result tells which slots were
        // tried.
        printed.append(name);
        // The pause also follows the last slot, so five usable slots take at least 7,500 ms.
        DelayMs(kTestPrintPauseMs);
    }
    return printed;
}
