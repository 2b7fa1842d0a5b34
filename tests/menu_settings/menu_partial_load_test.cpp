// The recommended menus and the full list write back what they loaded: after a load that
// failed or came back in part their saves send nothing and say so.
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/ui/grid.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/fake_server.h"
#include "menu_settings/menu_editor_fixture.h"
#include "menu_settings/ui/frm_menu_list.h"
#include "menu_settings/ui/frm_menu_recommended.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <string>

namespace menu_partial_load_test {

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kSaveFailed = "저장실패, 잠시후 다시 이용해주세요.";

class MenuPartialLoad : public MenuEditorFixture {
protected:
    void SetUp() override {
        MenuEditorFixture::SetUp();
        g_Shell.g_MenuSep = u("◈");
        Read_대분류_전체();
        Read_메뉴(u("전체"));
    }
    void TearDown() override {
        UnloadForm<frm메뉴설정_추천메뉴>();
        delete list;
        MenuEditorFixture::TearDown();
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
    frm메뉴설정_전체리스트* list = nullptr;
};

TEST_F(MenuPartialLoad, ASaveAfterAFailedOrPartialLoadSendsNothing) {
    // The first item of the sample without its option groups and texts.
    const std::string partialMenu = "<menurzz> num[101]num title[떡볶이]title price[4000]price category[분식]category </menurzz>";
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
             d->대분류명->setText(u("추천"));
             d->태블릿보기->setCurrentIndex(0);
             d->CMD_Click(3);
         }},
        {"full list", "/Admin/menuloading1.php", partialMenu, "/Admin/menuaddedit.php",
         [this] {
             auto* l = fullList();
             // A change in a row marks it for the save.
             QAbstractItemModel* m = l->SPR->model();
             for (int r = 1; r <= l->SPR->maxRows(); ++r)
                 m->setData(m->index(r - 1, MenuListCol::Price - 1), u("9,000"), Qt::EditRole);
             l->CMD_Click(1);
         }},
    };
    for (const Case& c : cases) {
        for (const bool partial : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (partial ? ", partial" : ", failed"));
            if (partial)
                server.on(c.load, [reply = c.partial](const FakeRequest&, FakeStore&) { return FakeResponse::text(reply); });
            else
                server.loseReplies(c.load, -1, 500);
            boxes.box.reset();
            c.openAndSave();
            EXPECT_EQ(server.requestCount(c.save), 0);
            EXPECT_TRUE(boxes.box.texts().contains(u(kSaveFailed))) << boxes.box.texts().join(u(" | ")).toStdString();
            server.loseReplies(c.load, 0);
            UnloadForm<frm메뉴설정_추천메뉴>();
            delete list;
            list = nullptr;
        }
    }
}

}  // namespace menu_partial_load_test
