/*
 * Measures how long it takes to turn one order reply into printable slips and compares that with
 * the time a serial line would need to send them. setUp fills the printer, category and menu
 * globals, which must happen before anything is built, and orderReply makes the reply text once.
 * Each pass parses the reply, builds the sheets and the bill from its menu text and converts them
 * to CP949. The run is marked as failed when the average build reaches the limit.
 */
#include "catalogue/catalogue_tables.h"
#include "common/cp949.h"
#include "printing/printer_settings.h"
#include "printing/slip_layout.h"
#include "printing/slip_order.h"
#include "state/program_state.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A 60-line order (every third line with two options) against a menu of 200 items.
QString orderReply() {
    // The values follow from the line index: i = 3 gives category 3, item 9, a count of 4 and a
    // price of 9,500, and it carries the two options because 3 divides by 3. Twenty of the sixty
    // lines have options.
    QString menu;
    for (int i = 0; i < 60; ++i) {
        menu += QStringLiteral("<menuliner>\r\n<okposcatenum>%1</okposcatenum>\r\n<okposnum>%2</okposnum>\r\n"
                               "<mnuname>메뉴 %2 김치볶음밥 곱빼기 with extra cheese</mnuname>\r\n"
                               "<mnucount>%3</mnucount>\r\n<mnuprice>%4</mnuprice>\r\n")
                    .arg(i % 5)
                    .arg(i * 3)
                    .arg(1 + i % 4)
                    .arg(8000 + 500 * i);
        if (i % 3 == 0)
            menu += QStringLiteral("<menurzz>\r\n<field>추가</field>\r\n<submenu>치즈</submenu>\r\n<subprice>+1,000원</subprice>\r\n"
                                   "<submenu>계란</submenu>\r\n<subprice>+500원</subprice>\r\n</menurzz>\r\n");
        menu += QStringLiteral("</menuliner>\r\n");
    }
    return QStringLiteral(" phone[01012345678]phone  requestname[홍길동]requestname regdate[2026-12-13 10:15:00]regdate "
                          "daytimes[2026-12-13 10:45:00]daytimes  pay[1]pay  memo[덜 맵게 해 주세요]memo menu[") +
           menu + QStringLiteral("]menu ");
}

void setUp() {
    g_Shell.g_PrnInit = QByteArray("\x1b\x40", 2);
    // The lengths are given explicitly because this sequence ends in a zero byte, which a plain C
    // string would drop.
    g_Shell.g_PrnNormal = QByteArray("\x1b\x21\x00", 3);
    g_Shell.g_PrnTall = QByteArray("\x1b\x21\x10", 3);
    g_Shell.g_PrnBig = QByteArray("\x1b\x21\x30", 3);
    g_Shell.g_PrnCut = QByteArray("\x1b\x69\r\n\r\n", 6);
    // Back to the defaults first, so only the fields set below differ from them, whatever ran
    // earlier in the process.
    g_Printer = PrinterGlobals{};
    g_Printer.g_PrinterName = {QStringLiteral("주방"), QStringLiteral("카운터"), QStringLiteral("그릴"),
                               QStringLiteral("없음"), QStringLiteral("없음")};
    g_Printer.g_OrderSheetPrinter = {QStringLiteral("카운터"), QStringLiteral("없음")};
    g_Printer.g_OrderSheetCopies = 1;
    g_Printer.g_OrderSheetShowPrice = true;
    g_Printer.g_BillPrinter = {QStringLiteral("카운터"), QStringLiteral("없음")};
    QVector<CategoryTable::Row> cats(5);
    for (int c = 0; c < 5; ++c) cats[c][CategoryTable::Name] = QStringLiteral("분류%1").arg(c);
    g_Catalogue.g_CategoryTable.replaceRows(std::move(cats));
    QVector<MenuTable::Row> menu(200);
    for (int i = 0; i < 200; ++i) {
        menu[i][MenuTable::Title] = QStringLiteral("메뉴 %1 김치볶음밥 곱빼기 with extra cheese").arg(i);
        menu[i][MenuTable::Category] = QStringLiteral("분류%1").arg(i % 5);
        menu[i][MenuTable::PosCategoryNumber] = QString::number(i % 5);
        menu[i][MenuTable::PosItemNumber] = QString::number(i);
        // Even items name 그릴 and odd ones 주방, so the menu is split evenly between two printers.
        menu[i][MenuTable::Printers] = i % 2 ? QStringLiteral("주방;;") : QStringLiteral("그릴;;");
        menu[i][MenuTable::PrinterFlags] = QStringLiteral("N;N;N");
    }
    g_Catalogue.g_MenuTable.replaceRows(std::move(menu));
}

// Reading the order, its lines, the sheets and the bill, as the print timer does after the
// reply arrived. The build must take under 1 % of the time its bytes need on a 9,600 baud
// line (10 bits a byte).
void BM_BuildSheetsAndBillOf60Lines(benchmark::State& state) {
    setUp();
    const QString reply = orderReply();
    qint64 bytes = 0;
    double seconds = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        // The loop keeps its own stopwatch because the average is needed in the code below, for
        // the share and the pass mark.
        const auto start = std::chrono::steady_clock::now();
        const SlipOrder order = ParseSlipOrder(reply);
        // The menu text is read twice, with true for the sheets and false for the bill, and both
        // readings count towards the time.
        const QList<SlipPrint> sheets = BuildOrderSheets(order, Get_SlipLines(order.menuText, true), 0, QString());
        const QList<SlipPrint> bill = BuildBill(order, Get_SlipLines(order.menuText, false), 0, QString());
        qint64 n = 0;
        // Size is taken after the conversion because a Korean syllable is one unit in a QString
        // but two bytes in CP949. The conversion is therefore part of the measured time.
        for (const SlipPrint& p : sheets) n += ToCp949(p.text).size();
        for (const SlipPrint& p : bill) n += ToCp949(p.text).size();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        // The input is the same in every pass, so the last size stands for them all.
        bytes = n;
        benchmark::DoNotOptimize(n);
    }
    // For example, 9,600 bytes need 10 seconds on the line, so the average build would have to
    // stay under 100 ms.
    const double wireSeconds = double(bytes) * 10 / 9600;
    // The lower bound of 1 avoids dividing by zero when no pass was made.
    const double share = (seconds / double(std::max<qint64>(runs, 1))) / wireSeconds;
    state.counters["slip_bytes"] = double(bytes);
    state.counters["share_of_wire_time_pct"] = share * 100;
    if (share >= 0.01) state.SkipWithError("building the slips takes 1 % or more of their wire time");
}
BENCHMARK(BM_BuildSheetsAndBillOf60Lines)->Unit(benchmark::kMillisecond);

}  // namespace
