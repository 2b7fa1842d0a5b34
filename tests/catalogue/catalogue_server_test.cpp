/*
 * Runs the catalogue's loads, category changes and order menu saves against a fake server in the
 * same process. The tests look at both ends of a call: the raw body that reached the server, and
 * what the program made of the reply in its global tables, its return value and its trace log. The
 * program's state is global, so the fixture resets it before and after a test and starts a server
 * for that test. Replies are varied by changing the server's store, replacing an endpoint's
 * handler, forcing a status or stopping the server.
 */
#include "catalogue/catalogue_tables.h"
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "catalogue/nuv_escape.h"
#include "catalogue/order_menu_save.h"
#include "catalogue/order_text.h"
#include "common/server_request.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "qstring_printer.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/temp_program_folder.h"

#include <QFileInfo>

#include <algorithm>

namespace catalogue_server_test {

class CatalogueServer : public TempProgramFolder {
protected:
    // The server's address goes into the globals last, after they were reset and the server is up.
    // A failed start ends the setup at its assertion, and the test's body is then not run.
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
        g_Catalogue = CatalogueGlobals{};
        g_Shell.g_LoginID = u("sample");
        g_Shell.g_LoginPW = u("sample");
        // The override outlives the test object, so TearDown has to take it back.
        SetHttpTimeoutsOverride(HttpTimeouts{10000, 10000, 10000, 10000});
        ASSERT_TRUE(server.start());
        g_Shell.g_ServerURL = server.baseUrl();
    }
    void TearDown() override {
        // Background work is ended first, while the server still runs and before the globals are
        // reset beneath it.
        EndBackgroundWork();
        // A violation the server noted fails the test here, even when the body of the test never
        // asks about it.
        EXPECT_TRUE(server.violations().empty());
        server.stop();
        SetHttpTimeoutsOverride(std::nullopt);
        g_Shell = ShellGlobals{};
        g_Catalogue = CatalogueGlobals{};
        TempProgramFolder::TearDown();
    }
    QString log(const char* channel) const { return readAll(QFileInfo(LogFilePath(u(channel))).fileName()); }
    // Raw bodies that arrived at a path, in order.
    std::vector<std::string> bodies(const std::string& path) const {
        std::vector<std::string> out;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) out.push_back(r.rawBody);
        return out;
    }
    // Changes what the server will reply from now on; tables already loaded stay as they are until
    // the next read.
    void changeCatalogue(const std::function<void(FakeCatalogue&)>& fn) {
        server.withStore([&](FakeStore& s) { fn(CatalogueOf(s)); });
    }

    FakeServer server;
};

TEST_F(CatalogueServer, MenuLoadFillsTheTableAndTracesOnItsChannel) {
    using C = MenuTable;
    // 전체 is sent to the server as the category, as the expected body shows.
    EXPECT_TRUE(Read_메뉴(u("전체")));
    EXPECT_EQ(bodies("/Admin/menuloading1.php"), std::vector<std::string>{"ID=sample&PassWord=sample&category=전체"});
    const MenuTable& t = g_Catalogue.g_MenuTable;
    ASSERT_EQ(t.rowCount(), 6);
    EXPECT_EQ(t.at(0, C::Add1), u("Y◈크기◈1◈곱빼기◈1000◈보통◈0"));
    EXPECT_EQ(t.at(0, C::Printers), u("주방;;"));
    EXPECT_EQ(t.at(0, C::PrinterFlags), u("Y;N;N"));
    EXPECT_EQ(t.at(1, C::SoldoutYN), u("Y"));
    EXPECT_EQ(t.at(3, C::Title), u("세트 A+B"));
    EXPECT_EQ(t.at(4, C::Title), u("모둠◇세트"));

    const QString trace = log("_WinHttp_3");
    // The trace shows the request as an address with a query, though the fields travelled in the
    // body. The password is masked as ***, while the body above carries it as it is.
    EXPECT_TRUE(trace.contains(u("Read_메뉴() ... ") + server.baseUrl() +
                               u("/Admin/menuloading1.php?ID=sample&PassWord=***&category=전체")));
    EXPECT_TRUE(trace.contains(u("Read_메뉴() ... ResponseStr:\r\n<menurzz>")));
}

// A menu load that yields no rows must not cost the windows the menu they already show. The test
// goes through replies with nothing to keep, an error status and a stopped server, and compares
// the rows with those of the first good load.
TEST_F(CatalogueServer, MenuLoadWithoutKeptItemsLeavesTheTableAsItWas) {
    ASSERT_TRUE(Read_메뉴(u("전체")));
    const QVector<MenuTable::Row> before = g_Catalogue.g_MenuTable.rows();
    ASSERT_EQ(before.size(), 6);

    // This record is well formed and has a number, but its category 분류없음 keeps it out of the
    // table, so the reply counts as empty although it has text in it.
    const std::string onlyUncategorised =
        fake_catalogue::Record({{u("num"), u("1")}, {u("category"), u("분류없음")}}).toStdString();
    // The generation is noted before the loop; if it stays the same, no load in between was taken
    // as a whole one.
    const quint64 routedBy = g_Catalogue.g_MenuTable.lastWholeGeneration();
    for (const std::string& reply : {std::string(), std::string(" "), onlyUncategorised}) {
        changeCatalogue([&](FakeCatalogue& c) { c.menuReply = reply; });
        // Starts as true, so the false expected below must have been written by the call.
        bool whole = true;
        EXPECT_TRUE(Read_메뉴(u("전체"), &whole));
        EXPECT_FALSE(whole);
        EXPECT_EQ(g_Catalogue.g_MenuTable.rows(), before);
        // Nor is it a menu the printers route by.
        EXPECT_EQ(g_Catalogue.g_MenuTable.lastWholeGeneration(), routedBy);
    }
    // An error page and no server at all change nothing either.
    changeCatalogue([&](FakeCatalogue& c) { c.menuReply = fake_catalogue::SampleMenuReply().toStdString(); });
    server.setForcedStatus(500);
    EXPECT_TRUE(Read_메뉴(u("전체")));
    server.setForcedStatus(0);
    server.stop();
    // The return value is true after an error status and with the server stopped, so it can't tell
    // a caller that a load failed.
    EXPECT_TRUE(Read_메뉴(u("전체")));
    EXPECT_EQ(g_Catalogue.g_MenuTable.rows(), before);
}

// A whole load in which one record comes without a usable name: the windows get the rows as the
// server listed them, while the rows the printers route by keep that number's last whole record,
// also through a second such load, until a load names it again.
TEST_F(CatalogueServer, ARecordWithoutANameKeepsItsNumbersLastWholeRecordForTheRouting) {
    ASSERT_TRUE(Read_메뉴(u("전체")));
    ASSERT_TRUE(Read_대분류_전체());
    const MenuTable& menu = g_Catalogue.g_MenuTable;
    const CategoryTable& categories = g_Catalogue.g_CategoryTable;
    // Both rows are copied, since menu and categories refer to the live tables, which the loads
    // below rewrite.
    const MenuTable::Row item = menu.row(0);
    const CategoryTable::Row category = categories.row(0);
    // Three names that count as unusable: the separator alone, an empty one and a blank one.
    for (const char* given : {"◈", "", " "}) {
        SCOPED_TRACE(given);
        changeCatalogue([&](FakeCatalogue& c) {
            c.brokenItem = {item[MenuTable::Num].toStdString(), given, 1};
            c.brokenCategory = {category[CategoryTable::Num].toStdString(), given, 1};
        });
        // Starts as false here: one nameless record must not turn the load into a partial one, so
        // the call has to set it to true.
        bool whole = false;
        ASSERT_TRUE(Read_메뉴(u("전체"), &whole));
        EXPECT_TRUE(whole);
        ASSERT_TRUE(Read_대분류_전체());
        // A ◈ in a menu title becomes ◇ on loading, while a category's name keeps it. The other
        // two names arrive unchanged in both tables.
        EXPECT_EQ(menu.at(0, MenuTable::Title), given == std::string("◈") ? u("◇") : u(given));
        EXPECT_EQ(categories.at(0, CategoryTable::Name), u(given));
        // The comparison is with the row from before the loop, so in the second and third rounds
        // it also shows that a nameless record never replaced the kept one.
        EXPECT_EQ(menu.lastWholeRows()->at(0), item);
        EXPECT_EQ(categories.lastWholeRows()->at(0), category);
        // The count belongs to the latest whole load and doesn't add up: it is 1 in all three
        // rounds.
        EXPECT_EQ(menu.lastWholeNameless(), 1);
        EXPECT_EQ(categories.lastWholeNameless(), 1);
    }
    // Nothing here undoes the broken records, so this load relies on the server naming both again
    // by itself. The routing rows then equal the windows' rows once more.
    ASSERT_TRUE(Read_메뉴(u("전체")));
    ASSERT_TRUE(Read_대분류_전체());
    EXPECT_EQ(*menu.lastWholeRows(), menu.rows());
    EXPECT_EQ(*categories.lastWholeRows(), categories.rows());
    EXPECT_EQ(menu.lastWholeNameless(), 0);
    EXPECT_EQ(categories.lastWholeNameless(), 0);
}

// Unlike the menu table, which keeps its rows when a load brings nothing to keep, the category
// table ends up empty. Code that needs the categories after such a load has to read lastWholeRows,
// which survives it.
TEST_F(CatalogueServer, CategoryLoadEmptiesFirstAndSkipsUncategorised) {
    using K = CategoryTable;
    EXPECT_TRUE(Read_대분류_전체());
    EXPECT_EQ(bodies("/Admin/categoryloading.php"), std::vector<std::string>{"ID=sample&PassWord=sample"});
    const CategoryTable& t = g_Catalogue.g_CategoryTable;
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.at(1, K::OpenTime), u("Y;10:00;14:00;17:00;21:00"));
    EXPECT_EQ(t.at(1, K::DisplayName), u("시원한 음료"));
    EXPECT_EQ(t.at(2, K::Name), u("세트＆특가"));
    EXPECT_EQ(t.at(2, K::InUse), u("N"));
    EXPECT_TRUE(log("_WinHttp_3").contains(u("Read_대분류_전체() ... ResponseStr:\r\n<menurzz>")));

    // The pointer is checked before it is followed, and the rows are copied so that later loads
    // can't change what they are compared with.
    ASSERT_NE(t.lastWholeRows(), nullptr);
    const QVector<CategoryTable::Row> routedBy = *t.lastWholeRows();
    // A reply that keeps no category empties the table the windows read, but is no catalogue
    // the printers could route by: theirs stays the last whole one.
    FakeCatalogue uncategorisedOnly;
    // The predicate removes whatever is not 분류없음, leaving the one category that a load skips.
    uncategorisedOnly.categories.erase(
        std::remove_if(uncategorisedOnly.categories.begin(), uncategorisedOnly.categories.end(),
                       [](const FakeCategory& c) { return c.name != "분류없음"; }),
        uncategorisedOnly.categories.end());
    ASSERT_EQ(uncategorisedOnly.categories.size(), 1u);
    for (const std::string& reply : {std::string(" "), uncategorisedOnly.categoryReply()}) {
        server.loseReplies("/Admin/categoryloading.php", 1, 200, reply);
        EXPECT_TRUE(Read_대분류_전체());
        EXPECT_TRUE(t.isEmpty());
        EXPECT_FALSE(t.wholeLoad());
        EXPECT_EQ(*t.lastWholeRows(), routedBy);
    }
    changeCatalogue([](FakeCatalogue& c) { c.categories.clear(); });
    EXPECT_TRUE(Read_대분류_전체());
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(*t.lastWholeRows(), routedBy);
    server.stop();
    EXPECT_TRUE(Read_대분류_전체());
    EXPECT_TRUE(t.isEmpty());
}

// Adding a category takes two requests: the first creates it by name, the second sets its
// properties. In the name, & becomes !123!, + becomes ccdd!! and % becomes ddee!!, so A&B+C%D is
// sent as A!123!Bccdd!!Cddee!!D.
TEST_F(CatalogueServer, AddSendsTheEscapedNameThenTheProperties) {
    const QString name = u("A&B+C%D 한식");
    EXPECT_TRUE(Add_대분류(name, u("표시+이름"), u("10%"), u("5"), u("Y"), u("N"), u("2"), u("Y;10:00;14:00")));
    EXPECT_EQ(bodies("/Admin/categoryAdd.php"),
              std::vector<std::string>{"ID=sample&PassWord=sample&categoryt=A!123!Bccdd!!Cddee!!D 한식"});
    // The second request is the same one a rename uses, with the old name in categoryt and the new
    // one in categoryt2; for a new category both are equal. The discount is percent-encoded
    // instead of escaped like the names, so 10% travels as 10%25.
    EXPECT_EQ(bodies("/Admin/categoryedit.php"),
              std::vector<std::string>{
                  "ID=sample&PassWord=sample&categoryt=A!123!Bccdd!!Cddee!!D 한식&categoryt2=A!123!Bccdd!!Cddee!!D 한식"
                  "&customcategorytxt=표시ccdd!!이름&customcategoryYN=Y&discount=10%25&saving=5&foldYN=Y&hide=N"
                  "&tabletview=2&opentimeYN=Y&opentimeTEXT= listontime[10:00]listontime listofftime[14:00]listofftime "});
    EXPECT_TRUE(log("_WinHttp_3").contains(u("Add_대분류() ... ") + server.baseUrl() +
                                           u("/Admin/categoryAdd.php?ID=sample&PassWord=***&categoryt=")));

    // Read back, the server's copy decodes to the name with a full-width ampersand.
    ASSERT_TRUE(Read_대분류_전체());
    const CategoryTable& t = g_Catalogue.g_CategoryTable;
    ASSERT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.at(3, CategoryTable::Name), u("A＆B+C%D 한식"));
    EXPECT_EQ(t.at(3, CategoryTable::Discount), u("10%"));
    EXPECT_EQ(t.at(3, CategoryTable::OpenTime), u("Y;10:00;14:00"));
}

TEST_F(CatalogueServer, AddStandsWhenThePropertiesAreRefusedAndFailsWhenRefused) {
    // Replaces the handler for the properties alone, so the category itself is still created.
    server.on("/Admin/categoryedit.php", [](const FakeRequest&, FakeStore&) { return FakeResponse::text("실패"); });
    // The result speaks for the creation: true can mean a category whose properties were not taken
    // over.
    EXPECT_TRUE(Add_대분류(u("새분류"), u(""), u("0"), u("0"), u("N"), u("N"), u("1"), u("N")));
    EXPECT_EQ(server.requestCount("/Admin/categoryedit.php"), 1);
    // An existing name is refused, and no change of properties follows.
    EXPECT_FALSE(Add_대분류(u("분식"), u(""), u("0"), u("0"), u("N"), u("N"), u("1"), u("N")));
    EXPECT_EQ(server.requestCount("/Admin/categoryedit.php"), 1);
}

TEST_F(CatalogueServer, ModifySendsEachOpenTimeForm) {
    // Each pair of times has a space before and after it, so two pairs in a row are parted by two
    // spaces.
    const std::string one = " listontime[10:00]listontime listofftime[14:00]listofftime ";
    const std::string two = " listontime[17:00]listontime listofftime[21:00]listofftime ";
    struct Case { const char* openTime; std::string yn; std::string text; };
    // After the flag the times are read as pairs of opening and closing. Y with no time, or with
    // 10:00 alone, has no full pair, and then the flag is sent empty too rather than as Y. N is
    // sent as N with an empty text.
    const Case cases[] = {
        {"Y;10:00;14:00", "Y", one},
        {"Y;10:00;14:00;17:00;21:00", "Y", one + two},
        {"Y", "", ""},
        {"Y;10:00", "", ""},
        {"N", "N", ""},
    };
    for (const Case& c : cases) {
        // Forgets the requests of the previous case, so that exactly one is expected below.
        server.clearRequests();
        EXPECT_TRUE(Modify_대분류(u("음료"), u("음료"), u("음료"), u("0"), u("1"), u("N"), u("N"), u("2"), u(c.openTime)));
        const auto reqs = server.requests();
        ASSERT_EQ(reqs.size(), 1u);
        const std::string& body = reqs[0].rawBody;
        // Comparing the end of the body also shows that the opening times are its last fields.
        EXPECT_TRUE(body.ends_with("&opentimeYN=" + c.yn + "&opentimeTEXT=" + c.text)) << body;
        EXPECT_EQ(reqs[0].field("categoryt"), "음료");
        EXPECT_EQ(reqs[0].field("categoryt2"), "음료");
    }
    // A rename carries the old name first and the new one second.
    server.clearRequests();
    EXPECT_TRUE(Modify_대분류(u("음료"), u("음료&차"), u(""), u("0"), u("1"), u("N"), u("N"), u("2"), u("N")));
    EXPECT_EQ(server.requests()[0].field("categoryt"), "음료");
    EXPECT_EQ(server.requests()[0].field("categoryt2"), "음료!123!차");
    // The old name is unknown to the server, and the change fails.
    EXPECT_FALSE(Modify_대분류(u("없는분류"), u("x"), u(""), u("0"), u("1"), u("N"), u("N"), u("2"), u("N")));
}

TEST_F(CatalogueServer, DeleteSendsTheEscapedName) {
    // The name is given as a load leaves it, with the full-width ＆. It is sent as !123!, the same
    // as a plain &, so a name read from the table still finds its record on the server.
    EXPECT_TRUE(Delete_대분류(u("세트＆특가")));
    EXPECT_EQ(bodies("/Admin/categorydelete.php"),
              std::vector<std::string>{"ID=sample&PassWord=sample&categoryt=세트!123!특가"});
    // The category went with the first call, so deleting it again fails, as does a deletion with
    // no server.
    EXPECT_FALSE(Delete_대분류(u("세트＆특가")));
    server.stop();
    EXPECT_FALSE(Delete_대분류(u("분식")));
}

// The three kinds of order share one way of saving and differ in path, in the name of the number's
// field and in where the store keeps the text. One loop over a table of cases checks the body
// sent, the text stored and the trace for each.
TEST_F(CatalogueServer, MenuSavesSendTheEscapedOrderText) {
    const QString menu = XML_Order(u("A&B 100%◈1◈2◈1500◈3000◈◈추가◈치즈◈1000"));
    const QString escaped = NuvEncodeAA(menu);
    // The + before an added price becomes ccdd!! and the line break after it !줄바꿈!, so the text
    // travels as one line.
    ASSERT_TRUE(escaped.contains(u("<subprice>ccdd!!1,000원</subprice>!줄바꿈!")));
    struct Case {
        WriteOutcome (*save)(qint32, const QString&);
        const char* routine;
        std::string path;
        std::string key;
        int num;  // a sample order of the kind
        std::string (*menuOf)(FakeStore&, int);
    };
    const Case cases[] = {
        {&Save_포장메뉴, "Save_포장메뉴", "/vbPHP/tomenuorderEdit.php", "tonum", 1001,
         [](FakeStore& s, int n) { return FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(n))->fields.at("menu"); }},
        {&Save_배달메뉴, "Save_배달메뉴", "/vbPHP/deliverymenuorderEdit.php", "deliverynum", 2001,
         [](FakeStore& s, int n) {
             for (const DeliveryFakeOrder& o : DeliveryFake(s).orders)
                 if (o.num == n) return o.fields.at("menu");
             return std::string();
         }},
        {&Save_예약메뉴, "Save_예약메뉴", "/vbPHP/zzimmenuorderEdit.php", "zzimnum", 2001,
         [](FakeStore& s, int n) {
             for (const ReservationFakeRecord& r : ReservationFake(s).reservations)
                 if (r.num == n) return r.fields.at("menu");
             return std::string();
         }},
    };
    for (const Case& c : cases) {
        const std::string num = std::to_string(c.num);
        EXPECT_EQ(c.save(c.num, menu), WriteOutcome::Done) << c.routine;
        // An order the store does not have is refused.
        EXPECT_EQ(c.save(-7, QString()), WriteOutcome::Refused) << c.routine;
        // Both calls reached the server, the refused one included: -7 and the empty text were sent
        // as given, not held back by the program.
        EXPECT_EQ(bodies(c.path), (std::vector<std::string>{
                                      "ID=sample&PassWord=sample&" + c.key + "=" + num + "&menu=" + escaped.toStdString(),
                                      "ID=sample&PassWord=sample&" + c.key + "=-7&menu="}))
            << c.routine;
        // The order keeps the text as it came, and it reads back into the same selection.
        server.withStore([&](FakeStore& s) { EXPECT_EQ(QString::fromStdString(c.menuOf(s, c.num)), escaped); });
        // The round trip returns the selection field by field; the one difference is the & of the
        // name, which comes back as ＆.
        EXPECT_EQ(TOKEN_Order(escaped), u("A＆B 100%◈1◈2◈1500◈3000◈◈추가◈치즈◈1000"));
        // Saves are traced on _WinHttp, while the loads and the category changes use _WinHttp_3;
        // the check after the loop makes sure no save was written there.
        EXPECT_TRUE(log("_WinHttp").contains(u(c.routine) + u("() ... ") + server.baseUrl() + QString::fromStdString(c.path) +
                                             u("?ID=sample&PassWord=***&") + QString::fromStdString(c.key + "=" + num) +
                                             u("&menu=")));
        EXPECT_TRUE(log("_WinHttp").contains(u(c.routine) + u("() ... ResponseStr:\r\n성공")));
    }
    // A delivery order's price follows its new lines.
    server.withStore([](FakeStore& s) {
        for (const DeliveryFakeOrder& o : DeliveryFake(s).orders)
            if (o.num == 2001) {
                // 3000 is the amount the text carries after 2 and 1500; the 1000 of the added 치즈
                // does not come on top.
                EXPECT_EQ(o.fields.at("totalprice"), "3000");
            }
    });
    EXPECT_FALSE(log("_WinHttp_3").contains(u("Save_")));

    // A reply without either word and an error status leave the outcome unknown; no server
    // at all is a failure.
    server.on("/vbPHP/tomenuorderEdit.php", [](const FakeRequest&, FakeStore&) { return FakeResponse::text("권한 없음"); });
    EXPECT_EQ(Save_포장메뉴(1001, menu), WriteOutcome::Unknown);
    server.setForcedStatus(500);
    EXPECT_EQ(Save_배달메뉴(2001, menu), WriteOutcome::Unknown);
    server.setForcedStatus(0);
    server.stop();
    // Refused therefore also covers a server that can't be reached, not just one that said no.
    EXPECT_EQ(Save_예약메뉴(2001, menu), WriteOutcome::Refused);
}

}  // namespace catalogue_server_test
