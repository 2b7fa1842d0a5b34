/*
 * Drives the takeout detail dialog against a fake server and compares the request bodies it sends,
 * the order left in the server's store and what the widgets show. The fixture directs settings,
 * registry and hand-off folders into the test's own folder, installs recording replacements for
 * message boxes and the main surface, and puts the globals back afterwards. A test opens an order
 * by number, queues the answers for the message boxes, then calls a command handler. Handlers that
 * open a modal window return only when it closes, so the code that acts inside it is registered
 * beforehand. The last two tests add link mode, where the dialog leaves a request that the board
 * turns into files and commands for the POS program.
 */
#include "common/cp949.h"
#include "common/log.h"
#include "common/mmapper.h"
#include "common/setting_key.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "common/user_registry.h"
#include "fake_server/endpoints_takeout_detail.h"
#include "orders/board/pos_handoff.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/detail/detail_persons_trial.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/comment_picker.h"
#include "pickers/ui/menu_picker_main.h"
#include "points/ui/frm_member_saving_use.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "support/call_handler.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/link_partner.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/screenshot.h"
#include "support/when_ready.h"
#include "support/during_request.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace frm_takeout_detail_test {

// A file that cannot be opened gives empty bytes, so a hand-off that was not written fails the
// content check that follows.
QByteArray detailFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Raises nothing: the POS window is not there in a test.
class NoRaise : public WindowRaiser {
public:
    bool raise(const QString&) override { return true; }
};

// Gives each test a fresh dialog and a clean set of globals. The fixture owns the dialog through a
// plain pointer: a test may delete it and store a new one, and TearDown deletes whichever is there
// last.
class TakeoutDetailDialog : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        // Expected back as cancelpw=9876 in the bodies of refusals and cancellations, and as ***
        // in the request log.
        g_Shell.g_PgCancelPW = QStringLiteral("9876");
        for (const char* d : {"LINK", "Print"}) QDir(m_dir.path()).mkpath(QString::fromLatin1(d));
        g_Shell.g_LinkFolder = path(QStringLiteral("LINK"));
        g_Shell.g_PrintFolder = path(QStringLiteral("Print"));
        SetMainWindowSurface(&surface);
        previousRaiser = SetWindowRaiser(&noRaise);
        // Built last, so that its constructor already finds the test's settings file, registry
        // folder, cancel password and surface.
        dialog = new frm포장_수정();
    }
    void TearDown() override {
        // Background work ends before the dialog and the settings go, so that nothing still
        // running can reach them once they are gone.
        EndBackgroundWork();
        delete dialog;
        // The board test creates the shared board form, and these calls drop the shared instances.
        // They are separate from the dialog this fixture creates with new.
        UnloadForm<frm포장>();
        UnloadForm<frm포장_수정>();
        // Objects released with deleteLater are destroyed only when their event is delivered.
        // Sending those events here destroys them while the surface and the fake server are still
        // in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only a test that called linkMode() has maps to remove. Their names are built from the
        // prefix, so the prefix is cleared after the removal, not before.
        if (linked) {
            ResetLinkState();
            for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
            SetLinkMapPrefix(QString());
        }
        SetWindowRaiser(previousRaiser);
        SetMainWindowSurface(nullptr);
        BoardForm::SetRefreshSwitch(nullptr);
        g_Settings.SetFileName(QString());
        g_Shell = ShellGlobals{};
        FakeServerFolder::TearDown();
    }
    // Switches on the link with the POS program for one test. It must run before the dialog or the
    // board issues a command, and it sets the flag that makes TearDown remove the maps again.
    void linkMode() {
        linked = true;
        g_Shell.g_LinkTavok = true;
        // The process id in the prefix keeps two test runs on one machine from sharing maps. Maps
        // left under the same names are removed before new ones are created, and both command
        // slots start at 0.
        SetLinkMapPrefix(QStringLiteral("kvtest_detail_%1_").arg(QCoreApplication::applicationPid()));
        for (int i = 0; i < 2; ++i) MMapper::RemoveMap(LinkMapName(i));
        CreateLinkMaps();
        WriteLinkCommand(0, 0);
        WriteLinkCommand(1, 0);
    }
    // Opens the dialog for the order as the board does and waits for its first load.
    void open(int num) {
        dialog->g_MemberID = num;
        // The flag makes the next activation load the order, and it is cleared once that has
        // happened. Setting it again here lets one dialog be opened for several orders in turn.
        dialog->m_FirstActivated = true;
        dialog->show();
        dialog->Form_Activate();
    }
    void setState(int num, const char* state) {
        // Changes only the server's copy. A dialog that is already open keeps showing the old
        // state until it loads the order again.
        server.withStore([&](FakeStore& s) {
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == num) o.state = state;
        });
    }
    void setField(int num, const std::string& name, const std::string& value) {
        server.withStore([&](FakeStore& s) {
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == num) o.fields[name] = value;
        });
    }
    std::string serverState(int num) {
        std::string state;
        // The number must belong to an order in the fake store, because the result of the search
        // is used without a check.
        server.withStore([&](FakeStore& s) { state = FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(num))->state; });
        return state;
    }
    std::string serverField(int num, const std::string& name) {
        std::string v;
        server.withStore([&](FakeStore& s) {
            const TakeoutFakeOrder* o = FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(num));
            const auto it = o->fields.find(name);
            // A field the order does not have reads as an empty string, the same as a field that
            // is present but empty.
            if (it != o->fields.end()) v = it->second;
        });
        return v;
    }
    QString body(const std::string& path) const { return QString::fromStdString(last(path).rawBody); }
    int count(const std::string& path) const { return server.requestCount(path); }
    QStringList gridColumn(int col) const {
        QStringList out;
        // Grid rows count from 1 up to and including maxRows(), so an empty grid gives an empty
        // list.
        for (int r = 1; r <= dialog->SPR->maxRows(); ++r) out << dialog->SPR->text(col, r);
        return out;
    }

    // Answers are queued before the press that needs them and used up in order. The boxes shown
    // are kept with text and icon until reset(), which tests call to look at one press alone.
    ScopedMessageBox boxes;
    RecordingSurface surface;
    NoRaise noRaise;
    WindowRaiser* previousRaiser = nullptr;
    frm포장_수정* dialog = nullptr;
    bool linked = false;
};

const std::string kDetailLoad = "/Admin/TOstateload.php";
const std::string kDetailState = "/Admin/TOstatechangeYN.php";
// Each body compared in full starts with this login, followed by the fields of the particular
// request.
const QString kLogin = QStringLiteral("ID=sample&PassWord=sample");

TEST_F(TakeoutDetailDialog, LoadFillsTheWindowFromTheOrder) {
    open(1001);
    EXPECT_EQ(body(kDetailLoad), kLogin + QStringLiteral("&TONum=1001"));
    EXPECT_EQ(count("/program/toloading.php"), 1);
    EXPECT_EQ(dialog->lblTitle->text(), QStringLiteral("김하나"));
    EXPECT_EQ(dialog->Label9->text(), QStringLiteral("김하나"));
    // A counter slip number in place of a phone.
    EXPECT_EQ(dialog->lbl전화번호[0]->text(), QStringLiteral("12345678"));
    EXPECT_EQ(dialog->lbl전화번호[1]->text(), QStringLiteral("전표번호"));
    // The tag keeps the number as the order holds it, with an empty middle part, while the label
    // shows only the digits behind the hyphens.
    EXPECT_EQ(dialog->m_PhoneTag, QStringLiteral("010--12345678"));
    EXPECT_EQ(dialog->Label8->text(), QStringLiteral("포장"));
    EXPECT_EQ(dialog->Label16->text(), QStringLiteral("포장"));
    EXPECT_EQ(dialog->cmd포장수락->text(), QStringLiteral("포장 수락"));
    EXPECT_EQ(dialog->cob결제->currentText(), QStringLiteral("카드"));
    EXPECT_EQ(dialog->Label7->text(), QStringLiteral("15분전"));
    EXPECT_EQ(dialog->lbl상태->text(), QStringLiteral("상태: 대기"));
    EXPECT_FALSE(dialog->cmd인원_수정->isEnabled());
    EXPECT_TRUE(dialog->lbl인원->text().isEmpty());

    // Each menu line takes a row of its own, followed by one row for each of its options. Column 5
    // tells them apart as main and sub, and only main rows carry a count.
    EXPECT_EQ(gridColumn(2), (QStringList{QStringLiteral("짜장면"), QStringLiteral("맵기: 보통"), QStringLiteral("추가: 계란"),
                                          QStringLiteral("추가: 치즈"), QStringLiteral("짬뽕")}));
    EXPECT_EQ(gridColumn(3), (QStringList{QStringLiteral("x 2"), "", "", "", QStringLiteral("x 1")}));
    EXPECT_EQ(gridColumn(4), (QStringList{QStringLiteral("14,000원"), QStringLiteral("+0원"), QStringLiteral("+0원"),
                                          QStringLiteral("+0원"), QStringLiteral("8,000원")}));
    EXPECT_EQ(gridColumn(5), (QStringList{"main", "sub", "sub", "sub", "main"}));
    EXPECT_EQ(dialog->SPR->cellFore(2, 1), QColor(Qt::black));
    EXPECT_EQ(dialog->SPR->rowFontSize(1), 11);
    EXPECT_EQ(dialog->SPR->cellFore(2, 2), QColor(80, 80, 80));
    EXPECT_EQ(dialog->SPR->rowFontSize(2), 10);
    EXPECT_TRUE(dialog->SPR->isColumnHidden(0));
    EXPECT_TRUE(dialog->SPR->isColumnHidden(4));
    EXPECT_EQ(dialog->SPR->headerPaint(), GridHeaderPaint::DetailGradient);
    // The two main rows add up to the total: 14,000 + 8,000 = 22,000, with the three options
    // adding 0.
    EXPECT_EQ(dialog->Label13->text(), QStringLiteral("22,000원"));

    // What the load leaves for the board and the menu edit.
    std::string detail;
    // The expected text comes from the fake's own writer, so the hand-off is compared with exactly
    // what the server sent. The dialog adds the order number in PGNUM at the end.
    server.withStore([&](FakeStore& s) { detail = TakeoutFakeDetail(*FindTakeoutFakeOrder(TakeoutFake(s), "1001")); });
    EXPECT_EQ(g_PosHandoff.g_PosText, QStringLiteral("성공") + QString::fromStdString(detail) + QStringLiteral(" PGNUM[1001]PGNUM "));

    // A second load does not add rows; a second activation does not load.
    dialog->reload();
    EXPECT_EQ(dialog->SPR->maxRows(), 5);
    dialog->Form_Activate();
    // Two loads in all: the opening and the explicit reload. The activation in between must not
    // reach the server, or each return to the window would load again.
    EXPECT_EQ(count(kDetailLoad), 2);

    // An eat-in order of a store that counts persons, paid in advance.
    open(1002);
    EXPECT_EQ(dialog->Label16->text(), QStringLiteral("매장"));
    EXPECT_EQ(dialog->cmd포장취소->text(), QStringLiteral("매장 취소"));
    EXPECT_TRUE(dialog->cmd인원_수정->isEnabled());
    EXPECT_EQ(dialog->lbl인원->text(), QStringLiteral("남 : 2명, 여: 1명"));
    EXPECT_EQ(dialog->Text9->text(), QStringLiteral("2"));
    // isVisibleTo asks whether the frame would show once its parent does. The persons form is
    // still closed here, so isVisible would be false for both frames.
    EXPECT_TRUE(dialog->fra남여->isVisibleTo(dialog->fra인원));
    EXPECT_FALSE(dialog->fra총인원->isVisibleTo(dialog->fra인원));
    EXPECT_EQ(dialog->cob결제->currentText(), QStringLiteral("선결제"));
    EXPECT_FALSE(dialog->cob결제->isEnabled());
    EXPECT_FALSE(dialog->Command11->isEnabled());
    EXPECT_EQ(dialog->Label13->text(), QStringLiteral("18,000원"));
    EXPECT_EQ(dialog->SPR->maxRows(), 1);
}

// Walks one open dialog through the states in a fixed order, since what a state hides must come
// back in a later one. Frame 0 belongs to a waiting order, frame 1 to an accepted one up to
// completion, and frame 2 to a refused, no-show or cancelled one.
TEST_F(TakeoutDetailDialog, PanelsFollowTheStateAlsoOnAReloadIntoAnother) {
    const struct {
        const char* state;
        int panel;
        bool menuEdit, message, payment, cancelShown;
    } cases[] = {
        {"대기", 0, true, true, true, true},      {"접수", 1, true, true, true, true},
        {"준비", 1, false, true, true, true},     {"픽업", 1, false, true, true, true},
        {"완료", 1, false, false, false, false},  {"거절", 2, false, false, false, false},
        {"noshow", 2, false, false, false, false}, {"취소", 2, false, false, false, false},
        {"접수", 1, true, true, true, true},  // after "완료": its hidden commands are back
    };
    open(1003);
    for (const auto& c : cases) {
        setState(1003, c.state);
        dialog->reload();
        // Exactly one of the three frames may show; checking all of them catches a frame left over
        // from the state before.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog->picFrame[i]->isVisible(), i == c.panel) << c.state << i;
        EXPECT_EQ(dialog->Command14->isVisible(), c.menuEdit) << c.state;
        EXPECT_EQ(dialog->Text1->isEnabled(), c.message) << c.state;
        EXPECT_EQ(dialog->cmd포장픽업->isEnabled(), c.message) << c.state;
        EXPECT_EQ(dialog->cmd계산완료->isEnabled(), c.payment) << c.state;
        // A widget inside a hidden frame never counts as visible, so the commands of frame 1 can
        // be checked only while that frame is the one shown.
        if (c.panel == 1) {
            for (QWidget* w : std::initializer_list<QWidget*>{dialog->cmd포장취소, dialog->chk노쇼처리, dialog->cmd준비완료,
                                                              dialog->cmd포장픽업, dialog->cmd픽업시간요청})
                EXPECT_EQ(w->isVisible(), c.cancelShown) << c.state << w->objectName().toStdString();
        }
        EXPECT_EQ(dialog->lbl상태->text(), QStringLiteral("상태: ") + QString::fromUtf8(c.state));
    }
    // The place word of order 1003 is 드쓰, so its buttons carry that word instead of 포장. The
    // vehicle label shows its caption with no number after it.
    EXPECT_EQ(dialog->cmd포장수락->text(), QStringLiteral("드쓰 수락"));
    EXPECT_EQ(dialog->lbl드라이브쓰루[0]->text(), QStringLiteral("차량번호: "));
    ShootWindow(dialog, QStringLiteral("takeout_detail_accepted"));
}

TEST_F(TakeoutDetailDialog, APastPickupDayIsShownAsItIs) {
    setField(1003, "regdatess", "2020-01-02");
    setField(1003, "regdatess3", "15:20");
    open(1003);
    // The date box must accept a day before today. If it moved the date forward, confirming the
    // form untouched would change the order's pickup day.
    EXPECT_EQ(dialog->DTPicker1->date(), QDate(2020, 1, 2));
    EXPECT_EQ(dialog->예약일시->text(), QStringLiteral("2020-01-02 15:20"));
    // The stored 15:20 is split over two lists: 15 becomes 오후 3시 (15 - 12 = 3) and the minutes
    // become 20분.
    EXPECT_EQ(dialog->Combo3->currentText(), QStringLiteral("오후 3시"));
    EXPECT_EQ(dialog->Combo4->currentText(), QStringLiteral("20분"));
    EXPECT_EQ(dialog->m_PickupDayTag, QStringLiteral("2020-01-02"));
}

TEST_F(TakeoutDetailDialog, FieldEditsSendTheirBodiesAndTheOrderChanges) {
    open(1002);
    // Persons, in the store's type (men and women).
    dialog->openPersons();
    // While a form such as this one is open the shadow lies over the window. Confirming must take
    // away both the form and the shadow, and leave no wait panel behind.
    EXPECT_TRUE(dialog->picShadow->isVisible());
    dialog->Text9->setText(QStringLiteral("3"));
    dialog->Text10->setText(QString());
    dialog->cmd남여_확정_Click();
    // An empty count goes as 0, as the board shows it.
    EXPECT_EQ(body("/Admin/toedit.php"),
              kLogin + QStringLiteral("&tonum=1002&checks1=personcount&checks2=<persontype>1</persontype><sexmale>3</sexmale>"
                                      "<sexfemale>0</sexfemale>"));
    EXPECT_EQ(serverField(1002, "personcount"), "<persontype>1</persontype><sexmale>3</sexmale><sexfemale>0</sexfemale>");
    // The label is filled from the order as loaded after the save, so it shows the 0 that was sent
    // for the empty box.
    EXPECT_EQ(dialog->lbl인원->text(), QStringLiteral("남 : 3명, 여: 0명"));
    EXPECT_FALSE(dialog->fra인원->isVisible());
    EXPECT_FALSE(dialog->picShadow->isVisible());
    EXPECT_FALSE(dialog->picWait->isVisible());

    // Pickup date and time.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // The day is counted from the current date, so the chosen pickup lies in the future whenever
    // the test runs.
    dialog->openDateTime();
    dialog->DTPicker1->setDate(tomorrow);
    dialog->Combo3->setCurrentText(QStringLiteral("오후 3시"));
    dialog->Combo4->setCurrentText(QStringLiteral("20분"));
    dialog->cmd예약일시_확정_Click();
    EXPECT_EQ(body("/Admin/toedittime.php"), kLogin + QStringLiteral("&tonum=1002&day=") +
                                                 tomorrow.toString(QStringLiteral("yyyy-MM-dd")) +
                                                 QStringLiteral("&time=오후 3시 20분"));
    // The time goes out in words, 오후 3시 20분, but comes back and is shown in 24-hour form: 3 + 12
    // gives 15:20.
    EXPECT_EQ(dialog->예약일시->text(), tomorrow.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 15:20"));
    EXPECT_FALSE(dialog->fra예약일시->isVisible());

    // Place and payment of another order.
    open(1003);
    dialog->cob유형->setCurrentIndex(1);
    dialog->포장여부수정();
    // The list entry reads 매장 but the request carries 매장식사, the word the server stores. The label
    // then turns the stored word back into 매장.
    EXPECT_EQ(body("/Admin/toeditwhere.php"), kLogin + QStringLiteral("&wheret=매장식사&tonum=1003"));
    EXPECT_EQ(serverField(1003, "where"), "매장식사");
    EXPECT_EQ(dialog->Label16->text(), QStringLiteral("매장"));
    dialog->cob결제->setCurrentIndex(4);
    dialog->결제방법수정();
    // For payment the position in the list is itself the value sent, so reordering the entries of
    // cob결제 would change what is saved.
    EXPECT_EQ(body("/Admin/toeditpay.php"), kLogin + QStringLiteral("&paytype=4&tonum=1003"));
    EXPECT_EQ(serverField(1003, "pay"), "4");
    EXPECT_FALSE(dialog->Command11->isEnabled());  // bank transfer locks the payment edit
    EXPECT_TRUE(boxes.box.shown.isEmpty());

    // A refused edit is shown; the order is reloaded all the same (after its check at the press).
    server.withStore([](FakeStore& s) { TakeoutDetailFake(s).editReply = "실패"; });
    const int loads = count(kDetailLoad);
    dialog->cob유형->setCurrentIndex(2);
    dialog->포장여부수정();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_EQ(count(kDetailLoad), loads + 2);
    // The reload replaces the choice that was not saved, index 2, with the place the server still
    // holds, index 1.
    EXPECT_EQ(dialog->cob유형->currentIndex(), 1);
}

// A memo that ends itself early and types the order's menu, payment, place and phone after it:
// the order is not loaded whole, so the dialog shows none of it (no payment either: the window
// says the order needs a look), and neither the menu edit nor the payment or place edits send
// anything from it, however staff press them untouched.
TEST_F(TakeoutDetailDialog, AMemoEndingEarlyLetsNoEditSendWhatItTyped) {
    // The "]memo" after the first letter closes the field. What follows reads like real fields of
    // the order: nine 콜라 for 18000, payment 3, eat-in and another phone number.
    setField(1003, "memo",
             "a]memo menu[<menuliner><mnuname>콜라</mnuname><mnucount>9</mnucount><mnuprice>18000</mnuprice></menuliner>]menu "
             "pay[3]pay where[매장식사]where phone[01099999999]phone");
    open(1003);
    EXPECT_TRUE(g_Selection.g_MenuSelection.isEmpty());
    EXPECT_EQ(dialog->SPR->maxRows(), 0);
    EXPECT_EQ(dialog->cob결제->currentText(), QString());
    // The look flag is what stops the three commands below. Each press answers with the load
    // failure message and sends nothing.
    EXPECT_TRUE(dialog->needsLook());
    boxes.box.reset();
    dialog->Command14_Click();
    dialog->결제방법수정();
    dialog->포장여부수정();
    EXPECT_EQ(count("/vbPHP/tomenuorderEdit.php") + count("/Admin/toeditpay.php") + count("/Admin/toeditwhere.php"), 0);
    EXPECT_EQ(boxes.box.texts(), QStringList(3, QStringLiteral("불러오기 실패, 잠시후 다시 이용해주세요.")));
    EXPECT_FALSE(MenuSelectMain()->isVisible());
    // The stored payment is still 0, not the 3 typed in the memo.
    EXPECT_EQ(serverField(1003, "pay"), "0");
}

// An eat-in order as the lists and the server write it, "매장식사", is the dialog's 매장: its
// persons can be edited and the state buttons carry its place word, through a save and a reload.
TEST_F(TakeoutDetailDialog, AnEatInOrderStaysEatInThroughASaveAndAReload) {
    // Person type 2 counts big and small, so the form and the label differ from the men and women
    // of the other tests. The store is changed before the dialog opens, since the type arrives
    // with the load.
    server.withStore([](FakeStore& s) { TakeoutFake(s).personType = "2"; });
    setField(1002, "personcount", "<persontype>2</persontype><big>4</big><small>1</small>");
    std::string detail;
    server.withStore([&](FakeStore& s) { detail = TakeoutFakeDetail(*FindTakeoutFakeOrder(TakeoutFake(s), "1002")); });
    // Makes sure the fake really writes the long word; if it wrote 매장, the checks below would pass
    // without testing the conversion.
    ASSERT_NE(detail.find(" where[매장식사]where"), std::string::npos);
    // Holds all that must stay the same across the opening, two saves and a reload. The step name
    // is added to a failure message, since the same lines run four times.
    const auto expectEatIn = [this](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(dialog->cob유형->currentIndex(), 1);
        EXPECT_EQ(dialog->cob유형->currentText(), QStringLiteral("매장"));
        EXPECT_EQ(dialog->Label16->text(), QStringLiteral("매장"));
        EXPECT_EQ(dialog->cmd포장수락->text(), QStringLiteral("매장 수락"));
        EXPECT_EQ(dialog->cmd포장거절->text(), QStringLiteral("매장 거절"));
        EXPECT_EQ(dialog->cmd포장취소->text(), QStringLiteral("매장 취소"));
        EXPECT_EQ(dialog->cmd포장픽업->text(), QStringLiteral("매장 픽업"));
        EXPECT_TRUE(dialog->cmd인원_수정->isEnabled());
        EXPECT_EQ(dialog->lbl인원->text(), QStringLiteral("대 : 4명, 소: 1명"));
        EXPECT_EQ(dialog->Text11->text(), QStringLiteral("4"));
        EXPECT_EQ(dialog->Text12->text(), QStringLiteral("1"));
        EXPECT_TRUE(dialog->fra대소->isVisibleTo(dialog->fra인원));
    };
    open(1002);
    expectEatIn("opened");

    // Saved as shown: the place goes in the server's word and comes back as 매장.
    dialog->포장여부수정();
    EXPECT_EQ(body("/Admin/toeditwhere.php"), kLogin + QStringLiteral("&wheret=매장식사&tonum=1002"));
    EXPECT_EQ(serverField(1002, "where"), "매장식사");
    expectEatIn("after the place save");
    dialog->openPersons();
    // The boxes are confirmed as the load filled them, so the stored text must come out identical,
    // with 4 big and 1 small.
    dialog->cmd대소_확정_Click();
    EXPECT_EQ(serverField(1002, "personcount"), "<persontype>2</persontype><big>4</big><small>1</small>");
    expectEatIn("after the persons save");
    dialog->reload();
    expectEatIn("reloaded");
    EXPECT_TRUE(boxes.box.shown.isEmpty());
}

// A reload that fails after a change leaves the order as it was shown, menu and total
// included: nothing of an empty reply (cash, no lines, 0원) stands beside its other values.
// The window says so, takes no further command and asks the server nothing more.
TEST_F(TakeoutDetailDialog, AFailedReloadKeepsTheOrderAsShown) {
    open(1001);
    ASSERT_EQ(dialog->SPR->maxRows(), 5);
    // The edit's check at its press loads the order as usual; the reload after the edit fails.
    server.spareReplies(kDetailLoad, 1);
    // The spared reply serves the check at the press, and the next load is answered with status
    // 500. Losing the first one instead would stop the edit before it was sent.
    server.loseReplies(kDetailLoad, 1, 500);
    dialog->cob결제->setCurrentIndex(2);
    dialog->결제방법수정();
    // The edit itself reached the server; only the load after it failed. So the choice 기타 staying
    // in the list agrees with what is stored.
    EXPECT_EQ(serverField(1001, "pay"), "2");
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("불러오기 실패, 잠시후 다시 이용해주세요.")});
    EXPECT_EQ(dialog->lblTitle->text(), QStringLiteral("김하나"));
    EXPECT_EQ(dialog->cob결제->currentText(), QStringLiteral("기타"));
    EXPECT_EQ(dialog->SPR->maxRows(), 5);
    EXPECT_EQ(dialog->Label13->text(), QStringLiteral("22,000원"));
    EXPECT_EQ(dialog->Label16->text(), QStringLiteral("포장"));
    EXPECT_EQ(dialog->cmd포장수락->text(), QStringLiteral("포장 수락"));
    EXPECT_FALSE(dialog->Command11->isEnabled());
    EXPECT_FALSE(dialog->picFrame[0]->isVisible());
    // The failed load is the last request of all: the dialog neither tries again nor asks for
    // anything else.
    EXPECT_EQ(server.requests().back().path, kDetailLoad);
}

// Every count of the three persons forms is read by the rule for typed numbers.
TEST_F(TakeoutDetailDialog, EveryPersonsFormSendsOnlyNumbers) {
    // The shared trial receives a way to open the form, the confirm command of each of the three
    // person types, and the path their edits are sent to, so one set of inputs covers total, men
    // and women, and big and small.
    TryDetailPersons(
        dialog,
        [this] {
            open(1002);
            dialog->openPersons();
        },
        {[this] { dialog->cmd총원_확정_Click(); }, [this] { dialog->cmd남여_확정_Click(); },
         [this] { dialog->cmd대소_확정_Click(); }},
        server, "/Admin/toedit.php", boxes.box);
}

// A send to the customer whose reply was lost stays marked for its order when the detail
// closes: the next opening asks before it goes out again; another order is not asked about,
// and a send that went settles the question.
TEST_F(TakeoutDetailDialog, AMaybeSentMessageIsAskedAboutInTheNextOpening) {
    const QString ordinary = QStringLiteral("메세지를 전송 하시겠습니까?");
    // The two sends differ in one respect: the message has a question of its own before it goes,
    // and the pickup time request has none. The asked list records that, so one loop can check
    // both.
    const struct {
        const char* name;
        std::string path;
        std::function<void(frm포장_수정*)> press;
        QStringList asked;  // before the send, without a mark
    } sends[] = {
        {"message", "/Admin/to119msg.php",
         [](frm포장_수정* d) {
             d->Text1->setPlainText(QStringLiteral("조금 늦어집니다"));
             d->메세지전달();
         },
         {ordinary}},
        {"pickup time request", "/Admin/TOTimeEditAdmin.php", [](frm포장_수정* d) { d->cmd픽업시간요청_Click(); }, {}},
    };
    // Deletes the dialog and builds another, so a mark that is still found must be kept outside
    // it. The fixture's pointer follows, and TearDown deletes the newest dialog.
    const auto reopen = [this](int num) {
        delete dialog;
        dialog = new frm포장_수정();
        open(num);
    };
    for (const auto& s : sends) {
        SCOPED_TRACE(s.name);
        reopen(1003);
        // The fake still counts a request whose reply is lost, which is the doubtful case: the
        // server may have acted although the dialog heard nothing.
        server.loseReplies(s.path, 1);
        boxes.box.answers = {MsgResult::Yes};
        s.press(dialog);
        ASSERT_EQ(count(s.path), 1);
        // Closed and opened again: asked first, and 아니오 sends nothing.
        reopen(1003);
        boxes.box.reset();
        boxes.box.answers = {MsgResult::No};
        s.press(dialog);
        EXPECT_EQ(boxes.box.texts(), QStringList{kResendQuestion});
        EXPECT_EQ(count(s.path), 1);
        // Another order has no mark (the request without a question of its own goes).
        reopen(1002);
        boxes.box.reset();
        boxes.box.answers = {MsgResult::No};
        s.press(dialog);
        EXPECT_FALSE(boxes.box.texts().contains(kResendQuestion));
        // Sent again after the question: done, and the next send asks nothing more.
        reopen(1003);
        boxes.box.reset();
        // Two answers cover the longer case, the question about sending again and then the
        // message's own question. The pickup time request needs only the first.
        boxes.box.answers = {MsgResult::Yes, MsgResult::Yes};
        const int sent = count(s.path);
        s.press(dialog);
        EXPECT_EQ(count(s.path), sent + 1);
        // value(0) gives an empty string when no box was shown, so that case fails the comparison
        // instead of reading past the end of the list.
        EXPECT_EQ(boxes.box.texts().value(0), kResendQuestion);
        reopen(1003);
        boxes.box.reset();
        boxes.box.answers = {MsgResult::No};
        s.press(dialog);
        EXPECT_FALSE(boxes.box.texts().contains(kResendQuestion));
        // Compares only as many boxes as the send should ask. For the pickup time request that is
        // none, so two empty lists are compared.
        EXPECT_EQ(boxes.box.texts().mid(0, s.asked.size()), s.asked);
    }
}

// An empty text is turned away before the question is asked; with text, 아니오 sends nothing and 예
// sends once. The text stays in the box afterwards.
TEST_F(TakeoutDetailDialog, MessageToTheCustomer) {
    open(1003);
    dialog->메세지전달();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("메세지를 작성후 클릭해주세요.")});
    dialog->Text1->setPlainText(QStringLiteral("5분 늦어요 & 죄송"));
    boxes.box.reset();
    boxes.box.answers << MsgResult::No;
    dialog->메세지전달();
    EXPECT_EQ(count("/Admin/to119msg.php"), 0);
    boxes.box.answers << MsgResult::Yes;
    dialog->메세지전달();
    // The & in the text goes out as %26 so that it does not start a new field. The server's copy
    // below holds the plain & again.
    EXPECT_EQ(body("/Admin/to119msg.php"), kLogin + QStringLiteral("&msgt=5분 늦어요 %26 죄송&zzimnum=1003"));
    server.withStore([](FakeStore& s) {
        ASSERT_EQ(TakeoutDetailFake(s).messages.size(), 1u);
        EXPECT_EQ(TakeoutDetailFake(s).messages[0].second, "5분 늦어요 & 죄송");
    });
    EXPECT_EQ(dialog->Text1->toPlainText(), QStringLiteral("5분 늦어요 & 죄송"));
    EXPECT_EQ(boxes.box.texts(), (QStringList{QStringLiteral("메세지를 전송 하시겠습니까?"), QStringLiteral("메세지를 전송 하시겠습니까?")}));
}

TEST_F(TakeoutDetailDialog, StateCommandsSendTheirBodiesAndTheOrderMoves) {
    using Command = void (frm포장_수정::*)();
    // One row for each command: the state before it, the reason typed, the number of questions to
    // accept, the exact end of the body and the state after it. Both Command13 and cmd준비완료 send
    // YNt=H, but only the first asks. Refusals and cancellations alone carry cancelpw.
    const struct {
        int order;
        const char* before;
        Command command;
        const char* answer2;
        const char* answer3;
        bool noShow;
        int yesAnswers;
        const char* body;
        const char* after;
    } cases[] = {
        {1001, "대기", &frm포장_수정::cmd포장수락_Click, "곧 준비합니다", "", false, 0, "&YNt=Y&reason=곧 준비합니다&zzimnum=1001", "접수"},
        {1001, "대기", &frm포장_수정::cmd포장거절_Click, "재료 소진", "", false, 1,
         "&YNt=N&reason=재료 소진&cancelpw=9876&zzimnum=1001", "거절"},
        {1003, "접수", &frm포장_수정::Command13_Click, "", "", false, 1, "&YNt=H&reason=&zzimnum=1003", "준비"},
        {1003, "접수", &frm포장_수정::cmd준비완료_Click, "", "", false, 0, "&YNt=H&reason=&zzimnum=1003", "준비"},
        {1004, "준비", &frm포장_수정::cmd포장픽업_Click, "", "", false, 0, "&YNt=PU&reason=&zzimnum=1004", "픽업"},
        {1003, "접수", &frm포장_수정::cmd포장취소_Click, "", "가게 사정", false, 1,
         "&YNt=X&reason=가게 사정&cancelpw=9876&zzimnum=1003", "취소"},
        {1003, "접수", &frm포장_수정::cmd포장취소_Click, "", "연락 없음", true, 1,
         "&YNt=noshow&reason=연락 없음&cancelpw=9876&zzimnum=1003", "noshow"},
        {1006, "취소", &frm포장_수정::Command7_Click, "", "", false, 1, "&YNt=SB&reason=&zzimnum=1006", "대기"},
        {1003, "접수", &frm포장_수정::cmd계산완료_Click, "", "", false, 0, "&YNt=finish&reason=&zzimnum=1003", "완료"},
    };
    for (const auto& c : cases) {
        setState(c.order, c.before);
        open(c.order);
        // Text2 holds the reason for accepting or refusing and Text3 the one for cancelling. Both
        // are set in each round, because the dialog is reused and would otherwise keep the text of
        // the previous row.
        dialog->Text2->setPlainText(QString::fromUtf8(c.answer2));
        dialog->Text3->setPlainText(QString::fromUtf8(c.answer3));
        // The same cancel command sends X or noshow depending on this box, so it is set each time,
        // also to clear the tick left by an earlier row.
        dialog->chk노쇼처리->setChecked(c.noShow);
        boxes.box.reset();
        for (int i = 0; i < c.yesAnswers; ++i) boxes.box.answers << MsgResult::Yes;
        boxes.box.answers << MsgResult::No;  // the point-saving offer after a payment
        CallHandler(dialog, c.command);
        EXPECT_EQ(body(kDetailState), kLogin + QString::fromUtf8(c.body)) << c.body;
        EXPECT_EQ(serverState(c.order), c.after) << c.body;
        // The switch is off: the dialog stays and shows the order as it is now.
        EXPECT_TRUE(dialog->isVisible()) << c.body;
        EXPECT_EQ(dialog->lbl상태->text(), QStringLiteral("상태: ") + QString::fromUtf8(c.after)) << c.body;
        EXPECT_FALSE(dialog->picWait->isVisible());
    }
    // Log lines must be written out before the file is read, or the latest requests could be
    // absent from it.
    FlushLogs();
    const QString trace = QString::fromUtf8(detailFileBytes(LogFilePath(QStringLiteral("_WinHttp"))));
    EXPECT_TRUE(trace.contains(QStringLiteral("포장취소(노쇼)() ... ") + server.baseUrl() + QStringLiteral("/Admin/TOstatechangeYN.php?")));
    EXPECT_TRUE(trace.contains(QStringLiteral("호출/준비완료() ... ResponseStr:\r\n성공")));
    // The cancel password is replaced by *** in the log, although the request itself carries 9876.
    EXPECT_TRUE(trace.contains(QStringLiteral("&cancelpw=***&")));

    // The pickup-time request.
    setState(1003, "접수");
    open(1003);
    dialog->cmd픽업시간요청_Click();
    EXPECT_EQ(body("/Admin/TOTimeEditAdmin.php"), kLogin + QStringLiteral("&tonum=1003"));
    server.withStore([](FakeStore& s) { EXPECT_EQ(TakeoutDetailFake(s).pickupTimeRequests, std::vector<std::string>{"1003"}); });
}

// Check2 and Check3 stand for one setting, AutoCancelTO: clicking either changes the other, the
// field in the dialog and the stored value. With it on, a change of state that succeeds closes the
// window, except the return to waiting.
TEST_F(TakeoutDetailDialog, CloseAfterChangeSwitch) {
    open(1001);
    EXPECT_FALSE(dialog->Check2->isChecked());
    EXPECT_EQ(dialog->m_AutoCancel, 0);
    dialog->Check3->click();
    EXPECT_TRUE(dialog->Check2->isChecked());
    EXPECT_EQ(dialog->m_AutoCancel, 1);
    EXPECT_EQ(IntSetting("Set", "AutoCancelTO", 0).read(), 1);

    // Back to waiting reloads whatever the switch says; an acceptance closes.
    setState(1006, "취소");
    open(1006);
    // The setting written through order 1001 also shows when another order is opened.
    EXPECT_TRUE(dialog->Check3->isChecked());
    boxes.box.answers << MsgResult::Yes;
    dialog->Command7_Click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->lbl상태->text(), QStringLiteral("상태: 대기"));
    const int loads = count(kDetailLoad);
    dialog->cmd포장수락_Click();
    EXPECT_FALSE(dialog->isVisible());
    // An acceptance that closes the window has nothing left to show, so the load that otherwise
    // follows a change is left out.
    EXPECT_EQ(count(kDetailLoad), loads + 1);  // the press's check only
    EXPECT_EQ(serverState(1006), "접수");

    dialog->show();
    dialog->Check2->click();
    EXPECT_FALSE(dialog->Check3->isChecked());
    EXPECT_EQ(IntSetting("Set", "AutoCancelTO", 0).read(), 0);
}

TEST_F(TakeoutDetailDialog, ARefusedChangeAndAGatewayMessageLeaveTheDialogAsItIs) {
    // With the setting on, a cancellation taken as done would close the window. So the dialog
    // still being open after each reply shows that none of them was taken that way, not even the
    // one with code 0000.
    g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("AutoCancelTO"), QStringLiteral("1"));
    // An old reason is stored first, to show that it fills the box and that none of these replies
    // overwrites it with the new one.
    SaveUserRegistryValue(QStringLiteral("kvOrder"), QStringLiteral("AutoText"), QStringLiteral("Takeout2"), QStringLiteral("예전 사유"));
    open(1003);
    EXPECT_EQ(dialog->Text3->toPlainText(), QStringLiteral("예전 사유"));
    const struct {
        const char* reply;
        const char* shown;
        MsgIcon icon;
    } cases[] = {
        {"실패", "취소 실패, 잠시후 다시 이용해주세요.", MsgIcon::None},
        // A reply without either word may come from a cancellation the server made.
        {"", "취소 결과를 확인하지 못했습니다. 주문 내용을 다시 불러옵니다.", MsgIcon::Exclamation},
        {"성공 <rzz>{\"resultMsg\":\"취소 성공\",\"pgResultCode\":\"0000\"}</rzz>", "취소 성공", MsgIcon::None},
        {"성공 <rzz>{\"resultMsg\":\"한도 초과\",\"pgResultCode\":\"9999\"}</rzz>", "한도 초과", MsgIcon::Exclamation},
    };
    for (const auto& c : cases) {
        // A blank reply stands for an empty one (an empty setting means no forced reply).
        server.withStore([&](FakeStore& s) { TakeoutFake(s).stateChangeReply = c.reply[0] ? c.reply : " "; });
        dialog->Text3->setPlainText(QStringLiteral("새 사유"));
        const int loads = count(kDetailLoad);
        boxes.box.reset();
        boxes.box.answers << MsgResult::Yes;
        dialog->cmd포장취소_Click();
        // The first box is the question and the second the outcome. The count is asserted because
        // the next lines read the second entry directly.
        ASSERT_EQ(boxes.box.shown.size(), 2) << c.reply;
        EXPECT_EQ(boxes.box.shown[1].text, QString::fromUtf8(c.shown)) << c.reply;
        EXPECT_EQ(boxes.box.shown[1].icon, c.icon) << c.reply;
        EXPECT_TRUE(dialog->isVisible()) << c.reply;
        // The press's check; only the unknown outcome loads the order again.
        EXPECT_EQ(count(kDetailLoad), loads + 1 + (c.reply[0] ? 0 : 1)) << c.reply;
        EXPECT_EQ(UserRegistryValue(QStringLiteral("kvOrder"), QStringLiteral("AutoText"), QStringLiteral("Takeout2")),
                  QStringLiteral("예전 사유"));
    }
    // A refused acceptance is shown too, and leaves no hand-off.
    server.withStore([](FakeStore& s) { TakeoutFake(s).stateChangeReply = "실패"; });
    // A waiting order is used here because acceptance belongs to that state. It must still be
    // waiting after the reply 실패.
    setState(1001, "대기");
    open(1001);
    boxes.box.reset();
    dialog->cmd포장수락_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("수락 실패, 잠시후 다시 이용해주세요.")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(serverState(1001), "대기");
}

// The reason is kept for the next order only once a cancellation has gone through. The first part
// cancels with an empty reason, the second with a typed one, which then appears in order 1001.
TEST_F(TakeoutDetailDialog, TheReasonIsRememberedAfterASuccessfulCancellation) {
    open(1003);
    EXPECT_TRUE(dialog->Text3->toPlainText().isEmpty());
    // An empty reason box offers the phrase picker first; closed without a choice, the box
    // is sent empty.
    bool pickerSeen = false;
    // Registered before the press because the picker is modal: the command does not return until
    // it is closed. The flag proves that it really opened.
    WhenReady([] { return dynamic_cast<frmCommentLoading*>(QApplication::activeModalWidget()) != nullptr; },
              [&] {
                  pickerSeen = true;
                  QApplication::activeModalWidget()->close();
              });
    boxes.box.answers << MsgResult::Yes;
    dialog->cmd포장취소_Click();
    EXPECT_TRUE(pickerSeen);
    EXPECT_EQ(body(kDetailState), kLogin + QStringLiteral("&YNt=X&reason=&cancelpw=9876&zzimnum=1003"));

    // The first cancellation left the order cancelled, so it is set back to accepted and reloaded
    // before it can be cancelled again.
    setState(1003, "접수");
    dialog->reload();
    dialog->Text3->setPlainText(QStringLiteral("재료 소진"));
    boxes.box.answers << MsgResult::Yes;
    dialog->cmd포장취소_Click();
    EXPECT_EQ(serverState(1003), "취소");
    dialog->hide();
    open(1001);
    EXPECT_EQ(dialog->Text3->toPlainText(), QStringLiteral("재료 소진"));
}

TEST_F(TakeoutDetailDialog, ADoubleClickSendsOneRequest) {
    open(1001);
    server.clearRequests();
    // Arranges a second click while the first state request is still under way, which is when an
    // impatient double click arrives. The commands must be blocked during that time, or the order
    // would be accepted twice.
    DuringRequest(server, kDetailState, [&] { QTest::mouseClick(dialog->cmd포장수락, Qt::LeftButton); });
    QTest::mouseClick(dialog->cmd포장수락, Qt::LeftButton);
    EXPECT_EQ(count(kDetailState), 1);
    EXPECT_EQ(serverState(1001), "접수");
}

TEST_F(TakeoutDetailDialog, PaymentCompletionOffersPointsWithTheTotal) {
    open(1003);  // phone 010-4444-5555, cash; no member owns the number
    QString phone, amount, member, kind, caller;
    bool wide = true;
    // The dialog's first activation looks the number up; No to the sign-up keeps it open.
    WhenReady(
        [&] {
            // Waits until both message boxes have been answered, not only until the window exists,
            // because the member lookup runs after the window has opened.
            return dynamic_cast<frmMemberSavingUSE*>(QApplication::activeModalWidget()) != nullptr &&
                   boxes.box.shown.size() == 2;
        },
        [&] {
            // The values are copied out while the window is open and compared after the command
            // returns, since the window may no longer exist by then.
            auto* points = static_cast<frmMemberSavingUSE*>(QApplication::activeModalWidget());
            phone = points->txt번호->text();
            amount = points->txt금액->text();
            member = points->Label27->text();
            kind = points->Label29->text();
            caller = points->m_Caller;
            wide = points->isWide();
            points->close();
        });
    boxes.box.answers << MsgResult::Yes << MsgResult::No;
    dialog->cmd계산완료_Click();
    EXPECT_EQ(boxes.box.texts(), (QStringList{QStringLiteral("적립을 하시겠습니까?"),
                                              QStringLiteral("회원이 존재하지않습니다.\r\n해당번호로 가입하시곘습니까?")}));
    // The hyphens of 010-4444-5555 are dropped for the search, and the order's total goes along as
    // the amount.
    EXPECT_EQ(phone, QStringLiteral("01044445555"));
    EXPECT_EQ(amount, QStringLiteral("9,000"));
    EXPECT_EQ(member, QStringLiteral("0"));
    EXPECT_EQ(kind, QStringLiteral("포장"));
    EXPECT_EQ(caller, QStringLiteral("포장"));
    EXPECT_FALSE(wide);
    EXPECT_TRUE(body("/program/SearchMember1Detail6.php").endsWith(QStringLiteral("textType=포장&phonet=01044445555")));
    EXPECT_EQ(serverState(1003), "완료");
    EXPECT_FALSE(dialog->picShadow->isVisible());

    // An on-site registration saves no points.
    setState(1004, "준비");
    // The requester name 현장접수 is what marks an on-site registration. The offer still comes first;
    // only after 예 does the dialog explain that such an order cannot save points.
    setField(1004, "requestname", "현장접수");
    open(1004);
    boxes.box.reset();
    boxes.box.answers << MsgResult::Yes;
    dialog->cmd계산완료_Click();
    EXPECT_EQ(boxes.box.texts(),
              (QStringList{QStringLiteral("적립을 하시겠습니까?"), QStringLiteral("비회원 현장접수일경우 적립이 불가능합니다.")}));
}

TEST_F(TakeoutDetailDialog, PaidOrderOfAMemberOpensTheWidePointsDialog) {
    setField(1004, "phone", "010-1234-5678");  // the fake's member with coupons
    open(1004);
    QString name;
    int width = 0;
    QPoint centre;
    WhenReady(
        [&] {
            // The window turns wide only once the member has been found, so waiting for that also
            // waits for the lookup. Reading earlier would give the narrow width and no name.
            auto* points = dynamic_cast<frmMemberSavingUSE*>(QApplication::activeModalWidget());
            return points && points->isWide();
        },
        [&] {
            auto* points = static_cast<frmMemberSavingUSE*>(QApplication::activeModalWidget());
            name = points->Label10->text();
            width = points->width();
            centre = points->geometry().center();
            ShootWindow(points, QStringLiteral("member_points_dialog"));
            points->close();
        });
    boxes.box.answers << MsgResult::Yes;
    dialog->cmd계산완료_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("적립을 하시겠습니까?")});
    EXPECT_EQ(name, QStringLiteral("김단골"));
    EXPECT_EQ(width, frmMemberSavingUSE::kWideWidth);
    // The points window is centred on the detail. Two pixels are allowed because halving an odd
    // width or height rounds.
    EXPECT_LE((centre - dialog->geometry().center()).manhattanLength(), 2);
    EXPECT_TRUE(body("/program/SearchMember1Detail6.php").endsWith(QStringLiteral("textType=포장&phonet=01012345678")));
}

TEST_F(TakeoutDetailDialog, MenuEditSavesOnlyWhatThePickerConfirmed) {
    setField(1001, "menu",
             "<menuliner><mnuname>짜장면</mnuname><mnucount>2</mnucount><mnuprice>14000</mnuprice>"
             "<menurzz><field>추가</field><submenu>계란</submenu><subprice>+500원</subprice></menurzz></menuliner>");
    open(1001);
    // The load turns the tags into the picker's form: the unit price is 14000 / 2 = 7000, followed
    // by the line total 14000, and the option's "+500원" becomes plain 500.
    EXPECT_EQ(g_Selection.g_MenuSelection, QStringLiteral("짜장면◈1◈2◈7000◈14000◈◈추가◈계란◈500"));
    const int loads = count(kDetailLoad);
    // Clicks only when the picker is visible and no request is blocking it, since a click during a
    // request would be lost. Button 6 leaves without confirming, so no edit may be sent.
    WhenReady([] { return MenuSelectMain()->isVisible() && !UserRequestScope::isBlocked(MenuSelectMain()); },
              [] { MenuSelectMain()->CmdLabel_Click(6); });
    dialog->Command14_Click();
    EXPECT_EQ(count("/vbPHP/tomenuorderEdit.php"), 0);
    // Checked before the picker opened; nothing loaded after it.
    EXPECT_EQ(count(kDetailLoad), loads + 1);

    // Button 7 confirms the same selection, and this time the edit goes out exactly once.
    WhenReady([] { return MenuSelectMain()->isVisible() && !UserRequestScope::isBlocked(MenuSelectMain()); },
              [] { MenuSelectMain()->CmdLabel_Click(7); });
    dialog->Command14_Click();
    EXPECT_EQ(count("/vbPHP/tomenuorderEdit.php"), 1);
    EXPECT_TRUE(body("/vbPHP/tomenuorderEdit.php").startsWith(kLogin + QStringLiteral("&tonum=1001&menu=")));
    // Checked before the picker opened and at the save's press, then loaded again.
    EXPECT_EQ(count(kDetailLoad), loads + 1 + 3);
}

TEST_F(TakeoutDetailDialog, LinkModeRequestsForTheBoard) {
    linkMode();
    // Picking up: the request, then the order goes to the POS program's order screen.
    setState(1004, "준비");
    // The board is not running in this test, so the request stays readable in
    // g_PosHandoff.g_PosAction: 1 asks for the order screen, 2 for printing.
    open(1004);
    dialog->cmd포장픽업_Click();
    EXPECT_EQ(serverState(1004), "픽업");
    EXPECT_EQ(g_PosHandoff.g_PosAction, 1);
    EXPECT_FALSE(dialog->isVisible());

    // Paying an unpaid order is the POS program's: nothing is sent.
    g_PosHandoff.g_PosAction = 0;
    // The action is set back to 0 before each further case, because the global would otherwise
    // still hold the 1 of the previous one and the check would prove nothing.
    setState(1003, "접수");
    open(1003);
    const int states = count(kDetailState);
    dialog->cmd계산완료_Click();
    EXPECT_EQ(count(kDetailState), states);
    EXPECT_EQ(g_PosHandoff.g_PosAction, 1);
    EXPECT_FALSE(dialog->isVisible());

    // An order paid in advance is completed on the server first, also from the pickup command.
    g_PosHandoff.g_PosAction = 0;
    setState(1002, "접수");
    open(1002);
    dialog->cmd포장픽업_Click();
    // The pickup command sends finish, not PU, for an order paid in advance, since no payment is
    // left to take in the POS program.
    EXPECT_EQ(body(kDetailState), kLogin + QStringLiteral("&YNt=finish&reason=&zzimnum=1002"));
    EXPECT_EQ(g_PosHandoff.g_PosAction, 1);

    // Accepting with an automatic sheet asks the board to print.
    g_PosHandoff.g_PosAction = 0;
    // Only with automatic output on does an acceptance ask for printing; with it off, the same
    // press leaves no print request.
    g_Link.g_AutoOutSheet = true;
    setState(1001, "대기");
    open(1001);
    dialog->cmd포장수락_Click();
    EXPECT_EQ(g_PosHandoff.g_PosAction, 2);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(TakeoutDetailDialog, TheBoardHandsOverWhatTheDialogAsked) {
    linkMode();
    g_Link.g_AutoKitchenSheet = true;
    g_Link.g_AutoOutSheet = true;
    // The switch answers false to keep the board from refreshing on its own, so the rows come from
    // the one forceLoad and stay put while the test picks them by number.
    BoardForm::SetRefreshSwitch([] { return false; });
    frm포장* board = Form<frm포장>();
    board->resize(1022, 654);
    board->show();
    board->forceLoad(0);
    // Opens an order the way staff do: select its row, update the buttons and press the open
    // command. That command blocks until the dialog closes, so the action inside is registered
    // first. It waits until the first activation is over, menu rows are loaded and no request is
    // running.
    const auto openFromBoard = [&](int num, std::function<void(frm포장_수정*)> inside) {
        board->SPR->setActiveRow(board->SPR->findRow(TakeoutCol::Num, QString::number(num)));
        board->버튼_활성화();
        WhenReady(
            [] {
                auto* d = dynamic_cast<frm포장_수정*>(QApplication::activeModalWidget());
                return d && !d->m_FirstActivated && d->SPR->maxRows() > 0 && !UserRequestScope::isBlocked(d);
            },
            [inside] { inside(static_cast<frm포장_수정*>(QApplication::activeModalWidget())); });
        board->CMD_Click(1);
    };

    // g_PosAction 1: "Z3.ZZ" and command 3.
    setState(1003, "접수");
    openFromBoard(1003, [](frm포장_수정* d) { d->cmd포장픽업_Click(); });
    EXPECT_EQ(serverState(1003), "픽업");
    // The screen command travels in map 0, and the print commands further down in map 1.
    EXPECT_EQ(PartnerReads(0), QStringLiteral("3 blank"));
    const QByteArray screen = detailFileBytes(path(QStringLiteral("LINK/Z3.ZZ")));
    EXPECT_TRUE(FromCp949(screen).contains(QStringLiteral(" YN[접수]YN ")));  // the load before the command
    EXPECT_TRUE(FromCp949(screen).endsWith(QStringLiteral(" PGNUM[1003]PGNUM \r\n")));

    // g_PosAction 2: the .Z0 and .Z3 files with commands 13 and then 16.
    openFromBoard(1001, [](frm포장_수정* d) { d->cmd포장수락_Click(); });
    EXPECT_EQ(serverState(1001), "접수");
    // The release sheet goes once the partner has had a poll at the slip's command.
    EXPECT_EQ(PartnerReads(1), QStringLiteral("13 blank"));
    // Command 16 is held back so that it does not overwrite 13 in the same map; this lets the
    // waiting one go out.
    LetQueuedLinkCommandsGo();
    EXPECT_EQ(PartnerReads(1), QStringLiteral("16 blank"));
    const QStringList prints = QDir(path(QStringLiteral("Print"))).entryList(QDir::Files, QDir::Name);
    // Checked with an assertion because the two names are then read by position. They are sorted
    // by name, which puts the .Z0 file before the .Z3 one.
    ASSERT_EQ(prints.size(), 2);
    EXPECT_TRUE(prints[0].endsWith(QStringLiteral(".Z0")));
    EXPECT_TRUE(prints[1].endsWith(QStringLiteral(".Z3")));
    EXPECT_TRUE(FromCp949(detailFileBytes(path(QStringLiteral("Print/") + prints[0]))).contains(QStringLiteral("PGNUM[1001]PGNUM")));
}

}  // namespace frm_takeout_detail_test
