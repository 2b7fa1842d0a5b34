// The recommended menus, the full list, the item editor (and the option groups it saves), and
// the category window write back what they loaded: after a load that failed, came back in
// part or was cut inside its last field their saves send nothing and say so.
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/ui/grid.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/fake_server.h"
#include "menu_settings/menu_editor_fixture.h"
#include "menu_settings/ui/frm_menu_category.h"
#include "menu_settings/ui/frm_menu_list.h"
#include "menu_settings/ui/frm_menu_options.h"
#include "menu_settings/ui/frm_menu_recommended.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "support/ended_background.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <string>

namespace menu_partial_load_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// The message each refused save must show, so that staff learn that nothing was stored.
const char* const kSaveFailed = "저장실패, 잠시후 다시 이용해주세요.";

class MenuPartialLoad : public MenuEditorFixture {
protected:
    void SetUp() override {
        MenuEditorFixture::SetUp();
        g_Shell.g_MenuSep = u("◈");
        // Fills the shared catalogue with a whole load from the fixture's server before any window
        // opens.
        Read_대분류_전체();
        Read_메뉴(u("전체"));
    }
    void TearDown() override {
        // Background work ends before the windows it may still report to are destroyed.
        EndBackgroundWork();
        unload();
        SetMenuDialogRunner(nullptr);
        MenuEditorFixture::TearDown();
    }
    // Closes whatever window a case opened. It runs after each pass as well as in TearDown, so the
    // list pointer is set to null to prevent a second delete.
    void unload() {
        UnloadForm<frm메뉴설정_추천메뉴>();
        UnloadForm<frm메뉴설정_대분류>();
        UnloadForm<frm메뉴설정>();
        delete list;
        list = nullptr;
    }
    // The editor as the main window opens it, with the first tile's item loaded.
    frm메뉴설정* editorWithItem() {
        main->TopCMD_Click(5);
        frm메뉴설정* w = Form<frm메뉴설정>();
        w->sspMenu_Click(0);
        // An empty number would mean that no item was loaded, and a later save would then not be
        // the change of an existing item.
        EXPECT_FALSE(w->AN->text().isEmpty());
        return w;
    }
    frm메뉴설정_추천메뉴* recommended() {
        auto* d = Form<frm메뉴설정_추천메뉴>();
        d->m_FirstActivated = true;
        d->show();
        return d;
    }
    frm메뉴설정_전체리스트* fullList() {
        delete list;
        list = new frm메뉴설정_전체리스트();
        list->m_FirstActivated = true;
        list->show();
        return list;
    }
    // Made with new and kept outside the Form registry, so this fixture deletes it itself.
    frm메뉴설정_전체리스트* list = nullptr;
};

// Runs five saves against three faults each, fifteen passes in all. A pass loads the catalogue
// whole, sets the fault, lets the case open its window and save, and then expects no write request
// and the failure message.
TEST_F(MenuPartialLoad, ASaveAfterAFailedOrPartialLoadSendsNothing) {
    // The first item of the sample without its option groups and texts.
    const std::string partialMenu = "<menurzz> num[101]num title[떡볶이]title price[4000]price category[분식]category </menurzz>";
    // The load path is where the fault is set, partial is the shortened reply for it, and save is
    // the path that must receive no request.
    struct Case {
        const char* name;
        std::string load;
        std::string partial;
        std::string save;
        std::function<void()> openAndSave;
    };
    const Case cases[] = {
        {"recommended menus", "/Admin/recommendMenuLoading.php",
         "RecommendMenuYN[Y]RecommendMenuYN recommendTitle[추천]recommendTitle tabletview[1]tabletview",
         "/Admin/recommendMenuEdit.php",
         [this] {
             auto* d = recommended();
             // Gives the form a name and a choice, so an empty form is not what holds the save
             // back.
             d->대분류명->setText(u("추천"));
             d->태블릿보기->setCurrentIndex(0);
             d->CMD_Click(3);
         }},
        {"full list", "/Admin/menuloading1.php", partialMenu, "/Admin/menuaddedit.php",
         [this] {
             auto* l = fullList();
             // A change in a row marks it for the save.
             QAbstractItemModel* m = l->SPR->model();
             // Marks whatever rows the faulty load left in the grid, which may be none; the
             // message is expected in that case too.
             for (int r = 1; r <= l->SPR->maxRows(); ++r)
                 m->setData(m->index(r - 1, MenuListCol::Price - 1), u("9,000"), Qt::EditRole);
             l->CMD_Click(1);
         }},
        {"item editor", "/Admin/menuloading1.php", partialMenu, "/Admin/menuaddedit.php",
         [this] {
             frm메뉴설정* w = editorWithItem();
             // Answers the question with yes, so the missing request cannot be put down to a
             // cancelled save.
             boxes.box.answers = {MsgResult::Yes};
             w->CMD_Click(7);
         }},
        {"option groups", "/Admin/menuloading1.php", partialMenu, "/Admin/menuaddedit.php",
         [this] {
             frm메뉴설정* w = editorWithItem();
             // The dialog hands back a changed group and asks for the save.
             SetMenuDialogRunner([w](QDialog* d) {
                 // The runner is handed every dialog, so any other kind is left alone and the
                 // changed group is set just for the option window.
                 if (!dynamic_cast<frm메뉴설정_옵션메뉴*>(d)) return;
                 w->m_OptionMenu[0] = u("Y◈맛◈1◈순한맛◈0");
                 w->m_Ret_옵션메뉴_kind = 1;
             });
             boxes.box.answers = {MsgResult::Yes};
             w->CMD_Click(4);
         }},
        {"category window", "/Admin/categoryloading.php",
         "<menurzz> num[1]num category[분식]category </menurzz>", "/Admin/categoryedit.php",
         [] {
             frm메뉴설정_대분류* w = Form<frm메뉴설정_대분류>();
             w->m_FirstActivated = true;
             w->show();
             // Selects the first row before the click is passed on: model index (0, 1) is the same
             // cell as grid column 2, row 1.
             w->SPR->setCurrentIndex(w->SPR->model()->index(0, 1));
             w->SPR_Click(2, 1);
             w->CMD_Click(2);
         }},
    };
    for (const Case& c : cases) {
        for (const char* load : {"failed", "partial", "cut"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + load);
            // A server of its own each time, the catalogue whole from it: then the fault.
            FakeServer fresh;
            ASSERT_TRUE(fresh.start());
            g_Shell.g_ServerURL = fresh.baseUrl();
            // Loaded whole while the server still answers properly, so the globals look usable and
            // the refusal has to come from the later faulty load.
            Read_대분류_전체();
            Read_메뉴(u("전체"));
            // The loop variable is a plain C string, so one side is made a std::string to compare
            // the text and not the addresses.
            if (load == std::string("partial"))
                fresh.on(c.load, [reply = c.partial](const FakeRequest&, FakeStore&) { return FakeResponse::text(reply); });
            else if (load == std::string("cut"))
                fresh.cutReplies(c.load, -1);
            else
                fresh.loseReplies(c.load, -1, 500);
            // Drops messages from earlier passes, which would otherwise satisfy the check for the
            // failure text.
            boxes.box.reset();
            c.openAndSave();
            EXPECT_EQ(fresh.requestCount(c.save), 0);
            EXPECT_TRUE(boxes.box.texts().contains(u(kSaveFailed))) << boxes.box.texts().join(u(" | ")).toStdString();
            // Windows go before this pass's server, which is destroyed at the end of the loop
            // body.
            unload();
            // The option case's runner holds a pointer to the editor just unloaded, so it must not
            // stay installed for the next pass.
            SetMenuDialogRunner(nullptr);
        }
    }
    // The address still names the last pass's server, which is gone by now, so later calls need
    // the fixture's own again.
    g_Shell.g_ServerURL = server.baseUrl();
}

// The counterpart of the refusals: the same steps after whole loads send one request each, for the
// item editor and the category window. It shows that the steps themselves do reach the server.
TEST_F(MenuPartialLoad, AWholeLoadStillSaves) {
    frm메뉴설정* w = editorWithItem();
    boxes.box.answers = {MsgResult::Yes};
    w->CMD_Click(7);
    EXPECT_EQ(server.requestCount("/Admin/menuaddedit.php"), 1);
    UnloadForm<frm메뉴설정>();
    auto* categories = Form<frm메뉴설정_대분류>();
    categories->m_FirstActivated = true;
    categories->show();
    categories->SPR->setCurrentIndex(categories->SPR->model()->index(0, 1));
    categories->SPR_Click(2, 1);
    categories->CMD_Click(2);
    EXPECT_EQ(server.requestCount("/Admin/categoryedit.php"), 1);
}

}  // namespace menu_partial_load_test
