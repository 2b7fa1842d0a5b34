/*
 * Drives the menu settings window with real mouse and key events and checks the resulting widget
 * state, the requests the fake server counted, the main log and the addresses opened. A test of
 * the window starts with open(), which goes through the main window's top button, so loading the
 * lists and the catalogue is covered as well. An item is reached by clicking a category tab and
 * then a tile, because the tiles show the current category only. The main window, the server and
 * the recorders come from the fixture, so a test that needs other data changes them before it
 * calls open().
 */
#include "catalogue/catalogue_tables.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/timing.h"
#include "common/ui/click_label.h"
#include "common/ui/file_dialog.h"
#include "common/ui/grid.h"
#include "common/url_opener.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/fake_server.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "printing/printer_settings.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"
#include "menu_settings/menu_editor_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

namespace frm_menu_settings_test {

// The expected texts are Korean, so the literals are decoded as UTF-8 explicitly.
QString u(const char* s) { return QString::fromUtf8(s); }

class MenuSettingsWindowTest : public MenuEditorFixture {
protected:
    // Returns null when the press left no window loaded, so callers assert the result before using
    // it. With the window already loaded, it hands back the same instance and the press reloads
    // the catalogue.
    frm메뉴설정* open() {
        main->TopCMD_Click(5);
        return FormLoaded<frm메뉴설정>() ? Form<frm메뉴설정>() : nullptr;
    }
    // Collects the entries in order, so one comparison covers count, order and text.
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // Sends press and release through the widget's own event handling, so a disabled widget
    // ignores the click, which a direct call to its handler would not show.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Reads the file afresh on each call, so entries written since the last look are included.
    QString mainLog() { return readAll(QFileInfo(LogFilePath(QString())).fileName()); }

};

TEST_F(MenuSettingsWindowTest, TopButtonOpensItWithItsListsAndTheFirstCategory) {
    frm메뉴설정* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(main->lbl현재작업->text(), u("[ 상품설정 ]"));
    // Opening costs one request for the categories and one for the items; the counts at the end of
    // the test build on these.
    EXPECT_EQ(server.requestCount("/Admin/categoryloading.php"), 1);
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 1);
    EXPECT_EQ(items(w->대분류), (QStringList{u("분식"), u("음료"), u("세트＆특가")}));
    EXPECT_EQ(w->배지설정->count(), 23);
    EXPECT_EQ(w->배지설정->itemText(22), u("해산물"));
    EXPECT_EQ(items(w->매진시[1]).size(), 24);
    // The list runs over 24 hours and the afternoon starts again at 0, so entry 12 reads as hour 0
    // of the afternoon.
    EXPECT_EQ(w->매진시[0]->itemText(12), u("오후 0시"));
    EXPECT_EQ(items(w->매진분[0]), (QStringList{u("00분"), u("10분"), u("20분"), u("30분"), u("40분"), u("50분")}));
    // The blank first entry stands for no printer chosen and is there even when no printers are
    // set up.
    for (QComboBox* c : {w->프린터[0], w->프린터[2], w->대분류프린터[1]})
        EXPECT_EQ(items(c), (QStringList{QString(), u("주방"), u("카운터")}));
    EXPECT_FALSE(w->상품명2->isEnabled());  // the store keeps no titles of its own
    // A single pixel near the top edge stands for the window's background; grab() renders the
    // window without showing it.
    EXPECT_EQ(w->grab().toImage().pixelColor(570, 5), QColor(238, 240, 244));

    // The first activation shows the first tab page and the first category's tiles.
    EXPECT_EQ(w->ssrMenuTitle[0]->text(), u("분식"));
    EXPECT_EQ(w->ssrMenuTitle[2]->text(), u("세트＆특가"));
    // The sample has three categories, so the fourth tab is the first blank one.
    EXPECT_EQ(w->ssrMenuTitle[3]->text(), QString());
    EXPECT_EQ(w->sspMenuTitle->text(), u("분식"));
    // The caption carries the name and the tag carries the number. Tiles work alike, and an empty
    // tag marks a tile without an item.
    EXPECT_EQ(w->sspMenuTitle->tag, u("1"));
    EXPECT_EQ(w->sspMenu[0]->text(), u("떡볶이\n5,000"));
    EXPECT_EQ(w->sspMenu[1]->tag, u("102"));
    EXPECT_EQ(w->sspMenu[2]->tag, QString());
    // The selected tab has the strong blue face, the others the pale one.
    EXPECT_EQ(w->ssrMenuTitle[0]->faceColour(), QColor(0, 142, 237));
    EXPECT_EQ(w->ssrMenuTitle[1]->faceColour(), QColor(232, 246, 255));
    // No item is chosen yet, so only adding is possible; change and delete need a loaded item.
    EXPECT_TRUE(w->CMD[6]->isEnabled());
    EXPECT_FALSE(w->CMD[7]->isEnabled() || w->CMD[8]->isEnabled());
    // The flag must be down again once loading ends, since tab and tile clicks do nothing while it
    // is set.
    EXPECT_FALSE(w->m_EventPrevent);

    // Later activations only log; a second press reloads the catalogue.
    w->Form_Activate();
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 1);
    EXPECT_TRUE(mainLog().contains(u("  [frm메뉴설정→Form_Activate] Quit")));
    // The second press keeps the window and fetches only the items again: their count goes to 2
    // while the categories stay at 1.
    ASSERT_EQ(open(), w);
    EXPECT_EQ(server.requestCount("/Admin/menuloading1.php"), 2);
    EXPECT_EQ(server.requestCount("/Admin/categoryloading.php"), 1);
}

TEST_F(MenuSettingsWindowTest, WithoutCategoriesTheListHasNoSelectionAndTheTabsAreBlank) {
    // The store and the printer globals are emptied before open(), because the window fills its
    // lists while it loads.
    server.withStore([](FakeStore& s) {
        CatalogueOf(s).categories.clear();
        CatalogueOf(s).menuReply.clear();
    });
    g_Printer = PrinterGlobals{};
    frm메뉴설정* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->대분류->count(), 0);
    // -1 is Qt's index for no selection.
    EXPECT_EQ(w->대분류->currentIndex(), -1);
    EXPECT_EQ(w->배지설정->count(), 23);
    EXPECT_EQ(items(w->프린터[1]), QStringList{QString()});
    for (PanelButton* tab : w->ssrMenuTitle) EXPECT_EQ(tab->text(), QString());
    for (PanelButton* tile : w->sspMenu) EXPECT_EQ(tile->tag, QString());
    EXPECT_EQ(w->sspMenuTitle->text(), QString());
}

TEST_F(MenuSettingsWindowTest, PanelButtonDoubleClickCountsOnlyWhereAsked) {
    PanelButton plain(5, nullptr), stepper(6, nullptr);
    stepper.setDoubleClickActsAsClick(true);
    // Each click appends its button's index, so a result of {6} means the double-click event gave
    // the first button nothing and the second exactly one click.
    QList<int> clicks;
    for (PanelButton* b : {&plain, &stepper}) {
        b->resize(40, 30);
        QObject::connect(b, &PanelButton::clicked, [&](int i) { clicks << i; });
        QTest::mouseDClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // The double-click event counts as a further click on the category window's row-step
    // buttons only.
    EXPECT_EQ(clicks, (QList<int>{6}));
}

TEST_F(MenuSettingsWindowTest, TabsAndTilesSwitchAddAgainstChangeAndDelete) {
    frm메뉴설정* w = open();
    ASSERT_TRUE(w);
    // Both checks look at all three buttons, so a half-finished switch between the two modes
    // satisfies neither.
    const auto adding = [&] { return w->CMD[6]->isEnabled() && !w->CMD[7]->isEnabled() && !w->CMD[8]->isEnabled(); };
    const auto changing = [&] { return !w->CMD[6]->isEnabled() && w->CMD[7]->isEnabled() && w->CMD[8]->isEnabled(); };

    click(w->ssrMenuTitle[2]);
    click(w->sspMenu[2]);  // the per-person item, sold out at set times
    EXPECT_TRUE(changing());
    EXPECT_EQ(w->AN->text(), u("104"));
    EXPECT_EQ(w->상품명->text(), u("부대찌개 세트"));
    EXPECT_EQ(w->대분류->currentText(), u("세트＆특가"));
    EXPECT_TRUE(w->인분단품[0]->isChecked());
    EXPECT_FALSE(w->인분단품[1]->isChecked());
    EXPECT_TRUE(w->최소갯수->isEnabled());
    EXPECT_EQ(w->배지설정->currentText(), u("히트상품"));
    EXPECT_EQ(w->최대수량->text(), u("5"));
    EXPECT_TRUE(w->매진사용->isChecked());
    EXPECT_TRUE(w->포장매진->isEnabled());
    EXPECT_EQ(w->매진일[0]->date(), QDate(2026, 12, 24));
    EXPECT_EQ(w->매진시[0]->currentText(), u("오후 6시"));
    EXPECT_EQ(w->매진분[0]->currentText(), u("30분"));
    EXPECT_EQ(w->프린터[2]->currentText(), u("카운터"));
    EXPECT_TRUE(w->계산서_프린터로_출력[2]->isChecked());
    // Asserted, because the next check reads a cell that relies on the option rows being there.
    ASSERT_EQ(w->SPR->maxRows(), 4);
    EXPECT_EQ(w->SPR->text(1, 3), u("  - 라면사리 : 1,500원"));
    EXPECT_EQ(w->txt이미지->text(), u("104"));

    click(w->ssrMenuTitle[0]);
    click(w->sspMenu[0]);
    ASSERT_TRUE(changing());
    // Goes straight from one loaded item to another, so values of the first must not linger in the
    // fields.
    click(w->sspMenu[1]);  // empty hours and minute position 30: the lists' first entries
    EXPECT_TRUE(changing());
    EXPECT_EQ(w->AN->text(), u("102"));
    EXPECT_EQ(w->상품명->text(), u("김밥"));
    EXPECT_EQ(w->매진시[0]->currentText(), u("오전 10시"));
    // The minute list has six entries, positions 0 to 5. A stored position of 30 lies outside it,
    // so the box falls back to the first entry.
    EXPECT_EQ(w->매진분[0]->currentText(), u("00분"));
    EXPECT_EQ(w->매진시[1]->currentText(), u("오전 0시"));
    EXPECT_EQ(w->매진분[1]->currentText(), u("00분"));
    // The fallback must happen without the load reporting an error in the log.
    EXPECT_FALSE(mainLog().contains(u("E)frm메뉴설정->LoadTEXT")));

    click(w->sspMenu[0]);
    EXPECT_TRUE(changing());
    EXPECT_EQ(w->상품명->text(), u("떡볶이"));
    // A tile without an item clears the editor and returns it to adding, the way to start a new
    // item.
    click(w->sspMenu[7]);  // a blank tile
    EXPECT_TRUE(adding());
    EXPECT_EQ(w->상품명->text(), QString());

    click(w->sspMenu[0]);
    // Changing the category drops the chosen item too, and the category box follows the tab, so a
    // new item starts in the category on view.
    click(w->ssrMenuTitle[1]);
    EXPECT_TRUE(adding());
    EXPECT_EQ(w->sspMenuTitle->text(), u("음료"));
    EXPECT_EQ(w->sspMenu[0]->tag, u("201"));
    EXPECT_EQ(w->대분류->currentText(), u("음료"));
    EXPECT_EQ(w->ssrMenuTitle[1]->faceColour(), QColor(0, 142, 237));
    EXPECT_EQ(w->ssrMenuTitle[0]->faceColour(), QColor(232, 246, 255));

    // Nothing changes while the window fills its own controls.
    w->m_EventPrevent = true;
    click(w->sspMenu[0]);
    click(w->ssrMenuTitle[0]);
    EXPECT_EQ(w->sspMenuTitle->text(), u("음료"));
    EXPECT_EQ(w->상품명->text(), QString());
    EXPECT_TRUE(adding());
    click(w->최대수량사용);
    // Without the flag this click would have put 1 into the field.
    EXPECT_EQ(w->최대수량->text(), QString());
    w->m_EventPrevent = false;
}

TEST_F(MenuSettingsWindowTest, CheckBoxClicks) {
    frm메뉴설정* w = open();
    ASSERT_TRUE(w);
    click(w->sspMenu[0]);
    EXPECT_FALSE(w->최대수량->isEnabled());
    // Ticking opens the quantity field and starts it at 1; unticking empties it again.
    click(w->최대수량사용);
    EXPECT_TRUE(w->최대수량사용->isChecked());
    EXPECT_EQ(w->최대수량->text(), u("1"));
    EXPECT_TRUE(w->최대수량->isEnabled());
    w->상품명->setText(u("떡볶이 (대)"));  // an edit staff made survives the click
    click(w->최대수량사용);
    EXPECT_EQ(w->최대수량->text(), QString());
    EXPECT_EQ(w->상품명->text(), u("떡볶이 (대)"));

    EXPECT_FALSE(w->포장매진->isEnabled());
    // This box drags the general sold-out box along in both directions, and the date, time and
    // takeaway controls open and close with it.
    click(w->QR매진);
    EXPECT_TRUE(w->매진사용->isChecked());
    EXPECT_TRUE(w->포장매진->isEnabled() && w->매진일[1]->isEnabled() && w->매진분[0]->isEnabled());
    click(w->QR매진);
    EXPECT_FALSE(w->매진사용->isChecked());
    EXPECT_FALSE(w->포장매진->isEnabled());

    click(w->인분단품[0]);
    EXPECT_TRUE(w->인분단품[0]->isChecked());
    EXPECT_FALSE(w->인분단품[1]->isChecked());
    EXPECT_TRUE(w->최소갯수->isEnabled());
}

TEST_F(MenuSettingsWindowTest, ThreeEntersInTheDescriptionMoveOnWithoutTheBlankLines) {
    frm메뉴설정* w = open();
    ASSERT_TRUE(w);
    main->show();
    main->activateWindow();
    // Keyboard focus exists only in an active window; without this wait focusWidget() could be
    // null and the focus checks would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    w->메뉴설명->setFocus();
    w->메뉴설명->setPlainText(u("국물 떡볶이"));
    // setPlainText() leaves the cursor at the start, so without this move the line breaks would
    // land before the text.
    w->메뉴설명->moveCursor(QTextCursor::End);
    QTest::keyClick(w->메뉴설명, Qt::Key_Return);
    QTest::keyClick(w->메뉴설명, Qt::Key_Return);
    // The first two Enters are ordinary line breaks and the focus stays put.
    EXPECT_EQ(w->메뉴설명->toPlainText(), u("국물 떡볶이\n\n"));
    EXPECT_EQ(QApplication::focusWidget(), w->메뉴설명);
    QTest::keyClick(w->메뉴설명, Qt::Key_Return);
    // Lets queued events run before the text and the focus are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->메뉴설명->toPlainText(), u("국물 떡볶이"));
    EXPECT_NE(QApplication::focusWidget(), w->메뉴설명);

    // Enter in a one-line field moves on like TAB (past the disabled display name).
    w->상품명->setFocus();
    QTest::keyClick(w->상품명, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->가격);
}

TEST_F(MenuSettingsWindowTest, ButtonsTakePressColoursOnlyWhileEnabled) {
    frm메뉴설정* w = open();
    ASSERT_TRUE(w);
    PanelButton* change = w->CMD[7];
    ASSERT_FALSE(change->isEnabled());
    // Press and release are sent separately, since the pressed colours show only while the button
    // is held.
    QTest::mousePress(change, Qt::LeftButton, {}, change->rect().center());
    EXPECT_EQ(change->faceColour(), QColor(255, 255, 255));
    EXPECT_EQ(change->textColour(), QColor(0, 0, 0));
    QTest::mouseRelease(change, Qt::LeftButton, {}, change->rect().center());

    PanelButton* add = w->CMD[6];
    QTest::mousePress(add, Qt::LeftButton, {}, add->rect().center());
    EXPECT_EQ(add->faceColour(), QColor(136, 136, 136));
    EXPECT_EQ(add->textColour(), QColor(255, 255, 255));
    QTest::mouseRelease(add, Qt::LeftButton, {}, add->rect().center());
    // Releasing must restore the resting colour, or the button would stay grey.
    EXPECT_EQ(add->faceColour(), QColor(255, 255, 255));

    PanelButton* picture = w->CMD[15];  // keeps its look
    const QColor face = picture->faceColour();
    QTest::mousePress(picture, Qt::LeftButton, {}, picture->rect().center());
    EXPECT_EQ(picture->faceColour(), face);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, picture->rect().center());
}

TEST_F(MenuSettingsWindowTest, BrowserOpenersTakeOnlyItemNumbers) {
    frm메뉴설정* w = open();
    ASSERT_TRUE(w);
    // The text becomes the file name in the picture's address, so only a plain number may open
    // anything. Of these four just 57 does, and the default picture needs no number.
    for (const char* name : {"57", "", "5a", "../x"}) {
        w->txt이미지->setText(u(name));
        click(w->img이미지);
    }
    click(w->lbl기본이미지);
    EXPECT_EQ(opened, (QStringList{server.baseUrl() + u("/menuimag/57.png"), server.baseUrl() + u("/menuimag/12_default.png")}));
}

TEST_F(MenuSettingsWindowTest, OptionHeaderIsPaintedSolidWithItsTextCentred) {
    frm메뉴설정* w = open();
    ASSERT_TRUE(w);
    QHeaderView* header = w->SPR->horizontalHeader();
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(header->height(), 18);
    // The five option groups show whole under it.
    EXPECT_GE(w->SPR->viewport()->height(), 5 * w->SPR->verticalHeader()->defaultSectionSize());
    const QImage shot = header->grab().toImage();
    const int width = header->sectionSize(0), height = header->height();
    ASSERT_GT(width, 100);
    // Two opposite corners of the same colour show a plain fill, where a gradient or a native
    // style would differ.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(232, 246, 255));
    EXPECT_EQ(shot.pixelColor(width - 3, height - 3), QColor(232, 246, 255));
    // The box starts inside out, so the first dark pixel sets all four edges. If none is found,
    // right stays -1 and the assert below fails.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                // A grey value under 128 counts as text; the header's fill comes to about 242,
                // well clear of the limit.
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "no text drawn";
    EXPECT_NEAR((left + right) / 2.0, width / 2.0, 3);
    // With a height of 18 the centre is 9, so the middle of the text must lie between 6 and 12.
    EXPECT_NEAR((top + bottom) / 2.0, height / 2.0, 3);
}

TEST_F(MenuSettingsWindowTest, LogoutUnloadsItAndTheNextPressBuildsItAgain) {
    ASSERT_TRUE(open());
    main->lbl로그아웃->setText(u("로그아웃"));
    // The answer has to be queued before the click, which asks for confirmation.
    boxes.box.answers = {MsgResult::Yes};
    main->lbl로그아웃_Click();
    EXPECT_FALSE(FormLoaded<frm메뉴설정>());
    // Objects given to deleteLater() go only when such events are handled, so this destroys the
    // old window before a new one is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_Shell.g_LoginID = u("sample");
    g_Shell.g_LoginPW = u("sample");
    ASSERT_TRUE(open());
    // One entry for each build. The categories are fetched twice as well, unlike a second press on
    // a loaded window, which leaves them at one request.
    EXPECT_EQ(mainLog().count(u("  [frm메뉴설정→Form_Load] Enter")), 2);
    EXPECT_EQ(server.requestCount("/Admin/categoryloading.php"), 2);
}

}  // namespace frm_menu_settings_test
