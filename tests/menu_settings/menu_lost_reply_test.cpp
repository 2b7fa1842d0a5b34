// Menu writes whose reply is lost after the server applied them: staff are told the outcome
// is unknown, the tiles or the category grid are reloaded, and no second request goes out
// before that reload. What the reload shows decides the rest: an add it lists, or an item it
// no longer lists, ends as a success does (the fields cleared), so a second press sends nothing.
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/fake_server.h"
#include "menu_settings/menu_editor_fixture.h"
#include "menu_settings/ui/frm_menu_category.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "common/ui/write_road.h"
#include "support/ended_background.h"
#include "support/question_hook_box.h"

#include <QLineEdit>

#include <functional>

namespace menu_lost_reply_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class MenuLostReply : public MenuEditorFixture {
protected:
    void SetUp() override {
        MenuEditorFixture::SetUp();
        SetMenuDialogRunner([](QDialog*) {});
    }
    void TearDown() override {
        EndBackgroundWork();
        UnloadForm<frm메뉴설정_대분류>();
        SetMenuDialogRunner(nullptr);
        MenuEditorFixture::TearDown();
    }
    frm메뉴설정* editor() {
        main->TopCMD_Click(5);
        return Form<frm메뉴설정>();
    }
    frm메뉴설정_대분류* categories() {
        frm메뉴설정_대분류* w = Form<frm메뉴설정_대분류>();
        w->m_FirstActivated = true;
        w->show();
        return w;
    }
    QStringList tileNames(frm메뉴설정* w) const {
        QStringList out;
        for (PanelButton* t : w->sspMenu)
            if (!t->tag.isEmpty()) out << t->text().section(QLatin1Char('\n'), 0, 0);
        return out;
    }
    QStringList gridNames(frm메뉴설정_대분류* w) const {
        QStringList out;
        for (int r = 1; r <= w->SPR->maxRows(); ++r) out << w->SPR->text(2, r);
        return out;
    }
};

TEST_F(MenuLostReply, UnknownOutcomeReloadsAndWhatTheReloadShowsDecidesTheFields) {
    struct Case {
        const char* name;
        std::string path;     // the write
        std::string reload;   // what is loaded again
        int status;           // 0: the connection closed without a reply
        QString message;
        // Fills the fields and gives the command; again: the same command once more.
        std::function<void()> act;
        std::function<void()> again;
        std::function<void()> check;
        int reloads;  // after the message: the unknown outcome's, and one after the properties of an add
        bool added;   // staff are told the list shows the add
    };
    // One editor for the item cases, as staff keep it open.
    frm메뉴설정* items = editor();
    ASSERT_NE(items, nullptr);
    frm메뉴설정_대분류* cats = nullptr;
    const Case cases[] = {
        {"item add, reply lost", "/Admin/menuadd.php", "/Admin/menuloading1.php", 0,
         u("등록 결과를 확인하지 못했습니다. 메뉴를 다시 불러옵니다."),
         [&] {
             items->상품명->setText(u("DupTest"));
             items->가격->setText(u("4,000"));
             items->CMD_Click(6);
         },
         [&] { items->CMD_Click(6); },
         [&] {
             EXPECT_EQ(tileNames(items).count(u("DupTest")), 1);
             EXPECT_EQ(items->상품명->text(), QString());
             EXPECT_EQ(items->가격->text(), QString());
             items->CMD_Click(6);
             EXPECT_EQ(server.requestCount("/Admin/menuadd.php"), 1);
         },
         1, true},
        {"item delete, status 500", "/Admin/menuadddelete.php", "/Admin/menuloading1.php", 500,
         u("삭제 결과를 확인하지 못했습니다. 메뉴를 다시 불러옵니다."),
         [&] {
             // The item the lost add made.
             ASSERT_EQ(tileNames(items).size(), 3);
             items->sspMenu_Click(2);
             ASSERT_EQ(items->AN->text(), u("500"));
             items->CMD_Click(8);
         },
         [&] { items->CMD_Click(8); },
         [&] {
             EXPECT_FALSE(tileNames(items).contains(u("DupTest")));
             EXPECT_EQ(items->AN->text(), QString());
             items->CMD_Click(8);
             EXPECT_EQ(server.requestCount("/Admin/menuadddelete.php"), 1);
         },
         1, false},
        {"category add, reply lost", "/Admin/categoryAdd.php", "/Admin/categoryloading.php", 0,
         u("등록 결과를 확인하지 못했습니다. 분류를 다시 불러옵니다."),
         [&] {
             cats = categories();
             cats->분류명->setText(u("주류"));
             cats->할인율->setText(u("5"));
             cats->CMD_Click(1);
         },
         [&] { cats->CMD_Click(1); },
         [&] {
             EXPECT_EQ(gridNames(cats).count(u("주류")), 1);
             EXPECT_EQ(cats->분류명->text(), QString());
             // The rest of the add went as after a success: the properties typed.
             EXPECT_EQ(server.requestCount("/Admin/categoryedit.php"), 1);
             server.clearRequests();
             cats->CMD_Click(1);
             EXPECT_EQ(server.requestCount("/Admin/categoryAdd.php"), 0);
         },
         2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.loseReplies(c.path, 1, c.status);
        WatchingBox box;
        int reloadsAtMessage = -1;
        box.atBox = [&](const MsgRequest& r) {
            if (r.text != c.message) return;
            reloadsAtMessage = server.requestCount(c.reload);
            c.again();
        };
        MessageBoxHandler* before = SetMessageBoxHandler(&box);
        c.act();
        SetMessageBoxHandler(before);
        EXPECT_EQ(server.requestCount(c.path), 1) << box.texts().join(u(" | ")).toStdString();
        EXPECT_TRUE(box.texts().contains(c.message)) << box.texts().join(u(" | ")).toStdString();
        EXPECT_EQ(box.texts().contains(kAddedRowFoundText), c.added) << box.texts().join(u(" | ")).toStdString();
        ASSERT_GE(reloadsAtMessage, 0);
        EXPECT_EQ(server.requestCount(c.reload), reloadsAtMessage + c.reloads);
        c.check();
        UnloadForm<frm메뉴설정_대분류>();
        server.clearRequests();
    }
}

// An item and a category named with the characters the server keeps in its own spelling ("&" as
// "!123!", listed back as "＆"), or that the catalogue swaps ("◈"), added under a lost reply: the
// reload shows them by the name as staff typed it, the form is cleared, and a second press adds
// nothing.
TEST_F(MenuLostReply, AnAddUnderALostReplyIsFoundByTheNameAsTyped) {
    frm메뉴설정* items = editor();
    ASSERT_NE(items, nullptr);
    const char* const names[] = {"국&밥", "콜라+사이다", "50%할인", "◈세트◈", "대박!", "국&밥+1%◈!"};
    size_t categoriesBefore = 0, itemsBefore = 0;
    server.withStore([&](FakeStore& s) {
        categoriesBefore = CatalogueOf(s).categories.size();
        itemsBefore = size_t(CatalogueOf(s).nextItemNum);
    });
    int n = 0;
    for (const char* typed : names) {
        SCOPED_TRACE(typed);
        const QString name = u(typed);
        // The item.
        server.clearRequests();
        server.loseReplies("/Admin/menuadd.php", 1);
        boxes.box.reset();
        items->상품명->setText(name);
        items->가격->setText(QString::number(1000 + n));
        items->CMD_Click(6);
        EXPECT_TRUE(boxes.box.texts().contains(kAddedRowFoundText)) << boxes.box.texts().join(u(" | ")).toStdString();
        EXPECT_EQ(items->상품명->text(), QString());
        items->CMD_Click(6);
        EXPECT_EQ(server.requestCount("/Admin/menuadd.php"), 1);

        // The category.
        frm메뉴설정_대분류* cats = categories();
        server.clearRequests();
        server.loseReplies("/Admin/categoryAdd.php", 1);
        boxes.box.reset();
        cats->분류명->setText(name + QString::number(n));
        cats->CMD_Click(1);
        EXPECT_TRUE(boxes.box.texts().contains(kAddedRowFoundText)) << boxes.box.texts().join(u(" | ")).toStdString();
        EXPECT_FALSE(boxes.box.texts().contains(u("등록에 실패했습니다!")));
        EXPECT_EQ(cats->분류명->text(), QString());
        cats->CMD_Click(1);
        EXPECT_EQ(server.requestCount("/Admin/categoryAdd.php"), 1);
        UnloadForm<frm메뉴설정_대분류>();
        ++n;
    }
    // One of each in the store.
    server.withStore([&](FakeStore& s) {
        EXPECT_EQ(CatalogueOf(s).categories.size(), categoriesBefore + size_t(n));
        EXPECT_EQ(size_t(CatalogueOf(s).nextItemNum), itemsBefore + size_t(n));
    });
}

}  // namespace menu_lost_reply_test
