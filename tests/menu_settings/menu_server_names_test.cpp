// Names decorated with the separator "◈", as a restaurant's menu has them: the menu table
// holds them swapped for reading and routing, and every save through the full list and the
// item editor sends them back as the server wrote them, with each item in its own category.
#include "catalogue/category_io.h"
#include "common/ui/grid.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/fake_server.h"
#include "menu_settings/menu_editor_fixture.h"
#include "menu_settings/menu_list_fixture.h"
#include "menu_settings/menu_item_save.h"
#include "menu_settings/ui/frm_menu_category.h"
#include "menu_settings/ui/frm_menu_list.h"
#include "menu_settings/ui/frm_menu_order.h"
#include "menu_settings/ui/frm_menu_options.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "support/ended_background.h"
#include "support/qstring_printer.h"
#include "support/recording_message_box.h"

#include <QComboBox>
#include <QLineEdit>

namespace menu_server_names_test {

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kEditPath = "/Admin/menuaddedit.php";

// An option group with a name holding the separator, as the server writes it.
QString SetGroup() {
    return fake_catalogue::OptionGroup(1, u("Y"), u("구성◈선택"), u("1"), {{u("순대◈간"), u("1000")}, {u("튀김"), u("500")}});
}

// Three categories, two of them named alike but for the separator, and an item in each.
void UseSeparatorCatalogue(FakeServer& server) {
    using fake_catalogue::Item;
    const QString menu =
        Item(u("411"), u("가족◈세트"), u("30000"), u("떡◈순◈세트"),
             {{u("customtitletxt"), u("가족◈세트 특가")}, {u("infotext1"), u("떡◈순◈튀")}, {u("add1"), SetGroup()},
              {u("printtext"), u(" tia[주방◈1;;]tia  tib[Y]tib  tic[N]tic  tid[N]tid ")}}) +
        Item(u("412"), u("커플세트"), u("20000"), u("세트◈메뉴")) + Item(u("413"), u("싱글세트"), u("12000"), u("세트◇메뉴"));
    server.withStore([&](FakeStore& s) {
        FakeCatalogue& c = CatalogueOf(s);
        c.categories.clear();
        for (const auto& [num, name] : {std::pair{"21", "떡◈순◈세트"}, std::pair{"22", "세트◈메뉴"}, std::pair{"23", "세트◇메뉴"}}) {
            FakeCategory category;
            category.num = num;
            category.name = name;
            c.categories.push_back(category);
        }
        c.menuReply = menu.toStdString();
    });
}

// What the server now lists for an item.
std::string StoredRecord(FakeServer& server, const std::string& num) {
    std::string record;
    server.withStore([&](FakeStore& s) { record = CatalogueOf(s).itemRecord(num); });
    return record;
}

// The names of item 411 exactly as the server wrote them.
void ExpectFamilySetNames(const FakeRequest& sent) {
    EXPECT_EQ(sent.field("number"), "411");
    EXPECT_EQ(sent.qfield("title"), u("가족◈세트"));
    EXPECT_EQ(sent.qfield("categoryt"), u("떡◈순◈세트"));
    EXPECT_EQ(sent.qfield("customtitle"), u("가족◈세트 특가"));
    EXPECT_EQ(sent.qfield("MenuinfoText1t"), u("떡◈순◈튀"));
    EXPECT_EQ(sent.qfield("add1"), u("<menuadd1><yn>Y</yn><nooption>Y</nooption><field>구성◈선택</field><mincount>1</mincount>"
                                     "<subtitle>순대◈간</subtitle><subprice>1000</subprice>"
                                     "<subtitle>튀김</subtitle><subprice>500</subprice></menuadd1>"));
    EXPECT_TRUE(sent.qfield("printtext").startsWith(u(" tia[주방◈1;;]tia "))) << sent.field("printtext");
}

class ServerNamesInTheFullList : public MenuListWindow {
protected:
    void SetUp() override {
        MenuListWindow::SetUp();
        UseSeparatorCatalogue(server);
        ASSERT_TRUE(Read_대분류_전체());
        open();
    }
    void savePrice(const char* number, const char* price) {
        const int row = rowOf(u(number));
        ASSERT_GT(row, 0) << number;
        edit(MenuListCol::Price, row, u(price));
        form->CMD_Click(1);
        EXPECT_EQ(form->SPR->text(MenuListCol::Result, row), u("성공")) << number;
    }

    ScopedMessageBox boxes;
};

TEST_F(ServerNamesInTheFullList, APriceSavedSendsTheNamesTheServerListed) {
    const int family = rowOf(u("411"));
    EXPECT_EQ(form->SPR->text(MenuListCol::Title, family), u("가족◈세트"));
    EXPECT_EQ(form->SPR->text(MenuListCol::Category, family), u("떡◈순◈세트"));
    savePrice("411", "32000");
    ASSERT_EQ(server.requestCount(kEditPath), 1);
    const FakeRequest sent = server.lastRequest(kEditPath);
    ExpectFamilySetNames(sent);
    EXPECT_EQ(sent.field("price"), "32000");
    // The server lists the item under its own category still.
    EXPECT_NE(StoredRecord(server, "411").find(" category[떡◈순◈세트]category"), std::string::npos);
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(ServerNamesInTheFullList, NamesThatDifferOnlyByTheSeparatorAreTwoCategories) {
    // In category order, each item under its own.
    EXPECT_EQ(column(MenuListCol::AN), (QStringList{u("411"), u("412"), u("413")}));
    EXPECT_EQ(column(MenuListCol::Category), (QStringList{u("떡◈순◈세트"), u("세트◈메뉴"), u("세트◇메뉴")}));
    for (const auto& [category, number] : {std::pair{"세트◈메뉴", "412"}, std::pair{"세트◇메뉴", "413"}}) {
        form->cob대분류->setCurrentText(u(category));
        form->CMD_Click(0);
        EXPECT_EQ(column(MenuListCol::AN), QStringList{u(number)}) << category;
        savePrice(number, "25000");
        EXPECT_EQ(server.lastRequest(kEditPath).qfield("categoryt"), u(category));
    }
    EXPECT_NE(StoredRecord(server, "412").find(" category[세트◈메뉴]category"), std::string::npos);
    EXPECT_NE(StoredRecord(server, "413").find(" category[세트◇메뉴]category"), std::string::npos);
}

class ServerNamesInTheEditor : public MenuEditorFixture {
protected:
    void SetUp() override {
        MenuEditorFixture::SetUp();
        UseSeparatorCatalogue(server);
        main->TopCMD_Click(5);
        ASSERT_TRUE(FormLoaded<frm메뉴설정>());
        w = Form<frm메뉴설정>();
        server.clearRequests();
    }
    QStringList tileTags() const {
        QStringList out;
        for (PanelButton* t : w->sspMenu)
            if (!t->tag.isEmpty()) out << t->tag;
        return out;
    }
    // The tiles of the tab that shows the category.
    QStringList tilesOf(const char* category) {
        for (int i = 0; i < int(w->ssrMenuTitle.size()); ++i)
            if (w->ssrMenuTitle[i]->text() == u(category)) {
                w->ssrMenuTitle_Click(i);
                return tileTags();
            }
        ADD_FAILURE() << "no tab " << category;
        return {};
    }
    // Opens the item from its category's tab, changes its price and saves it.
    void savePrice(const char* category, const char* number, const char* price) {
        const QStringList tiles = tilesOf(category);
        const int tile = int(tiles.indexOf(u(number)));
        ASSERT_GE(tile, 0) << number;
        w->sspMenu_Click(tile);
        ASSERT_EQ(w->AN->text(), u(number));
        EXPECT_EQ(w->대분류->currentText(), u(category));
        w->가격->setText(u(price));
        const int before = server.requestCount(kEditPath);
        w->CMD_Click(7);
        ASSERT_EQ(server.requestCount(kEditPath), before + 1);
        EXPECT_EQ(boxes.box.texts(), QStringList{u("메뉴를 수정하시겠습니까?")});
        boxes.box.reset();
    }

    frm메뉴설정* w = nullptr;
};

TEST_F(ServerNamesInTheEditor, APriceSavedSendsTheNamesTheServerListed) {
    const QStringList family = tilesOf("떡◈순◈세트");
    ASSERT_EQ(family, QStringList{u("411")});
    EXPECT_EQ(w->sspMenu[0]->text(), u("가족◈세트\n30,000"));
    w->sspMenu_Click(0);
    EXPECT_EQ(w->상품명->text(), u("가족◈세트"));
    savePrice("떡◈순◈세트", "411", "32000");
    const FakeRequest sent = server.lastRequest(kEditPath);
    ExpectFamilySetNames(sent);
    EXPECT_EQ(sent.field("price"), "32000");
    EXPECT_EQ(tilesOf("떡◈순◈세트"), QStringList{u("411")});
    EXPECT_TRUE(server.violations().empty());
}

// The option dialog works on the groups with the separator swapped; the change it saves sends
// every element it left as it was back as the server wrote it.
TEST_F(ServerNamesInTheEditor, AnOptionSaveKeepsTheServersNames) {
    tilesOf("떡◈순◈세트");
    w->sspMenu_Click(0);
    ASSERT_EQ(w->m_OptionMenu[0], u("Y◈구성◇선택◈1◈순대◇간◈1000◈튀김◈500"));
    SetMenuDialogRunner([this](QDialog*) {
        w->m_OptionMenu[0] = u("Y◈구성◇선택◈1◈순대◇간◈1000◈튀김◈700");
        w->m_Ret_옵션메뉴_kind = 1;
    });
    w->CMD_Click(4);
    SetMenuDialogRunner(nullptr);
    ASSERT_EQ(server.requestCount(kEditPath), 1);
    const FakeRequest sent = server.lastRequest(kEditPath);
    EXPECT_EQ(sent.qfield("title"), u("가족◈세트"));
    EXPECT_EQ(sent.qfield("categoryt"), u("떡◈순◈세트"));
    EXPECT_EQ(sent.qfield("add1"), u("<menuadd1><yn>Y</yn><nooption>Y</nooption><field>구성◈선택</field><mincount>1</mincount>"
                                     "<subtitle>순대◈간</subtitle><subprice>1000</subprice>"
                                     "<subtitle>튀김</subtitle><subprice>700</subprice></menuadd1>"));
}

TEST_F(ServerNamesInTheEditor, NamesThatDifferOnlyByTheSeparatorAreTwoCategories) {
    EXPECT_EQ(tilesOf("세트◈메뉴"), QStringList{u("412")});
    EXPECT_EQ(tilesOf("세트◇메뉴"), QStringList{u("413")});
    savePrice("세트◈메뉴", "412", "21000");
    EXPECT_EQ(server.lastRequest(kEditPath).qfield("categoryt"), u("세트◈메뉴"));
    savePrice("세트◇메뉴", "413", "13000");
    EXPECT_EQ(server.lastRequest(kEditPath).qfield("categoryt"), u("세트◇메뉴"));
    // After the saves and the reloads each tab still lists its own item.
    EXPECT_EQ(tilesOf("세트◈메뉴"), QStringList{u("412")});
    EXPECT_EQ(tilesOf("세트◇메뉴"), QStringList{u("413")});
    EXPECT_NE(StoredRecord(server, "412").find(" category[세트◈메뉴]category"), std::string::npos);
    EXPECT_NE(StoredRecord(server, "413").find(" category[세트◇메뉴]category"), std::string::npos);
}

// Options whose names hold the separator, as the server writes them: the option window shows
// them so, and whatever options staff remove, add or extend, every name they left goes back
// byte for byte. The second group holds two names that differ only by the separator.
QString ToppingGroup(const QList<QPair<QString, QString>>& options) {
    return fake_catalogue::OptionGroup(1, u("N"), u("추가◈토핑"), u("0"), options);
}
QString TasteGroup(const QList<QPair<QString, QString>>& options) {
    return fake_catalogue::OptionGroup(2, u("Y"), u("맛"), u("1"), options);
}
const QList<QPair<QString, QString>> kToppings{{u("맵◈기"), u("500")}, {u("계◈란"), u("1000")}, {u("햄◈"), u("1500")}};
const QList<QPair<QString, QString>> kTastes{{u("순◈한맛"), u("0")}, {u("매◈운맛"), u("0")}, {u("매◇운맛"), u("300")}};

void UseOptionCatalogue(FakeServer& server) {
    UseSeparatorCatalogue(server);
    server.withStore([&](FakeStore& s) {
        CatalogueOf(s).menuReply +=
            fake_catalogue::Item(u("414"), u("라면"), u("5000"), u("세트◈메뉴"),
                                 {{u("add1"), ToppingGroup(kToppings)}, {u("add2"), TasteGroup(kTastes)}})
                .toStdString();
    });
}

class ServerNamesInTheOptionWindow : public ServerNamesInTheEditor {
protected:
    void SetUp() override {
        ServerNamesInTheEditor::SetUp();
        UseOptionCatalogue(server);
    }
    // Loads the menu again and opens item 414, as staff would after the server changed.
    void openRamen() {
        ASSERT_TRUE(Read_메뉴(u("전체")));
        const QStringList tiles = tilesOf("세트◈메뉴");
        const int tile = int(tiles.indexOf(u("414")));
        ASSERT_GE(tile, 0);
        w->sspMenu_Click(tile);
        ASSERT_EQ(w->AN->text(), u("414"));
    }
    // Presses 옵션메뉴 and works the window with `edit`, then 적용하기 (which saves the item).
    void applyOptions(const std::function<void(frm메뉴설정_옵션메뉴*)>& edit) {
        SetMenuDialogRunner([&](QDialog* dialog) {
            auto* d = dynamic_cast<frm메뉴설정_옵션메뉴*>(dialog);
            ASSERT_TRUE(d);
            d->show();
            edit(d);
            d->CMD_Click(0);
        });
        w->CMD_Click(4);
        SetMenuDialogRunner(nullptr);
    }
};

TEST_F(ServerNamesInTheOptionWindow, NamesStaffLeftGoBackAsTheServerWroteThem) {
    struct Edit {
        int group, row;
        const char* name;  // nullptr: the name shown with "2" typed after it
    };
    struct Case {
        const char* what;
        QList<Edit> edits;
        QList<QPair<QString, QString>> toppings, tastes;
    };
    const Case cases[] = {
        {"nothing changed", {}, kToppings, kTastes},
        {"the first of three removed", {{0, 1, ""}}, {kToppings[1], kToppings[2]}, kTastes},
        {"the middle one removed", {{0, 2, ""}}, {kToppings[0], kToppings[2]}, kTastes},
        {"a name extended", {{0, 1, nullptr}}, {{u("맵◈기2"), u("500")}, kToppings[1], kToppings[2]}, kTastes},
        {"the first removed and one typed into an empty row",
         {{0, 1, ""}, {0, 6, "치◈즈"}},
         {kToppings[1], kToppings[2], {u("치◈즈"), u("0")}},
         kTastes},
        {"the first removed before two names alike but for the separator", {{1, 1, ""}}, kToppings, {kTastes[1], kTastes[2]}},
    };
    int names = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseOptionCatalogue(server);
        openRamen();
        server.clearRequests();
        applyOptions([&](frm메뉴설정_옵션메뉴* d) {
            // The window shows what the server wrote, "◈" and all.
            EXPECT_EQ(d->선택_타이틀[0]->text(), u("추가◈토핑"));
            for (int i = 0; i < kToppings.size(); ++i) EXPECT_EQ(d->MenuL[0]->text(1, i + 1), kToppings[i].first);
            for (int i = 0; i < kTastes.size(); ++i) EXPECT_EQ(d->MenuL[1]->text(1, i + 1), kTastes[i].first);
            for (const Edit& e : c.edits)
                d->MenuL[e.group]->setText(1, e.row, e.name ? u(e.name) : d->MenuL[e.group]->text(1, e.row) + u("2"));
        });
        ASSERT_EQ(server.requestCount(kEditPath), 1);
        const FakeRequest sent = server.lastRequest(kEditPath);
        EXPECT_EQ(sent.qfield("add1"), ToppingGroup(c.toppings));
        EXPECT_EQ(sent.qfield("add2"), TasteGroup(c.tastes));
        names += int(c.toppings.size() + c.tastes.size()) + 2;
        // The server lists what was sent.
        EXPECT_NE(StoredRecord(server, "414").find(ToppingGroup(c.toppings).toStdString()), std::string::npos);
    }
    RecordProperty("option_saves", int(std::size(cases)));
    RecordProperty("names_sent_byte_for_byte", names);
    EXPECT_TRUE(server.violations().empty());
}

// A save the server refused keeps what staff applied: the window opened again shows the
// options as they now stand, each still as the server wrote it, and the next save sends them so.
TEST_F(ServerNamesInTheOptionWindow, AnOptionRemovedThenRefusedIsShownAndSentAsTheServerWroteIt) {
    openRamen();
    server.clearRequests();
    g_Shell.g_LoginPW = u("wrong");
    applyOptions([](frm메뉴설정_옵션메뉴* d) { d->MenuL[0]->setText(1, 1, QString()); });
    EXPECT_TRUE(boxes.box.texts().contains(u("수정에 실패했습니다!"))) << boxes.box.texts().join(u(" | ")).toStdString();
    EXPECT_EQ(server.lastRequest(kEditPath).qfield("add1"), ToppingGroup({kToppings[1], kToppings[2]}));
    // The summary under the fields names the options as the server wrote them too.
    EXPECT_TRUE(w->SPR->findRow(1, u("  - 계◈란 : 1,000원")) > 0);
    g_Shell.g_LoginPW = u("sample");
    applyOptions([](frm메뉴설정_옵션메뉴* d) {
        EXPECT_EQ(d->MenuL[0]->text(1, 1), u("계◈란"));
        EXPECT_EQ(d->MenuL[0]->text(1, 2), u("햄◈"));
    });
    ASSERT_EQ(server.requestCount(kEditPath), 2);
    EXPECT_EQ(server.lastRequest(kEditPath).qfield("add1"), ToppingGroup({kToppings[1], kToppings[2]}));
}

// Where the server's list lost an item's name or category, nothing of that item is saved: the
// save would write the loss. Staff are told to load the menu again; other rows still go.
void UseNamelessCatalogue(FakeServer& server) {
    UseSeparatorCatalogue(server);
    server.withStore([&](FakeStore& s) {
        using fake_catalogue::Item;
        CatalogueOf(s).menuReply += (Item(u("402"), QString(), u("20000"), u("세트◈메뉴")) +
                                     Item(u("403"), u("순대국"), u("9000"), QString()) +
                                     Item(u("404"), u("◈"), u("7000"), u("세트◈메뉴")))
                                        .toStdString();
    });
}

TEST_F(ServerNamesInTheFullList, ARowWhoseRecordCameNamelessIsNotSaved) {
    UseNamelessCatalogue(server);
    form->CMD_Click(0);
    server.clearRequests();
    boxes.box.reset();
    for (const char* number : {"402", "403", "404", "412"}) {
        const int row = rowOf(u(number));
        ASSERT_GT(row, 0) << number;
        edit(MenuListCol::Price, row, u("20500"));
    }
    form->CMD_Click(1);
    // Only the named item went.
    ASSERT_EQ(server.requestCount(kEditPath), 1);
    EXPECT_EQ(server.lastRequest(kEditPath).field("number"), "412");
    EXPECT_EQ(form->SPR->text(MenuListCol::Result, rowOf(u("412"))), u("성공"));
    for (const char* number : {"402", "403", "404"})
        EXPECT_EQ(form->SPR->text(MenuListCol::Result, rowOf(u(number))), u("실패")) << number;
    EXPECT_EQ(boxes.box.texts(), QStringList{kNamelessMenuText + u("\n(메뉴번호: 402, 404, 403)")});
    EXPECT_NE(StoredRecord(server, "402").find(" price[20000]price"), std::string::npos);
    EXPECT_NE(StoredRecord(server, "403").find(" category[]category"), std::string::npos);
}

TEST_F(ServerNamesInTheEditor, AnItemWhoseRecordCameNamelessIsNotChanged) {
    UseNamelessCatalogue(server);
    ASSERT_TRUE(Read_메뉴(u("전체")));
    const QStringList tiles = tilesOf("세트◈메뉴");
    for (const char* number : {"402", "404"}) {
        const int tile = int(tiles.indexOf(u(number)));
        ASSERT_GE(tile, 0) << number;
        w->sspMenu_Click(tile);
        ASSERT_EQ(w->AN->text(), u(number));
        w->상품명->setText(u("이름"));
        w->가격->setText(u("20500"));
        boxes.box.reset();
        w->CMD_Click(7);
        EXPECT_EQ(boxes.box.texts(), QStringList{kNamelessMenuText}) << number;
    }
    EXPECT_EQ(server.requestCount(kEditPath), 0);
}

// Categories whose names the server wrote with blanks around them, with the separator, and in
// writings that escaping again would spell otherwise (an older client's "ccdd!" for "+", a bare
// "&"); beside the first, one named alike without the blanks. On every road that sends a category staff
// left, its name and display name go as the server listed them.
struct ListedCategory {
    const char* num;
    const char* name;     // as the server keeps and lists it
    const char* display;  // likewise; "" for none (the name stands in)
    const char* shown;    // the name as the windows show it
    const char* item;     // an item filed under it
};
const ListedCategory kListed[] = {
    {"31", " 국 수 ", " 국수 특선 ", " 국 수 ", "431"},
    {"32", "면◈류", "면◈류 메뉴", "면◈류", "432"},
    {"33", "볶음ccdd!밥", "", "볶음+밥", "433"},
    {"35", "치킨&피자", "치킨&피자 세트", "치킨&피자", "435"},
};

void UseListedCategories(FakeServer& server) {
    server.withStore([&](FakeStore& s) {
        FakeCatalogue& c = CatalogueOf(s);
        c.categories.clear();
        QString menu;
        for (const ListedCategory& l : kListed) {
            FakeCategory category;
            category.num = l.num;
            category.name = l.name;
            category.customcategorytxt = l.display;
            c.categories.push_back(category);
            menu += fake_catalogue::Item(u(l.item), u("메뉴") + u(l.item), u("9000"), u(l.name));
        }
        FakeCategory twin;
        twin.num = "34";
        twin.name = "국 수";
        c.categories.push_back(twin);
        c.menuReply = (menu + fake_catalogue::Item(u("434"), u("우동"), u("6000"), u("국 수"))).toStdString();
    });
}

class ListedCategoryNames : public MenuEditorFixture {
protected:
    void SetUp() override {
        MenuEditorFixture::SetUp();
        g_Shell.g_MenuTitleCustom = true;
    }
    void TearDown() override {
        EndBackgroundWork();
        UnloadForm<frm메뉴설정_대분류>();
        SetMenuDialogRunner(nullptr);
        MenuEditorFixture::TearDown();
    }
    // The category window with the row of the category loaded into its fields.
    frm메뉴설정_대분류* categoryWindow(const ListedCategory& l) {
        UnloadForm<frm메뉴설정_대분류>();
        auto* w = Form<frm메뉴설정_대분류>();
        w->m_FirstActivated = true;
        w->show();
        const int row = w->SPR->findRow(CategoryGridColumn::Name, u(l.shown));
        EXPECT_GT(row, 0) << l.shown;
        w->SPR->setCurrentIndex(w->SPR->model()->index(row - 1, CategoryGridColumn::Name - 1));
        w->SPR_Click(CategoryGridColumn::Name, row);
        EXPECT_EQ(w->분류명->text(), u(l.shown));
        return w;
    }
    // The editor with the item open.
    frm메뉴설정* editorOn(const char* item) {
        main->TopCMD_Click(5);
        frm메뉴설정* e = Form<frm메뉴설정>();
        for (int i = 0; i < int(e->ssrMenuTitle.size()); ++i) {
            e->ssrMenuTitle_Click(i);
            for (int t = 0; t < int(e->sspMenu.size()); ++t)
                if (e->sspMenu[t]->tag == u(item)) {
                    e->sspMenu_Click(t);
                    return e;
                }
        }
        ADD_FAILURE() << "no tile " << item;
        return e;
    }
    void expectSent(const char* path, const char* field, const std::string& expected) {
        ASSERT_GT(server.requestCount(path), 0) << path;
        EXPECT_EQ(server.lastRequest(path).field(field), expected) << path << " " << field;
    }
    // 수정 from the category window with one box typed over: the category is addressed by the
    // name the server listed, and the names staff left go as listed.
    void change(const ListedCategory& l, QLineEdit* frm메뉴설정_대분류::*box, const char* typed, const std::string& name,
                const std::string& display) {
        frm메뉴설정_대분류* w = categoryWindow(l);
        (w->*box)->setText(u(typed));
        w->CMD_Click(2);
        const char* const edit = "/Admin/categoryedit.php";
        expectSent(edit, "categoryt", l.name);
        expectSent(edit, "categoryt2", name);
        expectSent(edit, "customcategorytxt", display);
    }
    static std::string displayOf(const ListedCategory& l) { return *l.display ? l.display : l.name; }
};

TEST_F(ListedCategoryNames, EveryRoadSendsTheNamesStaffLeftAsTheServerListedThem) {
    struct Road {
        const char* what;
        std::function<void(const ListedCategory&)> run;
    };
    const Road roads[] = {
        {"a rate changed in the category window",
         [&](const ListedCategory& l) { change(l, &frm메뉴설정_대분류::할인율, "5", l.name, displayOf(l)); }},
        {"the display name typed anew",
         [&](const ListedCategory& l) { change(l, &frm메뉴설정_대분류::분류명2, "  새 표시 ", l.name, "새 표시"); }},
        {"the name typed anew",
         [&](const ListedCategory& l) { change(l, &frm메뉴설정_대분류::분류명, " 새 이름 ", " 새 이름 ", displayOf(l)); }},
        {"the category deleted",
         [&](const ListedCategory& l) {
             categoryWindow(l)->CMD_Click(3);
             expectSent("/Admin/categorydelete.php", "categoryt", l.name);
         }},
        {"the categories put in reverse order",
         [&](const ListedCategory& l) {
             frm메뉴설정_대분류* w = categoryWindow(l);
             SetMenuDialogRunner([](QDialog* d) {
                 auto* order = static_cast<frm메뉴설정_대분류_순서변경*>(d);
                 d->show();
                 const int rows = order->SPR->maxRows();
                 for (int r = 1; r <= rows; ++r) order->SPR->setText(3, r, QString::number(rows + 1 - r));
                 order->CMD_Click(0);
             });
             w->CMD_Click(7);
             SetMenuDialogRunner(nullptr);
             // The order's keys go unescaped: the names as the window shows them.
             ASSERT_EQ(server.requestCount("/Admin/categorysortedit.php"), 1);
             EXPECT_TRUE(server.lastRequest("/Admin/categorysortedit.php")
                             .qfield("tests")
                             .contains(u("<change1>") + u(l.shown) + u("</change1>")))
                 << server.lastRequest("/Admin/categorysortedit.php").field("tests");
         }},
        {"an item of the category saved in the editor",
         [&](const ListedCategory& l) {
             frm메뉴설정* e = editorOn(l.item);
             EXPECT_EQ(e->대분류->currentText(), u(l.shown));
             e->가격->setText(u("9500"));
             e->CMD_Click(7);
             expectSent("/Admin/menuaddedit.php", "categoryt", l.name);
         }},
        {"another item moved into the category in the editor",
         [&](const ListedCategory& l) {
             frm메뉴설정* e = editorOn("434");
             e->대분류->setCurrentIndex(e->대분류->findText(u(l.shown)));
             e->CMD_Click(7);
             expectSent("/Admin/menuaddedit.php", "number", "434");
             expectSent("/Admin/menuaddedit.php", "categoryt", l.name);
         }},
        {"an item of the category saved in the full list",
         [&](const ListedCategory& l) {
             ASSERT_TRUE(Read_대분류_전체());
             auto list = std::make_unique<frm메뉴설정_전체리스트>();
             list->m_FirstActivated = true;
             list->show();
             const int row = list->SPR->findRow(MenuListCol::AN, u(l.item));
             ASSERT_GT(row, 0);
             EXPECT_EQ(list->SPR->text(MenuListCol::Category, row), u(l.shown));
             QAbstractItemModel* m = list->SPR->model();
             ASSERT_TRUE(m->setData(m->index(row - 1, MenuListCol::Price - 1), u("9500"), Qt::EditRole));
             list->CMD_Click(1);
             expectSent("/Admin/menuaddedit.php", "categoryt", l.name);
         }},
    };
    int saves = 0;
    for (const Road& road : roads)
        for (const ListedCategory& l : kListed) {
            SCOPED_TRACE(std::string(road.what) + " / " + l.name);
            UseListedCategories(server);
            server.clearRequests();
            boxes.box.reset();
            road.run(l);
            // Each went through: no refusal, no failure.
            for (const QString& text : boxes.box.texts())
                EXPECT_EQ(text, u("메뉴를 수정하시겠습니까?")) << text.toStdString();
            ++saves;
        }
    RecordProperty("category_saves", saves);
    EXPECT_TRUE(server.violations().empty());
}

}  // namespace menu_server_names_test
