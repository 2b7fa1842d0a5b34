/*
 * Exercises the recommended-menus window against the record kept by the fake server. SPR[0] holds
 * the recommended items and SPR[1] the candidates; a click in column 5 moves an item out of one
 * list into the other and saves at once. Commands 0 and 1 only move the active row, 2 and 3 save,
 * and 4 loads the record again. A save that goes through is followed by a load, so the tests
 * compare both the stored record and the grids refilled from it.
 */
#include "catalogue/catalogue_tables.h"
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "fake_server/endpoints_recommended.h"
#include "fake_server/fake_server.h"
#include "menu_settings/menu_editor_fixture.h"
#include "menu_settings/ui/frm_menu_recommended.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "menu_settings/ui/window_frame.h"
#include "support/during_request.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace frm_menu_recommended_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class RecommendedMenusTest : public MenuEditorFixture {
protected:
    void SetUp() override {
        MenuEditorFixture::SetUp();
        // The window takes its candidates and the names of recommended items from the client's
        // catalogue, so categories and items are read before it opens.
        Read_대분류_전체();
        Read_메뉴(u("전체"));
    }
    void TearDown() override {
        UnloadForm<frm메뉴설정_추천메뉴>();
        MenuEditorFixture::TearDown();
    }
    // Requests are cleared before show, so the window's own first load is counted: loads() is 1
    // right after opening and 2 after one save.
    frm메뉴설정_추천메뉴* open() {
        server.clearRequests();
        auto* d = Form<frm메뉴설정_추천메뉴>();
        d->m_FirstActivated = true;
        d->show();
        return d;
    }
    // Has to run before open() or a reload to be seen, since the window shows the record as it was
    // when loaded.
    void record(const std::function<void(FakeRecommended&)>& change) {
        server.withStore([&](FakeStore& s) { change(FakeRecommended::of(s)); });
    }
    // Hands out a copy, so the checks run after the access to the store has ended.
    FakeRecommended stored() {
        FakeRecommended r;
        server.withStore([&](FakeStore& s) { r = FakeRecommended::of(s); });
        return r;
    }
    // Grid texts count rows from 1 while isRowHidden counts from 0, hence the row - 1.
    static QStringList column(const Grid* g, int col, bool visibleOnly = false) {
        QStringList out;
        for (int row = 1; row <= g->maxRows(); ++row)
            if (!visibleOnly || !g->isRowHidden(row - 1)) out << g->text(col, row);
        return out;
    }
    int saves() const { return server.requestCount("/Admin/recommendMenuEdit.php"); }
    int loads() const { return server.requestCount("/Admin/recommendMenuLoading.php"); }
    QStringList shownTexts() const { return boxes.box.texts(); }
};

TEST_F(RecommendedMenusTest, LoadShowsTheRecordAndHidesItsCandidates) {
    record([](FakeRecommended& r) {
        r.yn = "N";
        r.tabletview = "2";
        r.list = "<a>201</a><a>0101</a>";
    });
    auto* d = open();
    EXPECT_FALSE(d->추천메뉴사용->isChecked());
    EXPECT_EQ(d->대분류명->text(), u("추천메뉴"));
    EXPECT_EQ(d->태블릿보기->currentText(), u("4x2"));
    EXPECT_EQ(column(d->SPR[0], 1), (QStringList{u("201"), u("0101")}));
    // The lookup compares text: "0101" finds no item; the hiding compares numbers.
    EXPECT_EQ(column(d->SPR[0], 3), (QStringList{u("콜라"), QString()}));
    const QStringList shown = column(d->SPR[1], 1, true);
    // Hidden through "0101", which equals 101 as a number although its own row in the list found
    // no name.
    EXPECT_FALSE(shown.contains(u("101")));
    EXPECT_FALSE(shown.contains(u("201")));
    EXPECT_TRUE(shown.contains(u("102")));
    // A candidate that is already recommended is marked red in the name column besides being
    // hidden.
    EXPECT_EQ(d->SPR[1]->cellFore(3, d->SPR[1]->findRow(1, u("101"))), QColor(255, 0, 0));
    EXPECT_EQ(d->cob대분류->itemText(0), u("전체"));
    EXPECT_TRUE(d->isEnabled());
    EXPECT_EQ(d->size(), QSize(850, 710));
}

TEST_F(RecommendedMenusTest, SaveChecksStopTheSave) {
    // Neither value matches an entry of the layout box, so nothing is selected and the save must
    // ask for a choice first.
    for (const char* layout : {"0", ""}) {
        record([&](FakeRecommended& r) { r.tabletview = layout; });
        auto* d = open();
        EXPECT_EQ(d->태블릿보기->currentIndex(), -1);
        d->CMD_Click(3);
        EXPECT_EQ(saves(), 0);
        EXPECT_EQ(shownTexts().value(0), u("태블릿보기를 선택해주세요!"));
        boxes.box.reset();
        // Unloaded so that the next layout is read by a fresh window.
        UnloadForm<frm메뉴설정_추천메뉴>();
    }

    // A title of blanks: the add stays in both grids, nothing is sent.
    record([](FakeRecommended& r) { r.tabletview = "1"; });
    auto* d = open();
    d->대분류명->setText(u("   "));
    const int row = d->SPR[1]->findRow(1, u("102"));
    // The grids are changed before the save makes its checks, so a refused save leaves 102
    // recommended on screen but not on the server.
    d->SPR_Click(1, 5, row);
    EXPECT_EQ(shownTexts(), QStringList{u("대분류명을 입력해주세요!")});
    // The blanks are trimmed away in the box itself, not only for the check.
    EXPECT_EQ(d->대분류명->text(), QString());
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(column(d->SPR[0], 1), (QStringList{u("101"), u("201"), u("102")}));
    EXPECT_TRUE(d->SPR[1]->isRowHidden(row - 1));
}

TEST_F(RecommendedMenusTest, AddAndRemoveSaveAndReload) {
    auto* d = open();
    d->SPR_Click(1, 5, d->SPR[1]->findRow(1, u("102")));
    EXPECT_EQ(saves(), 1);
    // One load from opening and one after the save.
    EXPECT_EQ(loads(), 2);
    EXPECT_EQ(stored().list, "<a>101</a><a>201</a><a>102</a>");
    EXPECT_EQ(column(d->SPR[0], 3), (QStringList{u("떡볶이"), u("콜라"), u("김밥")}));
    EXPECT_FALSE(column(d->SPR[1], 1, true).contains(u("102")));

    // A word search hides 떡볶이's candidate too; removing 떡볶이 shows it again.
    d->txt단어검색->setText(u("김"));
    QTest::keyClick(d->txt단어검색, Qt::Key_Return);  // Enter in the word box searches
    // The box empties itself after the search, ready for the next word.
    EXPECT_EQ(d->txt단어검색->text(), QString());
    EXPECT_EQ(column(d->SPR[1], 3, true), QStringList{});  // 김밥 is recommended
    // Row 1 is 떡볶이, number 101, so the stored list keeps 201 and 102.
    d->SPR_Click(0, 5, 1);
    EXPECT_EQ(stored().list, "<a>201</a><a>102</a>");
    const int at = d->SPR[1]->findRow(1, u("101"));
    EXPECT_FALSE(d->SPR[1]->isRowHidden(at - 1));
    // The red mark goes together with the hiding, so the item looks like any other candidate
    // again.
    EXPECT_EQ(d->SPR[1]->cellFore(3, at), QColor(0, 0, 0));
    EXPECT_EQ(column(d->SPR[0], 1), (QStringList{u("201"), u("102")}));

    // Clicks on headings, empty area and other columns change nothing.
    d->SPR_Click(1, 3, 1);
    // Row 0 is the heading.
    d->SPR_Click(0, 5, 0);
    // Row 9 lies below the last filled row.
    d->SPR_Click(0, 5, 9);
    // Just the add and the removal above were saved.
    EXPECT_EQ(saves(), 2);
}

TEST_F(RecommendedMenusTest, MovesAndOrderSave) {
    record([](FakeRecommended& r) { r.list = "<a>101</a><a>201</a><a>102</a>"; });
    auto* d = open();
    Grid* list = d->SPR[0];
    d->SPR_Click(0, 3, 1);
    // Row 1 has nothing above it, so the order must stay as it is.
    d->CMD_Click(0);  // ▲ on row 1
    d->SPR_Click(0, 3, 3);
    d->CMD_Click(1);  // ▼ on the last row
    EXPECT_EQ(column(list, 1), (QStringList{u("101"), u("201"), u("102")}));
    // A double click on ▲ moves twice.
    QTest::mouseClick(d->CMD[0], Qt::LeftButton);
    // 102 goes from row 3 to row 2 with the first click and to row 1 with the second; a button
    // that ignored the double click would leave it in row 2.
    QTest::mouseDClick(d->CMD[0], Qt::LeftButton);
    QTest::mouseRelease(d->CMD[0], Qt::LeftButton);
    EXPECT_EQ(column(list, 1), (QStringList{u("102"), u("101"), u("201")}));
    // The active row follows the moved item, which is what lets the second click and the ▼ below
    // act on the same item.
    EXPECT_EQ(list->activeRow(), 1);
    d->CMD_Click(1);
    EXPECT_EQ(column(list, 1), (QStringList{u("101"), u("102"), u("201")}));
    // Moves change only the grid; the new order reaches the server with command 2.
    EXPECT_EQ(saves(), 0);
    d->CMD_Click(2);
    EXPECT_EQ(stored().list, "<a>101</a><a>102</a><a>201</a>");
    EXPECT_EQ(loads(), 2);
}

TEST_F(RecommendedMenusTest, EmptyRecordAndTitleEscape) {
    record([](FakeRecommended& r) {
        r.list.clear();
        r.title = "A&B";
    });
    auto* d = open();
    EXPECT_EQ(d->SPR[0]->maxRows(), 0);
    d->CMD_Click(3);
    ASSERT_EQ(saves(), 1);
    FakeRequest save;
    for (const FakeRequest& r : server.requests())
        if (r.path == "/Admin/recommendMenuEdit.php") save = r;
    // An empty list is a valid record: the field is still sent, with nothing after the equals
    // sign.
    EXPECT_TRUE(QString::fromStdString(save.rawBody).endsWith(u("&recommendMenuTXT=")));
    // The ampersand comes back in its full-width form after the first save.
    EXPECT_EQ(d->대분류명->text(), u("A＆B"));
    d->CMD_Click(3);
    d->CMD_Click(2);
    // Saving twice more leaves the title alone, so the replacement does not pile up.
    EXPECT_EQ(d->대분류명->text(), u("A＆B"));
    EXPECT_EQ(saves(), 3);
}

TEST_F(RecommendedMenusTest, AFailedLoadSavesNothing) {
    record([](FakeRecommended& r) { r.failLoads = true; });
    auto* d = open();
    EXPECT_EQ(d->SPR[0]->maxRows(), 0);
    // After a failed load the window does not know the stored list, and saving its empty grid
    // would wipe that list. Both the add and the save are therefore refused, each with its own
    // box.
    d->SPR_Click(1, 5, 1);
    d->CMD_Click(3);
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(shownTexts(), (QStringList{u("저장실패, 잠시후 다시 이용해주세요."), u("저장실패, 잠시후 다시 이용해주세요.")}));

    // Once a load succeeds, a save answered with an error page may have been stored all the
    // same: staff are told so and the record is reloaded.
    record([](FakeRecommended& r) {
        r.failLoads = false;
        r.failSaves = true;
    });
    // A successful load lifts the refusal, so the next save goes out.
    d->CMD_Click(4);
    boxes.box.reset();
    // Counted here because the failed load and the retry already took place.
    const int before = loads();
    d->CMD_Click(3);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(shownTexts(), QStringList{u("저장 결과를 확인하지 못했습니다. 추천메뉴를 다시 불러옵니다.")});
    EXPECT_EQ(loads(), before + 1);
    // In this case the fake stored nothing, which the client cannot tell from the error page.
    EXPECT_EQ(stored().saves, 0);
}

TEST_F(RecommendedMenusTest, ClicksDuringASlowSaveSendNothing) {
    auto* d = open();
    int refusedDuringWait = 0;
    // The block runs while the save's request is under way, the moment when further clicks could
    // send a second save.
    DuringRequest(server, "/Admin/recommendMenuEdit.php", [&] {
        EXPECT_TRUE(d->waiting());
        // Each of these three would save if it were accepted.
        d->SPR_Click(1, 5, d->SPR[1]->findRow(1, u("104")));
        d->SPR_Click(0, 5, 1);
        d->CMD_Click(3);
        ++refusedDuringWait;
    });
    d->SPR_Click(1, 5, d->SPR[1]->findRow(1, u("102")));
    // Shows that the block ran at all; without it the counts below would pass with nothing tested.
    EXPECT_EQ(refusedDuringWait, 1);
    EXPECT_EQ(saves(), 1);
    // Just the first click's item was added, and 101 was not removed.
    EXPECT_EQ(stored().list, "<a>101</a><a>201</a><a>102</a>");
}

TEST_F(RecommendedMenusTest, OpenedFromTheEditor) {
    main->show();
    main->resize(1100, 760);
    main->TopCMD_Click(5);
    auto* w = Form<frm메뉴설정>();
    bool shaded = false;
    SetMenuDialogRunner([&](QDialog* dialog) {
        auto* d = dynamic_cast<frm메뉴설정_추천메뉴*>(dialog);
        ASSERT_TRUE(d);
        // Recorded inside the runner, because the editor is shaded only while the dialog is up.
        shaded = w->picShadow->isVisible();
        d->show();
        d->SPR_Click(1, 5, d->SPR[1]->findRow(1, u("102")));
        const QString folder = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(d->grab().save(QDir(folder).filePath(u("recommended_menus.png"))));
            EXPECT_TRUE(main->grab().save(QDir(folder).filePath(u("recommended_menus_editor.png"))));
        }
        QTest::mouseClick(d->lblTerminate, Qt::LeftButton);
    });
    server.clearRequests();
    w->CMD_Click(14);
    SetMenuDialogRunner(nullptr);
    EXPECT_TRUE(shaded);
    EXPECT_FALSE(w->picShadow->isVisible());
    EXPECT_EQ(saves(), 1);
    // The editor unloads the dialog after it closes, so the next opening starts afresh.
    EXPECT_FALSE(FormLoaded<frm메뉴설정_추천메뉴>());
}

}  // namespace frm_menu_recommended_test
