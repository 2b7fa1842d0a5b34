#pragma once
#include "catalogue/catalogue_tables.h"
#include "common/settings_store.h"
#include "printing/print_job_folder.h"
#include "printing/printer_settings.h"
#include "state/program_state.h"

// The store's printers, menu and profile as the slip tests print them: slots 주방 (COM3),
// 카운터 (COM4), 그릴 (COM5), 포장대 (COM6) and one "없음"; the counter prints the whole
// order sheet and the bill. 김치찌개 and ▷추가 토핑 go to 주방, the burger to 그릴, 콜라, 짜장면 and
// 짬뽕 nowhere (but the counter's whole order).
class SlipFixture : public PrintJobFolder {
protected:
    void SetUp() override {
        PrintJobFolder::SetUp();
        g_Shell.g_PrnInit = QByteArray("\x1b\x40", 2);
        g_Shell.g_PrnNormal = QByteArray("\x1b\x21\x00", 3);
        g_Shell.g_PrnTall = QByteArray("\x1b\x21\x10", 3);
        g_Shell.g_PrnBig = QByteArray("\x1b\x21\x30", 3);
        g_Shell.g_PrnCut = QByteArray("\x1b\x69\r\n\r\n", 6);
        g_Shell.g_StoreName = QStringLiteral("샘플매장");
        g_Shell.g_StoreLicense = QStringLiteral("123-45-67890");
        g_Shell.g_StoreTel = QStringLiteral("02-555-1234");
        g_Shell.g_StoreAddress = QStringLiteral("서울시 강남구 테헤란로 1");

        g_Printer = PrinterGlobals{};
        const char* names[] = {"주방", "카운터", "그릴", "포장대", "없음"};
        for (int i = 0; i < 5; ++i) {
            g_Printer.g_PrinterName[i] = QString::fromUtf8(names[i]);
            g_Printer.g_PrinterPort[i] = i < 4 ? 3 + i : 0;
            g_Printer.g_PrinterBaud[i] = 9600;
        }
        g_Printer.g_Loaded = true;
        g_Printer.g_OrderSheetPrinter = {QStringLiteral("카운터"), QStringLiteral("없음")};
        g_Printer.g_OrderSheetCopies = 1;
        g_Printer.g_OrderSheetTopMargin = 1;
        g_Printer.g_OrderSheetShowPrice = true;
        g_Printer.g_OrderSheetOrderNoFont = 1;
        g_Printer.g_OrderSheetFooterOn = true;
        g_Printer.g_OrderSheetFooter = QStringLiteral("감사합니다\r\n또 오세요");
        g_Printer.g_BillPrinter = {QStringLiteral("카운터"), QStringLiteral("없음")};
        g_Printer.g_BillFooterOn = true;
        g_Printer.g_BillFooter = QStringLiteral("맛있게 드세요");

        g_Catalogue = CatalogueGlobals{};
        QVector<CategoryTable::Row> cats(3);
        const char* catNames[] = {"한식", "양식", "음료"};
        for (int i = 0; i < 3; ++i) cats[i][CategoryTable::Name] = QString::fromUtf8(catNames[i]);
        g_Catalogue.g_CategoryTable.replaceRows(std::move(cats));
        QVector<MenuTable::Row> menu;
        addItem(menu, "김치찌개", "한식", "1", "11", "주방;;");
        addItem(menu, "Spicy Chicken Burger Set with Large Fries", "양식", "2", "21", "그릴;;");
        addItem(menu, "▷추가 토핑", "한식", "1", "12", "주방;;");
        addItem(menu, "콜라", "음료", "3", "31", ";;");
        // What the telephone tests pick (their lines carry no POS numbers).
        addItem(menu, "짜장면", "한식", "4", "41", ";;");
        addItem(menu, "짬뽕", "한식", "4", "42", ";;");
        g_Catalogue.g_MenuTable.replaceRows(std::move(menu));
    }
    // The store logged in to the fake server at `url`, with the program folder's settings file.
    void logIn(const QString& url) {
        g_Shell.g_ServerURL = url;
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
    }
    static void addItem(QVector<MenuTable::Row>& menu, const char* name, const char* category, const char* posCat,
                        const char* posItem, const char* printers) {
        MenuTable::Row row;
        row[MenuTable::Title] = QString::fromUtf8(name);
        row[MenuTable::Category] = QString::fromUtf8(category);
        row[MenuTable::PosCategoryNumber] = QString::fromUtf8(posCat);
        row[MenuTable::PosItemNumber] = QString::fromUtf8(posItem);
        row[MenuTable::Printers] = QString::fromUtf8(printers);
        row[MenuTable::PrinterFlags] = QStringLiteral("N;N;N");
        menu.append(row);
    }
};
