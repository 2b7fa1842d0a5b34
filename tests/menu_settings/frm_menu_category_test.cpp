/*
 * Drives the category window of the menu settings against a fake server and checks the messages
 * staff see, the requests sent and the grid afterwards. A test opens the window, calls its click
 * handlers with a row or command index, then reads message boxes, recorded requests and cells. The
 * fake store holds the data between requests, so a test that needs other categories changes it
 * before opening. Dialogs go through a replaceable runner, which either notes the dialog's name or
 * plays the staff member's part in it.
 */
#include "catalogue/catalogue_tables.h"
#include "catalogue/nuv_escape.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "fake_server/catalogue_sample.h"
#include "menu_settings/menu_editor_fixture.h"
#include "menu_settings/ui/frm_menu_category.h"
#include "menu_settings/ui/frm_menu_order.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "support/ended_background.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace frm_menu_category_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class MenuCategoryWindowTest : public MenuEditorFixture {
protected:
    // The default runner only notes the object name and never shows the dialog, so a command that
    // opens one returns at once. Tests that need the dialog worked install their own runner after
    // this.
    void SetUp() override {
        MenuEditorFixture::SetUp();
        SetMenuDialogRunner([this](QDialog* d) { dialogs << d->objectName(); });
    }
    // The runner captures this fixture, so it is taken out before the fixture goes. Background
    // work is ended before the window it may serve is unloaded.
    void TearDown() override {
        EndBackgroundWork();
        UnloadForm<frm메뉴설정_대분류>();
        SetMenuDialogRunner(nullptr);
        MenuEditorFixture::TearDown();
    }
    // The requests made while opening are dropped, so later counts start at zero and a test can
    // assert that nothing was sent. The local w hides the member of the same name, which is why
    // callers write w = open().
    frm메뉴설정_대분류* open() {
        frm메뉴설정_대분류* w = Form<frm메뉴설정_대분류>();
        w->m_FirstActivated = true;
        w->show();
        server.clearRequests();
        return w;
    }
    // Grid rows count from 1 and text() takes the column first; column 2 holds the category name.
    QStringList names() const {
        QStringList out;
        for (int r = 1; r <= w->SPR->maxRows(); ++r) out << w->SPR->text(2, r);
        return out;
    }
    FakeRequest last(const std::string& path) const { return server.lastRequest(path); }
    // The model counts from 0, so grid row 2, column 2 is index(1, 1). The current cell is moved
    // by hand because calling the handler directly involves no mouse event that would move it.
    void clickRow(int row) {
        w->SPR->setCurrentIndex(w->SPR->model()->index(row - 1, 1));
        w->SPR_Click(2, row);
    }
    // The indexes used here are 1 add, 2 change, 3 delete, 5 step up, 6 step down and 7 change the
    // order.
    void press(int index) { w->CMD_Click(index); }

    // Null until a test assigns open(); names(), clickRow() and press() use it unchecked. After
    // the window is unloaded it must be assigned again before use.
    frm메뉴설정_대분류* w = nullptr;
    QStringList dialogs;
};

TEST_F(MenuCategoryWindowTest, OpensWithTheGridAndLoadsRows) {
    w = open();
    EXPECT_EQ(w->size(), QSize(870, 600));
    EXPECT_EQ(names(), (QStringList{u("분식"), u("음료"), u("세트＆특가")}));
    EXPECT_EQ(w->SPR->text(3, 2), u("시원한 음료"));
    EXPECT_EQ(w->SPR->text(4, 3), u("X"));
    EXPECT_EQ(w->SPR->text(5, 1), u("펴기"));
    EXPECT_EQ(w->SPR->text(5, 2), u("접기"));
    EXPECT_EQ(w->SPR->text(6, 1), u("4x2"));
    // isColumnHidden() counts from 0, so index 6 is grid column 7, the one that holds the packed
    // time setting read in the add test.
    EXPECT_TRUE(w->SPR->isColumnHidden(0));
    EXPECT_TRUE(w->SPR->isColumnHidden(6));
    EXPECT_EQ(w->SPR->activeRow(), 1);
    // Nothing loaded yet; the display name box follows the store's switch.
    EXPECT_EQ(w->분류명->text(), QString());
    EXPECT_TRUE(w->사용->isChecked());
    EXPECT_FALSE(w->적용시간사용->isChecked());
    EXPECT_FALSE(w->분류명2->isEnabled());
    EXPECT_EQ(w->적용시[0]->count(), 25);
    EXPECT_EQ(w->적용분[3]->count(), 7);

    clickRow(2);
    EXPECT_EQ(w->AN->text(), u("2"));
    EXPECT_EQ(w->분류명->text(), u("음료"));
    EXPECT_EQ(w->분류명2->text(), u("시원한 음료"));
    EXPECT_FALSE(w->펼쳐보기->isChecked());
    // The grid cell keeps the short form "4x2"; the box shows the choice that belongs to it, with
    // the product written out.
    EXPECT_EQ(w->표시메뉴수->currentText(), u("4x2 = 8개"));
    EXPECT_TRUE(w->적용시간사용->isChecked());
    EXPECT_EQ(w->적용시[0]->currentText(), u("10"));
    EXPECT_EQ(w->적용분[0]->currentText(), u("00"));
    EXPECT_EQ(w->적용시[3]->currentText(), u("21"));

    // A heading cell is no row.
    w->SPR_Click(2, 0);
    w->SPR_Click(0, 1);
    EXPECT_EQ(w->분류명->text(), u("음료"));
    // Loading a row into the fields uses what the window already holds and asks the server for
    // nothing.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(MenuCategoryWindowTest, AddChecksAndSuccess) {
    w = open();
    // A name of blanks only counts as empty.
    w->분류명->setText(u("   "));
    press(1);
    w->분류명->setText(u("분식"));
    // A marker value: if a refused add reset the fields, the 5 would be gone below.
    w->할인율->setText(u("5"));
    press(1);
    ASSERT_EQ(boxes.box.shown.size(), 2);
    EXPECT_EQ(boxes.box.shown[0].text, u("[분류명]을 정확히 넣어 주십시오!"));
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(boxes.box.shown[1].text, u("[분류명]이 이미 있습니다!"));
    EXPECT_EQ(boxes.box.shown[1].icon, MsgIcon::Critical);
    EXPECT_EQ(w->할인율->text(), u("5"));  // the fields stay
    EXPECT_TRUE(server.requests().empty());
    w->할인율->setText(u("0"));

    // Refused by the server: the same message path, the fields kept, the grid not reloaded.
    server.withStore([](FakeStore& s) {
        FakeCategory c;
        c.num = "50";
        c.name = "주류";
        CatalogueOf(s).categories.push_back(c);
    });
    w->분류명->setText(u("주류"));
    press(1);
    ASSERT_EQ(boxes.box.shown.size(), 3);
    EXPECT_EQ(boxes.box.shown[2].text, u("등록에 실패했습니다!"));
    EXPECT_EQ(boxes.box.shown[2].icon, MsgIcon::Critical);
    EXPECT_EQ(w->분류명->text(), u("주류"));
    EXPECT_EQ(server.requestCount("/Admin/categoryloading.php"), 0);

    // A name differing only in letter case passes; the new row becomes the active one.
    w->분류명->setText(u(" ramen "));
    press(1);
    w->분류명->setText(u("Ramen"));
    w->분류명2->setText(u("  "));
    w->사용->setChecked(false);
    w->적용시간사용->setChecked(true);
    w->적용시[0]->setCurrentText(u("09"));
    w->적용분[0]->setCurrentText(u("30"));
    w->적용시[1]->setCurrentText(u("21"));
    press(1);
    EXPECT_EQ(boxes.box.shown.size(), 3);
    // The grid is loaded afresh after a successful add, so the category placed directly in the
    // store now shows up too, ahead of the two added later.
    EXPECT_EQ(names(), (QStringList{u("분식"), u("음료"), u("세트＆특가"), u("주류"), u("ramen"), u("Ramen")}));
    EXPECT_EQ(w->SPR->activeRow(), 6);
    EXPECT_EQ(w->분류명->text(), QString());
    // One add makes two kinds of request: categoryAdd.php gets the name, and categoryedit.php gets
    // the settings that go with it.
    const FakeRequest edit = last("/Admin/categoryedit.php");
    EXPECT_EQ(edit.field("categoryt"), "Ramen");
    EXPECT_EQ(edit.field("customcategorytxt"), "Ramen");  // the name stands in for a blank display name
    EXPECT_EQ(edit.field("hide"), "Y");
    EXPECT_EQ(edit.field("discount"), "0");
    EXPECT_EQ(edit.field("opentimeYN"), "Y");
    // Switch, start and end in one cell: 09 and 30 give 0930, and 21 with the minute box left
    // alone gives 2100.
    EXPECT_EQ(w->SPR->text(7, 6), u("Y;0930;2100"));
    EXPECT_EQ(last("/Admin/categoryAdd.php").field("categoryt"), "Ramen");
}

TEST_F(MenuCategoryWindowTest, ChangeAndDelete) {
    w = open();
    // Row 1 is already the active row after opening, yet change and delete refuse: they go by the
    // category loaded into the fields, not by the active row.
    press(2);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("먼저 '수정'할 분류명을 선택하세요!")});
    press(3);
    EXPECT_EQ(boxes.box.texts().last(), u("먼저 '삭제'할 분류명을 선택하세요!"));
    EXPECT_TRUE(server.requests().empty());

    // Keeping its own name passes; another category's name is refused with the fields kept.
    clickRow(1);
    w->할인율->setText(u("10"));
    press(2);
    // Both boxes are the two refusals above; a successful change shows none.
    EXPECT_EQ(boxes.box.shown.size(), 2);
    EXPECT_EQ(last("/Admin/categoryedit.php").field("categoryt2"), "분식");
    EXPECT_EQ(w->SPR->text(8, 1), u("10"));
    EXPECT_EQ(w->분류명->text(), QString());
    EXPECT_EQ(w->SPR->activeRow(), 1);
    clickRow(1);
    // The leading blank is ignored when names are compared, so this clashes with "음료", while the
    // box keeps the text as typed.
    w->분류명->setText(u(" 음료"));
    press(2);
    ASSERT_EQ(boxes.box.shown.size(), 3);
    EXPECT_EQ(boxes.box.shown[2].text, u("[분류명]이 이미 있습니다!"));
    EXPECT_EQ(boxes.box.shown[2].icon, MsgIcon::Critical);
    EXPECT_EQ(w->분류명->text(), u(" 음료"));
    // Still the one request from the first change: the duplicate is stopped before anything is
    // sent.
    EXPECT_EQ(server.requestCount("/Admin/categoryedit.php"), 1);

    // Delete addresses the loaded category whatever the name box holds now.
    clickRow(2);
    w->분류명->setText(u("분식"));
    press(3);
    EXPECT_EQ(last("/Admin/categorydelete.php").field("categoryt"), "음료");
    EXPECT_EQ(names(), (QStringList{u("분식"), u("세트＆특가")}));
    EXPECT_EQ(w->분류명->text(), QString());
    EXPECT_EQ(w->AN->text(), QString());
    // The delete emptied the fields, so a row must be loaded again before the next one.
    clickRow(1);
    // This handler answers in place of the normal one and leaves the store alone, so the category
    // remains and the fields must stay filled.
    server.on("/Admin/categorydelete.php", [](const FakeRequest&, FakeStore&) { return FakeResponse::text("실패"); });
    press(3);
    EXPECT_EQ(boxes.box.texts().last(), u("삭제에 실패했습니다!"));
    EXPECT_EQ(w->분류명->text(), u("분식"));
}

TEST_F(MenuCategoryWindowTest, EmptyStoredRatesChangeAsZero) {
    // Rates the server keeps empty load as empty boxes; left alone they are the 0 a change
    // sends for them, and only what staff type is held to the rule.
    server.withStore([](FakeStore& s) {
        FakeCategory* c = CatalogueOf(s).find("분식");
        c->discount.clear();
        c->saving.clear();
    });
    w = open();
    clickRow(1);
    ASSERT_EQ(w->할인율->text(), QString());
    press(2);
    EXPECT_FALSE(boxes.box.texts().contains(kTypedNumberRefused)) << boxes.box.texts().join(u(" | ")).toStdString();
    const FakeRequest sent = last("/Admin/categoryedit.php");
    EXPECT_EQ(sent.field("discount"), "0");
    EXPECT_EQ(sent.field("saving"), "0");

    // The first change stored 0 for both rates, so the boxes now load "0" instead of empty text.
    clickRow(1);
    w->적립율->selectAll();
    // The last three characters are letters, not zeros. Real key strokes are used because the
    // number rule applies to typed text, and selecting first makes them replace the loaded value.
    QTest::keyClicks(w->적립율, u("3OOO"));
    press(2);
    EXPECT_EQ(boxes.box.texts().last(), u("적립율: 숫자만 입력해주세요."));
    EXPECT_EQ(w->적립율->text(), u("0"));
    EXPECT_EQ(server.requestCount("/Admin/categoryedit.php"), 1);
}

TEST_F(MenuCategoryWindowTest, RowStepsAndTheirDoubleClick) {
    w = open();
    press(5);  // ▲ from row 1 to the last row
    // A step moves the active row and also loads it into the fields.
    EXPECT_EQ(w->분류명->text(), u("세트＆특가"));
    press(6);  // ▼ from the last row to row 1
    EXPECT_EQ(w->분류명->text(), u("분식"));

    // A double click on ▼ steps twice: press, release, the second press as a double click, release.
    PanelButton* down = w->CMD[6];
    const QPoint at = down->rect().center();
    QTest::mousePress(down, Qt::LeftButton, {}, at);
    QTest::mouseRelease(down, Qt::LeftButton, {}, at);
    QTest::mouseDClick(down, Qt::LeftButton, {}, at);
    QTest::mouseRelease(down, Qt::LeftButton, {}, at);
    // Two steps from row 1 end on row 3; if the double click were lost, row 2 would be active.
    EXPECT_EQ(w->SPR->activeRow(), 3);
    EXPECT_EQ(w->분류명->text(), u("세트＆특가"));

}

TEST_F(MenuCategoryWindowTest, OrderCommandNeedsTwoRowsAndReloadsOnce) {
    // With a single category there is nothing to reorder, so the command answers with a message
    // and opens no dialog.
    server.withStore([](FakeStore& s) { CatalogueOf(s).categories.resize(1); });
    w = open();
    press(7);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("대상이 없습니다!")});
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::None);
    EXPECT_TRUE(dialogs.isEmpty());
    UnloadForm<frm메뉴설정_대분류>();
    QCoreApplication::processEvents();

    server.withStore([](FakeStore& s) { CatalogueOf(s) = FakeCatalogue(); });
    w = open();
    clickRow(2);
    // The dialog closed by its label: nothing sent, the grid reloaded once, the fields kept.
    SetMenuDialogRunner([this](QDialog* d) {
        dialogs << d->objectName();
        d->show();
        QTest::mouseClick(static_cast<MenuOrderDialog*>(d)->lblTerminate, Qt::LeftButton);
    });
    press(7);
    EXPECT_EQ(dialogs, QStringList{u("frm메뉴설정_대분류_순서변경")});
    EXPECT_EQ(server.requestCount("/Admin/categorysortedit.php"), 0);
    // The load made by open() was cleared from the log, so this one is the reload after the dialog
    // closed.
    EXPECT_EQ(server.requestCount("/Admin/categoryloading.php"), 1);
    EXPECT_EQ(w->분류명->text(), u("음료"));
    EXPECT_FALSE(FormLoaded<frm메뉴설정_대분류_순서변경>());
}

}  // namespace frm_menu_category_test

namespace frm_menu_category_test {

// From the editor: the category window adds a category and puts the categories in a new
// order, the item-order dialog reorders the items of a tab, and the tabs and tiles follow.
TEST_F(MenuCategoryWindowTest, EditorTabsAndTilesFollowTheWindows) {
    main->TopCMD_Click(5);
    ASSERT_TRUE(FormLoaded<frm메뉴설정>());
    frm메뉴설정* editor = Form<frm메뉴설정>();
    const auto tabs = [&] {
        QStringList out;
        // Tab buttons without a category have no text and are skipped.
        for (PanelButton* t : editor->ssrMenuTitle)
            if (!t->text().isEmpty()) out << t->text();
        return out;
    };
    EXPECT_EQ(tabs(), (QStringList{u("분식"), u("음료"), u("세트＆특가")}));

    // One runner serves both dialogs and is entered twice: command 7 of the category window opens
    // the order dialog while the outer call is still running. The cast tells the two apart.
    SetMenuDialogRunner([this](QDialog* d) {
        dialogs << d->objectName();
        d->show();
        if (auto* order = dynamic_cast<frm메뉴설정_대분류_순서변경*>(d)) {
            // The new category sits last, in row 4; order number 0 in column 3 puts it ahead of
            // the rest.
            order->SPR->setText(3, 4, u("0"));  // the new category first
            order->CMD_Click(0);
            return;
        }
        w = static_cast<frm메뉴설정_대분류*>(d);
        w->분류명->setText(u("주류"));
        w->CMD_Click(1);
        w->CMD_Click(7);
        QTest::mouseClick(w->lblTerminate, Qt::LeftButton);
    });
    editor->CMD_Click(3);
    EXPECT_EQ(dialogs, (QStringList{u("frm메뉴설정_대분류"), u("frm메뉴설정_대분류_순서변경")}));
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    EXPECT_EQ(tabs(), (QStringList{u("주류"), u("분식"), u("음료"), u("세트＆특가")}));
    // The window is unloaded by now, so w must not be used from here on.
    EXPECT_FALSE(FormLoaded<frm메뉴설정_대분류>());

    // The items of "분식" in reverse order.
    editor->ssrMenuTitle_Click(1);
    ASSERT_EQ(editor->sspMenuTitle->text(), u("분식"));
    // The tag is copied because the tiles are filled again after the reordering; it follows the
    // item, not the tile.
    const QString first = editor->sspMenu[0]->tag;
    SetMenuDialogRunner([this](QDialog* d) {
        dialogs << d->objectName();
        d->show();
        auto* order = static_cast<frm메뉴설정_순서변경*>(d);
        EXPECT_EQ(order->lblTitle->text(), u("[ 분식 ] 순서변경"));
        // Number 9 sorts the first item behind the second, so its tag moves from tile 0 to tile 1.
        order->SPR->setText(3, 1, u("9"));
        order->CMD_Click(0);
    });
    editor->CMD_Click(5);
    EXPECT_EQ(editor->sspMenuTitle->text(), u("분식"));
    EXPECT_EQ(editor->sspMenu[1]->tag, first);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

}  // namespace frm_menu_category_test
