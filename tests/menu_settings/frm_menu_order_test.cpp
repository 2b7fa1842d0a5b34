/*
 * Checks the two ordering dialogs, one for categories and one for the items of a category. A test
 * types order numbers into column 3 and presses save; the dialog sorts its rows by them and sends
 * the whole list in the "tests" field, categories by name and items by number. Results are read
 * from the grid, from the recorded request and from a fresh read of the catalogue. Each dialog
 * lists what the client last read, so the catalogue has to be read before the dialog opens.
 */
#include "catalogue/catalogue_tables.h"
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "catalogue/nuv_escape.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "fake_server/catalogue_sample.h"
#include "menu_settings/menu_editor_fixture.h"
#include "menu_settings/ui/frm_menu_order.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "support/ended_background.h"

#include <QTest>

namespace frm_menu_order_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class MenuOrderDialogTest : public MenuEditorFixture {
protected:
    void TearDown() override {
        // Background work ends first, so none of it is still running while the forms are unloaded.
        EndBackgroundWork();
        UnloadForm<frm메뉴설정_대분류_순서변경>();
        UnloadForm<frm메뉴설정_순서변경>();
        SetMenuDialogRunner(nullptr);
        MenuEditorFixture::TearDown();
    }
    // Replaces the store's categories, numbered from 1 in the order given, and then reads them
    // into the client, because the change in the store alone would not reach the dialog.
    void setCategories(std::initializer_list<const char*> names) {
        server.withStore([&](FakeStore& s) {
            std::vector<FakeCategory> categories;
            int num = 1;
            for (const char* n : names) {
                FakeCategory c;
                c.num = std::to_string(num++);
                c.name = NuvEncodeAA(u(n)).toStdString();  // kept in the client's escape
                categories.push_back(c);
            }
            CatalogueOf(s).categories = categories;
        });
        Read_대분류_전체();
    }
    template <class T>
    T* open(const QString& category = QString()) {
        T* d = Form<T>();
        d->m_FirstActivated = true;
        // Compiled only for the items dialog, the one that takes a category.
        if constexpr (std::is_same_v<T, frm메뉴설정_순서변경>) d->m_분류 = category;
        d->show();
        // Cleared after show, so the tests count only what their own presses send.
        server.clearRequests();
        return d;
    }
    static QStringList column(const MenuOrderDialog* d, int col) {
        QStringList out;
        for (int r = 1; r <= d->SPR->maxRows(); ++r) out << d->SPR->text(col, r);
        return out;
    }
    // Fills the order column from row 1 down; rows beyond the given numbers keep the number they
    // had.
    static void type(MenuOrderDialog* d, std::initializer_list<const char*> orders) {
        int r = 1;
        for (const char* o : orders) d->SPR->setText(3, r++, u(o));
    }
    // The last matching request wins, which is what a test that presses save twice needs. With no
    // match the result is an empty string.
    QString sentList(const std::string& path) const {
        QString list;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) list = r.qfield("tests");
        return list;
    }
    // Builds the expected field: for R, P it gives R with 1, then P with 2, the position counting
    // from 1.
    static QString groups(std::initializer_list<const char*> keys) {
        QString out;
        int pos = 1;
        for (const char* k : keys)
            out += u("<change1>") + u(k) + u("</change1><change2>") + QString::number(pos++) + u("</change2>");
        return out;
    }
};

TEST_F(MenuOrderDialogTest, CategoriesSortedAndSentByName) {
    // A plus sign in a form body decodes to a space unless it is escaped, so "A+B" shows whether
    // names are escaped.
    setCategories({"P", "A+B", "R"});
    auto* d = open<frm메뉴설정_대분류_순서변경>();
    EXPECT_EQ(d->size(), QSize(680, 600));
    EXPECT_EQ(d->lblTitle->text(), u("대분류 순서변경"));
    EXPECT_EQ(d->SPR->columnHeading(2), u("메뉴"));
    // Widths are asked from column 0 while headings and texts count from 1, so 295 belongs to the
    // names.
    EXPECT_EQ(d->SPR->columnWidth(0), 50);
    EXPECT_EQ(d->SPR->columnWidth(1), 295);
    EXPECT_EQ(d->SPR->columnWidth(2), 60);
    EXPECT_EQ(column(d, 2), (QStringList{u("P"), u("A+B"), u("R")}));
    EXPECT_EQ(column(d, 3), (QStringList{u("1"), u("2"), u("3")}));

    // P gets 2, A+B gets 3 and R gets 1, so the sorted list is R, P, A+B.
    type(d, {"2", "3", "1"});
    d->CMD_Click(0);
    EXPECT_EQ(column(d, 2), (QStringList{u("R"), u("P"), u("A+B")}));
    // The "+" arrives as typed.
    EXPECT_EQ(sentList("/Admin/categorysortedit.php"), groups({"R", "P", "A+B"}));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->isVisible());
    // A new read shows that the server kept the order, not just the grid.
    Read_대분류_전체();
    ASSERT_EQ(g_Catalogue.g_CategoryTable.rowCount(), 3);
    EXPECT_EQ(g_Catalogue.g_CategoryTable.at(0, CategoryTable::Name), u("R"));
    EXPECT_EQ(g_Catalogue.g_CategoryTable.at(2, CategoryTable::Name), u("A+B"));
}

TEST_F(MenuOrderDialogTest, NumericSortFailureAndResend) {
    setCategories({"P", "Q", "R"});
    auto* d = open<frm메뉴설정_대분류_순서변경>();
    // As numbers 2 comes before 10, so Q leads; sorted as text, "10" would stay ahead of "2".
    type(d, {"10", "2", "30"});
    g_Shell.g_LoginPW = QStringLiteral("wrong");  // the server refuses
    d->CMD_Click(0);
    // Restored at once, so that the second press below can succeed.
    g_Shell.g_LoginPW = QStringLiteral("sample");
    EXPECT_EQ(column(d, 2), (QStringList{u("Q"), u("P"), u("R")}));
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_EQ(boxes.box.shown[0].text, u("수정에 실패했습니다!"));
    EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::None);
    // After a refusal the window stays open with its sorted rows and an enabled save command, so
    // staff can try again.
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->CMD[0]->isEnabled());

    // A second press sends the whole sorted list again.
    server.setForcedStatus(0);
    d->CMD_Click(0);
    EXPECT_EQ(server.requestCount("/Admin/categorysortedit.php"), 2);
    EXPECT_EQ(sentList("/Admin/categorysortedit.php"), groups({"Q", "P", "R"}));
    EXPECT_FALSE(d->isVisible());
}

// Categories go by their names: a list where the server's reply lost one is not sent, as it
// would order a category by a name it does not have.
TEST_F(MenuOrderDialogTest, ACategoryWhoseRecordCameNamelessStopsTheSave) {
    // An empty name, a blank and the bare separator all count as nameless.
    for (const char* lost : {"", " ", "◈"}) {
        setCategories({"P", lost, "R"});
        auto* d = open<frm메뉴설정_대분류_순서변경>();
        boxes.box.reset();
        type(d, {"3", "2", "1"});
        d->CMD_Click(0);
        EXPECT_EQ(boxes.box.texts(), QStringList{kNamelessCategoryOrderText}) << lost;
        EXPECT_EQ(server.requestCount("/Admin/categorysortedit.php"), 0) << lost;
        EXPECT_TRUE(d->isVisible());
        UnloadForm<frm메뉴설정_대분류_순서변경>();
    }
}

TEST_F(MenuOrderDialogTest, EmptyGridAndCloseLabel) {
    setCategories({});
    auto* d = open<frm메뉴설정_대분류_순서변경>();
    EXPECT_EQ(d->SPR->maxRows(), 0);
    d->CMD_Click(0);
    const std::vector<FakeRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    // The raw body is checked because sentList gives an equal empty string for a field that is
    // empty and for one that was not sent.
    EXPECT_TRUE(QString::fromStdString(sent[0].rawBody).endsWith(u("&tests=")));
    UnloadForm<frm메뉴설정_대분류_순서변경>();

    setCategories({"P", "Q"});
    d = open<frm메뉴설정_대분류_순서변경>();
    // Changed numbers that must be dropped when the window is closed by its label.
    type(d, {"2", "1"});
    QTest::mouseClick(d->lblTerminate, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(MenuOrderDialogTest, ItemsOfOneCategorySentByNumber) {
    Read_메뉴(u("전체"));
    auto* d = open<frm메뉴설정_순서변경>(u("세트＆특가"));
    EXPECT_EQ(d->lblTitle->text(), u("[ 세트＆특가 ] 순서변경"));
    EXPECT_EQ(column(d, 1), (QStringList{u("301"), u("302"), u("104")}));
    EXPECT_EQ(column(d, 3), (QStringList{u("1"), u("2"), u("3")}));
    // 301 gets 3, 302 gets 1 and 104 gets 2, which gives 302, 104, 301.
    type(d, {"3", "1", "2"});
    d->CMD_Click(0);
    EXPECT_EQ(sentList("/Admin/menusortedit.php"), groups({"302", "104", "301"}));
    EXPECT_FALSE(d->isVisible());
    // The whole menu is read again, and this category's rows must come in the saved order.
    Read_메뉴(u("전체"));
    QStringList order;
    for (const MenuTable::Row& r : g_Catalogue.g_MenuTable.rows())
        if (r[MenuTable::Category] == u("세트＆특가")) order << r[MenuTable::Num];
    EXPECT_EQ(order, (QStringList{u("302"), u("104"), u("301")}));

    // Another category lists only its own items, numbered from 1.
    UnloadForm<frm메뉴설정_순서변경>();
    d = open<frm메뉴설정_순서변경>(u("음료"));
    EXPECT_EQ(column(d, 1), QStringList{u("201")});
    EXPECT_EQ(column(d, 3), QStringList{u("1")});
}

}  // namespace frm_menu_order_test
