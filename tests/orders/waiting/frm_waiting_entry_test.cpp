/*
 * Drives the manual waiting registration dialog against a fake server and checks what it shows,
 * what it sends and whether it closes. The fixture opens the dialog directly with a chosen person
 * type and person switch; a test then fills the boxes and presses the button, either with a mouse
 * click or through CMD_Click(1). Requests are read back from the server's record by path, and
 * message texts from the question box that stands in for the message box handler. The last test
 * goes through the waiting board instead, where opening a dialog does not return until it closes,
 * so the actions on it are queued with WhenReady beforehand.
 */
#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_entry.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/endpoints_waiting.h"
#include "fake_server/endpoints_waiting_entry.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "orders/waiting/ui/frm_waiting_entry.h"
#include "orders/waiting/waiting_board.h"
#include "pickers/menu_selection.h"
#include "state/main_surface.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/grid_mouse.h"
#include "support/question_hook_box.h"
#include "support/recording_surface.h"
#include "support/screenshot.h"
#include "support/when_ready.h"
#include "support/settled_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace frm_waiting_entry_test {

// Decodes UTF-8 literals, so Korean text can be compared with what the widgets hold.
QString u(const char* s) { return QString::fromUtf8(s); }

// Registration, customer look-up and associate registration; the helpers below match these by the
// exact path.
const std::string kRegisterPath = "/vbPHP/Waittingorder.php";
const std::string kLookUpPath = "/program/SearchMember1DetailPhone.php";
const std::string kAssociatePath = "/program/RecommendPhoneShopMoveNoSMS.php";

// The entry dialog while it is shown.
frm웨이팅_수기등록* shownEntry() {
    // A closed dialog can still be among the top-level widgets, so visibility is part of the
    // match. Null while none is shown, which lets the WhenReady conditions poll it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<frm웨이팅_수기등록*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// The same search for the edit dialog that the detail dialog opens; null while it is not visible.
frm웨이팅_수정2* shownEdit() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<frm웨이팅_수정2*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Holds one dialog at a time together with the doubles around it. The handlers set in SetUp point
// into this object, so TearDown has to unhook them before the fixture goes away.
class WaitingEntryTest : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        // The handler that was in place is kept, so TearDown can put it back for whatever runs
        // next.
        before = SetMessageBoxHandler(&box);
        SetMainWindowSurface(&surface);
        SetCurrentWorkHandler([this](const QString& t) { captions << t; });
    }
    // The order matters: background work ends first, then the forms go, then their pending deletes
    // run while the handlers and the surface are still there. The base, with its server, is taken
    // down last.
    void TearDown() override {
        EndBackgroundWork();
        delete form;
        UnloadForm<frm웨이팅_수정>();
        UnloadForm<frm웨이팅>();
        // Objects given to deleteLater wait for an event loop; sending the events by hand with a
        // null receiver destroys them here, before the handlers are removed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetCurrentWorkHandler(nullptr);
        SetMainWindowSurface(nullptr);
        SetMessageBoxHandler(before);
        FakeServerFolder::TearDown();
    }
    // The dialog as the board opens it.
    frm웨이팅_수기등록* open(qint32 personType = 0, bool usePerson = true) {
        // Makes open() usable in a loop; deleting null on the first call does nothing. The fixture
        // owns the dialog, so a pointer returned earlier is dead after the next open().
        delete form;
        form = new frm웨이팅_수기등록();
        // The flag, the type and the switch are set before show(), so the first activation already
        // sees them. The flag falling is the sign that the activation has run, and the check after
        // the wait catches one that never did.
        form->m_FirstActivated = true;
        form->m_PersonType = personType;
        form->m_UsePerson = usePerson;
        form->show();
        PumpUntil([this] { return !form->m_FirstActivated; });
        EXPECT_FALSE(form->m_FirstActivated);
        return form;
    }
    // Copies in the order of the server's record, so back() is the latest request of that path.
    std::vector<FakeRequest> sent(const std::string& path) const {
        std::vector<FakeRequest> out;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    // Raw bodies rather than parsed fields: the order of the fields, their encoding and empty
    // values are all part of what is compared.
    QStringList bodies(const std::string& path) const {
        QStringList out;
        for (const FakeRequest& r : sent(path)) out << QString::fromStdString(r.rawBody);
        return out;
    }

    QuestionHookBox box;
    // The handler found by SetUp, restored by TearDown.
    MessageBoxHandler* before = nullptr;
    RecordingSurface surface;
    // Work captions in the order they were set, as the board test compares them.
    QStringList captions;
    // Owned here and deleted by open() and TearDown; null until the first open().
    frm웨이팅_수기등록* form = nullptr;
};

// The type is the index of the one panel shown: type 1 shows fr남여 alone, while type 5 matches no
// index and leaves all three hidden. The switch acts on the boxes and labels inside, not on the
// panels.
TEST_F(WaitingEntryTest, PersonPanelsFollowTheTypeAndTheSwitchHidesCountsAndSharing) {
    for (const qint32 type : {0, 1, 2, 5}) {
        for (const bool use : {true, false}) {
            open(type, use);
            const QFrame* panels[] = {form->fr총인원, form->fr남여, form->fr대소};
            for (int p = 0; p < 3; ++p) EXPECT_EQ(panels[p]->isVisible(), p == type) << type << use << p;
            // isVisibleTo the parent asks for the box's own state. isVisible() would be false for
            // a box in a hidden panel whatever the switch says.
            for (const QLineEdit* b : {form->txt인원_총인원, form->txt인원_남성, form->txt인원_여성, form->txt인원_대인,
                                       form->txt인원_소인})
                EXPECT_EQ(b->isVisibleTo(b->parentWidget()), use) << type;
            // Stops here if the labels are missing, since a loop over an empty list would pass
            // without checking anything.
            ASSERT_EQ(form->lblPerson.size(), 10);
            for (const QLabel* l : form->lblPerson) EXPECT_EQ(l->isVisibleTo(l->parentWidget()), use) << type;
            for (const QRadioButton* o : form->opt합석여부) EXPECT_EQ(o->isVisible(), use) << type;
            EXPECT_TRUE(form->ctFrame1->isVisible());
            EXPECT_TRUE(form->opt합석여부[0]->isChecked());
        }
    }
    // The dialog looked at here is the last one, type 5 with the switch off. The request record
    // covers all eight openings: none of them sent anything.
    EXPECT_EQ(form->size(), QSize(920, 620));
    EXPECT_EQ(form->lblTitle->text(), u("웨이팅 수기등록"));
    EXPECT_TRUE(form->txt메모->isReadOnly());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WaitingEntryTest, CountBoxesTakeDigitsOnlyTypedOrPasted) {
    open(0);
    form->activateWindow();
    form->txt인원_총인원->setFocus();
    // Typing is filtered key by key: of these six characters the 3 and the 1 get through.
    QTest::keyClicks(form->txt인원_총인원, u("3a-. 1"));
    EXPECT_EQ(form->txt인원_총인원->text(), u("31"));
    form->txt인원_총인원->clear();
    // A paste is judged as a whole. "1.5" leaves the box empty instead of becoming 15, and " 4" is
    // refused for its leading blank alone.
    for (const char* pasted : {"1.5", "-2", "3명", " 4"}) {
        QGuiApplication::clipboard()->setText(u(pasted));
        form->txt인원_총인원->paste();
        EXPECT_EQ(form->txt인원_총인원->text(), QString()) << pasted;
    }
    QGuiApplication::clipboard()->setText(u("12"));
    // Digits alone do go in, so the refusals above come from the text and not from pasting as
    // such.
    form->txt인원_총인원->paste();
    EXPECT_EQ(form->txt인원_총인원->text(), u("12"));
}

// With the switch on, a party of zero is stopped for every type listed, even 5, which shows no
// count panel. With it off the counts are not checked: type 1 still sends its tags with zeros, and
// type 5 sends an empty personcount.
TEST_F(WaitingEntryTest, EmptyCountsShowZeroAndStopTheRegistrationWhilePersonsCount) {
    const struct {
        qint32 type;
        bool use;
        bool sends;
        const char* persons;
    } cases[] = {
        {0, true, false, ""},
        {1, true, false, ""},
        {2, true, false, ""},
        {5, true, false, ""},
        {1, false, true, "<persontype>1</persontype><sexmale>0</sexmale><sexfemale>0</sexfemale>"},
        {5, false, true, ""},
    };
    int registrations = 0;
    for (const auto& c : cases) {
        box.reset();
        open(c.type, c.use);
        form->txt연락처->setText(u("010-3333-4444"));
        form->CMD_Click(1);
        // The boxes were left empty; the press writes 0 into all five, whether the registration
        // then goes on or stops.
        for (const QLineEdit* b : {form->txt인원_총인원, form->txt인원_남성, form->txt인원_여성, form->txt인원_대인,
                                   form->txt인원_소인})
            EXPECT_EQ(b->text(), u("0")) << c.type;
        if (!c.sends) {
            EXPECT_EQ(box.texts(), QStringList{u("인원을 확인해주세요. 0명이상이여야 합니다.")}) << c.type;
            EXPECT_TRUE(form->isVisible());
            continue;
        }
        // Grows in the two sending cases alone, so the record must hold one registration after the
        // fifth row and two after the sixth.
        ++registrations;
        ASSERT_EQ(sent(kRegisterPath).size(), size_t(registrations)) << c.type;
        // The dashes are dropped from the phone, an unchosen menu goes as an empty value, and
        // table=Y stands for the first sharing option, which is checked from the start.
        EXPECT_EQ(bodies(kRegisterPath).back(), u("ID=sample&PassWord=sample&personcount=") + u(c.persons) +
                                                     u("&phone=01033334444&menu=&table=Y"));
        EXPECT_FALSE(form->isVisible());
        // The number now waits: the next one is a different party.
        server.withStore([](FakeStore& s) { WaitingFake(s).entries.back().state = "완료"; });
    }
}

TEST_F(WaitingEntryTest, LookUpWithDashesRegistrationWithoutAndTheExactBody) {
    open(2);
    form->txt연락처->setFocus();
    form->txt연락처->setText(u("010-1234-5678"));
    // Return in the phone box starts the look-up, which sends the number as typed, dashes
    // included.
    QTest::keyClick(form->txt연락처, Qt::Key_Return);
    ASSERT_EQ(bodies(kLookUpPath), QStringList{u("ID=sample&PassWord=sample&phonet=010-1234-5678")});
    EXPECT_EQ(form->lbl고객정보특성->text(), u("김단골님\r\n정보/특성"));
    EXPECT_EQ(form->txt메모->toPlainText(), u("단골\n매운맛 싫어함"));
    EXPECT_TRUE(box.shown.isEmpty());

    form->txt인원_대인->setText(u("2"));
    form->opt합석여부[1]->setChecked(true);
    const QString selection = u("김치찌개◈1◈2◈8000◈16000◈◈맵기◈보통맛◈0◈곱빼기◈1000◈◈◈공기밥◈1◈1◈1000◈1000");
    // The global selection and the dialog's grid get the same text, so they agree when the
    // registration is built.
    g_Selection.g_MenuSelection = selection;
    form->Disp_메뉴(selection);
    ASSERT_EQ(form->SPR->maxRows(), 4);
    EXPECT_EQ(form->SPR->text(2, 3), u("맵기 ( x곱빼기 )"));
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);

    EXPECT_EQ(box.texts(), QStringList{u("주문 건을 등록하시겠습니까?")});
    ASSERT_EQ(sent(kRegisterPath).size(), 1u);
    // The expected menu is built from the same selection through XML_Order and NuvEncodeAA. 대인 was
    // set to 2; 소인 was left empty and goes out as 0. The second sharing option turns table into N,
    // and the phone has lost the dashes the look-up kept.
    EXPECT_EQ(bodies(kRegisterPath)[0], u("ID=sample&PassWord=sample&personcount=<persontype>2</persontype><big>2</big>"
                                          "<small>0</small>&phone=01012345678&menu=") +
                                            NuvEncodeAA(XML_Order(selection)) + u("&table=N"));
    EXPECT_EQ(form->txt인원_소인->text(), u("0"));
    EXPECT_TRUE(form->registered());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // A member: no associate registration.
    EXPECT_TRUE(sent(kAssociatePath).empty());
    server.withStore([](FakeStore& s) {
        const WaitingFakeEntry& e = WaitingFake(s).entries.back();
        EXPECT_EQ(e.state, "접수");
        EXPECT_EQ(e.fields.at("phone"), "01012345678");
        EXPECT_EQ(e.fields.at("Table"), "N");
    });
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(WaitingEntryTest, AlreadyWaitingAndFailuresKeepTheDialog) {
    // An empty reply leaves the outcome unknown: the waiting list, read again, holds no entry
    // of the number since the press.
    const std::string notFound = RegistrationNotFoundText().toStdString();
    // No answer leaves the fake to decide by its own entries; a string is sent as the reply, an
    // empty one included. The table keeps a pointer into notFound, so that string has to outlive
    // it.
    const struct {
        std::optional<std::string> answer;
        const char* phone;
        const char* message;
    } cases[] = {
        {std::nullopt, "010-7777-1501", "이미 신청된 번호입니다!"},  // entry 501 still waits
        {std::string(), "010-5555-6666", notFound.c_str()},
        {std::string("실패"), "010-5555-6666", "실패! 다시 시도해주세요."},
    };
    for (const auto& c : cases) {
        server.withStore([&](FakeStore& s) { WaitingEntryFake(s).registrationAnswer = c.answer; });
        box.reset();
        open(0);
        form->txt연락처->setText(u(c.phone));
        form->txt인원_총인원->setText(u("2"));
        form->CMD_Click(1);
        // The question comes first and the outcome second, also for the number that is already
        // waiting.
        EXPECT_EQ(box.texts(), (QStringList{u("주문 건을 등록하시겠습니까?"), u(c.message)})) << c.phone;
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->registered());
        // After a failure the dialog must be usable again: the wait picture is gone and the button
        // takes another press.
        EXPECT_FALSE(form->picWait->isVisible());
        EXPECT_TRUE(form->CMD[1]->isEnabled());
    }
    server.withStore([](FakeStore& s) { EXPECT_EQ(WaitingFake(s).entries.size(), 8u); });
    // With every request failing the waiting list cannot be read before the send: nothing is sent.
    server.withStore([](FakeStore& s) { WaitingEntryFake(s).registrationAnswer.reset(); });
    // Forces a failing status on the replies until it is set back to 0. The dialog is still the
    // one from the last case, so its phone and count are already filled in.
    server.setForcedStatus(500);
    box.reset();
    server.clearRequests();
    form->CMD_Click(1);
    server.setForcedStatus(0);
    // The text after the question. value() gives an empty string when there is no second message,
    // so the comparison fails instead of reading out of range.
    EXPECT_EQ(box.texts().value(1), RegistrationListUnreadText());
    EXPECT_EQ(server.requestCount("/vbPHP/Waittingorder.php"), 0);
    EXPECT_FALSE(form->registered());
    EXPECT_TRUE(form->isVisible());
    // A 500 that says "성공" is no success either: the outcome is unknown, and the list, read
    // again, shows the entry.
    server.loseReplies("/vbPHP/Waittingorder.php", 1, 500, "성공");
    box.reset();
    form->CMD_Click(1);
    EXPECT_EQ(box.texts().value(1), RegistrationFoundText());
    EXPECT_TRUE(form->registered());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WaitingEntryTest, ADoublePressSendsOneRegistration) {
    open(0);
    form->txt연락처->setText(u("010-2222-3333"));
    form->txt인원_총인원->setText(u("3"));
    // Presses again while the question is up, in two ways: two clicks delivered at once, and a
    // press and release queued for later. Neither may start a second registration.
    box.atQuestion = [this] {
        for (int i = 0; i < 2; ++i) QTest::mouseClick(form->CMD[1], Qt::LeftButton);
        // A posted event belongs to Qt, which deletes it after delivery, so it has to be allocated
        // with new.
        QCoreApplication::postEvent(form->CMD[1], new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                                  form->CMD[1]->mapToGlobal(QPointF(5, 5)),
                                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(form->CMD[1], new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                                                                  form->CMD[1]->mapToGlobal(QPointF(5, 5)),
                                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    // Delivers the queued press and release if they are still waiting, before anything is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(sent(kRegisterPath).size(), 1u);
    EXPECT_EQ(box.shown.size(), 1);
    EXPECT_TRUE(form->registered());
}

TEST_F(WaitingEntryTest, AssociateRegistrationOnlyForANewCustomerOncePerNumber) {
    // Each step: the phone, a look-up before the press or not, and the associate
    // registrations sent so far (their phone and memo). Presses are declined at the question.
    open(0);
    box.answers = {};
    // The answers are set anew for each press. Declining keeps the waiting registration from being
    // sent, yet the associate registration is expected all the same: it does not depend on the
    // answer.
    const auto press = [this] {
        box.reset();
        box.answers = {MsgResult::No, MsgResult::No};
        form->txt인원_총인원->setText(u("2"));
        form->CMD_Click(1);
    };
    // Goes through the look-up command, index 2; index 1 is the registration.
    const auto lookUp = [this](const char* phone) {
        form->txt연락처->setText(u(phone));
        form->CMD_Click(2);
    };
    // No look-up: none.
    form->txt연락처->setText(u("010-9999-0000"));
    press();
    EXPECT_TRUE(sent(kAssociatePath).empty());
    // A member found: none.
    lookUp("010-1234-5678");
    press();
    EXPECT_TRUE(sent(kAssociatePath).empty());
    // Nobody for the next number: the member's memo is gone, the box opens.
    lookUp("010-9999-0000");
    // Finding nobody clears the memo and unlocks it; at opening it is read-only.
    EXPECT_EQ(form->txt메모->toPlainText(), QString());
    EXPECT_FALSE(form->txt메모->isReadOnly());
    form->txt메모->setPlainText(u("창가 자리"));
    // Pressed twice for one number, with one request expected.
    press();
    press();
    ASSERT_EQ(bodies(kAssociatePath),
              QStringList{u("ID=sample&PassWord=sample&phonet=01099990000&SavingText=0&memotext=창가 자리")});
    // Another number typed after the look-up: the registration is the looked-up number's, which
    // went already. Looked up, the new number is registered once more, once only.
    form->txt연락처->setText(u("010-8888-0000"));
    press();
    EXPECT_EQ(bodies(kAssociatePath).size(), 1);
    lookUp("010-8888-0000");
    press();
    press();
    ASSERT_EQ(bodies(kAssociatePath).size(), 2);
    EXPECT_TRUE(bodies(kAssociatePath).last().contains(u("&phonet=01088880000&")));
    // An empty phone: the phone message, nothing sent.
    form->txt연락처->clear();
    press();
    // The phone is checked before the question, so this message is the only text.
    EXPECT_EQ(box.texts(), QStringList{u("연락처는 빈칸이 될수 없습니다.")});
    EXPECT_EQ(bodies(kAssociatePath).size(), 2);
    // Holds for the whole test, as each question was declined.
    EXPECT_TRUE(sent(kRegisterPath).empty());
}

TEST_F(WaitingEntryTest, ARegisteredPartyShowsOnTheBoardAfterItsReload) {
    // Set before the board loads, because the load brings the person type in and the board hands
    // it to the dialog.
    server.withStore([](FakeStore& s) { FakeWaitingSettings::of(s).values["persontype"] = "1"; });
    frm웨이팅* board = Form<frm웨이팅>();
    board->resize(1022, 654);
    board->show();
    board->cob상태->setCurrentIndex(0);
    ASSERT_TRUE(board->forceLoad(0));
    ASSERT_TRUE(board->m_UsePerson);
    const int before = board->SPR->maxRows();
    // Start values that differ from the expected ones, so an action that never runs fails the
    // checks below.
    qint32 type = -1;
    bool use = false;
    // Queued before CMD_Click(2), which returns only once the dialog has closed. Waiting for the
    // first activation keeps the values typed here from meeting a half-opened dialog.
    WhenReady([] { return shownEntry() && !shownEntry()->m_FirstActivated; },
              [&] {
                  frm웨이팅_수기등록* d = shownEntry();
                  type = d->m_PersonType;
                  use = d->m_UsePerson;
                  d->txt연락처->setText(u("010-4040-5050"));
                  d->txt인원_남성->setText(u("2"));
                  d->txt인원_여성->setText(u("1"));
                  g_Selection.g_MenuSelection = u("김치찌개◈1◈2◈8000◈16000◈◈맵기◈보통맛◈0◈곱빼기◈1000");
                  d->Disp_메뉴(g_Selection.g_MenuSelection);
                  ShootWindow(d, QStringLiteral("waiting_manual_entry"));
                  QTest::mouseClick(d->CMD[1], Qt::LeftButton);
              });
    board->CMD_Click(2);
    EXPECT_EQ(type, 1);
    EXPECT_TRUE(use);
    // The entry dialog sets its caption on opening, and the board's comes back on closing.
    EXPECT_EQ(captions, (QStringList{u("[ 웨이팅 - 수기등록 ]"), u("[ 웨이팅 ]")}));
    EXPECT_TRUE(board->Timer_Refresh->isActive());
    ASSERT_EQ(board->SPR->maxRows(), before + 1);
    // The fake numbered the new entry 9001. Rows count from 1, so a positive row means it was
    // found.
    EXPECT_GT(board->SPR->findRow(WaitingCol::Num, u("9001")), 0);

    // The party opened from the board: its edit changes the persons.
    WhenReady(
        [] {
            // The detail has to be the active modal window, past its first activation and not
            // blocked, or the click meant for it would go nowhere.
            auto* d = dynamic_cast<frm웨이팅_수정*>(QApplication::activeModalWidget());
            return d && !d->m_FirstActivated && !UserRequestScope::isBlocked(d);
        },
        [] {
            auto* d = static_cast<frm웨이팅_수정*>(QApplication::activeModalWidget());
            // The same pattern one level down: the click on cmd수정 returns after the edit dialog
            // has closed, so its action is queued first and the screenshot after the click shows
            // the detail with the edit done.
            WhenReady([] { return shownEdit() && !shownEdit()->m_FirstActivated && !UserRequestScope::isBlocked(shownEdit()); },
                      [] {
                          frm웨이팅_수정2* e = shownEdit();
                          // Raises the second count from 1 to 2; the first stays at 2, as the
                          // stored tags show further down.
                          e->Text2->setText(u("2"));
                          ShootWindow(e, QStringLiteral("waiting_edit_persons"));
                          QTest::mouseClick(e->CMD[1], Qt::LeftButton);
                      });
            QTest::mouseClick(d->cmd수정, Qt::LeftButton);
            ShootWindow(d, QStringLiteral("waiting_detail_after_edit"));
            d->lblTerminate->clicked();
        });
    // Opens the detail and runs both queued actions; it returns when the detail is closed.
    DoubleClickGridCell(board->SPR, WaitingCol::State, board->SPR->findRow(WaitingCol::Num, u("9001")));
    server.withStore([](FakeStore& s) {
        EXPECT_EQ(FindWaitingFakeEntry(s, 9001)->fields.at("personcount"),
                  "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>2</sexfemale>");
    });
    // The registration asked its own question earlier, so only the last two texts belong to the
    // edit.
    EXPECT_EQ(box.texts().mid(box.texts().size() - 2), (QStringList{u("주문건을 수정하시겠습니까?"), u("수정완료!")}));

    // Closing by the close label registers nothing, and the board still reloads.
    const int loads = server.requestCount("/vbPHP/waittingorderload.php");
    WhenReady([] { return shownEntry() && !shownEntry()->m_FirstActivated; },
              [] { QTest::mouseClick(shownEntry()->lblTerminate, Qt::LeftButton); });
    board->CMD_Click(2);
    EXPECT_EQ(server.requestCount("/vbPHP/waittingorderload.php"), loads + 1);
    EXPECT_EQ(sent(kRegisterPath).size(), 1u);
    EXPECT_EQ(board->SPR->maxRows(), before + 1);
}

}  // namespace frm_waiting_entry_test
