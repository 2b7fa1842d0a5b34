/*
 * Writes printer settings into a settings file, runs Load_프린터설정 and checks the result in
 * g_Printer, in the settings file and in the log. Settings, printer values and menu are
 * program-wide globals, so a test prepares them before it loads and resets them before a second
 * load. When no slot has a stored name, the load also reads the menu in g_Catalogue and writes the
 * names it finds back to the file, so its outcome depends on both sources.
 */
#include "catalogue/catalogue_tables.h"
#include "common/settings_store.h"
#include "printing/printer_settings.h"
#include "support/temp_program_folder.h"

namespace printer_settings_test {

class PrinterSettingsLoad : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        // The base class goes first, then the settings file name and the printer values are reset,
        // so nothing carries over from an earlier test.
        g_Settings.SetFileName(QString());
        g_Printer = PrinterGlobals{};
    }
    void set(const char* key, const QString& value) {
        // Keys are Korean literals held as plain chars, hence the conversion from UTF-8.
        g_Settings.WriteValue(QStringLiteral("프린터"), QString::fromUtf8(key), value);
    }
};

TEST_F(PrinterSettingsLoad, EmptySectionGivesTheDefaults) {
    EXPECT_TRUE(Load_프린터설정());
    EXPECT_EQ(g_Printer.g_PrinterBaud[4], 9600);
    EXPECT_EQ(g_Printer.g_PrintDelay, 1);
    EXPECT_EQ(g_Printer.g_OrderSheetCopies, 1);
    EXPECT_FALSE(g_Printer.g_BillFooterOn);
}

TEST_F(PrinterSettingsLoad, ValuesOutsideTheirRangeFallBackAndFootersAreDecoded) {
    // Speeds are stored as an index: 4 gives 115200, while 5 and -1 lie outside the list and give
    // 9600. A delay of 10 is still accepted, but 4 copies fall back to 1 and a top margin of 6 to
    // 0. The same font size 2 is valid for the order sheet and not for the bill, which falls back
    // to 0.
    const std::pair<const char*, const char*> stored[] = {
        {"이름0", "주방"}, {"포트0", "3"}, {"통신속도0", "4"}, {"통신속도1", "5"}, {"통신속도2", "-1"},
        {"출력딜레이", "10"}, {"주문서_출력수", "4"}, {"주문서_상단여백", "6"}, {"주문서_주문내역_글자크기", "2"},
        {"계산서_주문내역_글자크기", "2"}, {"주문서_꼬리말", "!@#$%첫줄!CrLf!둘째줄"}, {"계산서_꼬리말", "표시 없음"},
    };
    for (const auto& [key, value] : stored) set(key, QString::fromUtf8(value));
    g_Settings.WriteValue(QStringLiteral("프린터"), QStringLiteral("주문서_메뉴가격표시"), true);
    EXPECT_TRUE(Load_프린터설정());
    EXPECT_EQ(g_Printer.g_PrinterName[0], QStringLiteral("주방"));
    EXPECT_EQ(g_Printer.g_PrinterPort[0], 3);
    EXPECT_EQ(g_Printer.g_PrinterBaud[0], 115200);
    EXPECT_EQ(g_Printer.g_PrinterBaud[1], 9600);
    EXPECT_EQ(g_Printer.g_PrinterBaud[2], 9600);
    EXPECT_EQ(g_Printer.g_PrintDelay, 10);
    EXPECT_EQ(g_Printer.g_OrderSheetCopies, 1);
    EXPECT_EQ(g_Printer.g_OrderSheetTopMargin, 0);
    EXPECT_EQ(g_Printer.g_OrderSheetItemFont, 2);
    EXPECT_EQ(g_Printer.g_BillItemFont, 0);
    EXPECT_TRUE(g_Printer.g_OrderSheetShowPrice);
    EXPECT_EQ(g_Printer.g_OrderSheetFooter, QStringLiteral("첫줄\r\n둘째줄"));
    // Without the leading marks a footer is taken as it stands; with them, the marks are dropped
    // and "!CrLf!" becomes a line break.
    EXPECT_EQ(g_Printer.g_BillFooter, QStringLiteral("표시 없음"));
    EXPECT_EQ(DecodePrinterFooter(QStringLiteral("!@#$%")), QString());
}

TEST_F(PrinterSettingsLoad, AValueThatIsNoNumberStopsTheLoadThere) {
    // 7 and 3 differ from the default of 1, so finding them afterwards proves the load neither set
    // nor defaulted the delay and the copies. The name is read before the delay and is therefore
    // already replaced.
    g_Printer.g_PrintDelay = 7;
    g_Printer.g_OrderSheetCopies = 3;
    set("이름0", QStringLiteral("카운터"));
    set("출력딜레이", QStringLiteral("abc"));
    EXPECT_FALSE(Load_프린터설정());
    EXPECT_EQ(g_Printer.g_PrinterName[0], QStringLiteral("카운터"));
    EXPECT_EQ(g_Printer.g_PrintDelay, 7);
    EXPECT_EQ(g_Printer.g_OrderSheetCopies, 3);
    const QString log = readAll(QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd")) + ".log");
    EXPECT_TRUE(log.contains(QStringLiteral("e)lib_misc->Load_프린터설정[Erl:="))) << log.toStdString();
}

// A menu whose items name these printers (column 32, three names joined by ";").
void menuNaming(const QStringList& printerColumns) {
    QVector<MenuTable::Row> rows;
    for (const QString& printers : printerColumns) {
        MenuTable::Row row;
        row[MenuTable::Printers] = printers;
        rows.append(row);
    }
    // Replaces the whole table, so an empty list leaves a menu without rows.
    g_Catalogue.g_MenuTable.replaceRows(std::move(rows));
}

// Blanks around a name are not part of it, and "없음" names no printer.
TEST_F(PrinterSettingsLoad, EmptySlotsTakeThePrinterNamesOfTheMenuInOrderOfFirstAppearance) {
    menuNaming({QStringLiteral("주방;;"), QStringLiteral("카운터; 주방 ;없음"), QStringLiteral(";;카운터 ")});
    // A leftover port on a slot that gets no name, to show that the load overwrites it too.
    g_Printer.g_PrinterPort[2] = 9;
    EXPECT_TRUE(Load_프린터설정());
    EXPECT_EQ(g_Printer.g_PrinterName[0], QStringLiteral("주방"));
    EXPECT_EQ(g_Printer.g_PrinterName[1], QStringLiteral("카운터"));
    EXPECT_EQ(g_Printer.g_PrinterName[2], QString());
    EXPECT_EQ(g_Printer.g_PrinterBaud[1], 9600);
    EXPECT_EQ(g_Printer.g_PrinterPort[2], 0);  // as read from the file
    const QString section = QStringLiteral("프린터");
    // Slots that received a name are stored complete, with port 0 and speed index 0, which is the
    // 9600 seen above.
    for (const char* key : {"포트0", "통신속도0", "포트1", "통신속도1"})
        EXPECT_EQ(g_Settings.ReadValue(section, QString::fromUtf8(key), QStringLiteral("absent")), QStringLiteral("0")) << key;
    EXPECT_EQ(g_Settings.ReadValue(section, QStringLiteral("이름1")), QStringLiteral("카운터"));
    EXPECT_EQ(g_Settings.ReadValue(section, QStringLiteral("이름2"), QStringLiteral("absent")), QStringLiteral("absent"));
}

TEST_F(PrinterSettingsLoad, NamesAreDerivedOnlyWhenEveryoneIsEmptyAndFromAtMostFivePrinters) {
    // Seven names: the first five fill the slots.
    menuNaming({QStringLiteral("A;B;C"), QStringLiteral("D;E;F"), QStringLiteral("G;A;B")});
    EXPECT_TRUE(Load_프린터설정());
    EXPECT_EQ(g_Printer.g_PrinterName, (std::array<QString, 5>{"A", "B", "C", "D", "E"}));

    // Only 이름4 set: nothing is derived or written.
    g_Settings.SetFileName(path(QStringLiteral("second.cfg")));
    g_Printer = PrinterGlobals{};
    set("이름4", QStringLiteral("바"));
    EXPECT_TRUE(Load_프린터설정());
    EXPECT_EQ(g_Printer.g_PrinterName, (std::array<QString, 5>{"", "", "", "", "바"}));
    EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("프린터"), QStringLiteral("이름0"), QStringLiteral("absent")),
              QStringLiteral("absent"));

    // No menu, or a menu that names no printer: nothing is written.
    for (const QStringList& columns : {QStringList{}, QStringList{QStringLiteral(";;"), QString()}}) {
        g_Settings.SetFileName(path(QStringLiteral("third.cfg")));
        g_Printer = PrinterGlobals{};
        menuNaming(columns);
        EXPECT_TRUE(Load_프린터설정());
        EXPECT_EQ(g_Printer.g_PrinterName, (std::array<QString, 5>{}));
        // The file comes into being only with a first write, so its absence proves that none took
        // place.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("third.cfg"))));
    }
}

}  // namespace printer_settings_test
