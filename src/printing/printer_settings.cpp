/*
 * Reads the printer section of the settings store into the global g_Printer and converts footers
 * between stored and plain form. Load_프린터설정 pulls its values through a SectionReader, which
 * numbers the reads and throws BadValue at text it cannot convert; the catch block turns that into
 * a log line and a false result. If the five slot names come back empty, the menu's printer names
 * go into both g_Printer and the store. Values land in g_Printer one at a time, so the set is
 * complete only after a load that returned true.
 */
#include "printing/printer_settings.h"

#include "catalogue/catalogue_tables.h"
#include "common/reset.h"
#include "common/error_line.h"
#include "common/settings_store.h"

#include <QStringList>

#include <algorithm>

PrinterGlobals g_Printer;

namespace {
const GlobalReset resetPrinterSettings("g_Printer", [] { g_Printer = PrinterGlobals{}; });
}  // namespace

namespace {

const QString kSection = QStringLiteral("프린터");

// A value of the section that does not convert; carries the statement it failed at.
struct BadValue {
    int erl;
    QString key;
};

class SectionReader {
public:
    // Ordinal of the latest read, raised before the value is converted so that a failure reports
    // its own number. Slot n uses 3n+1 to 3n+3: the port of slot 1 is read 5, the print delay read
    // 16. A key inserted into the load shifts the numbers after it.
    int erl = 0;

    QString text(const QString& key) {
        ++erl;
        return g_Settings.ReadValue(kSection, key, QString());
    }
    int number(const QString& key, int def) {
        ++erl;
        const QString v = g_Settings.ReadValue(kSection, key, QString::number(def)).trimmed();
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok) throw BadValue{erl, key};
        return n;
    }
    // A number limited to [low, high]; anything else reads as fallback.
    int ranged(const QString& key, int def, int low, int high, int fallback) {
        // An out-of-range number is replaced, not clamped: a stored delay of 15 becomes 1, not 10.
        // Text that is no integer still throws in number().
        const int n = number(key, def);
        return n < low || n > high ? fallback : n;
    }
    bool flag(const QString& key) {
        ++erl;
        const QString v = g_Settings.ReadValue(kSection, key, QStringLiteral("False")).trimmed();
        if (v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
        if (v.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
        // Besides the two words a number is accepted, and a nonzero one means on: "-1" is true,
        // "0" is false, "yes" throws.
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) throw BadValue{erl, key};
        return d != 0;
    }
};

int baudOf(int index) {
    static const int speeds[5] = {9600, 19200, 38400, 57600, 115200};
    // The store holds an index, not a speed: 4 gives 115200, and 7 falls back to 9600.
    return index >= 0 && index < 5 ? speeds[index] : 9600;
}

// Nothing configured yet: the printers that the menu items name, in order of first
// appearance, fill the slots from slot 0 and are stored at once.
void deriveNamesFromMenu(PrinterGlobals& g) {
    QStringList names;
    const MenuTable& menu = g_Catalogue.g_MenuTable;
    for (int row = 0; row < menu.rowCount(); ++row) {
        for (const QString& part : menu.at(row, MenuTable::Printers).split(QLatin1Char(';'))) {
            const QString name = NamedPrinter(part);
            // Trimming comes before the duplicate test, so a cell "A; B;A" adds A and B once each.
            if (!name.isEmpty() && !names.contains(name)) names.append(name);
        }
    }
    // Names past the fifth are dropped. With no names at all nothing is stored, so a later load
    // with empty slots searches the menu again.
    for (int n = 0; n < 5 && n < names.size(); ++n) {
        const QString no = QString::number(n);
        g.g_PrinterName[n] = names.at(n);
        g.g_PrinterPort[n] = 0;
        g.g_PrinterBaud[n] = 9600;
        g_Settings.WriteValue(kSection, QStringLiteral("이름") + no, names.at(n));
        g_Settings.WriteValue(kSection, QStringLiteral("포트") + no, 0);
        g_Settings.WriteValue(kSection, QStringLiteral("통신속도") + no, 0);
    }
}

}  // namespace

QString NamedPrinter(const QString& name) {
    const QString named = name.trimmed();
    return named == QStringLiteral("없음") ? QString() : named;
}

QString DecodePrinterFooter(const QString& stored) {
    QString s = stored;
    s.replace(QStringLiteral("!CrLf!"), QStringLiteral("\r\n"));
    // Only one marker is removed, so a footer that itself begins with these characters survives
    // encoding and decoding.
    if (s.startsWith(QStringLiteral("!@#$%"))) s.remove(0, 5);
    return s;
}

QString EncodePrinterFooter(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("!CrLf!"));
    return QStringLiteral("!@#$%") + s;
}

bool Load_프린터설정() {
    SectionReader r;
    PrinterGlobals& g = g_Printer;
    struct MarkLoaded {
        // Runs on both returns, after the last setting was assigned or the failure was logged.
        ~MarkLoaded() { g_Printer.g_Loaded = true; }
    } markLoaded;
    try {
        for (int n = 0; n < 5; ++n) {
            const QString no = QString::number(n);
            g.g_PrinterName[n] = r.text(QStringLiteral("이름") + no);
            g.g_PrinterPort[n] = r.number(QStringLiteral("포트") + no, 0);
            g.g_PrinterBaud[n] = baudOf(r.number(QStringLiteral("통신속도") + no, 0));
        }
        // The test waits for all five slots, because one name anywhere means they are configured
        // and must not be overwritten.
        if (std::all_of(g.g_PrinterName.begin(), g.g_PrinterName.end(), [](const QString& n) { return n.isEmpty(); }))
            deriveNamesFromMenu(g);
        g.g_PrintDelay = r.ranged(QStringLiteral("출력딜레이"), 1, 1, 10, 1);
        for (int n = 0; n < 2; ++n) g.g_OrderSheetPrinter[n] = r.text(QStringLiteral("주문서_프린터이름") + QString::number(n));
        g.g_OrderSheetTiming = r.ranged(QStringLiteral("주문서_출력타이밍"), 0, 0, 1, 0);
        g.g_OrderSheetCopies = r.ranged(QStringLiteral("주문서_출력수"), 1, 1, 3, 1);
        g.g_OrderSheetTopMargin = r.ranged(QStringLiteral("주문서_상단여백"), 0, 0, 5, 0);
        g.g_OrderSheetTableWide = r.flag(QStringLiteral("주문서_테이블_전각문자"));
        g.g_OrderSheetFooterOn = r.flag(QStringLiteral("주문서_꼬리말_출력"));
        g.g_OrderSheetFooterFont = r.ranged(QStringLiteral("주문서_꼬리말_글자크기"), 0, 0, 2, 0);
        g.g_OrderSheetFooter = DecodePrinterFooter(r.text(QStringLiteral("주문서_꼬리말")));
        g.g_OrderSheetItemFont = r.ranged(QStringLiteral("주문서_주문내역_글자크기"), 0, 0, 2, 0);
        g.g_OrderSheetShowPrice = r.flag(QStringLiteral("주문서_메뉴가격표시"));
        g.g_OrderSheetNoCut = r.flag(QStringLiteral("주문서_중간커팅금지"));
        g.g_OrderSheetTableFont = r.ranged(QStringLiteral("주문서_테이블번호_글자크기"), 0, 0, 2, 0);
        g.g_OrderSheetOrderNoFont = r.ranged(QStringLiteral("주문서_주문번호_글자크기"), 0, 0, 2, 0);
        g.g_OrderSheetPerItem = r.flag(QStringLiteral("주문서_낱장출력"));
        for (int n = 0; n < 2; ++n) g.g_BillPrinter[n] = r.text(QStringLiteral("계산서_프린터이름") + QString::number(n));
        g.g_BillTiming = r.ranged(QStringLiteral("계산서_출력타이밍"), 0, 0, 1, 0);
        g.g_BillFooterOn = r.flag(QStringLiteral("계산서_꼬리말_출력"));
        g.g_BillFooterFont = r.ranged(QStringLiteral("계산서_꼬리말_글자크기"), 0, 0, 2, 0);
        g.g_BillFooter = DecodePrinterFooter(r.text(QStringLiteral("계산서_꼬리말")));
        // The bill has only sizes 0 and 1. A stored 2 becomes 0 here, since BillMenuLine returns
        // no text for other sizes.
        g.g_BillItemFont = r.ranged(QStringLiteral("계산서_주문내역_글자크기"), 0, 0, 1, 0);
    } catch (const BadValue& bad) {
        g_Settings2.WriteLogLine(ErrorLine(QStringLiteral("lib_misc"), QStringLiteral("Load_프린터설정"), bad.erl, 13,
                                           QStringLiteral("형식이 일치하지 않습니다. (") + bad.key + ')'),
                                 3, 2);
        return false;
    }
    return true;
}
