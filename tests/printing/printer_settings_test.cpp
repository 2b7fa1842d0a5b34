#include "common/settings_store.h"
#include "printing/printer_settings.h"
#include "support/temp_program_folder.h"

class PrinterSettingsLoad : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Settings.SetFileName(QString());
        g_Printer = PrinterGlobals{};
    }
    void set(const char* key, const QString& value) {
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
    EXPECT_EQ(g_Printer.g_BillFooter, QStringLiteral("표시 없음"));
    EXPECT_EQ(DecodePrinterFooter(QStringLiteral("!@#$%")), QString());
}

TEST_F(PrinterSettingsLoad, AValueThatIsNoNumberStopsTheLoadThere) {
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
