/*
 * Drives the takeout entry dialog against an in-process fake server and checks what it shows, what
 * it sends and how it closes. The fixture points the global server address and login at that
 * server, opens the dialog, and catches message boxes and window captions. Tests set the fake
 * store first, then act on the widgets, then compare the recorded requests with exact bodies.
 * Dialogs that block until closed are handled by a callback scheduled before the click that opens
 * them. The last test builds a request body directly, with no window or server.
 */
#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_entry.h"
#include "fake_server/endpoints_points.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "common/ui/click_label.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/takeout_entry.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_entry.h"
#include "printing/print_guard.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/menu_picker_main.h"
#include "state/main_surface.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/question_hook_box.h"
#include "support/recording_surface.h"
#include "support/temp_program_folder.h"
#include "support/when_ready.h"
#include "support/settled_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

namespace frm_takeout_entry_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// The entry dialog while it is shown.
frm포장_수기등록* openEntry() {
    // Looks among the visible windows only and gives null when the dialog is not up, so a waiting
    // condition can call it before the dialog exists.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<frm포장_수기등록*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// One main dish and one option, with fields split by ◈. In the grid it becomes two rows: 짜장면, x 2,
// 24,000원 (2 at 12,000), then 맵기: 곱빼기 with 3,000원.
const char* const kSelection = "짜장면◈1◈2◈12000◈24000◈◈맵기◈곱빼기◈3000";

// Sets up and takes down the shared state around each test. The globals, the message box handler,
// the caption handler and the main surface are process-wide, so whatever SetUp installs TearDown
// has to take back.
class TakeoutEntryTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
        // The earlier handler is kept so that TearDown can put it back; box itself dies with the
        // fixture.
        before = SetMessageBoxHandler(&box);
        ASSERT_TRUE(server.start());
        // Waits for the server's running state in steps of 500 microseconds, 2000 at most, so
        // about a second of sleeping before it goes on.
        for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
        // Read only after the wait, and set before a form opens, because the dialog loads its
        // settings from this address at its first activation.
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = u("sample");
        g_Shell.g_LoginPW = u("sample");
        SetMainWindowSurface(&surface);
        SetCurrentWorkHandler([this](const QString& t) { captions << t; });
    }
    void TearDown() override {
        // Background work is ended before the forms go, and while the server, a fixture member,
        // still exists.
        EndBackgroundWork();
        // Deleting null does nothing, so tests that never opened the dialog, or cleared the
        // pointer themselves, pass through here unharmed.
        delete form;
        UnloadForm<frm포장>();
        UnloadForm<frmMenuSelectMain>();
        // Deferred deletes normally wait for a return to the event loop; asking for them by type
        // carries them out now, while the handlers and the surface are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The handler's lambda holds this fixture's address, so it must not outlive the test.
        SetCurrentWorkHandler(nullptr);
        SetMainWindowSurface(nullptr);
        SetMessageBoxHandler(before);
        g_Shell = ShellGlobals{};
        TempProgramFolder::TearDown();
    }
    void setPersons(const char* yn, const char* type) {
        // Call this before open(): the dialog reads both values once, with its settings request,
        // and a later change would not reach it.
        server.withStore([&](FakeStore& s) {
            TakeoutFake(s).personYN = yn;
            TakeoutFake(s).personType = type;
        });
    }
    // The dialog as the board opens it, after its first activation has loaded the settings.
    frm포장_수기등록* open() {
        // Overwrites the pointer without deleting, so a test that opens the dialog again deletes
        // the old one first.
        form = new frm포장_수기등록();
        // Set by hand so that showing the window runs the first-activation load. The load counts
        // as done when the flag has dropped and the wait picture is hidden.
        form->m_FirstActivated = true;
        form->show();
        PumpUntil([this] { return !form->m_FirstActivated && !form->picWait->isVisible(); });
        EXPECT_FALSE(form->m_FirstActivated);
        return form;
    }
    // Returns copies in the order the server logged them, so a result stays valid when more
    // requests arrive.
    std::vector<FakeRequest> sent(const std::string& path) const {
        std::vector<FakeRequest> out;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    void pressEnter(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }
    // Reads columns 2 to 5: name, quantity, price and row kind. The first row of kSelection gives
    // 짜장면, x 2, 24,000원, main.
    QStringList gridRow(int row) const {
        QStringList cells;
        for (int c = 2; c <= 5; ++c) cells << form->SPR->text(c, row);
        return cells;
    }

    // Stands in for the user at message boxes: it records the texts, and a test may queue answers
    // or run code while a question is open.
    QuestionHookBox box;
    MessageBoxHandler* before = nullptr;
    FakeServer server;
    RecordingSurface surface;
    QStringList captions;
    // Owned by the fixture. A test that deletes it either sets it to null or calls open() again
    // before anything else uses it.
    frm포장_수기등록* form = nullptr;
};

TEST_F(TakeoutEntryTest, EatInShowsThePersonFrameOfTheStoresType) {
    // A frame shows only when persons are asked for (Y), the kind is eat-in (1) and the type is
    // one of 0, 1 or 2. Type 5 therefore shows none, and neither does type 1 with kind 0 or 2.
    const struct {
        const char* yn;
        const char* type;
        int kind;
        int shown;  // 0, 1, 2 or -1 for none
    } cases[] = {
        {"Y", "1", 1, 1}, {"Y", "0", 1, 0}, {"Y", "2", 1, 2}, {"Y", "5", 1, -1},
        {"N", "1", 1, -1}, {"Y", "1", 0, -1}, {"Y", "1", 2, -1},
    };
    for (const auto& c : cases) {
        setPersons(c.yn, c.type);
        // The server lives through the whole loop, so the log is emptied to let the count of one
        // below cover this opening alone.
        server.clearRequests();
        open();
        EXPECT_EQ(form->m_PersonYN, u(c.yn));
        EXPECT_EQ(form->m_PersonTypeT, u(c.type));
        ASSERT_EQ(sent("/program/toloading.php").size(), 1u);
        EXPECT_EQ(sent("/program/toloading.php")[0].rawBody, "ID=sample&PassWord=sample");
        form->cob유형->setCurrentIndex(c.kind);
        // The array order follows the type numbers: 0 total, 1 male and female, 2 adult and child.
        // With shown at -1 no index matches, so all three must be hidden.
        const QFrame* frames[] = {form->fr총인원, form->fr남여, form->fr대소};
        for (int f = 0; f < 3; ++f) EXPECT_EQ(frames[f]->isVisible(), f == c.shown) << c.yn << c.type << c.kind << f;
        // Only the drive-through kind enables the car fields.
        EXPECT_EQ(form->frDT->isEnabled(), c.kind == 2);
        delete form;
        // Cleared so that TearDown does not delete the same dialog twice if the test stops early.
        form = nullptr;
    }
    // A later activation (back from the picker) loads nothing again.
    open();
    form->Form_Activate();
    // One request is left from the last case and one comes from the opening just above; the extra
    // activation must add no third.
    EXPECT_EQ(sent("/program/toloading.php").size(), 2u);
}

TEST_F(TakeoutEntryTest, LookUpOfAnUnknownNumberUnlocksTheMemoAndAMemberLocksIt) {
    open();
    EXPECT_TRUE(form->txt메모->isReadOnly());
    form->txt연락처->setText(u("010-9999-0000"));
    pressEnter(form->txt연락처);
    ASSERT_EQ(box.texts(), QStringList{u("매장에 등록된 회원이 아닙니다.\r\n\r\n포장정보를 입력해주세요.")});
    EXPECT_FALSE(form->txt메모->isReadOnly());
    EXPECT_EQ(form->lbl고객정보특성->text(), u("고       객\r\n정보/특성"));
    ASSERT_EQ(sent("/program/SearchMember1DetailPhone.php").size(), 1u);
    // The look-up sends the number with its dashes as typed, unlike the registration, which sends
    // digits only.
    EXPECT_EQ(QString::fromStdString(sent("/program/SearchMember1DetailPhone.php")[0].rawBody),
              u("ID=sample&PassWord=sample&phonet=010-9999-0000"));

    form->txt연락처->setText(u("010-1234-5678"));
    form->CMD_Click(2);
    // Still the one box from the unknown number: finding a member shows no message.
    EXPECT_EQ(box.shown.size(), 1);
    EXPECT_EQ(form->lbl고객정보특성->text(), u("김단골님\r\n정보/특성"));
    EXPECT_EQ(form->txt메모->toPlainText(), u("단골\n매운맛 싫어함"));
    EXPECT_TRUE(form->txt메모->isReadOnly());

    // A failed reply counts as no member: the member's memo is not the next customer's.
    server.setForcedStatus(500);
    // Same number as the member just found, so only the failed reply can explain the emptied memo
    // and the neutral caption.
    form->CMD_Click(2);
    server.setForcedStatus(0);
    EXPECT_EQ(box.shown.size(), 2);
    EXPECT_FALSE(form->txt메모->isReadOnly());
    EXPECT_TRUE(form->txt메모->toPlainText().isEmpty());
    EXPECT_EQ(form->lbl고객정보특성->text(), u("고       객\r\n정보/특성"));
}

// The look-up's reply with the member's memo before the name: a memo typed to end itself, give a
// name of its own and open a block over the server's own fields reads as no look-up (staff are
// told), never as that name; an ordinary memo there reads as it always does.
TEST_F(TakeoutEntryTest, AMemoBeforeTheNameNeverGivesATypedName) {
    server.withStore([](FakeStore& s) { EntryFake(s).lookupMemoFirst = true; });
    const auto lookUp = [this](const char* memo) {
        server.withStore([memo](FakeStore& s) { FakeMembers::of(s).members[0].memo = memo; });
        // Each try starts from a fresh dialog and an emptied box, so no name, memo or message from
        // the previous memo can satisfy the checks.
        delete form;
        box.reset();
        open();
        form->txt연락처->setText(u("010-1234-5678"));
        form->CMD_Click(2);
    };
    // An opening name[ that is never closed, and a bare tag, are plain text here and must come
    // through unchanged.
    lookUp("단골 name[x <b>");
    EXPECT_TRUE(box.texts().isEmpty());
    EXPECT_EQ(form->lbl고객정보특성->text(), u("김단골님\r\n정보/특성"));
    EXPECT_EQ(form->txt메모->toPlainText(), u("단골 name[x <b>"));
    // In each text a]memo ends the memo early and name[가짜회원님]name supplies a name. The closing
    // memo[ reopens a block; the three differ only in what stands before it: <menuliner>, <b> or
    // nothing.
    for (const char* typed : {"a]memo name[가짜회원님]name <menuliner> memo[", "a]memo name[가짜회원님]name <b> memo[",
                              "a]memo name[가짜회원님]name memo["}) {
        SCOPED_TRACE(typed);
        lookUp(typed);
        EXPECT_EQ(box.texts(), QStringList{kLoadFailedText});
        EXPECT_FALSE(form->lbl고객정보특성->text().contains(u("가짜회원님")));
        EXPECT_FALSE(form->txt메모->toPlainText().contains(u("가짜회원님")));
    }
}

TEST_F(TakeoutEntryTest, EnterMovesOnExceptInThePhoneAndRequestBoxes) {
    open();
    form->activateWindow();
    // Qt reports a focus widget only for an active window, so the focus checks below would mean
    // nothing without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->txt메모->setFocus();
    // A read-only box would swallow the line break anyway. Unlocked, the empty text proves that
    // Enter was taken as a move to another field.
    form->txt메모->setReadOnly(false);
    QTest::keyClick(form->txt메모, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->txt메모->toPlainText(), QString());
    EXPECT_NE(QApplication::focusWidget(), form->txt메모);

    form->txt요청사항->setFocus();
    QTest::keyClicks(form->txt요청사항, u("a"));
    QTest::keyClick(form->txt요청사항, Qt::Key_Return);
    QTest::keyClicks(form->txt요청사항, u("b"));
    // Here Enter stays an ordinary line break, and the letter typed after it lands in the same
    // box.
    EXPECT_EQ(form->txt요청사항->toPlainText(), u("a\nb"));
    EXPECT_EQ(QApplication::focusWidget(), form->txt요청사항);
    // Escape does not close the window.
    QTest::keyClick(form->txt요청사항, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(TakeoutEntryTest, PaymentChoicesAndTheRememberedValues) {
    open();
    form->cob결제->setCurrentIndex(4);
    EXPECT_TRUE(form->fr입금자명->isVisible());
    form->txt입금자명->setText(u("홍길동"));
    form->cob결제->setCurrentIndex(1);
    EXPECT_FALSE(form->fr입금자명->isVisible());
    // Hiding the payer field keeps its text, so going back to that payment choice does not lose
    // the name.
    EXPECT_EQ(form->txt입금자명->text(), u("홍길동"));
    // Without "-deva" the placeholder jumps back to cash.
    EXPECT_EQ(form->cob결제->itemText(3), u("-"));
    form->cob결제->setCurrentIndex(3);
    EXPECT_EQ(form->cob결제->currentIndex(), 0);
    delete form;

    // Set before the dialog is built, since the entry's text is checked on a newly opened one.
    g_Shell.g_OptDevA = true;
    open();
    EXPECT_EQ(form->cob결제->itemText(3), u("선결제"));
    form->cob결제->setCurrentIndex(3);
    EXPECT_EQ(form->cob결제->currentIndex(), 3);
    // The index equals the hour from 0 to 24, so index 18 is 오후 6시 and the last is 오후 12시.
    EXPECT_EQ(form->cob포장시->count(), 25);
    EXPECT_EQ(form->cob포장시->itemText(24), u("오후 12시"));
}

TEST_F(TakeoutEntryTest, APickedSelectionFillsTheGridAndACancelKeepsIt) {
    open();
    frmMenuSelectMain* picker = MenuSelectMain();
    bool disabledWhileOpen = false;
    // Scheduled before the click, because the click returns only once the picker has closed. That
    // is also why the lambda may capture locals by reference.
    WhenReady([picker] { return picker->isVisible() && !picker->m_FirstActivated && picker->Timer3->isActive(); },
              [&, picker] {
                  disabledWhileOpen = !form->CMD[0]->isEnabled();
                  // The selection is written straight into the picker instead of being clicked
                  // together; label 7 then accepts it, and label 6 further down cancels.
                  picker->m_SELECTED = u(kSelection);
                  QTest::mouseClick(picker->CmdLabel[7], Qt::LeftButton);
              });
    QTest::mouseClick(form->CMD[0], Qt::LeftButton);
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(form->CMD[0]->isEnabled());
    EXPECT_EQ(g_Selection.g_MenuSelection, u(kSelection));
    ASSERT_EQ(form->SPR->maxRows(), 2);
    EXPECT_EQ(gridRow(1), (QStringList{u("짜장면"), u("x 2"), u("24,000원"), u("main")}));
    EXPECT_EQ(gridRow(2), (QStringList{u("맵기: 곱빼기"), QString(), u("3,000원"), u("sub")}));
    EXPECT_EQ(form->SPR->cellFore(2, 2), QColor(80, 80, 80));
    EXPECT_EQ(form->SPR->rowFontSize(1), 11);
    EXPECT_EQ(form->SPR->rowFontSize(2), 10);

    WhenReady([picker] { return picker->isVisible() && !picker->m_FirstActivated && picker->Timer3->isActive(); },
              [picker] {
                  picker->m_SELECTED.clear();
                  QTest::mouseClick(picker->CmdLabel[6], Qt::LeftButton);
              });
    form->CMD_Click(0);
    // The picker's selection was emptied before the cancel, yet both rows remain: a cancelled pick
    // must not overwrite the earlier one.
    EXPECT_EQ(form->SPR->maxRows(), 2);
}

TEST_F(TakeoutEntryTest, RegistrationSendsTheExactBodyAndClosesOnSuccess) {
    setPersons("Y", "1");
    open();
    form->txt연락처->setText(u("010-9999-0000"));
    form->dtp포장일->setDate(QDate(2026, 3, 5));
    form->cob포장시->setCurrentIndex(18);
    form->cob포장분->setCurrentIndex(3);
    form->cob유형->setCurrentIndex(1);
    // Only the male count is filled in. The empty female count has to go out as 0 and also appear
    // as 0 in its box.
    form->txt인원_남성->setText(u("2"));
    form->cob결제->setCurrentIndex(4);
    form->txt입금자명->setText(u("홍길동"));
    form->txt차량번호->setText(u("12가3456"));
    form->txt요청사항->setPlainText(u("덜 맵게\n빨리"));
    // The registration takes the menu from this global; the call after it only fills the grid, as
    // a real pick would.
    g_Selection.g_MenuSelection = u(kSelection);
    form->Disp_메뉴(g_Selection.g_MenuSelection);
    // Saves a picture of the filled dialog when the variable names a file; no check depends on it.
    if (!qEnvironmentVariableIsEmpty("KV_ENTRY_SCREENSHOT")) {
        form->activateWindow();
        QTest::qWait(300);
        form->grab().save(qEnvironmentVariable("KV_ENTRY_SCREENSHOT"));
    }
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);

    EXPECT_EQ(box.texts(), QStringList{u("주문 건을 등록하시겠습니까?")});
    ASSERT_EQ(sent("/vbPHP/TOorder.php").size(), 1u);
    const FakeRequest r = sent("/vbPHP/TOorder.php")[0];
    // Built with the same helpers as the dialog's body, so the comparison proves where the menu
    // stands in the request; its content is checked separately after decoding.
    const QString menu = NuvEncodeAA(XML_Order(u(kSelection)));
    // The phone loses its dashes, the line break in the request text becomes !줄바꿈!, and the
    // payment goes as its list index, 4.
    EXPECT_EQ(QString::fromStdString(r.rawBody),
              u("ID=sample&PassWord=sample&day=2026-03-05&time=오후 6시 30분&phonet=01099990000&menu=") + menu +
                  u("&pay=4&buyerbankt=홍길동&where=매장식사"
                    "&personcount=<persontype>1</persontype><sexmale>2</sexmale><sexfemale>0</sexfemale>"
                    "&tocarNumber=12가3456&tocarKind=&tocarColor=&memo=덜 맵게!줄바꿈!빨리"));
    // The menu arrives as the server's own text, its options' "+" included.
    EXPECT_TRUE(NuvDecodeAA(r.qfield("menu")).contains(u("<subprice>+3,000원</subprice>")));
    EXPECT_EQ(form->txt인원_여성->text(), u("0"));
    EXPECT_TRUE(form->registered());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Marked as registered here before it went, and as taken once the server said so: the poll
    // that meets its order prints its kitchen sheet as for an order that came in now. (A
    // pickup day gone by is in none of the lists read after it: the order stays unknown.)
    const QList<PhoneRegistration> marks = PhoneRegistrations(0);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].phoneDigits, u("01099990000"));
    EXPECT_TRUE(marks[0].taken);
    // No look-up: no associate registration.
    EXPECT_EQ(sent("/program/RecommendPhoneShopMoveNoSMS.php").size(), 0u);
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(TakeoutEntryTest, FailuresAndChecksKeepTheDialogWithEverythingTyped) {
    setPersons("Y", "2");
    server.withStore([](FakeStore& s) { EntryFake(s).orderAnswer = "실패"; });
    open();
    // Empty phone: the message, nothing sent, no associate registration of an empty number.
    form->txt메모->setReadOnly(false);
    form->CMD_Click(1);
    EXPECT_EQ(box.texts(), QStringList{u("연락처는 빈칸이 될 수 없습니다.")});
    // The single request is the settings load from open().
    EXPECT_EQ(server.requests().size(), 1u);

    // Eat-in without persons: the boxes show "0" and nothing is sent.
    form->txt연락처->setText(u("010-9999-0000"));
    form->CMD_Click(2);  // no member: the memo opens for the number
    box.reset();
    form->cob유형->setCurrentIndex(1);
    form->CMD_Click(1);
    EXPECT_EQ(box.texts(), QStringList{u("인원수는 최소 1명 이상이여야합니다!")});
    EXPECT_EQ(form->txt인원_대인->text(), u("0"));
    EXPECT_EQ(sent("/vbPHP/TOorder.php").size(), 0u);
    // ... but the memo typed for a new customer goes with the number.
    ASSERT_EQ(sent("/program/RecommendPhoneShopMoveNoSMS.php").size(), 1u);

    // The server refuses: the message, the dialog stays with its entries.
    box.reset();
    // The adult box still holds the 0 from the failed check, so one child alone is enough to meet
    // the minimum of one person.
    form->txt인원_소인->setText(u("1"));
    form->txt메모->setPlainText(u("첫 방문\n창가 자리"));
    form->CMD_Click(1);
    EXPECT_EQ(box.texts(), (QStringList{u("주문 건을 등록하시겠습니까?"), u("실패! 다시 시도해주세요.")}));
    EXPECT_EQ(sent("/vbPHP/TOorder.php").size(), 1u);
    EXPECT_FALSE(form->registered());
    EXPECT_TRUE(PhoneRegistrations(0).isEmpty());  // refused: no order came of it
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->txt연락처->text(), u("010-9999-0000"));
    EXPECT_FALSE(form->picWait->isVisible());
    EXPECT_TRUE(form->CMD[1]->isEnabled());

    // Declined at the question: no order, the associate registration still goes.
    box.reset();
    box.answers = {MsgResult::No};
    form->CMD_Click(1);
    EXPECT_EQ(sent("/vbPHP/TOorder.php").size(), 1u);
    const auto associates = sent("/program/RecommendPhoneShopMoveNoSMS.php");
    // One for each press made after the look-up: the missing persons, the refusal and the declined
    // question. The press with an empty phone sent none.
    ASSERT_EQ(associates.size(), 3u);
    // Here a line break travels as %0D%0A and reaches the store as a CR LF pair, not as the marker
    // used in the order's memo.
    EXPECT_EQ(QString::fromStdString(associates.back().rawBody),
              u("ID=sample&PassWord=sample&phonet=01099990000&SavingText=0&memotext=첫 방문%0D%0A창가 자리"));
    server.withStore([](FakeStore& s) { EXPECT_EQ(EntryFake(s).associates.back().memo, "첫 방문\r\n창가 자리"); });
}

TEST_F(TakeoutEntryTest, ADoublePressSendsOneRegistrationAndTheMemoArrivesAsTyped) {
    open();
    form->txt연락처->setText(u("010-2222-3333"));
    form->txt요청사항->setPlainText(u("a&b+c=d 100%"));
    // A second press while the first waits: posted before the request goes out.
    box.atQuestion = [this] {
        // Two full clicks are delivered straight to the button while the question is open.
        for (int i = 0; i < 2; ++i) {
            QTest::mousePress(form->CMD[1], Qt::LeftButton);
            QTest::mouseRelease(form->CMD[1], Qt::LeftButton);
        }
        // This third click is queued instead, so it arrives when events are next processed,
        // possibly after the question has been answered.
        QCoreApplication::postEvent(form->CMD[1], new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                                  form->CMD[1]->mapToGlobal(QPointF(5, 5)),
                                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(form->CMD[1], new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                                                                  form->CMD[1]->mapToGlobal(QPointF(5, 5)),
                                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    // Delivers whatever is still queued, so that a late click would show in the counts below.
    QCoreApplication::processEvents();
    EXPECT_EQ(sent("/vbPHP/TOorder.php").size(), 1u);
    EXPECT_EQ(box.shown.size(), 1);
    server.withStore([](FakeStore& s) {
        const TakeoutFakeOrder& o = TakeoutFake(s).orders.back();
        // These characters separate or escape fields in a form body; unless they were encoded, the
        // memo would be cut or altered.
        EXPECT_EQ(o.fields.at("memo"), "a&b+c=d 100%");
    });
}

TEST_F(TakeoutEntryTest, ARegisteredOrderAppearsOnTheBoardAfterItsReload) {
    frm포장* board = Form<frm포장>();
    board->show();
    // Loads the board first, so the row count taken next is a true baseline for the new order.
    ASSERT_TRUE(board->forceLoad(0));
    const int before = board->SPR->maxRows();
    // Set away from 0 so that the later check can tell that the board reset the filter itself
    // after the entry.
    board->cob상태->setCurrentIndex(2);
    WhenReady(
        [] {
            frm포장_수기등록* d = openEntry();
            return d && !d->m_FirstActivated && !d->picWait->isVisible();
        },
        [] {
            frm포장_수기등록* d = openEntry();
            d->txt연락처->setText(u("010-7777-8888"));
            g_Selection.g_MenuSelection = u("짬뽕◈1◈1◈8000◈8000");
            QTest::mouseClick(d->CMD[1], Qt::LeftButton);
        });
    // Returns only after the entry dialog has closed, so the wait that fills it in is set up
    // beforehand.
    board->CMD_Click(2);
    EXPECT_EQ(captions, (QStringList{u("[ 포장 - 수기등록 ]"), u("[ 포장 ]")}));
    EXPECT_EQ(board->cob상태->currentIndex(), 0);
    EXPECT_TRUE(board->Timer_Refresh->isActive());
    ASSERT_EQ(board->SPR->maxRows(), before + 1);
    // 2001 is the number the fake server gives the new order. Found rows count from 1, hence the
    // check for above 0.
    const int row = board->SPR->findRow(1, u("2001"));
    ASSERT_GT(row, 0);
    EXPECT_TRUE(board->SPR->text(TakeoutCol::Menu, row).contains(u("짬뽕")));

    // Closing by the close label registers nothing, and the board still reloads.
    const int loads = server.requestCount("/vbPHP/toorderload.php");
    WhenReady(
        [] {
            frm포장_수기등록* d = openEntry();
            return d && !d->m_FirstActivated && !d->picWait->isVisible();
        },
        [] { QTest::mouseClick(openEntry()->lblTerminate, Qt::LeftButton); });
    board->CMD_Click(2);
    // Exactly one more load: closing without an order still refreshes the board, but only once.
    EXPECT_EQ(server.requestCount("/vbPHP/toorderload.php"), loads + 1);
    EXPECT_EQ(board->SPR->maxRows(), before + 1);
}

TEST(TakeoutEntryBody, EmptyMenuAndLocaleFreeDate) {
    TakeoutEntry e;
    e.day = QDate(2026, 12, 1);
    e.hour = u("오전 0시");
    e.minute = u("00분");
    // Dashes alone leave no digits, so the phone field goes out empty.
    e.phone = u("--");
    e.kind = 2;
    const QString body = TakeoutOrderBody(e).text();
    // Compares from the day onward, leaving out the login fields in front, which come from global
    // state that this test does not set.
    EXPECT_EQ(body.mid(body.indexOf(u("&day="))),
              u("&day=2026-12-01&time=오전 0시 00분&phonet=&menu=&pay=0&buyerbankt=&where=드라이브쓰루&personcount="
                "&tocarNumber=&tocarKind=&tocarColor=&memo="));
}

}  // namespace frm_takeout_entry_test
