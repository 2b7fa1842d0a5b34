#include "printing/slip_layout.h"
#include "printing/slip_order.h"

#include "catalogue/qstring_printer.h"
#include "common/clock.h"
#include "common/cp949.h"
#include "common/text_utils.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_slips.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"
#include "fake_server/fake_server.h"
#include "printing/golden_slips.h"
#include "printing/slip_fixture.h"
#include "shell/login.h"
#include "support/order_reply_walk.h"
#include "orders/delivery/delivery_detail.h"
#include "orders/takeout/takeout_detail.h"

#include <QFile>

#include <functional>

namespace slip_text_test {

class SlipText : public SlipFixture {
protected:
    static SlipOrder sample(const char* reply, int orderType = 0) {
        SlipOrder o = ParseSlipOrder(QString::fromUtf8(reply), orderType);
        o.slipNumber = 7;
        return o;
    }
    static QString esc(const QByteArray& b) { return QString::fromLatin1(b); }
};

// A missing golden file fails; KV_WRITE_GOLDEN=1 writes the missing ones once.
// `day`: the prints are of a sample order the test server served on its day (see GoldenOnDay).
void expectGolden(const QString& name, const QByteArray& bytes, const QDate& day = {}) {
    QFile f(GoldenSlipPath(name));
    if (!f.exists() && qEnvironmentVariableIsSet("KV_WRITE_GOLDEN")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return;
    }
    ASSERT_TRUE(f.exists()) << "missing golden file " << GoldenSlipPath(name).toStdString();
    const QByteArray want = day.isValid() ? GoldenOnDay(ReadGoldenSlip(name), day) : ReadGoldenSlip(name);
    EXPECT_TRUE(want == bytes) << name.toStdString() << ":\n--- want\n"
                               << FromCp949(want).toStdString() << "\n--- got\n"
                               << FromCp949(bytes).toStdString();
}

TEST_F(SlipText, OrderFieldsAreReadCleanedAndSplit) {
    const SlipOrder t = sample(kSampleTakeoutOrder);
    EXPECT_TRUE(t.loaded);
    EXPECT_EQ(t.ordererName, u("홍길동"));
    EXPECT_EQ(t.dateText, u("2026.12.13 10:15"));
    EXPECT_EQ(t.paymentWord, u("선결제"));
    // The ESC byte is gone and the emoji, which cp949 cannot hold, is "?" before any layout.
    EXPECT_EQ(t.request, u("덜 맵게 ? i 부탁해요"));

    const SlipOrder d = sample(kSampleDeliveryOrder, 1);
    EXPECT_EQ(d.address, u("서울시 강남구 역삼동 123-4"));
    EXPECT_EQ(d.addressDetail, u("한빛빌딩 101호 2층"));
    EXPECT_EQ(d.paymentWord, u("계좌이체"));
    EXPECT_EQ(d.paymentDetail, u("국민"));

    EXPECT_FALSE(ParseSlipOrder(u("성공")).loaded);
    EXPECT_FALSE(ParseSlipOrder(QString()).loaded);
}

// An order counts as loaded only whole: a reply that broke off anywhere in a field the slips
// read, in the menu or between its records, is no order to print.
TEST_F(SlipText, AnOrderReplyCutShortAnywhereIsNotLoaded) {
    const struct {
        const char* name;
        const char* reply;
        int type;
        const char* marker;  // the reply ends just after its occurrence (-1 the last); "" whole
        int occurrence;
    } cases[] = {
        {"takeout, whole", kSampleTakeoutOrder, 0, "", 0},
        {"delivery, whole", kSampleDeliveryOrder, 1, "", 0},
        {"inside menu[", kSampleTakeoutOrder, 0, "menu[", 1},
        {"between two menu records", kSampleTakeoutOrder, 0, "</menuliner>\r\n", 1},
        {"inside the last record", kSampleDeliveryOrder, 1, "<mnuname>", -1},
        {"after the last record", kSampleDeliveryOrder, 1, "</menuliner>\r\n", -1},
        {"inside the menu's end marker", kSampleDeliveryOrder, 1, "]me", 1},
    };
    for (const auto& c : cases) {
        const bool whole = !*c.marker;
        const std::string reply = whole ? std::string(c.reply) : CutAfterMarker(c.reply, c.marker, c.occurrence);
        ASSERT_TRUE(whole || reply != c.reply) << c.name;
        EXPECT_EQ(ParseSlipOrder(QString::fromStdString(reply), c.type).loaded, whole) << c.name;
    }
    // Wherever the fields stand: a field the slips need that broke off or never came after the
    // menu, and a record that lost its end inside a menu field that still closes, are cut all
    // the same; a reply without any menu is not yet an order without lines.
    const QString menu = u("menu[<menuliner><mnuname>김밥</mnuname><mnucount>1</mnucount></menuliner>]menu ");
    const QString fields = u(" phone[010]phone requestname[홍]requestname regdate[2026-12-13 10:15:00]regdate "
                             "daytimes[2026-12-13 10:45:00]daytimes pay[1]pay");
    EXPECT_TRUE(ParseSlipOrder(u("성공 ") + menu + fields + u(" memo[빨리]memo")).loaded);
    EXPECT_FALSE(ParseSlipOrder(u("성공 ") + menu + fields + u(" memo[빨리")).loaded);
    EXPECT_FALSE(ParseSlipOrder(u("성공 ") + menu + fields).loaded);
    EXPECT_FALSE(ParseSlipOrder(u("성공 menu[<menuliner><mnuname>김밥</mnuname><menuliner><mnuname>라면</mnuname>"
                                  "</menuliner>]menu") + fields + u(" memo[]memo"))
                     .loaded);
    const SlipOrder noMenu = ParseSlipOrder(u("성공") + fields + u(" memo[]memo"));
    EXPECT_FALSE(noMenu.loaded);
    EXPECT_TRUE(noMenu.menuUnshown);
}

// Every cut point of a whole order reply of both kinds, the samples and the board's orders as
// the slips load them, in several field orders: only a reply that holds every field its kind
// needs and its menu closed is an order to print. Cut before a field, inside a field's name or
// value, or between two records, the slips wait for the order instead.
TEST_F(SlipText, NoPrefixOfAnOrderReplyIsAnOrderToPrint) {
    FakeServer server;
    std::string takeoutBoard, deliveryBoard;
    server.withStore([&](FakeStore& s) {
        takeoutBoard = "성공" + TakeoutFakeDetail(*FindTakeoutFakeOrder(TakeoutFake(s), "1001"));
        deliveryBoard = DeliveryFakeDetail(s, "2001");
    });
    const struct {
        const char* name;
        std::string reply;
        int type;
    } orders[] = {
        {"takeout sample", kSampleTakeoutOrder, 0},
        {"delivery sample", kSampleDeliveryOrder, 1},
        {"takeout board order", takeoutBoard, 0},
        {"delivery board order", deliveryBoard, 1},
    };
    for (const auto& o : orders) {
        const OrderReplyShape& shape = o.type == 1 ? DeliveryOrderReply() : TakeoutOrderReply();
        for (const WalkOrder& walk : WalkOrders(QString::fromStdString(o.reply), shape)) {
            SCOPED_TRACE(std::string(o.name) + ", " + walk.name);
            const QString reply = QString::fromStdString(ReorderReply(o.reply, walk.order));
            const qsizetype wholeFrom = WholeFrom(reply, shape);
            ASSERT_LE(wholeFrom, reply.size());
            ASSERT_GE(reply.count(QStringLiteral("</menuliner>")), 2);
            int wrong = 0;
            for (qsizetype length = 0; length <= reply.size(); ++length) {
                const bool loaded = ParseSlipOrder(reply.left(length), o.type).loaded;
                // Besides, the slips refuse a reply that broke off inside any field they read (one
                // they do not need too), or just before the blank after a field's end marker,
                // which they read some fields up to.
                const bool mayRefuse = EndsInsideAField(reply.left(length)) ||
                                       (length < reply.size() && reply.at(length) == u' ');
                if (loaded != (length >= wholeFrom) && !(mayRefuse && !loaded) && ++wrong <= 3)
                    ADD_FAILURE() << "cut after " << length << " of " << reply.size() << " characters: "
                                  << (loaded ? "printed" : "refused");
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(SlipText, AddressSplitsAtTheLastWordEndingInADigit) {
    const struct {
        const char* address;
        const char* wantAddress;
        const char* wantDetail;
    } cases[] = {
        {"서울시 강남구 역삼동 123-4 한빛빌딩 101호", "서울시 강남구 역삼동 123-4", "한빛빌딩 101호 2층"},
        {"서울시 강남구 역삼동 123-4 한빛빌딩", "서울시 강남구 역삼동 123-4", "한빛빌딩 2층"},
        {"서울시 강남구 역삼동 123-4", "서울시 강남구 역삼동 123-4", "2층"},
        {"서울 강남구 역삼로 12 34 56", "서울 강남구 역삼로 12 34", "56 2층"},
        {"서울시 강남구 역삼동 가나 한빛빌딩 다라", "서울시 강남구 역삼동 가나 한빛빌딩 다라", "2층"},
    };
    for (const auto& c : cases) {
        QString address = u(c.address);
        QString detail = u("2층");
        SplitSlipAddress(address, detail);
        EXPECT_EQ(address, u(c.wantAddress)) << c.address;
        EXPECT_EQ(detail, u(c.wantDetail)) << c.address;
    }
}

TEST_F(SlipText, MenuLinesWithOptionsPastAnEmptyBlockAndTheirPrinters) {
    const SlipOrder t = sample(kSampleTakeoutOrder);
    const QList<SlipLine> sheet = Get_SlipLines(t.menuText, true);
    QStringList texts;
    for (const SlipLine& l : sheet) texts.append(l.text);
    // The option after the empty block is kept.
    EXPECT_EQ(texts, (QStringList{u("김치찌개"), u("▶치즈(+1,000원)"), u("▶공기밥 추가"),
                                  u("Spicy Chicken Burger Set with Large Fries"), u("▶추가 토핑(500)")}));
    EXPECT_EQ(sheet[0].printers[0], u("주방"));
    EXPECT_EQ(sheet[1].printers[0], u("주방"));
    EXPECT_EQ(sheet[1].count, u("2"));
    EXPECT_EQ(sheet[3].printers[0], u("그릴"));
    EXPECT_EQ(sheet[0].price, u("18000"));
    EXPECT_TRUE(sheet[4].price.isEmpty());

    g_Printer.g_OrderSheetShowPrice = false;
    EXPECT_EQ(Get_SlipLines(t.menuText, true)[1].text, u("▶치즈"));
    EXPECT_EQ(Get_SlipLines(t.menuText, true)[4].text, u("▶추가 토핑"));
    EXPECT_EQ(Get_SlipLines(t.menuText, false)[1].text, u("▶치즈(+1,000원)"));

    // The "▷" line prints no price but counts in the bill's total: 18,000 + 12,500 + 500.
    const QList<SlipPrint> bill = BuildBill(t, Get_SlipLines(t.menuText, false), 0, u("웹주문"));
    ASSERT_EQ(bill.size(), 1);
    EXPECT_TRUE(bill[0].text.contains(PadLeftB(u("합계(TOTAL) : 31,000원"), 42)));
}

TEST_F(SlipText, RoutingTakesTheFirstRowWithAKnownCategoryAndComparesExactly) {
    QVector<MenuTable::Row> menu;
    addItem(menu, "라면", "없는분류", "1", "12", "A;;");
    addItem(menu, "라면", "한식", "1", "12", "B;;");
    addItem(menu, "라면", "한식", "1", "12", "C;;");
    addItem(menu, "빈번호", "한식", "1", "", "D;E;");
    addItem(menu, "번호없음", "한식", "", "", "F;;");
    g_Catalogue.g_MenuTable.replaceRows(std::move(menu));
    const struct {
        const char* cat;
        const char* item;
        const char* name;
        const char* want;
    } cases[] = {
        {"1", "12", "라면", "B;;;N;N;N"}, {"1", "012", "라면", ""}, {"1", "12 ", "라면", ""},
        {"1", "12", "라면 ", ""},         {"1", "", "빈번호", "D;E;;N;N;N"}, {"", "1", "빈번호", ""},
        // A line typed at the counter carries no POS numbers: the first item of its name
        // whose category exists.
        {"", "", "라면", "B;;;N;N;N"},    {"", "", "빈번호", "D;E;;N;N;N"}, {"", "", "번호없음", "F;;;N;N;N"},
        {"", "", "라면 ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NUV_메인메뉴_프린터(u(c.cat), u(c.item), u(c.name)), u(c.want)) << c.cat << "|" << c.item << "|" << c.name;

    // A whole reload is seen at once; a whole category load without rows lets no item through.
    QVector<MenuTable::Row> reloaded;
    addItem(reloaded, "라면", "한식", "1", "12", "Z;;");
    g_Catalogue.g_MenuTable.replaceRows(std::move(reloaded));
    EXPECT_EQ(NUV_메인메뉴_프린터(u("1"), u("12"), u("라면")), u("Z;;;N;N;N"));
    EXPECT_EQ(NUV_메인메뉴_프린터(u(""), u(""), u("라면")), u("Z;;;N;N;N"));
    const QVector<CategoryTable::Row> categories = g_Catalogue.g_CategoryTable.rows();
    g_Catalogue.g_CategoryTable.replaceRows({});
    EXPECT_EQ(NUV_메인메뉴_프린터(u("1"), u("12"), u("라면")), QString());

    // A load under way (the table emptied first) or one that came cut replaces no routing.
    g_Catalogue.g_CategoryTable.replaceRows(QVector<CategoryTable::Row>(categories));
    g_Catalogue.g_CategoryTable.clear();
    g_Catalogue.g_MenuTable.clear();
    EXPECT_EQ(NUV_메인메뉴_프린터(u("1"), u("12"), u("라면")), u("Z;;;N;N;N"));
    g_Catalogue.g_CategoryTable.replaceRows({}, false);
    QVector<MenuTable::Row> cut;
    addItem(cut, "라면", "한식", "1", "12", "CUT;;");
    g_Catalogue.g_MenuTable.replaceRows(std::move(cut), false);
    EXPECT_EQ(NUV_메인메뉴_프린터(u("1"), u("12"), u("라면")), u("Z;;;N;N;N"));

    // Before any whole menu: nothing, and an error line per call.
    g_Catalogue = CatalogueGlobals{};
    EXPECT_EQ(NUV_메인메뉴_프린터(u("1"), u("12"), u("라면")), QString());
    EXPECT_FALSE(SlipRoutingReady());
}

TEST_F(SlipText, ColumnsOfMenuLinesAndTheWideAmount) {
    const QString n = esc(g_Shell.g_PrnNormal);
    SlipLine kimchi{u("김치찌개"), u("2"), u("16000"), {}};
    EXPECT_EQ(SheetMenuLine(kimchi), n + PadRightB(u("김치찌개"), 28) + u("   2    16,000") + n + u("\r\n"));
    EXPECT_EQ(BillMenuLine(kimchi), n + PadRightB(u("김치찌개"), 31) + u("   2 16,000") + n + u("\r\n"));
    // An amount wider than its column takes room from the name, never its own digits.
    SlipLine big{u("김치찌개"), u("1"), u("34567890"), {}};
    EXPECT_EQ(BillMenuLine(big), n + PadRightB(u("김치찌개"), 28) + u("   134,567,890") + n + u("\r\n"));
    EXPECT_EQ(LenMbcs(BillMenuLine(big).mid(3).chopped(5)), 42);
    // Forty Latin letters wrap at 31 on the bill; the second piece carries no count or amount.
    SlipLine latin{QString(40, 'a'), u("1"), u("1000"), {}};
    EXPECT_EQ(BillMenuLine(latin), n + QString(31, 'a') + u("   1  1,000") + n + u("\r\n") + n +
                                       PadRightB(QString(9, 'a'), 31) + n + u("\r\n"));
}

// Each slip case under its settings, compared byte for byte with its golden file.
TEST_F(SlipText, GoldenSlips) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool bill;
        const char* reply;
        int orderType;
        const char* extra;
    };
    const auto none = [] {};
    const Case cases[] = {
        {"sheet_takeout_web", none, false, kSampleTakeoutOrder, 0, "웹주문"},
        {"sheet_takeout_phone", none, false, kSampleTakeoutOrder, 0, "전화주문"},
        {"sheet_delivery", none, false, kSampleDeliveryOrder, 1, ""},
        {"sheet_prices_off", [] { g_Printer.g_OrderSheetShowPrice = false; }, false, kSampleTakeoutOrder, 0, "웹주문"},
        {"sheet_size1", [] { g_Printer.g_OrderSheetItemFont = 1; }, false, kSampleTakeoutOrder, 0, "웹주문"},
        {"sheet_size2", [] { g_Printer.g_OrderSheetItemFont = 2; }, false, kSampleTakeoutOrder, 0, "웹주문"},
        {"sheet_size1_prices_off",
         [] {
             g_Printer.g_OrderSheetItemFont = 1;
             g_Printer.g_OrderSheetShowPrice = false;
         },
         false, kSampleTakeoutOrder, 0, "웹주문"},
        {"sheet_size2_prices_off",
         [] {
             g_Printer.g_OrderSheetItemFont = 2;
             g_Printer.g_OrderSheetShowPrice = false;
         },
         false, kSampleTakeoutOrder, 0, "웹주문"},
        {"sheet_per_item_no_cut",
         [] {
             g_Printer.g_OrderSheetPerItem = true;
             g_Printer.g_OrderSheetNoCut = true;
         },
         false, kSampleTakeoutOrder, 0, "웹주문"},
        {"sheet_per_item", [] { g_Printer.g_OrderSheetPerItem = true; }, false, kSampleTakeoutOrder, 0, "웹주문"},
        {"sheet_three_copies", [] { g_Printer.g_OrderSheetCopies = 3; }, false, kSampleDeliveryOrder, 1, ""},
        {"sheet_two_sheet_printers", [] { g_Printer.g_OrderSheetPrinter[1] = u("포장대"); }, false, kSampleTakeoutOrder,
         0, "웹주문"},
        {"sheet_footer_size1",
         [] {
             g_Printer.g_OrderSheetFooterFont = 1;
             g_Printer.g_OrderSheetOrderNoFont = 0;
         },
         false, kSampleDeliveryOrder, 1, ""},
        {"sheet_footer_size2",
         [] {
             g_Printer.g_OrderSheetFooterFont = 2;
             g_Printer.g_OrderSheetOrderNoFont = 2;
         },
         false, kSampleDeliveryOrder, 1, ""},
        {"bill_takeout_web", none, true, kSampleTakeoutOrder, 0, "웹주문"},
        {"bill_takeout_phone", none, true, kSampleTakeoutOrder, 0, "전화주문"},
        {"bill_delivery", none, true, kSampleDeliveryOrder, 1, ""},
        {"bill_prices_off", [] { g_Printer.g_OrderSheetShowPrice = false; }, true, kSampleTakeoutOrder, 0, "웹주문"},
        {"bill_font1", [] { g_Printer.g_BillItemFont = 1; }, true, kSampleTakeoutOrder, 0, "웹주문"},
        {"bill_footer_size1", [] { g_Printer.g_BillFooterFont = 1; }, true, kSampleDeliveryOrder, 1, ""},
        {"bill_footer_size2",
         [] {
             g_Printer.g_BillFooterFont = 2;
             g_Printer.g_BillPrinter[1] = u("포장대");
         },
         true, kSampleDeliveryOrder, 1, ""},
        // The store's address as the login's store list gives it, over two lines.
        {"bill_store_address",
         [] { ApplyStoreRecord({std::nullopt, u("서울시 강남구 테헤란로 152\r\n3층"), std::nullopt, std::nullopt}); },
         true, kSampleTakeoutOrder, 0, "웹주문"},
    };
    const PrinterGlobals base = g_Printer;
    const ShellGlobals shellBase = g_Shell;
    for (const Case& c : cases) {
        g_Printer = base;
        g_Shell = shellBase;
        c.setup();
        const SlipOrder order = sample(c.reply, c.orderType);
        const QList<SlipLine> lines = Get_SlipLines(order.menuText, !c.bill);
        const QList<SlipPrint> prints = c.bill ? BuildBill(order, lines, c.orderType, u(c.extra))
                                               : BuildOrderSheets(order, lines, c.orderType, u(c.extra));
        EXPECT_FALSE(prints.isEmpty()) << c.name;
        expectGolden(QString::fromUtf8(c.name), GoldenSlipBytes(prints));
    }
}

// The slips load their order by its fields' whole names wherever the server puts them: the
// delivery order's time is its own, not the requested time whose name ends in "regdate", and
// a phone or a memo first in the reply is read as well. Every order prints its golden sheet.
TEST_F(SlipText, AnOrderPrintsTheSameSheetWhateverOrderItsFieldsComeIn) {
    FakeServer server;
    ASSERT_TRUE(server.start());
    g_Shell.g_ServerURL = server.baseUrl();
    g_Shell.g_LoginID = g_Shell.g_LoginPW = u("sample");
    using Kind = FieldOrder::Kind;
    const FieldOrder orders[] = {
        {},
        {Kind::Reversed, {}, 0, {}},
        {Kind::Moved, "deliveryregdate", 0, {}},
        {Kind::Moved, "phone", 0, {}},
        {Kind::Moved, "memo", 0, {}},
        {Kind::Moved, "menu", 0, {}},
    };
    const struct {
        const char* golden;
        std::string path;
        int orderType;
        const char* orderNo;
        const char* extra;
        const char* header;  // a customer line the sheet must hold
    } kinds[] = {
        {"sheet_delivery", "/Admin/deliveryorderload.php", 1, "201", "", "■ 접수▶12.13 18:30"},
        {"sheet_takeout_web", "/Admin/TOstateload.php", 0, "101", "웹주문", "010-1234-5678     홍길동"},
    };
    for (const auto& k : kinds) {
        for (const FieldOrder& order : orders) {
            SCOPED_TRACE(k.golden + std::string(" ") + order.moved);
            server.setFieldOrder(k.path, order);
            SlipOrder o = Load_SlipOrder(k.orderType, u(k.orderNo), u("PRN_주방전표"));
            ASSERT_TRUE(o.loaded) << o.failure.toStdString();
            o.slipNumber = 7;
            const QList<SlipPrint> prints = BuildOrderSheets(o, Get_SlipLines(o.menuText, true), k.orderType, u(k.extra));
            const QDate served = QDate::currentDate();
            expectGolden(QString::fromUtf8(k.golden), GoldenSlipBytes(prints), served);
            const QString text = FromCp949(GoldenSlipBytes(prints));
            const QString header = u(k.header).replace(QStringLiteral("▶12.13"), QStringLiteral("▶") + served.toString(QStringLiteral("MM.dd")));
            EXPECT_TRUE(text.contains(header)) << text.toStdString();
        }
    }
    EXPECT_EQ(server.reorderedReplies("/Admin/deliveryorderload.php"), 5);
}

TEST_F(SlipText, SheetsGoToEachPrinterOnceAndLinesWithoutPrinterAreLogged) {
    // Two slots named 주방 and a line naming 주방 twice: the kitchen gets one sheet, each line once.
    g_Printer.g_PrinterName[3] = u("주방");
    QVector<MenuTable::Row> menu;
    addItem(menu, "김치찌개", "한식", "1", "11", "주방;주방;");
    addItem(menu, "콜라", "음료", "3", "31", ";;");
    g_Catalogue.g_MenuTable.replaceRows(std::move(menu));
    const SlipOrder order = sample(kSampleDeliveryOrder, 1);
    const QList<SlipPrint> prints = BuildOrderSheets(order, Get_SlipLines(order.menuText, true), 1, QString());
    ASSERT_EQ(prints.size(), 2);
    EXPECT_EQ(prints[0].printerName, u("주방"));
    EXPECT_EQ(prints[0].text.count(u("김치찌개")), 1);
    EXPECT_FALSE(prints[0].text.contains(u("콜라")));
    EXPECT_EQ(prints[1].printerName, u("카운터"));
    EXPECT_TRUE(prints[1].text.contains(u("콜라")));

    // With no order-sheet printer the cola reaches no printer: it is logged.
    g_Printer.g_OrderSheetPrinter = {QString(), u("없음")};
    EXPECT_EQ(BuildOrderSheets(order, Get_SlipLines(order.menuText, true), 1, QString()).size(), 1);
    const QString log = readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log"));
    EXPECT_TRUE(log.contains(u("출력할 프린터가 없는 메뉴: 콜라"))) << log.toStdString();
}

TEST_F(SlipText, ABillTotalBeyondThe32BitRangePrintsNothing) {
    const QList<SlipLine> lines{{u("A"), u("1"), u("2147483647"), {}, 2147483647}, {u("B"), u("1"), u("1"), {}, 1}};
    QString error;
    EXPECT_TRUE(BuildBill(sample(kSampleDeliveryOrder, 1), lines, 1, QString(), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// The phone prints in every writing the order check reads as the number, as the boards show it:
// on the takeout sheet and bill beside the name, on the delivery sheet and bill after the time the
// order came. A counter's slip number or a text without digits prints nothing there, as before; a
// number typed with a letter prints as it was typed.
TEST_F(SlipText, EveryWritingOfThePhoneTheOrderCheckReadsPrintsOnSheetAndBill) {
    struct Writing {
        const char* phone;
        const char* shown;
    };
    const Writing writings[] = {
        {"01030075007", "010-3007-5007"},      {"010-3007-5007", "010-3007-5007"},
        {"+82 10-3007-5007", "010-3007-5007"}, {"+82-10-3007-5007", "010-3007-5007"},
        {"82 10 3007 5007", "010-3007-5007"},  {"010 3008 5008", "010-3008-5008"},
        {"010.3008.5008", "010-3008-5008"},    {"(010) 3008-5008", "010-3008-5008"},
        {"+82 2-123-4567", "02-123-4567"},     {"02 1234 5678", "02-1234-5678"},
        {"000--0042", ""},                     {"전화 없음", ""},
        // A number typed with a letter among its digits names the customer as it was typed.
        {"01O17171717", "01O17171717"},
    };
    const QString normal = ControlText(g_Shell.g_PrnNormal);
    for (const Writing& w : writings) {
        SCOPED_TRACE(w.phone);
        const QString phone = u(w.phone), shown = u(w.shown);
        for (const int orderType : {0, 1}) {
            SCOPED_TRACE(orderType == 0 ? "takeout" : "delivery");
            QString reply = u(orderType == 0 ? kSampleTakeoutOrder : kSampleDeliveryOrder);
            const QString before = orderType == 0 ? u("phone[01012345678]phone") : u("phone[0212345678]phone");
            ASSERT_TRUE(reply.contains(before));
            reply.replace(before, u("phone[") + phone + u("]phone"));
            SlipOrder order = ParseSlipOrder(reply, orderType);
            order.slipNumber = 7;
            ASSERT_TRUE(order.loaded);
            for (const bool bill : {false, true}) {
                SCOPED_TRACE(bill ? "bill" : "sheet");
                const QList<SlipLine> lines = Get_SlipLines(order.menuText, !bill);
                const QString extra = orderType == 0 ? u("웹주문") : QString();
                const QList<SlipPrint> prints =
                    bill ? BuildBill(order, lines, orderType, extra) : BuildOrderSheets(order, lines, orderType, extra);
                ASSERT_FALSE(prints.isEmpty());
                for (const SlipPrint& p : prints) {
                    if (orderType == 0) {
                        EXPECT_TRUE(p.text.contains(ControlText(g_Shell.g_PrnTall) + shown + u("     홍길동") + normal))
                            << p.text.toStdString();
                    } else {
                        const QStringList received = p.text.split(u("\r\n")).filter(u("■ 접수▶"));
                        ASSERT_EQ(received.size(), 1) << p.text.toStdString();
                        EXPECT_TRUE(received[0].endsWith(PadRightB(u("■ 접수▶12.13 18:30"), 27) + shown + normal))
                            << received[0].toStdString();
                    }
                }
            }
        }
    }
}

}  // namespace slip_text_test
