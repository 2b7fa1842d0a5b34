// Every number box and number grid column of the menu windows, tried with the same texts:
// what the request sends and what the box shows.
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/text_utils.h"
#include "common/ui/grid.h"
#include "fake_server/fake_server.h"
#include "menu_settings/menu_editor_fixture.h"
#include "menu_settings/ui/frm_menu_category.h"
#include "menu_settings/ui/frm_menu_options.h"
#include "menu_settings/ui/frm_menu_order.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "support/ended_background.h"
#include "support/typed_numbers.h"

#include <QCheckBox>
#include <QLineEdit>

#include <functional>
#include <string>
#include <tuple>

namespace menu_typed_number_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class MenuTypedNumbers : public MenuEditorFixture {
protected:
    // Background work ends first, so nothing still running reaches a window being unloaded; the
    // base fixture goes down last. The three windows are unloaded after each test, whichever of
    // them it opened.
    void TearDown() override {
        EndBackgroundWork();
        UnloadForm<frm메뉴설정_대분류>();
        UnloadForm<frm메뉴설정_옵션메뉴>();
        UnloadForm<frm메뉴설정_순서변경>();
        SetMenuDialogRunner(nullptr);
        MenuEditorFixture::TearDown();
    }
    frm메뉴설정* editor = nullptr;
};

TEST_F(MenuTypedNumbers, ItemEditorBoxes) {
    main->TopCMD_Click(5);
    editor = Form<frm메뉴설정>();
    // The per-person item with a maximum: every number box of the editor is open.
    const auto item = [this](QLineEdit* frm메뉴설정::*member) {
        // Each call clears the recorded requests and selects the item again, so a number read
        // afterwards cannot come from an earlier text. The member pointer picks the box, letting
        // one lambda serve all five.
        return [this, member] {
            server.clearRequests();
            editor->ssrMenuTitle_Click(2);
            editor->sspMenu_Click(2);
            // Guards the choice of item: with another item these two boxes might be closed, and
            // the tries would then prove nothing about them.
            EXPECT_EQ(editor->AN->text(), u("104"));
            EXPECT_TRUE(editor->최소갯수->isEnabled() && editor->최대수량->isEnabled());
            return editor->*member;
        };
    };
    const auto change = [this] { editor->CMD_Click(7); };
    const std::string path = "/Admin/menuaddedit.php";
    for (const auto& [name, member, field] : {std::tuple{"가격", &frm메뉴설정::가격, "price"},
                                              {"최소갯수", &frm메뉴설정::최소갯수, "mincount"},
                                              {"최대수량", &frm메뉴설정::최대수량, "maxCount"},
                                              {"첫주문수량", &frm메뉴설정::첫주문수량, "firstordermincount"},
                                              {"추가주문수량", &frm메뉴설정::추가주문수량, "plusordermincount"}})
        TryNumberBox({name, item(member), change, SentField(server, path, field)}, boxes.box);
}

TEST_F(MenuTypedNumbers, CategoryRates) {
    // A rate is a percentage up to 100, with at most two decimal places.
    const auto rate = [](const TypedNumberTry& t) {
        // 3,000 reads as 3000, over the limit, so it gets the empty expectation; the other texts
        // are judged as whole numbers.
        return std::string(t.typed) == "3,000" ? TypedNumberExpect{} : WholeNumberExpect(t);
    };
    // Declared outside the lambdas because box replaces the window on each call; the click lambda
    // holds a reference and so reaches the newest one.
    frm메뉴설정_대분류* w = nullptr;
    for (const auto& [name, member, field] : {std::tuple{"할인율", &frm메뉴설정_대분류::할인율, "discount"},
                                              {"적립율", &frm메뉴설정_대분류::적립율, "saving"}}) {
        // C++17 lambdas cannot capture a structured binding by name, hence the copy in member =
        // member.
        const auto box = [this, &w, member = member] {
            UnloadForm<frm메뉴설정_대분류>();
            w = Form<frm메뉴설정_대분류>();
            w->m_FirstActivated = true;
            w->show();
            w->SPR->setCurrentIndex(w->SPR->model()->index(0, 1));
            w->SPR_Click(2, 1);
            // Cleared only after the window is filled and the row clicked, so that SentField sees
            // just what the change sends.
            server.clearRequests();
            return w->*member;
        };
        TryNumberBox({name, box, [&w] { w->CMD_Click(2); }, SentField(server, "/Admin/categoryedit.php", field), rate},
                     boxes.box);
    }
}

TEST_F(MenuTypedNumbers, OptionPriceAndDisplayOrderColumns) {
    // The option groups hand the typed price back through ToNumber of the cell.
    for (const TypedNumberTry& t : kTypedNumberTries) {
        SCOPED_TRACE(std::string("option price: \"") + t.typed + "\"");
        UnloadForm<frm메뉴설정_옵션메뉴>();
        // Made anew for each text, so every try starts from the price 500. CMD_Click(0) writes the
        // result here through m_resultGroups.
        std::array<QString, 5> groups{u("Y◈맛◈1◈순한맛◈500")};
        long kind = -1;
        auto* d = Form<frm메뉴설정_옵션메뉴>();
        d->m_OptionMenu = groups;
        d->m_resultGroups = &groups;
        d->m_resultKind = &kind;
        d->m_FirstActivated = true;
        d->show();
        boxes.box.reset();
        TypeIntoCell(d->MenuL[0], 2, 1, u(t.typed));
        // Column 2 of row 1 is the price of 순한맛. A refused text has no t.number, and the cell then
        // shows 500 again.
        EXPECT_EQ(d->MenuL[0]->text(2, 1), t.number ? u(t.number) : u("500"));
        EXPECT_EQ(boxes.box.texts().contains(kTypedNumberRefused), !t.number);
        d->CMD_Click(0);
        EXPECT_EQ(groups[0], u("Y◈맛◈1◈순한맛◈") + (t.number ? u(t.number) : u("500")));
    }
    // The display order: the numbers typed sort the rows, whose positions are sent.
    Read_대분류_전체();
    Read_메뉴(u("전체"));
    for (const TypedNumberTry& t : kTypedNumberTries) {
        SCOPED_TRACE(std::string("display order: \"") + t.typed + "\"");
        UnloadForm<frm메뉴설정_순서변경>();
        auto* d = Form<frm메뉴설정_순서변경>();
        d->m_분류 = u("분식");
        d->m_FirstActivated = true;
        d->show();
        ASSERT_EQ(d->SPR->maxRows(), 2);
        boxes.box.reset();
        TypeIntoCell(d->SPR, 3, 1, u(t.typed));
        // A refused text leaves the row its former number 1. No save is clicked here, so this loop
        // checks the cell and the message box alone.
        EXPECT_EQ(d->SPR->text(3, 1), t.number ? u(t.number) : u("1"));
        EXPECT_EQ(boxes.box.texts().contains(kTypedNumberRefused), !t.number);
    }
}

}  // namespace menu_typed_number_test
