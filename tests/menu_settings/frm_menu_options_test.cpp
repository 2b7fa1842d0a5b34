/*
 * Drives the option-groups dialog by its fields and commands, first alone and then opened from the
 * editor. A group travels as one string split by ◈: Y or N, the title, the minimum count, then
 * pairs of option name and price. The fixture gives the dialog five such strings and pointers to
 * its own members, and the tests read the applied strings and the result kind back there. The last
 * test follows an edit through to the request the fake server receives.
 */
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "fake_server/fake_server.h"
#include "menu_settings/menu_editor_fixture.h"
#include "menu_settings/ui/frm_menu_options.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "menu_settings/ui/window_frame.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace frm_menu_options_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// With KV_SCREENSHOT_DIR set, the window as it stands is saved there.
void SaveScreenshot(QWidget* window, const char* name) {
    const QString folder = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(u(name))));
}

// The dialog as the editor opens it, answering into the members here.
class OptionGroupsDialogTest : public TempProgramFolder {
protected:
    // The form holds pointers into this fixture, so it is unloaded before the fixture goes away.
    void TearDown() override {
        UnloadForm<frm메뉴설정_옵션메뉴>();
        TempProgramFolder::TearDown();
    }
    frm메뉴설정_옵션메뉴* open(const std::array<QString, 5>& groups) {
        editorGroups = groups;
        // Neither result leaves -1: applying writes 1 and any other close tested here writes 0, so
        // a dialog that wrote nothing would be noticed.
        kind = -1;
        auto* d = Form<frm메뉴설정_옵션메뉴>();
        d->m_OptionMenu = groups;
        d->m_resultGroups = &editorGroups;
        d->m_resultKind = &kind;
        d->m_FirstActivated = true;
        d->show();
        return d;
    }
    std::array<QString, 5> editorGroups;
    long kind = -1;
};

TEST_F(OptionGroupsDialogTest, ShowsAndAppliesTheGroups) {
    QString many = u("N◈많음◈0");
    // 25 options go past the 20 rows a short group gets, so the grid has to grow.
    for (int i = 1; i <= 25; ++i) many += u("◈옵션") + QString::number(i) + u("◈") + QString::number(i * 100);
    auto* d = open({u("N◈토핑◈2◈치즈◈500◈햄◈1000"), u("Y◈맛◈1◈순한맛◈0"), u("N◈사리◈0◈x</subnum>y◈1500"), many, QString()});
    EXPECT_TRUE(d->선택_사용[0]->isChecked());
    EXPECT_FALSE(d->선택_필수사용[0]->isChecked());
    EXPECT_EQ(d->선택_타이틀[0]->text(), u("토핑"));
    EXPECT_EQ(d->선택_최소갯수[0]->text(), u("2"));
    EXPECT_EQ(d->MenuL[0]->text(1, 2), u("햄"));
    EXPECT_EQ(d->MenuL[0]->displayText(2, 2), u("1,000"));
    EXPECT_EQ(d->MenuL[0]->maxRows(), 20);
    // Everything up to the end of the tag is dropped from the stored name: "x", the tag, then "y"
    // is shown as "y".
    EXPECT_EQ(d->MenuL[2]->text(1, 1), u("y"));
    EXPECT_EQ(d->MenuL[3]->maxRows(), 25);
    // An empty group opens marked as required with a minimum of 0.
    EXPECT_TRUE(d->선택_필수사용[4]->isChecked());
    EXPECT_EQ(d->선택_최소갯수[4]->text(), u("0"));
    EXPECT_EQ(d->windowTitle(), u("옵션메뉴 수정"));
    EXPECT_EQ(d->size(), QSize(1000, 630));

    // Group 2 required with minimum 3; group 5 typed in rows 2 and 5, a price with a
    // separator and one left empty, the separator and markup characters in names.
    d->선택_최소갯수[1]->setText(u("3"));
    d->선택_타이틀[4]->setText(u("추가<1>"));
    // The empty group opened as required, so this choice is what makes its applied string begin
    // with N.
    d->선택_사용[4]->setChecked(true);
    d->MenuL[4]->setText(1, 2, u("치◈즈"));
    d->MenuL[4]->setText(2, 2, u("1,500"));
    d->MenuL[4]->setText(1, 5, u("햄"));
    d->CMD_Click(0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(editorGroups[0], u("N◈토핑◈2◈치즈◈500◈햄◈1000"));
    // The typed 3 does not survive: a required group is applied with a minimum of 1.
    EXPECT_EQ(editorGroups[1], u("Y◈맛◈1◈순한맛◈0"));
    EXPECT_EQ(editorGroups[2], u("N◈사리◈0◈y◈1500"));
    EXPECT_EQ(editorGroups[3], many);
    // Rows 2 and 5 close up into the first two pairs, "1,500" loses its separator and the empty
    // price becomes 0. The angle brackets and ◈ in names turn into look-alikes, so they cannot
    // split the string or the later markup.
    EXPECT_EQ(editorGroups[4], u("N◈추가＜1＞◈0◈치◇즈◈1500◈햄◈0"));
    EXPECT_TRUE(d->isHidden());
}

TEST_F(OptionGroupsDialogTest, ClearedTitleAndAllEmpty) {
    auto* d = open({u("Y◈맛◈1◈순한맛◈0"), {}, {}, {}, {}});
    // Without a title the whole group is applied as an empty string, although its option row is
    // still in the grid.
    d->선택_타이틀[0]->clear();
    d->CMD_Click(0);
    EXPECT_EQ(kind, 1);
    for (const QString& g : editorGroups) EXPECT_EQ(g, QString());
}

TEST_F(OptionGroupsDialogTest, EveryOtherCloseAppliesNothing) {
    const std::array<QString, 5> before{u("Y◈맛◈1◈순한맛◈0"), {}, {}, {}, {}};
    for (int way = 0; way < 3; ++way) {
        auto* d = open(before);
        // The edit is there so that a wrongly applied close would show up in the groups.
        d->선택_타이틀[0]->setText(u("바뀜"));
        if (way == 0) QTest::mouseClick(d->lblTerminate, Qt::LeftButton);
        if (way == 1) QTest::keyClick(d, Qt::Key_Escape);
        if (way == 2) d->close();
        EXPECT_EQ(kind, 0) << way;
        EXPECT_EQ(editorGroups, before) << way;
        UnloadForm<frm메뉴설정_옵션메뉴>();
    }
}

TEST_F(OptionGroupsDialogTest, EnterMovesOnExceptInTheGrids) {
    auto* d = open({});
    d->activateWindow();
    d->선택_타이틀[0]->setFocus();
    QTest::keyClick(d->선택_타이틀[0], Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), d->선택_타이틀[0]);
    d->MenuL[0]->setFocus();
    // Return in a grid must not reach a button that would close the dialog.
    QTest::keyClick(d->MenuL[0], Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
}

class OptionGroupsFromEditorTest : public MenuEditorFixture {};

TEST_F(OptionGroupsFromEditorTest, AnApplyOnAChosenItemSavesIt) {
    main->show();
    main->resize(1100, 760);
    main->TopCMD_Click(5);
    auto* w = Form<frm메뉴설정>();
    w->sspMenu_Click(0);
    ASSERT_EQ(w->AN->text(), u("101"));
    server.clearRequests();
    // The runner takes the place of the modal run, so the edit and the apply happen inside
    // CMD_Click(4) before the editor looks at the result.
    SetMenuDialogRunner([](QDialog* dialog) {
        auto* d = dynamic_cast<frm메뉴설정_옵션메뉴*>(dialog);
        ASSERT_TRUE(d);
        d->show();
        EXPECT_EQ(d->선택_타이틀[0]->text(), u("크기"));
        // The item already has two options, so row 3 is the first free one.
        d->MenuL[0]->setText(1, 3, u("특대"));
        d->MenuL[0]->setText(2, 3, u("2,000"));
        SaveScreenshot(d, "option_groups.png");
        d->CMD_Click(0);
    });
    w->CMD_Click(4);
    SetMenuDialogRunner(nullptr);
    ASSERT_EQ(server.requestCount("/Admin/menuaddedit.php"), 1);
    FakeRequest edit;
    for (const FakeRequest& r : server.requests())
        if (r.path == "/Admin/menuaddedit.php") edit = r;
    // The flag Y goes out as both yn and nooption, and the price typed as "2,000" goes out as
    // 2000.
    EXPECT_EQ(edit.qfield("add1"),
              u("<menuadd1><yn>Y</yn><nooption>Y</nooption><field>크기</field><mincount>1</mincount>"
                "<subtitle>곱빼기</subtitle><subprice>1000</subprice><subtitle>보통</subtitle><subprice>0</subprice>"
                "<subtitle>특대</subtitle><subprice>2000</subprice></menuadd1>"));
    EXPECT_EQ(w->m_Ret_옵션메뉴_kind, 1);
    SaveScreenshot(main, "option_groups_saved.png");
}

}  // namespace frm_menu_options_test
