/*
 * Runs the commands of the menu editor by number and checks what each one sends, shows, logs and
 * reloads. The fixture opens the editor in the main window and puts recorders in the place of
 * dialogs, the file chooser and message boxes, so a command runs to its end without a user. Edits
 * follow one path: fields are filled or a tile is clicked, the command sends its request, and the
 * tiles are filled again from a new load. A clear refusal keeps the fields and loads nothing,
 * while an error status leaves the outcome unknown and makes the editor ask the server again.
 */
#include "catalogue/catalogue_tables.h"
#include "common/log.h"
#include "common/server_request.h"
#include "common/timing.h"
#include "common/ui/click_label.h"
#include "common/ui/file_dialog.h"
#include "common/ui/grid.h"
#include "common/url_opener.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/endpoints_printing.h"
#include "fake_server/fake_server.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/frm_menu_category.h"
#include "menu_settings/ui/menu_dialogs.h"
#include "printing/printer_settings.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"
#include "support/typed_numbers.h"
#include "menu_settings/menu_editor_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

namespace frm_menu_settings_commands_test {

QString u(const char* s) { return QString::fromUtf8(s); }

class MenuEditorCommandsTest : public MenuEditorFixture {
protected:
    void SetUp() override {
        MenuEditorFixture::SetUp();
        QDir().mkpath(g_Shell.g_MenuImageFolder);
        // Records the dialog's name and returns at once, which the editor sees as a dialog closed
        // without an answer.
        SetMenuDialogRunner([this](QDialog* d) { dialogs << d->objectName(); });
        SetOpenDialogHandler([this](const OpenDialogRequest& r) {
            chooserFilters << r.filter;
            // An empty path, the value a test starts with, counts as a cancelled choice.
            return chosenFile;
        });
        main->TopCMD_Click(5);
        // Stops the test here when the editor did not open, before w is used.
        ASSERT_TRUE(FormLoaded<frm메뉴설정>());
        w = Form<frm메뉴설정>();
        // Opening the editor sends requests of its own; clearing them lets each test count from
        // zero.
        server.clearRequests();
    }
    void TearDown() override {
        // Background work ends before the runner and the window it may still use are taken away.
        EndBackgroundWork();
        SetMenuDialogRunner(nullptr);
        MenuEditorFixture::TearDown();
    }
    QString mainLog() { return readAll(QFileInfo(LogFilePath(QString())).fileName()); }
    // A tile without an item has an empty tag and is left out, so the list holds just the item
    // numbers on the page.
    QStringList tileTags() const {
        QStringList out;
        for (PanelButton* t : w->sspMenu)
            if (!t->tag.isEmpty()) out << t->tag;
        return out;
    }
    // The state for a new item: add is possible, change and delete are not.
    bool adding() const { return w->CMD[6]->isEnabled() && !w->CMD[7]->isEnabled() && !w->CMD[8]->isEnabled(); }
    QString picture(const char* name) const { return QDir(g_Shell.g_MenuImageFolder).filePath(u(name)); }
    // Writes a plain picture of the given size into the test's own folder, so that scaling can be
    // checked from known dimensions.
    QString writePicture(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(0, 90, 200));
        const QString file = path(u("chosen.png"));
        EXPECT_TRUE(image.save(file));
        return file;
    }
    FakeRequest lastRequest(const std::string& path) const { return server.lastRequest(path); }

    frm메뉴설정* w = nullptr;
    QStringList dialogs;
    QString chosenFile;
    QStringList chooserFilters;
};

TEST_F(MenuEditorCommandsTest, AddChangeAndDeleteShowInTheReloadedTiles) {
    ASSERT_EQ(tileTags(), (QStringList{u("101"), u("102")}));
    w->상품명->setText(u("순대"));
    // Typed with a separator, as staff may do; the tile shows the same amount again after the
    // reload.
    w->가격->setText(u("4,000"));
    w->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts(), QStringList{});
    EXPECT_EQ(server.requestCount("/Admin/menuadd.php"), 1);
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 1);
    // 500 is the number the fake server gave to the new item.
    ASSERT_EQ(tileTags(), (QStringList{u("101"), u("102"), u("500")}));
    EXPECT_EQ(w->sspMenu[2]->text(), u("순대\n4,000"));
    EXPECT_EQ(w->상품명->text(), QString());  // ready for a new item
    // A finished add returns to the state for a new item, not to the one just added.
    EXPECT_TRUE(adding());
    EXPECT_TRUE(w->CMD[6]->isEnabled());

    // Change: the loaded item, a new price, confirmed.
    w->sspMenu_Click(2);
    EXPECT_EQ(w->AN->text(), u("500"));
    EXPECT_EQ(w->상품명2->text(), u("순대"));  // the name stood in for the empty display name
    w->가격->setText(u("4500"));
    // The one queued No goes to the next question; the press after it finds no queued answer and
    // the change is carried out.
    boxes.box.answers = {MsgResult::No};
    w->CMD_Click(7);
    EXPECT_EQ(server.requestCount("/Admin/menuaddedit.php"), 0);
    // Declining keeps the item loaded, so the change can be pressed again without choosing the
    // tile anew.
    EXPECT_EQ(w->AN->text(), u("500"));
    w->CMD_Click(7);
    ASSERT_EQ(server.requestCount("/Admin/menuaddedit.php"), 1);
    // The item number is the third field, after the ID and the password.
    EXPECT_EQ(lastRequest("/Admin/menuaddedit.php").fields[2], (std::pair<std::string, std::string>{"number", "500"}));
    EXPECT_EQ(w->sspMenu[2]->text(), u("순대\n4,500"));
    // A change also ends in the state for a new item, which is why the tile is clicked again
    // before the delete.
    EXPECT_TRUE(adding());

    // Delete, declined and then confirmed.
    w->sspMenu_Click(2);
    boxes.box.answers = {MsgResult::No};
    w->CMD_Click(8);
    EXPECT_EQ(server.requestCount("/Admin/menuadddelete.php"), 0);
    w->CMD_Click(8);
    // The whole body is compared, so an extra or reordered field would fail as well.
    EXPECT_EQ(lastRequest("/Admin/menuadddelete.php").rawBody, "ID=sample&PassWord=sample&number=500");
    EXPECT_EQ(tileTags(), (QStringList{u("101"), u("102")}));
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("메뉴를 수정하시겠습니까?"), u("메뉴를 수정하시겠습니까?"),
                                              u("메뉴를 삭제하시겠습니까?"), u("메뉴를 삭제하시겠습니까?")}));
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(MenuEditorCommandsTest, AnItemWithStoredSoldOutTimesOutsideTheListsOpensEditsAndSaves) {
    // 김밥: sold out with an empty start minute and end hour and an end minute of 30.
    w->sspMenu_Click(1);
    ASSERT_EQ(w->AN->text(), u("102"));
    EXPECT_EQ(w->상품명->text(), u("김밥"));
    EXPECT_TRUE(w->매진사용->isChecked());
    EXPECT_EQ(w->매진시[0]->currentText(), u("오전 10시"));
    // Empty parts fall back to the first entry of their box.
    EXPECT_EQ(w->매진분[0]->currentIndex(), 0);
    EXPECT_EQ(w->매진시[1]->currentIndex(), 0);
    // The stored minute 30 has no entry in this list, so the box falls back to its first entry
    // too.
    EXPECT_EQ(w->매진분[1]->currentIndex(), 0);
    TypeOver(w->가격, u("3,500"));
    boxes.box.answers = {MsgResult::Yes};
    w->CMD_Click(7);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("메뉴를 수정하시겠습니까?")});
    ASSERT_EQ(server.requestCount("/Admin/menuaddedit.php"), 1);
    const FakeRequest sent = lastRequest("/Admin/menuaddedit.php");
    EXPECT_EQ(sent.field("number"), "102");
    // The separator is dropped on the way out, so the server gets plain digits.
    EXPECT_EQ(sent.field("price"), "3500");
    EXPECT_EQ(sent.field("SOYN"), "Y");
    EXPECT_EQ(sent.field("SORegdate1"), "2020-01-01 10:00:00");
    // With both end boxes on their first entry the end time goes out as 00:00:00, and the stored
    // minute 30 is replaced by 0.
    EXPECT_EQ(sent.field("SORegdate2"), "2050-12-31 00:00:00");
    EXPECT_EQ(sent.field("MinuteText2num"), "0");
    // The reloaded tiles show the new price, and the item opens again.
    EXPECT_EQ(w->sspMenu[1]->text(), u("김밥\n3,500"));
    w->sspMenu_Click(1);
    EXPECT_EQ(w->AN->text(), u("102"));
    // The tile shows the price with a separator while the edit box holds the bare digits.
    EXPECT_EQ(w->가격->text(), u("3500"));
}

TEST_F(MenuEditorCommandsTest, RefusalsKeepTheFields) {
    server.on("/Admin/menuadd.php", [](const FakeRequest&, FakeStore&) { return FakeResponse::text("실패 중복된 메뉴입니다"); });
    w->상품명->setText(u("순대"));
    // A display name of blanks counts as empty and takes the item's name, which stays in the box
    // even though the add is refused.
    w->상품명2->setText(u("  "));
    w->가격->setText(u("3500"));
    w->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("등록에 실패했습니다!")});
    EXPECT_EQ(w->상품명->text(), u("순대"));
    EXPECT_EQ(w->상품명2->text(), u("순대"));
    // A clear refusal changed nothing on the server, so there is nothing to load again.
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 0);

    // A success word under an error status is no success: the outcome is unknown, the tiles
    // are reloaded and the fields kept.
    server.on("/Admin/menuadd.php", [](const FakeRequest&, FakeStore&) { return FakeResponse::text("성공", 500); });
    boxes.box.reset();
    w->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("등록 결과를 확인하지 못했습니다. 메뉴를 다시 불러옵니다.")});
    // The item may or may not have been stored, and the reloaded tiles let staff see which.
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 1);
    EXPECT_EQ(w->상품명->text(), u("순대"));

    // No name: a box and no request; a group that is no markup: one error line, no request.
    boxes.box.reset();
    w->상품명->clear();
    w->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("상품명이 빈 란입니다!")});
    w->상품명->setText(u("순대"));
    // The last option has a name but no price, so the pairs do not come out even.
    w->m_OptionMenu[1] = u("Y◈사이즈◈1◈소");
    EXPECT_FALSE(w->Save_메뉴등록());
    // Both requests come from the two presses further up; the missing name and the broken group
    // sent none.
    EXPECT_EQ(server.requestCount("/Admin/menuadd.php"), 2);
    EXPECT_EQ(mainLog().count(u("e)frm메뉴설정->Save_메뉴등록[Erl:=4, Eno:=9]")), 1);
}

TEST_F(MenuEditorCommandsTest, TraceLinesAndChecks) {
    // Counted beforehand because other presses may already have written such lines.
    const int steps = mainLog().count(u("CMD_Click NextStep"));
    w->CMD_Click(7);  // disabled: the Start line only
    EXPECT_TRUE(mainLog().contains(u("CMD_Click Start CMD(7).Enabled := False")));
    EXPECT_EQ(mainLog().count(u("CMD_Click NextStep")), steps);
    EXPECT_TRUE(boxes.box.texts().isEmpty());

    // Enabled by hand to reach the check behind the button: the command has to look for a shown
    // item itself.
    w->CMD[7]->setEnabled(true);
    w->CMD_Click(7);
    EXPECT_TRUE(mainLog().contains(u("CMD_Click Start CMD(7).Enabled := True")));
    EXPECT_TRUE(mainLog().contains(u("CMD_Click NextStep")));
    EXPECT_FALSE(w->CMD[7]->isEnabled());  // no item is shown: change is off again
    // The option dialog needs a chosen item or at least a typed name, and here there is neither.
    w->CMD_Click(4);  // neither chosen nor named
    w->CMD[9]->setEnabled(true);
    w->CMD_Click(9);
    // Commands 4 and 9 both end in the same box, but the picture command stays off afterwards,
    // since there is no item a picture could belong to.
    EXPECT_FALSE(w->CMD[9]->isEnabled());  // the picture commands are not enabled again
    EXPECT_TRUE(w->CMD[4]->isEnabled());
    w->sspMenu[0]->setText(QString());  // a blank tile page
    w->CMD_Click(5);
    // The tile is still blank, yet the message now names the category: the category is checked
    // before the tiles.
    w->sspMenuTitle->setText(QString());
    w->CMD_Click(5);
    // In order, the boxes come from commands 7, 4 and 9, then from the two presses of 5.
    EXPECT_EQ(boxes.box.texts(), (QStringList{u("메뉴가 선택되지 않았습니다!"), u("메뉴가 선택되지 않았습니다!"),
                                              u("메뉴가 선택되지 않았습니다!"), u("메뉴가 없습니다!"),
                                              u("분류가 선택되지 않았습니다!")}));
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(MenuEditorCommandsTest, OptionDialogSavesOnlyWhenItSaysSo) {
    // A new, named item: the dialog's save adds it with the new groups.
    w->상품명->setText(u("순대"));
    w->가격->setText(u("3500"));
    w->m_OptionMenu[0] = u("Y◈맛◈1◈순한맛◈0");
    QStringList handed;
    // Plays the part of staff who press save in the dialog: it writes the new groups and the kind
    // into the editor's members, where the real dialog writes them through its pointers.
    SetMenuDialogRunner([&](QDialog* d) {
        auto* options = dynamic_cast<frm메뉴설정_옵션메뉴*>(d);
        ASSERT_TRUE(options);
        EXPECT_TRUE(options->m_FirstActivated);
        EXPECT_FALSE(w->picShadow->isHidden());
        // Noted to show which groups the dialog was given on each opening.
        handed << options->m_OptionMenu[0];
        w->m_OptionMenu[0] = u("Y◈맛◈1◈순한맛◈0◈매운맛◈500");
        // The kind 1 is what makes the editor save; changed groups alone do not.
        w->m_Ret_옵션메뉴_kind = 1;
    });
    w->CMD_Click(4);
    // No item was chosen, so the save is an add and not a change.
    ASSERT_EQ(server.requestCount("/Admin/menuadd.php"), 1);
    EXPECT_EQ(lastRequest("/Admin/menuadd.php").field("add1"),
              "<menuadd1><yn>Y</yn><nooption>Y</nooption><field>맛</field><mincount>1</mincount><subtitle>순한맛</subtitle>"
              "<subprice>0</subprice><subtitle>매운맛</subtitle><subprice>500</subprice></menuadd1>");
    EXPECT_FALSE(w->picShadow->isVisible());
    EXPECT_TRUE(w->CMD[4]->isEnabled());
    ASSERT_EQ(tileTags().size(), 3);

    // A chosen item: the dialog's save changes it.
    w->sspMenu_Click(2);
    // The same runner is still set, and with item 500 loaded its answer now leads to a change.
    w->CMD_Click(4);
    EXPECT_EQ(server.requestCount("/Admin/menuaddedit.php"), 1);
    // The second opening was given both options, read back from the item saved the first time.
    EXPECT_EQ(handed, (QStringList{u("Y◈맛◈1◈순한맛◈0"), u("Y◈맛◈1◈순한맛◈0◈매운맛◈500")}));

    // Closed without saving: a stale answer saves nothing; the summary shows the groups.
    w->sspMenu_Click(0);
    // Left over as if from an earlier dialog; the command has to clear it before opening, or the
    // untouched dialog would save.
    w->m_Ret_옵션메뉴_kind = 1;
    SetMenuDialogRunner([](QDialog*) {});
    w->CMD_Click(4);
    // Still the one change from above.
    EXPECT_EQ(server.requestCount("/Admin/menuaddedit.php"), 1);
    EXPECT_EQ(w->AN->text(), u("101"));
    EXPECT_EQ(w->SPR->maxRows(), 7);

    // A group whose last option has no price: the rows so far, an error line, no save.
    SetMenuDialogRunner([this](QDialog*) {
        // The option 치즈 has no price, so the group breaks while the summary is being filled.
        w->m_OptionMenu[1] = u("N◈추가◈0◈치즈");
        w->m_Ret_옵션메뉴_kind = 1;
    });
    w->CMD_Click(4);
    // The answer asked for a save, but the error ends the command before anything is sent.
    EXPECT_EQ(server.requestCount("/Admin/menuaddedit.php"), 1);
    EXPECT_EQ(w->SPR->maxRows(), 6);
    EXPECT_TRUE(mainLog().contains(u("e)frm메뉴설정->CMD_Click")));
}

TEST_F(MenuEditorCommandsTest, DialogCommandsReloadWhatTheyMayHaveChanged) {
    const auto loads = [&] { return server.requestCount("/Admin/menuloading1.php"); };
    // Moves to the second tab, so that the checks below can tell a kept category from a reset to
    // the first.
    w->ssrMenuTitle_Click(1);
    w->CMD_Click(14);
    // The recommended window loads and saves its own record, so the tiles need no reload after it.
    EXPECT_EQ(loads(), 0);
    EXPECT_EQ(w->sspMenuTitle->text(), u("음료"));

    // The order window may have changed the tiles, so they are loaded again, with the same
    // category staying open.
    w->CMD_Click(5);
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(w->sspMenuTitle->text(), u("음료"));

    QList<double> opacity;
    SetMenuDialogRunner([&](QDialog* d) {
        dialogs << d->objectName();
        // Read while the dialog is up, because the main window is half transparent only for that
        // time.
        opacity << main->windowOpacity();
    });
    w->CMD_Click(16);
    EXPECT_EQ(loads(), 2);
    ASSERT_EQ(opacity.size(), 1);
    // Qt keeps the opacity in steps of 1/255, so 0.5 does not read back exactly.
    EXPECT_NEAR(opacity[0], 0.5, 0.01);
    EXPECT_DOUBLE_EQ(main->windowOpacity(), 1.0);
    EXPECT_EQ(w->sspMenuTitle->text(), u("음료"));

    // The category window: categories and items reloaded, the first tab, the list refilled.
    server.withStore([](FakeStore& s) {
        FakeCategory c;
        c.num = "4";
        c.name = "주류";
        CatalogueOf(s).categories.push_back(c);
    });
    // The category being shown may have been renamed or removed in that window, so the editor
    // returns to the first tab instead of staying on 음료.
    w->CMD_Click(3);
    EXPECT_EQ(loads(), 3);
    EXPECT_EQ(server.requestCount("/Admin/categoryloading.php"), 1);
    EXPECT_EQ(w->sspMenuTitle->text(), u("분식"));
    // The new category is in the list as well, which shows that the box was refilled after the
    // read.
    EXPECT_EQ(w->대분류->count(), 4);
    EXPECT_EQ(w->대분류->currentText(), u("분식"));
    // One name for each of the commands 14, 5, 16 and 3, in the order they were pressed.
    EXPECT_EQ(dialogs, (QStringList{u("frm메뉴설정_추천메뉴"), u("frm메뉴설정_순서변경"), u("frm메뉴설정_전체리스트"),
                                    u("frm메뉴설정_대분류")}));
    EXPECT_FALSE(FormLoaded<frm메뉴설정_대분류>());  // each dialog is loaded afresh next time
}

TEST_F(MenuEditorCommandsTest, ItemPictureChosenUploadedAndDeleted) {
    w->sspMenu_Click(0);
    ASSERT_TRUE(w->CMD[9]->isEnabled());
    // Cancelled: nothing written, sent or kept; the command stays available.
    w->CMD_Click(9);
    EXPECT_FALSE(QFileInfo::exists(picture("101.png")));
    EXPECT_TRUE(w->CMD[9]->isEnabled());
    // The flag is set back on the cancelled path too; left on, it would outlast the command.
    EXPECT_FALSE(w->m_EventPrevent);

    // From here on the chooser returns this file, 600 by 400.
    chosenFile = writePicture(600, 400);
    // An error status after the upload went out leaves the outcome unknown: the server is
    // asked whether it holds the picture, and with no answer the upload stays offered.
    server.setForcedStatus(500);
    w->CMD_Click(9);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("등록 결과를 확인하지 못했습니다. 그림 상태를 다시 불러옵니다.")});
    // The question whether the picture exists gets the forced 500 as well, so it gives no answer
    // either.
    EXPECT_EQ(server.requestCount("/menuexistCheck.php"), 1);
    // Scaled to a width of 400: 400 × 400 / 600 = 266.7, rounded to 267. This prepared copy stays
    // on disk for a second try.
    EXPECT_EQ(QImage(picture("101_s.png")).size(), QSize(400, 267));
    EXPECT_TRUE(w->CMD[9]->isEnabled() && w->CMD[10]->isEnabled());
    server.setForcedStatus(0);
    w->CMD_Click(10);  // the upload again, from the prepared file
    // The failed upload and the repeated one.
    EXPECT_EQ(server.requestCount("/menuimag/index.php"), 2);
    // With the picture on the server, choosing and uploading are off and only deleting is offered.
    EXPECT_FALSE(w->CMD[9]->isEnabled() || w->CMD[10]->isEnabled());
    EXPECT_TRUE(w->CMD[12]->isEnabled());
    EXPECT_FALSE(w->m_EventPrevent);
    // Asked twice, for the cancelled choice and for the real one; uploading again opened no
    // chooser.
    EXPECT_EQ(chooserFilters, (QStringList{u("이미지파일|*.png;*.jpg; "), u("이미지파일|*.png;*.jpg; ")}));
    server.withStore([](FakeStore& s) { EXPECT_TRUE(PrintingFake(s).pictures.count("/menuimag/101.png")); });

    // The tile shows its own picture from then on.
    w->sspMenu_Click(1);
    // Going to another tile and back makes the editor work out the picture commands anew.
    w->sspMenu_Click(0);
    EXPECT_TRUE(w->CMD[12]->isEnabled());
    boxes.box.reset();
    // A declined question sends nothing and keeps the local file.
    boxes.box.answers = {MsgResult::No};
    w->CMD_Click(12);
    EXPECT_EQ(server.requestCount("/menuimag/deletefile.php"), 0);
    EXPECT_TRUE(w->CMD[12]->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(picture("101.png")));
    server.setForcedStatus(500);
    w->CMD_Click(12);
    EXPECT_EQ(boxes.box.texts().last(), u("삭제 결과를 확인하지 못했습니다. 그림 상태를 다시 불러옵니다."));
    // The server may still hold the picture, so the local copy is kept and the delete stays
    // available.
    EXPECT_TRUE(QFileInfo::exists(picture("101.png")) && w->CMD[12]->isEnabled());
    server.setForcedStatus(0);
    w->CMD_Click(12);
    // After a confirmed delete both the picture and its prepared copy are gone.
    EXPECT_FALSE(QFileInfo::exists(picture("101.png")) || QFileInfo::exists(picture("101_s.png")));
    EXPECT_TRUE(w->CMD[9]->isEnabled() && w->CMD[10]->isEnabled() && !w->CMD[12]->isEnabled());
    EXPECT_EQ(w->txt이미지->text(), QString());
    EXPECT_TRUE(w->img이미지->pixmap().isNull());
}

TEST_F(MenuEditorCommandsTest, AnItemNumberThatIsNoNumberWritesAndSendsNothing) {
    chosenFile = writePicture(400, 300);
    w->상품명->setText(u("x"));
    // The item number becomes part of file names and requests, and this one would lead out of the
    // picture folder.
    w->AN->setText(u("../x"));
    for (int c : {9, 10, 12}) {
        // Enabled by hand, so that the commands' own check of the number is tested and not the
        // state of the buttons.
        w->CMD[c]->setEnabled(true);
        w->CMD_Click(c);
    }
    EXPECT_TRUE(chooserFilters.isEmpty());
    EXPECT_EQ(QDir(g_Shell.g_MenuImageFolder).entryList(QDir::Files), QStringList{});
    // Looks one folder up, where "../x" would have put the files.
    EXPECT_FALSE(QFileInfo::exists(path(u("x_s.png"))) || QFileInfo::exists(path(u("x.png"))));
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(MenuEditorCommandsTest, StoreDefaultPicture) {
    chosenFile = writePicture(800, 600);
    w->CMD_Click(15);
    EXPECT_TRUE(QFileInfo(picture("defaults.png")).size() > 0);
    // 800 by 600 is halved to a width of 400, keeping the proportions.
    EXPECT_EQ(QImage(picture("default.png")).size(), QSize(400, 300));
    ASSERT_EQ(server.requestCount("/menuimag/index.php"), 1);
    // The name sent to the server carries a 12_ in front that the local file does not have.
    EXPECT_EQ(server.requests().back().files.at(0).filename, "12_default.png");
    EXPECT_EQ(chooserFilters, QStringList{u("이미지파일|*.png;*.jpg;")});
    EXPECT_TRUE(w->CMD[15]->isEnabled());
}

TEST_F(MenuEditorCommandsTest, CategoryPrinters) {
    w->CMD_Click(13);
    // Three empty printer boxes are joined by two semicolons.
    EXPECT_EQ(lastRequest("/Admin/categoryeditprint.php").rawBody, "ID=sample&PassWord=sample&categorynum=1&print=;;");
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 1);
    w->ssrMenuTitle_Click(1);
    // The blanks around the name are cut off in the request, and its place between the semicolons
    // shows that it is the second printer.
    w->대분류프린터[1]->setCurrentText(u(" 카운터 "));
    w->CMD_Click(13);
    EXPECT_EQ(lastRequest("/Admin/categoryeditprint.php").field("print"), ";카운터;");
    EXPECT_EQ(w->sspMenuTitle->text(), u("음료"));
    // The box itself keeps the text as it was chosen, even through the reload.
    EXPECT_EQ(w->대분류프린터[1]->currentText(), u(" 카운터 "));
    server.withStore([](FakeStore& s) { EXPECT_EQ(CatalogueOf(s).categoryPrinters["2"], ";카운터;"); });
    // The reloaded menu table shows the category's items on those printers.
    int drinks = 0;
    for (const MenuTable::Row& row : g_Catalogue.g_MenuTable.rows()) {
        if (row[MenuTable::Category] != u("음료")) continue;
        ++drinks;
        EXPECT_EQ(row[MenuTable::Printers], u(";카운터;")) << row[MenuTable::Title].toStdString();
    }
    // Without any item in the category the loop above would check nothing and still pass.
    EXPECT_GT(drinks, 0);
    // A refusal says so; nothing is reloaded and the boxes keep their printers.
    server.on("/Admin/categoryeditprint.php", [](const FakeRequest&, FakeStore&) { return FakeResponse::text("실패"); });
    w->CMD_Click(13);
    // Unchanged since the second save.
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 2);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_EQ(w->대분류프린터[1]->currentText(), u(" 카운터 "));
    // An error status: the outcome is unknown, the tiles are reloaded, the boxes kept.
    boxes.box.reset();
    // The forced status stands for a server error, so unlike the refusal above the printers may
    // have been stored.
    server.setForcedStatus(500);
    w->CMD_Click(13);
    server.setForcedStatus(0);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("저장 결과를 확인하지 못했습니다. 메뉴를 다시 불러옵니다.")});
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 3);
    EXPECT_EQ(w->대분류프린터[1]->currentText(), u(" 카운터 "));
    boxes.box.reset();
    // The tag of the title holds the number of the open category; without it there is nothing to
    // save the printers for.
    w->sspMenuTitle->tag.clear();
    w->CMD_Click(13);
    EXPECT_EQ(boxes.box.texts(), QStringList{u("'대분류'가 지정되지 않았습니다!")});
    // The two saves, the refusal and the error each sent one request; the press without a category
    // sent none.
    EXPECT_EQ(server.requestCount("/Admin/categoryeditprint.php"), 4);
}

TEST_F(MenuEditorCommandsTest, DownloadAllCommand) {
    // Only item 102 has a picture on the server, so the run also meets items and a logo that have
    // none.
    server.withStore([](FakeStore& s) { PrintingFake(s).pictures["/menuimag/102.png"] = {"picture"}; });
    w->CMD_Click(11);
    QFile f(picture("102.png"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("picture"));
    // A missing logo is logged and does not end the run, as the line for an item of a later
    // category shows.
    EXPECT_TRUE(mainLog().contains(u("서버에 로고 없음: 12")));
    EXPECT_TRUE(mainLog().contains(u("세트＆특가→부대찌개 세트")));
    EXPECT_TRUE(w->CMD[11]->isEnabled());
    // The waiting sign has to be gone when the command returns.
    EXPECT_FALSE(w->picWait->isVisible());
}

}  // namespace frm_menu_settings_commands_test

namespace frm_menu_settings_commands_test {

// The whole road on a shown window: a new item, its tile, its picture. With
// KV_SCREENSHOT_DIR set the main window is saved there as "menu_item_added.png".
TEST_F(MenuEditorCommandsTest, AnAddedItemWithItsPictureOnTheShownWindow) {
    main->show();
    main->resize(1100, 760);
    w->상품명->setText(u("순대"));
    w->가격->setText(u("4000"));
    w->CMD_Click(6);
    ASSERT_EQ(tileTags(), (QStringList{u("101"), u("102"), u("500")}));
    w->sspMenu_Click(2);
    // Choosing a picture needs a loaded item; the test stops here if the new tile did not load
    // one.
    ASSERT_TRUE(w->CMD[9]->isEnabled());
    QImage chosen(800, 600, QImage::Format_RGB32);
    chosen.fill(QColor(250, 160, 40));
    chosenFile = path(u("sundae.png"));
    ASSERT_TRUE(chosen.save(chosenFile));
    w->CMD_Click(9);
    EXPECT_TRUE(w->CMD[12]->isEnabled());
    // 800 by 600 was scaled to 400 by 300 and stored under the new item's number.
    EXPECT_EQ(QImage(picture("500.png")).size(), QSize(400, 300));
    EXPECT_FALSE(w->img이미지->pixmap().isNull());
    // Adding the picture leaves the tile's name and price as they were.
    EXPECT_EQ(w->sspMenu[2]->text(), u("순대\n4,000"));
    const QString folder = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        // Lets waiting events be handled first, so the saved image shows the finished window.
        QCoreApplication::processEvents();
        EXPECT_TRUE(main->grab().save(QDir(folder).filePath(u("menu_item_added.png"))));
    }
}

}  // namespace frm_menu_settings_commands_test
