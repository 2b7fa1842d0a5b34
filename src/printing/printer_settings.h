#pragma once
#include <QString>

#include <array>

// The printer settings of section "프린터" of the settings file: five serial printer
// slots, the print delay and the options of the kitchen order sheet and of the bill.
// One instance, g_Printer; a test resets it with `g_Printer = PrinterGlobals{}`.
struct PrinterGlobals {
    std::array<QString, 5> g_PrinterName;
    std::array<int, 5> g_PrinterPort{};  // k for COMk, 0 for none
    std::array<int, 5> g_PrinterBaud{};  // bit/s
    int g_PrintDelay = 0;                // seconds after each serial output, 1-10
    // The section has been read (also when a bad value ended the read early): the print
    // timer leaves jobs queued until then.
    bool g_Loaded = false;

    std::array<QString, 2> g_OrderSheetPrinter;
    int g_OrderSheetTiming = 0;
    int g_OrderSheetCopies = 0;
    int g_OrderSheetTopMargin = 0;
    bool g_OrderSheetTableWide = false;
    bool g_OrderSheetFooterOn = false;
    int g_OrderSheetFooterFont = 0;
    QString g_OrderSheetFooter;
    int g_OrderSheetItemFont = 0;
    bool g_OrderSheetShowPrice = false;
    bool g_OrderSheetNoCut = false;
    int g_OrderSheetTableFont = 0;
    int g_OrderSheetOrderNoFont = 0;
    bool g_OrderSheetPerItem = false;

    std::array<QString, 2> g_BillPrinter;
    int g_BillTiming = 0;
    bool g_BillFooterOn = false;
    int g_BillFooterFont = 0;
    QString g_BillFooter;
    int g_BillItemFont = 0;
};
extern PrinterGlobals g_Printer;

// Reads the section into g_Printer, key by key. A value that is not a number (or not a
// switch) ends the load at that key with an error line: the globals read before it keep
// their new values, the rest their old ones, and the result is false. When no slot has a
// name yet, the printers named by the menu items (g_Catalogue) fill the slots and are stored.
bool Load_프린터설정();

// The printer a slot's or a menu item's printer name names: the blanks around it are not part
// of it; "" when it names none (empty, or "없음").
QString NamedPrinter(const QString& name);

// A stored footer: "!CrLf!" back to CR LF, the leading marker "!@#$%" removed.
QString DecodePrinterFooter(const QString& stored);
// A footer as it is stored: the marker "!@#$%", then the text with each CR LF as "!CrLf!".
QString EncodePrinterFooter(const QString& text);
