// Names decorated with the separator "◈", as a restaurant's menu has them: the menu table
// holds them swapped for reading and routing, and every save through the full list and the
// item editor sends them back as the server wrote them, with each item in its own category.
#include "catalogue/category_io.h"
#include "common/ui/grid.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/fake_server.h"
#include "menu_settings/menu_editor_fixture.h"
#include "menu_settings/menu_list_fixture.h"
#include "menu_settings/ui/frm_menu_list.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "support/qstring_printer.h"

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

}  // namespace menu_server_names_test
