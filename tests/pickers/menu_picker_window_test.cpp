#include "catalogue/catalogue_tables.h"
#include "catalogue/menu_loader.h"
#include "catalogue/qstring_printer.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/server_request.h"
#include "common/timing.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/endpoints_pickers.h"
#include "fake_server/fake_server.h"
#include "pickers/menu_selection.h"
#include "pickers/offered_menu.h"
#include "pickers/ui/menu_picker_main.h"
#include "pickers/ui/menu_select_sub.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/request_waits.h"
#include "support/temp_program_folder.h"
#include "support/when_ready.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

namespace menu_picker_window_test {

QString mu(const char* s) { return QString::fromUtf8(s); }

// The steps of a test run inside the modal loops of the picker and its dialogs.
void when(std::function<bool()> ready, std::function<void()> step) { WhenReady(std::move(ready), std::move(step)); }

// A double click as the window system delivers it: press, release, double-click press, release.
void doubleClick(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::mouseDClick(w, Qt::LeftButton);
    QTest::mouseRelease(w, Qt::LeftButton);
}

class MenuPickerWindow : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell.g_LoginID = mu("sample");
        g_Shell.g_LoginPW = mu("sample");
        g_Shell.g_MenuImageFolder = path(mu("menu_img"));
        g_Shell.g_SkinFolder = path(mu("skin"));
        QDir().mkpath(g_Shell.g_MenuImageFolder);
        SetHttpTimeoutsOverride(kPatientRequestWaits);
        ASSERT_TRUE(server.start());
        g_Shell.g_ServerURL = server.baseUrl();
        clock.setAdvanceOnDelay(true);
    }
    void TearDown() override {
        EndBackgroundWork();
        EXPECT_TRUE(server.violations().empty());
        if (FormLoaded<frmMenuSelectMain>()) {
            MenuSelectMain()->hide();
            UnloadForm<frmMenuSelectMain>();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        server.stop();
        SetHttpTimeoutsOverride(std::nullopt);
        TempProgramFolder::TearDown();
    }

    // Shows the picker without a modal loop and runs its first activation.
    frmMenuSelectMain* openShown(const QString& caller, const QString& selection = QString()) {
        frmMenuSelectMain* p = MenuSelectMain();
        p->m_FirstActivated = true;
        p->m_SELECTED = selection;
        p->m_Caller = caller;
        p->show();
        p->Form_Activate();
        return p;
    }
    static bool loaded(frmMenuSelectMain* p) { return p->isVisible() && !p->m_FirstActivated && p->Timer3->isActive(); }
    std::vector<std::string> bodies(const std::string& path) const {
        std::vector<std::string> out;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) out.push_back(r.rawBody);
        return out;
    }
    // The menu table holds one item, 김밥 at 3,000.
    static void oneItem() {
        QVector<MenuTable::Row> rows(1);
        rows[0][MenuTable::Num] = mu("7");
        rows[0][MenuTable::Title] = mu("김밥");
        rows[0][MenuTable::Price] = mu("3000");
        g_Catalogue.g_MenuTable.replaceRows(std::move(rows));
    }
    // A dialog opened without the picker for row 0.
    static void openDialog(MenuItemDialog& d) {
        d.m_메뉴IDX = mu("0");
        d.show();
    }
    template <class T>
    static T* dialogOf(frmMenuSelectMain* p) {
        return dynamic_cast<T*>(p->openDialog());
    }

    TestClock clock;
    FakeServer server;
    ScopedMessageBox boxes;
};


TEST_F(MenuPickerWindow, OpeningForTakeoutLoadsTheCatalogueAndTheKindsOfferedMenus) {
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path(mu("menu_img/101.png"))));
    frmMenuSelectMain* p = openShown(mu("포장"));
    EXPECT_EQ(bodies("/shop/menuloading3.php"), std::vector<std::string>{"ID=sample&PassWord=sample&checktypes=포장"});
    // The catalogue is refreshed first, then the offered menus.
    std::vector<std::string> paths;
    for (const FakeRequest& r : server.requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/Admin/categoryloading.php", "/Admin/menuloading1.php", "/shop/menuloading3.php"}));
    EXPECT_EQ(g_Catalogue.g_MenuTable.rowCount(), 6);

    EXPECT_EQ(p->대분류[0]->text(), mu("분식"));
    EXPECT_EQ(p->대분류[1]->text(), mu("음료"));
    EXPECT_EQ(p->대분류[2]->text(), mu("세트＆특가"));
    EXPECT_TRUE(p->대분류[3]->text().isEmpty());
    EXPECT_EQ(p->selectedCategory(), mu("분식"));
    EXPECT_TRUE(p->picMenu[0].picMenu->isVisibleTo(p));
    EXPECT_EQ(p->picMenu[0].메뉴이름->text(), mu("떡볶이"));
    EXPECT_EQ(p->picMenu[0].가격->text(), mu("5,000원"));
    EXPECT_EQ(p->picMenu[0].priceTag, mu("2"));
    EXPECT_EQ(p->picMenu[1].메뉴이름->text(), mu("김밥"));
    EXPECT_FALSE(p->picMenu[2].picMenu->isVisibleTo(p));
    // The item's own picture where its file exists, the plain picture otherwise.
    const QImage own = p->picMenu[0].메뉴사진->pixmap().toImage();
    const QImage plain = p->picMenu[1].메뉴사진->pixmap().toImage();
    EXPECT_EQ(own.pixelColor(own.width() / 2, own.height() / 2), QColor(Qt::red));
    ASSERT_FALSE(plain.isNull());
    EXPECT_NE(plain.pixelColor(plain.width() / 2, plain.height() / 2), QColor(Qt::red));
    EXPECT_TRUE(p->페이지->text().isEmpty());
    EXPECT_EQ(p->주문수->text(), mu("0"));

    // Another category; a button without a caption does nothing.
    p->대분류_Click(2);
    EXPECT_EQ(p->selectedCategory(), mu("세트＆특가"));
    EXPECT_EQ(p->picMenu[0].메뉴이름->text(), mu("세트 A+B"));
    EXPECT_EQ(p->picMenu[1].메뉴이름->text(), mu("모둠◈세트"));
    p->대분류_Click(4);
    EXPECT_EQ(p->selectedCategory(), mu("세트＆특가"));
    EXPECT_TRUE(readAll(QFileInfo(LogFilePath(QString())).fileName()).contains(mu("  [MenuSelectMain→Form_Activate] Enter")));
}

TEST_F(MenuPickerWindow, PicksTwoItemsChangesCountsAndConfirms) {
    g_Selection.g_MenuSelection.clear();
    frmMenuSelectMain* p = MenuSelectMain();
    int confirmedDialogs = 0;
    QString screenshot;
    when([p] { return loaded(p); }, [&, p] {
        // An item without options: the count dialog.
        when([p] { return dialogOf<frmMenuSelectSubA>(p) && p->openDialog()->isVisible(); }, [&, p] {
            auto* a = dialogOf<frmMenuSelectSubA>(p);
            EXPECT_EQ(a->메뉴이름->text(), mu("김밥"));
            EXPECT_EQ(a->메뉴가격->text(), mu("3,000"));
            QTest::mouseClick(a->SetNum_Add[1], Qt::LeftButton);
            EXPECT_EQ(a->Total->text(), mu("6,000"));
            QTest::mouseClick(a->CmdLabel[3], Qt::LeftButton);
            ++confirmedDialogs;
        });
        p->picMenu_Click(1);
        EXPECT_EQ(p->m_SELECTED, mu("김밥◈1◈2◈3000◈6000"));

        // An item with two option groups: the option dialog.
        when([p] { return dialogOf<frmMenuSelectSubB>(p) && p->openDialog()->isVisible(); }, [&, p] {
            auto* b = dialogOf<frmMenuSelectSubB>(p);
            EXPECT_EQ(b->lbl선택갯수->text(), mu("2"));
            EXPECT_EQ(b->groups[0].AddMenu_Title->text(), mu("1) 크기"));
            EXPECT_EQ(b->groups[1].AddMenu_Title->text(), mu("2) 추가"));
            // The first choice of a single-choice group is chosen at once.
            EXPECT_EQ(b->Total->text(), mu("6,000"));
            b->AddMenu_Price_Click(0, 1);  // 보통 +0
            b->AddMenu_Price_Click(1, 0);  // 치즈＆계란 +1500
            EXPECT_EQ(b->Total->text(), mu("6,500"));
            if (!qEnvironmentVariableIsEmpty("KV_PICKER_SCREENSHOT"))
                b->grab().save(qEnvironmentVariable("KV_PICKER_SCREENSHOT") + mu(".option.png"));
            QTest::mouseClick(b->CmdLabel[3], Qt::LeftButton);
            ++confirmedDialogs;
        });
        p->picMenu_Click(0);
        EXPECT_EQ(p->주문수->text(), mu("2"));

        QTest::mouseClick(p->lines[0].SetNum_Add, Qt::LeftButton);  // 김밥 3
        QTest::mouseClick(p->lines[1].SetNum_Add, Qt::LeftButton);  // 떡볶이 2
        QTest::mouseClick(p->lines[1].SetNum_Add, Qt::LeftButton);  // 떡볶이 3
        QTest::mouseClick(p->lines[1].SetNum_Sub, Qt::LeftButton);  // 떡볶이 2
        EXPECT_EQ(p->lines[0].SetPrice->text(), mu("9,000원"));
        EXPECT_EQ(p->lines[1].SetOptionMenu->text(), mu("크기:보통 / 추가:치즈＆계란"));
        EXPECT_EQ(p->주문금액->text(), mu("22,000"));

        screenshot = path(mu("picker.png"));
        const QImage shot = p->grab().toImage();
        shot.save(screenshot);
        if (!qEnvironmentVariableIsEmpty("KV_PICKER_SCREENSHOT")) shot.save(qEnvironmentVariable("KV_PICKER_SCREENSHOT"));
        QTest::mouseClick(p->CmdLabel[7], Qt::LeftButton);
    });
    EXPECT_TRUE(OpenMenuPicker(mu("포장")));
    EXPECT_EQ(confirmedDialogs, 2);
    EXPECT_TRUE(g_Selection.g_MenuSelectionDone);
    EXPECT_EQ(g_Selection.g_MenuSelection,
              mu("김밥◈1◈3◈3000◈9000◈◈◈떡볶이◈1◈2◈6500◈13000◈◈크기◈보통◈0◈◈추가◈치즈＆계란◈1500"));
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(QImage(screenshot).isNull());

    // The picker stays loaded; the next opening starts from the caller's selection again.
    EXPECT_TRUE(FormLoaded<frmMenuSelectMain>());
    g_Selection.g_MenuSelection = mu("콜라◈1◈1◈2000◈2000");
    when([p] { return loaded(p); }, [p] {
        EXPECT_EQ(p->주문수->text(), mu("1"));
        QTest::mouseClick(p->CmdLabel[7], Qt::LeftButton);
    });
    EXPECT_TRUE(OpenMenuPicker(mu("배달")));
    EXPECT_EQ(g_Selection.g_MenuSelection, mu("콜라◈1◈1◈2000◈2000"));
    EXPECT_EQ(bodies("/shop/menuloading3.php").back(), "ID=sample&PassWord=sample&checktypes=배달");
}

TEST_F(MenuPickerWindow, CancelAndIdleCloseKeepTheCallersSelection) {
    const QString previous = mu("김밥◈1◈2◈3000◈6000");
    g_Selection.g_MenuSelection = previous;
    g_Selection.g_MenuSelectionDone = true;
    frmMenuSelectMain* p = MenuSelectMain();
    when([p] { return loaded(p); }, [p] {
        QTest::mouseClick(p->lines[0].SetNum_Add, Qt::LeftButton);
        EXPECT_EQ(p->m_SELECTED, mu("김밥◈1◈3◈3000◈9000"));
        QTest::mouseClick(p->CmdLabel[6], Qt::LeftButton);
    });
    EXPECT_FALSE(OpenMenuPicker(mu("포장")));
    EXPECT_FALSE(g_Selection.g_MenuSelectionDone);
    EXPECT_EQ(g_Selection.g_MenuSelection, previous);

    // Idle close: count steps and deletes do not push the deadline; a command does.
    g_Selection.g_MenuSelectionDone = true;
    when([p] { return loaded(p); }, [&, p] {
        clock.advanceMs(20'000);
        QTest::mouseClick(p->CmdLabel[3], Qt::LeftButton);  // next item page: pushes
        clock.advanceMs(20'000);
        QTest::mouseClick(p->lines[0].SetNum_Add, Qt::LeftButton);
        QTest::mouseClick(p->lines[0].SetNum_Sub, Qt::LeftButton);
        clock.advanceMs(9'500);
        p->Timer3_Timer();
        EXPECT_EQ(p->ssp타이머->text(), mu("1초"));
        EXPECT_TRUE(p->isVisible());
        clock.advanceMs(501);
        p->Timer3_Timer();
        EXPECT_FALSE(p->isVisible());
        // A tick queued behind the close does nothing more.
        p->Timer3_Timer();
    });
    EXPECT_FALSE(OpenMenuPicker(mu("포장")));
    EXPECT_FALSE(g_Selection.g_MenuSelectionDone);
    EXPECT_EQ(g_Selection.g_MenuSelection, previous);

    // Confirm and a late tick: the tick finds the picker closed and leaves the result.
    when([p] { return loaded(p); }, [&, p] {
        QTest::mouseClick(p->CmdLabel[7], Qt::LeftButton);
        clock.advanceMs(40'000);
        p->Timer3_Timer();
    });
    EXPECT_TRUE(OpenMenuPicker(mu("포장")));
    EXPECT_TRUE(g_Selection.g_MenuSelectionDone);
}

TEST_F(MenuPickerWindow, DoubleClickOnPlusFromOneGivesThree) {
    frmMenuSelectMain* p = openShown(mu("포장"), mu("김밥◈1◈1◈3000◈3000"));
    doubleClick(p->lines[0].SetNum_Add);
    EXPECT_EQ(p->m_SELECTED, mu("김밥◈1◈3◈3000◈9000"));
    EXPECT_EQ(p->lines[0].SetNum->text(), mu("3"));

    // The same in the count dialog.
    oneItem();
    frmMenuSelectSubA a;
    openDialog(a);
    doubleClick(a.SetNum_Add[1]);
    EXPECT_EQ(a.SetNum->text(), mu("3"));
    EXPECT_EQ(a.m_SELECTED, mu("김밥◈1◈3◈3000◈9000"));
    // Bounds: minus at 1 and plus at 99 stay.
    for (int i = 0; i < 3; ++i) a.SetNum_Add_Click(0);
    EXPECT_EQ(a.SetNum->text(), mu("1"));
    for (int i = 0; i < 120; ++i) a.SetNum_Add_Click(1);
    EXPECT_EQ(a.SetNum->text(), mu("99"));
    EXPECT_EQ(a.Total->text(), mu("297,000"));
}

// Staff read the item and its options as the server wrote them, "◈" and all; the line the
// dialog hands back carries the menu table's text, whose "◇" keeps the line's fields apart.
TEST_F(MenuPickerWindow, TheOptionDialogShowsNamesAsTheServerWroteThem) {
    const QString item = fake_catalogue::Item(
        mu("9"), mu("모둠◈세트"), mu("12000"), mu("세트"),
        {{mu("infotext1"), mu("떡◈순◈튀")},
         {mu("add1"), fake_catalogue::OptionGroup(1, mu("Y"), mu("추가◈토핑"), mu("1"), {{mu("계◈란"), mu("1000")}, {mu("햄"), mu("500")}})}});
    g_Catalogue.g_MenuTable.replaceRows(ParseMenuReply(item));
    frmMenuSelectSubB b;
    openDialog(b);
    EXPECT_EQ(b.메뉴이름->text(), mu("모둠◈세트"));
    EXPECT_EQ(b.메뉴구성->text(), mu("떡◈순◈튀"));
    EXPECT_EQ(b.groups[0].AddMenu_Title->text(), mu("1) 추가◈토핑"));
    ASSERT_EQ(b.groups[0].options.size(), 2);
    EXPECT_EQ(b.groups[0].options[0]->text(), mu("계◈란"));
    EXPECT_EQ(b.m_SELECTED, mu("모둠◇세트◈1◈1◈13000◈13000◈◈추가◇토핑◈계◇란◈1000"));
}

TEST_F(MenuPickerWindow, LineLimitAndUnknownItemRefuseTheClick) {
    QStringList twenty;
    for (int i = 0; i < 20; ++i) twenty << mu("김밥◈1◈1◈3000◈3000");
    frmMenuSelectMain* p = openShown(mu("포장"), twenty.join(mu("◈◈◈")));
    EXPECT_EQ(p->주문수->text(), mu("20"));
    p->picMenu_Click(0);
    EXPECT_EQ(boxes.box.texts(), QStringList{mu("메뉴 갯수 한계만큼 주문되었습니다!")});
    EXPECT_EQ(p->openDialog(), nullptr);
    EXPECT_TRUE(p->picMenu[0].picMenu->isEnabled());

    // Deleting a line makes room; an item the menu table lacks is refused with its message.
    p->Set_Delete_Click(0);
    EXPECT_EQ(p->주문수->text(), mu("19"));
    boxes.box.reset();
    server.withStore([](FakeStore& s) {
        PickersOf(s).offeredReplyOverride["포장"] =
            "<menurzz><mainmenuname>A</mainmenuname><submenuname>유령 !!!!100@@@@ !1!!!x@1@@@ !2!!!999@2@@@ !3!!!@3@@@ "
            "!4!!!@4@@@ !5!!!@5@@@</submenuname>"
            "<submenuname>경로 !!!!100@@@@ !1!!!x@1@@@ !2!!!../101@2@@@ !3!!!@3@@@ !4!!!@4@@@ !5!!!@5@@@</submenuname></menurzz>";
    });
    // An item number that is not digits only never names a file, here one beside the picture folder.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path(mu("101.png"))));
    p = openShown(mu("포장"));
    EXPECT_EQ(p->picMenu[0].priceTag, mu("0"));
    const QImage plain = p->picMenu[1].메뉴사진->pixmap().toImage();
    ASSERT_FALSE(plain.isNull());
    EXPECT_NE(plain.pixelColor(plain.width() / 2, plain.height() / 2), QColor(Qt::red));
    p->picMenu_Click(0);
    EXPECT_EQ(boxes.box.texts(), QStringList{mu("메뉴 오류입니다!\r\n\r\n프로그램 종료 후 다시 시작하세요")});
    EXPECT_EQ(p->openDialog(), nullptr);
}

TEST_F(MenuPickerWindow, ABrokenReplyKeepsTheKindsLastTablesAndNeverShowsAnotherKinds) {
    openShown(mu("포장"));
    frmMenuSelectMain* p = MenuSelectMain();
    p->hide();
    server.withStore([](FakeStore& s) { PickersOf(s).offeredReplyOverride["포장"] = "오류"; });
    p = openShown(mu("포장"));
    EXPECT_EQ(p->대분류[0]->text(), mu("분식"));
    EXPECT_EQ(p->picMenu[1].메뉴이름->text(), mu("김밥"));
    p->hide();
    // A kind that never loaded shows nothing rather than the takeout list.
    server.withStore([](FakeStore& s) { PickersOf(s).offeredReplyOverride["배달"] = "<menurzz></menurzz>"; });
    p = openShown(mu("배달"));
    EXPECT_TRUE(p->대분류[0]->text().isEmpty());
    EXPECT_FALSE(p->picMenu[0].picMenu->isVisibleTo(p));
}

TEST_F(MenuPickerWindow, OptionDialogRulesAndExactLine) {
    QVector<MenuTable::Row> rows(1);
    rows[0][MenuTable::Num] = mu("5");
    rows[0][MenuTable::Title] = mu("N");
    rows[0][MenuTable::Price] = mu("10000");
    rows[0][MenuTable::Add2] = mu("Y◈T1◈1◈A◈0◈B◈500");
    rows[0][MenuTable::Add5] = mu("N◈T2◈2◈X◈1000◈Y◈300◈Z◈0");
    g_Catalogue.g_MenuTable.replaceRows(std::move(rows));
    frmMenuSelectSubB b;
    openDialog(b);
    EXPECT_EQ(b.lbl선택갯수->text(), mu("2"));
    EXPECT_EQ(b.groups[0].AddMenu_Title->text(), mu("1) T1"));
    EXPECT_EQ(b.groups[1].AddMenu_Title->text(), mu("2) T2 (최소: 2개 선택)"));
    EXPECT_FALSE(b.groups[2].AddMenu_Title->isVisibleTo(&b));
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(b.groups[0].options[0])->isChecked());

    // Two groups only: the page commands change nothing.
    b.CmdLabel_Click(2);
    EXPECT_EQ(b.groups[0].picList->x(), 0);

    b.AddMenu_Price_Click(0, 1);
    b.AddMenu_Price_Click(1, 0);
    EXPECT_FALSE(b.minCountOK());
    b.CmdLabel_Click(3);
    EXPECT_EQ(boxes.box.texts(), QStringList{mu("최소 선택 갯수를 확인하세요!")});
    EXPECT_FALSE(b.confirmed());
    QTest::mouseClick(b.groups[1].options[2], Qt::LeftButton, {}, QPoint(8, 18));
    EXPECT_TRUE(b.minCountOK());
    b.SetNum_Add_Click(1);
    QSignalSpy finished(&b, &QDialog::finished);
    b.CmdLabel_Click(3);
    EXPECT_TRUE(b.confirmed());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(b.m_SELECTED, mu("N◈1◈2◈11500◈23000◈◈T1◈B◈500◈◈T2◈X◈1000◈Z◈0"));
}

TEST_F(MenuPickerWindow, CountDialogClosesOnceWhenItsIdleTickMeetsConfirm) {
    oneItem();
    frmMenuSelectSubA a;
    openDialog(a);
    QSignalSpy finished(&a, &QDialog::finished);
    // Inside the pause before closing, the deadline passes, a tick arrives and cancel is pressed.
    ScopedDelayHandler pause([&](qint64) {
        clock.advanceMs(40'000);
        a.Timer3_Timer();
        a.CmdLabel_Click(0);
    });
    a.CmdLabel_Click(3);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(a.confirmed());
    EXPECT_EQ(a.result(), int(QDialog::Accepted));
    EXPECT_EQ(a.m_SELECTED, mu("김밥◈1◈1◈3000◈3000"));

    // Alone, 30 seconds without a count step close the dialog without a line.
    frmMenuSelectSubA idle;
    openDialog(idle);
    clock.advanceMs(15'000);
    idle.SetNum_Add_Click(1);  // pushes
    clock.advanceMs(29'999);
    idle.Timer3_Timer();
    EXPECT_EQ(idle.ssp타이머->text(), mu("1초"));
    idle.CmdLabel_Click(1);    // not a count step: no push
    clock.advanceMs(2);
    idle.Timer3_Timer();
    EXPECT_FALSE(idle.isVisible());
    EXPECT_FALSE(idle.confirmed());
}

TEST_F(MenuPickerWindow, HoldingPlusRepeatsAfterFiveTicks) {
    oneItem();
    frmMenuSelectSubA a;
    openDialog(a);
    a.SetNum_Add_MouseDown(1);
    EXPECT_TRUE(a.AutoIncrement->isActive());
    for (int i = 0; i < 5; ++i) a.AutoIncrement_Timer();
    EXPECT_EQ(a.SetNum->text(), mu("1"));
    a.AutoIncrement_Timer();
    EXPECT_EQ(a.SetNum->text(), mu("2"));
    for (int i = 0; i < 200; ++i) a.AutoIncrement_Timer();
    EXPECT_EQ(a.SetNum->text(), mu("99"));
    a.SetNum_Add_MouseUp(1);
    EXPECT_FALSE(a.AutoIncrement->isActive());
}

TEST_F(MenuPickerWindow, CategoryAndItemPagesAndTheListScroll) {
    // Seven categories; the first with 45 items, none of them in the menu table.
    std::string reply = "<menurzz>";
    for (int c = 0; c < 7; ++c) {
        reply += "<mainmenuname>분류" + std::to_string(c) + "</mainmenuname>";
        const int items = c == 0 ? 45 : 1;
        for (int i = 0; i < items; ++i)
            reply += "<submenuname>메뉴" + std::to_string(i) + " !!!!1000@@@@ !1!!!@1@@@ !2!!!" + std::to_string(c * 100 + i) +
                     "@2@@@ !3!!!@3@@@ !4!!!@4@@@ !5!!!@5@@@</submenuname>";
    }
    reply += "</menurzz>";
    server.withStore([&](FakeStore& s) { PickersOf(s).offeredReplyOverride["포장"] = reply; });
    QStringList four;
    for (int i = 0; i < 4; ++i) four << mu("김밥◈1◈1◈3000◈3000");
    frmMenuSelectMain* p = openShown(mu("포장"), four.join(mu("◈◈◈")));

    EXPECT_EQ(p->페이지->text(), mu("1/3"));
    EXPECT_EQ(p->img페이지->y(), 372);
    p->CmdLabel_Click(2);  // previous from the first: the last page
    EXPECT_EQ(p->페이지->text(), mu("3/3"));
    EXPECT_EQ(p->img페이지->y(), 472);
    EXPECT_TRUE(p->picMenu[4].picMenu->isVisibleTo(p));
    EXPECT_FALSE(p->picMenu[5].picMenu->isVisibleTo(p));
    p->CmdLabel_Click(3);
    EXPECT_EQ(p->페이지->text(), mu("1/3"));
    p->CmdLabel_Click(3);
    EXPECT_EQ(p->img페이지->y(), 424);

    // Next category page: the first category of the new page is selected; buttons past the end are empty.
    p->CmdLabel_Click(1);
    EXPECT_EQ(p->selectedCategory(), mu("분류5"));
    EXPECT_EQ(p->대분류[1]->text(), mu("분류6"));
    EXPECT_TRUE(p->대분류[2]->text().isEmpty());
    EXPECT_TRUE(p->페이지->text().isEmpty());
    EXPECT_FALSE(p->img페이지->isVisibleTo(p));
    p->CmdLabel_Click(1);
    EXPECT_EQ(p->selectedCategory(), mu("분류0"));
    p->CmdLabel_Click(0);
    EXPECT_EQ(p->selectedCategory(), mu("분류5"));
    EXPECT_EQ(p->menuPage(), 0);

    // Four lines (555 high) in the 415-pixel viewport.
    EXPECT_EQ(p->picList->height(), 555);
    p->CmdLabel_Click(5);
    EXPECT_EQ(p->picList->y(), -140);
    p->CmdLabel_Click(5);
    EXPECT_EQ(p->picList->y(), -140);
    p->CmdLabel_Click(4);
    EXPECT_EQ(p->picList->y(), 0);
}

// The picker is one window kept for the run. Each opening brings it in front of the window
// that opened it and makes it the active one, also when that window came up after it (where
// no window manager raises windows, it would otherwise stay behind, out of reach).
TEST_F(MenuPickerWindow, EveryOpeningIsOnTopAndActive) {
    QDialog opener;
    opener.setWindowTitle(mu("수기등록"));
    opener.resize(1024, 768);
    auto* caption = new QLabel(mu("수기등록 창"), &opener);
    caption->move(20, 20);
    frmMenuSelectMain* picker = MenuSelectMain();
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        // The opener comes up (again) in front, as it does when staff return to it.
        opener.show();
        opener.raise();
        opener.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &opener; }, 10000));
        bool seen = false;
        when([picker] { return loaded(picker) && QApplication::activeWindow() == picker; },
             [&] {
                 seen = true;
                 if (const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR"); !dir.isEmpty())
                     QGuiApplication::primaryScreen()->grabWindow(0).save(
                         QDir(dir).filePath(QStringLiteral("picker_opening_%1.png").arg(opening)));
                 picker->reject();
             });
        OpenMenuPicker(mu("포장"));
        EXPECT_TRUE(seen);
    }
}

}  // namespace menu_picker_window_test
