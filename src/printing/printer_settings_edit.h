#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

class PrintContext;

// What the printer settings window's controls hold, read off them by the window, and the
// section "프린터" they are stored as: the bounds and codings the window applies before
// anything is written.
struct PrinterSettingsEdit {
    std::array<QString, 5> names;
    std::array<int, 5> portIndex{};   // item of the port list: 0 "없음", k "COMk"
    std::array<int, 5> speedIndex{};  // item of the speed list, 0-4
    QString delayText;
    std::array<QString, 2> orderSheetPrinter;  // the text each choice list shows
    int orderSheetTiming = 0;                  // option groups: the index of the option on
    int orderSheetCopiesIndex = -1;            // lists: the item index, -1 for no selection
    int orderSheetTopMarginIndex = -1;
    bool orderSheetTableWide = false;
    bool orderSheetFooterOn = false;
    int orderSheetFooterFont = 0;
    QString orderSheetFooter;  // lines separated by CR LF
    int orderSheetItemFont = 0;
    bool orderSheetShowPrice = false;
    bool orderSheetNoCut = false;
    int orderSheetTableFont = 0;
    int orderSheetOrderNoFont = 0;
    bool orderSheetPerItem = false;
    std::array<QString, 2> billPrinter;
    int billTiming = 0;
    bool billFooterOn = false;
    int billFooterFont = 0;
    QString billFooter;
    int billItemFont = 0;

    // The delay box as a number of seconds; anything outside 1-10 (or no number) is 1.
    int printDelay() const;
    // The copies list as copies: 1-3, no selection 1.
    int orderSheetCopies() const;
    // The top margin list as lines: 0-5, no selection 0.
    int orderSheetTopMargin() const;
    // Every key of the section with the text it is stored as, in the order the loader reads them.
    QList<QPair<QString, QString>> sectionValues() const;
};

// A printer choice as it is stored: the first slot name equal to the text the list shows,
// "없음" when no slot has that name.
QString PrinterChoiceToStore(const QString& shown, const std::array<QString, 5>& names);

// The items of a printer choice list: "없음", then the slot names in slot order; the empty
// names are left out when skipEmpty is set.
QStringList PrinterChoiceItems(const std::array<QString, 5>& names, bool skipEmpty);

// The footer width in cp949 bytes for an order-sheet footer size option: 21 for double
// width and height (2), else 42.
int OrderSheetFooterWidth(int sizeIndex);

// The footer broken into lines of at most width bytes: a line that fits stays as it is, a
// longer one is cut without splitting a character; the empty lines before the first line
// with text are dropped. Lines are joined by CR LF.
QString WrapPrinterFooter(const QString& text, int width);

// The test text of one printer: its name in normal print, then each character size, a
// ruler of 60 digits, five line ends and the paper cut (printer control strings of g_Shell).
QString PrinterTestText(const QString& name);

// Prints the test text on every slot with a name and a port, to the print log and the
// printer alike (also under "-fileprint"), waiting 1 500 ms after each. A slot that fails
// is the context's affair (a box for staff); the next slot prints all the same. The names
// of the slots printed, in order.
QStringList RunPrinterTestPrint(PrintContext& context);
