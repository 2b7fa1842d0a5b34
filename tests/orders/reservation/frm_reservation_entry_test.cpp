#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_entry.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_settings.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/reservation/ui/frm_reservation_entry.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/menu_picker_main.h"
#include "state/main_surface.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/question_hook_box.h"
#include "support/recording_surface.h"
#include "support/screenshot.h"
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

#include <functional>
#include <utility>

namespace frm_reservation_entry_test {

// Decodes the literal as UTF-8 explicitly, because the Korean captions and field values are
// compared character by character.
QString rv(const char* s) { return QString::fromUtf8(s); }

// These paths are the keys sent() filters by, so registration, look-up and associate registration
// can be counted separately within one test.
const std::string kRegisterPath = "/vbPHP/zzimorder.php";
const std::string kLookupPath = "/program/SearchMember1DetailPhone.php";
const std::string kAssociatePath = "/program/RecommendPhoneShopMoveNoSMS.php";
// A main line followed by its options, split by ◈. The third field is the quantity and the fifth
// the line total, 2 x 8000 = 16000. The closing 1000 is the option price that the registration
// test finds again as +1,000원.
const char* const kEntrySelection = "김치찌개◈1◈2◈8000◈16000◈◈맵기◈보통◈0◈곱빼기◈1000";

// The entry dialog while it is shown.
frm예약_수기등록* shownReservationEntry() {
    // The board creates its own dialog, so a test has no pointer to it and must search the
    // top-level windows. Hidden dialogs are skipped, and null means none is on screen yet, which
    // the ready conditions rely on.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<frm예약_수기등록*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Owns the dialog under test and the recorders its hooks point to. Tests that go through the board
// leave form null and work on the board's dialog instead.
class ReservationEntryTest : public FakeServerFolder {
protected:
    // The base comes first so the fake server exists before any window does. The earlier message
    // box handler is kept for TearDown to put back.
    void SetUp() override {
        FakeServerFolder::SetUp();
        before = SetMessageBoxHandler(&box);
        SetMainWindowSurface(&surface);
        SetCurrentWorkHandler([this](const QString& t) { captions << t; });
        BoardForm::SetRefreshSwitch([] { return true; });
    }
    // The order matters: background work ends before the windows it may report to are deleted, and
    // the windows go before the hooks. The hooks refer to members of this fixture, so none may
    // stay installed once it is destroyed.
    void TearDown() override {
        EndBackgroundWork();
        delete form;
        UnloadForm<frm예약>();
        UnloadForm<frmMenuSelectMain>();
        // Objects released with deleteLater() are destroyed here, while the hooks are still in
        // place, instead of surviving into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BoardForm::SetRefreshSwitch(nullptr);
        SetCurrentWorkHandler(nullptr);
        SetMainWindowSurface(nullptr);
        SetMessageBoxHandler(before);
        FakeServerFolder::TearDown();
    }
    // The dialog as the board opens it, after its first activation.
    frm예약_수기등록* open(qint32 type = 0, bool teamNotView = false) {
        // Lets a test call open() in a loop. The pointer returned by an earlier call is dead from
        // here on; on the first call form is null and the delete does nothing.
        delete form;
        form = new frm예약_수기등록();
        // The flag and both settings go in before show(), so the first activation already sees
        // them. The form clears the flag itself, and the pump waits for that before a test touches
        // a field.
        form->m_FirstActivated = true;
        form->m_PersonType = type;
        form->m_TeamPersonNotView = teamNotView;
        form->show();
        PumpUntil([this] { return !form->m_FirstActivated; });
        // Turns a wait that ended without the activation into a visible failure.
        EXPECT_FALSE(form->m_FirstActivated);
        return form;
    }
    // Returns copies in order of arrival, so index 0 is the first matching request since the last
    // clearRequests(). Check the size with ASSERT before indexing.
    std::vector<FakeRequest> sent(const std::string& path) const {
        std::vector<FakeRequest> out;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    // Gives the body as it was transmitted, with escapes such as %26 still in it; qfield() gives
    // the decoded value of one field.
    QString body(const FakeRequest& r) const { return QString::fromStdString(r.rawBody); }
    // Spans all three person panels: the total for type 0, male and female for type 1, big and
    // small for type 2. Needs an open form.
    QList<QLineEdit*> personBoxes() const {
        return {form->txt인원_총인원, form->txt인원_남성, form->txt인원_여성, form->txt인원_대인, form->txt인원_소인};
    }

    // Records each message shown. With no answer queued a registration goes ahead; an entry in
    // answers is used up by one question, so a No must be queued again before each press that
    // should be declined.
    QuestionHookBox box;
    MessageBoxHandler* before = nullptr;
    RecordingSurface surface;
    QStringList captions;
    // Owned here: deleted by the next open() or by TearDown.
    frm예약_수기등록* form = nullptr;
};

TEST_F(ReservationEntryTest, LoadShowsTheListsAndThePersonPanelOfTheStore) {
    // Types 3 and -1 have no panel, so shown is -1. The pair {1, true, 1} shows that the team flag
    // disables the boxes without hiding their panel.
    const struct {
        qint32 type;
        bool team;
        int shown;  // 0, 1, 2 or -1 for none
    } cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 2}, {3, false, -1}, {1, true, 1}, {-1, true, -1}};
    for (const auto& c : cases) {
        open(c.type, c.team);
        const QFrame* panels[] = {form->fr총인원, form->fr남여, form->fr대소};
        // A shown of -1 equals no index, so this then requires all three panels to be hidden.
        for (int p = 0; p < 3; ++p) EXPECT_EQ(panels[p]->isVisible(), p == c.shown) << c.type << c.team << p;
        // The team flag greys the person boxes and the group name, whatever panel shows.
        for (QLineEdit* b : personBoxes()) EXPECT_EQ(b->isEnabled(), !c.team) << c.type << c.team;
        EXPECT_EQ(form->txt모임명->isEnabled(), !c.team);
        EXPECT_EQ(form->txt모임명->palette().color(QPalette::Base), c.team ? QColor(0xCE, 0xCE, 0xCE) : QColor(Qt::white));
    }
    EXPECT_EQ(form->lblTitle->text(), rv("예약 수기등록"));
    EXPECT_EQ(form->dtp예약일->date(), QDate::currentDate());
    // The list runs by hour, with entry 23 reading 23 시, and 07 is preselected although it is not
    // the first entry. The six minute entries are ten minutes apart, so index 3 is 30.
    ASSERT_EQ(form->cob예약시->count(), 24);
    EXPECT_EQ(form->cob예약시->currentText(), rv("07 시"));
    EXPECT_EQ(form->cob예약시->itemText(23), rv("23 시"));
    EXPECT_EQ(form->cob예약분->currentText(), rv("00분"));
    EXPECT_EQ(form->cob예약분->count(), 6);
    EXPECT_TRUE(form->txt메모->isReadOnly());
    EXPECT_EQ(form->SPR->maxRows(), 0);
    // Opening asks the server nothing.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ReservationEntryTest, KeysEnterMovesOnButBreaksLinesInRequestAndLocation) {
    open(1);
    form->activateWindow();
    // Key focus is meaningful only in the active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    for (QPlainTextEdit* lines : {form->txt요청사항, form->txt위치설명}) {
        lines->setFocus();
        QTest::keyClicks(lines, rv("a"));
        QTest::keyClick(lines, Qt::Key_Return);
        QTest::keyClicks(lines, rv("b"));
        EXPECT_EQ(lines->toPlainText(), rv("a\nb"));
        EXPECT_EQ(QApplication::focusWidget(), lines);
    }
    // The memo and the phone box move on; the phone box looks nothing up.
    const struct {
        QWidget* from;
        QWidget* to;
    } moves[] = {{form->txt메모, form->txt예약금}, {form->txt성함, form->txt모임명}, {form->txt연락처, form->dtp예약일}};
    // The memo is read-only after loading and would ignore Return anyway. Unlocked, it proves that
    // Return is taken as a move: its text must still be empty afterwards.
    form->txt메모->setReadOnly(false);
    for (const auto& m : moves) {
        m.from->setFocus();
        QTest::keyClick(m.from, Qt::Key_Return);
        QCoreApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        // Focus may land on an inner child of a compound widget such as the date edit, so a
        // descendant of the target counts too.
        EXPECT_TRUE(now == m.to || m.to->isAncestorOf(now)) << m.from->objectName().toStdString();
    }
    EXPECT_EQ(form->txt메모->toPlainText(), QString());
    EXPECT_TRUE(sent(kLookupPath).empty());

    // Person boxes take digits only; Backspace works.
    form->txt인원_남성->setFocus();
    // The letter and the hyphen are dropped, leaving 12, and Backspace then leaves 1.
    QTest::keyClicks(form->txt인원_남성, rv("1a2-"));
    EXPECT_EQ(form->txt인원_남성->text(), rv("12"));
    QTest::keyClick(form->txt인원_남성, Qt::Key_Backspace);
    EXPECT_EQ(form->txt인원_남성->text(), rv("1"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ReservationEntryTest, PersonChecksOfEachTypeAndTheTeamFlag) {
    // Nobody has typed a count in these cases. Without the team flag zero persons is refused, even
    // for type 4, which has no boxes of its own; with the flag the zeros are sent, and type 4
    // sends an empty personcount.
    const struct {
        qint32 type;
        bool team;
        const char* personcount;  // sent, or nullptr: the message and nothing sent
    } cases[] = {
        {0, false, nullptr},
        {1, false, nullptr},
        {2, false, nullptr},
        {4, false, nullptr},
        {0, true, "<persontype>0</persontype><totalcount>0</totalcount>"},
        {1, true, "<persontype>1</persontype><sexmale>0</sexmale><sexfemale>0</sexfemale>"},
        {2, true, "<persontype>2</persontype><big>0</big><small>0</small>"},
        {4, true, ""},
    };
    for (const auto& c : cases) {
        // Requests and messages are cleared per case, so the exact counts below belong to one
        // press.
        server.clearRequests();
        box.reset();
        open(c.type, c.team);
        // A phone number satisfies the phone-or-name check, which leaves the person count as the
        // one reason for a refusal.
        form->txt연락처->setText(rv("010-3333-4444"));
        form->CMD_Click(1);
        // Holds after a refused press as well as after a sent one: each of the five boxes reads 0,
        // whichever panel is shown.
        for (QLineEdit* b : personBoxes()) EXPECT_EQ(b->text(), rv("0")) << c.type << c.team;
        if (!c.personcount) {
            EXPECT_EQ(box.texts(), QStringList{rv("인원을 확인해주세요. 0명이상이여야 합니다.")}) << c.type;
            EXPECT_TRUE(server.requests().empty());
            EXPECT_TRUE(form->isVisible());
            continue;
        }
        EXPECT_EQ(box.texts(), QStringList{rv("주문 건을 등록하시겠습니까?")}) << c.type;
        ASSERT_EQ(sent(kRegisterPath).size(), 1u);
        EXPECT_EQ(sent(kRegisterPath)[0].qfield("personcount"), rv(c.personcount));
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(ReservationEntryTest, RegistrationSendsTheExactBodyForEachPersonTypeAndCloses) {
    // Type 1 fills in one of its two boxes: a single count above zero is enough, and the other
    // goes out as 0.
    const struct {
        qint32 type;
        std::function<void(frm예약_수기등록*)> type_in;
        const char* personcount;
    } cases[] = {
        {0, [](frm예약_수기등록* f) { f->txt인원_총인원->setText(rv("4")); },
         "<persontype>0</persontype><totalcount>4</totalcount>"},
        {1, [](frm예약_수기등록* f) { f->txt인원_여성->setText(rv("3")); },
         "<persontype>1</persontype><sexmale>0</sexmale><sexfemale>3</sexfemale>"},
        {2,
         [](frm예약_수기등록* f) {
             f->txt인원_대인->setText(rv("2"));
             f->txt인원_소인->setText(rv("1"));
         },
         "<persontype>2</persontype><big>2</big><small>1</small>"},
    };
    // The expected value comes from the same encoder the catalogue provides, so the body
    // comparison checks that it is carried unchanged. The decoded check further down covers its
    // content.
    const QString menus = NuvEncodeAA(XML_Order(rv(kEntrySelection)));
    for (const auto& c : cases) {
        server.clearRequests();
        box.reset();
        open(c.type);
        form->txt연락처->setText(rv("010-5555-6666"));
        form->dtp예약일->setDate(QDate(2026, 3, 5));
        // Index 12 is noon and index 3 is half past, which the request must spell as 오후 0시 30분.
        form->cob예약시->setCurrentIndex(12);
        form->cob예약분->setCurrentIndex(3);
        c.type_in(form);
        form->txt성함->setText(rv("홍길동"));
        form->txt모임명->setText(rv("동창회"));
        form->txt테이블->setText(rv("A-1"));
        // Contains an ampersand, which would split the form body unless sent as %26, and a line
        // break, which must become the !줄바꿈! marker. The location uses a CR LF pair and must still
        // yield a single marker.
        form->txt요청사항->setPlainText(rv("창가 & 조용한 곳\n유아 의자"));
        form->txt위치설명->setPlainText(rv("2층\r\n안쪽"));
        form->txt예약금->setText(rv("10000"));
        form->txt입금자명->setText(rv("홍길동"));
        form->txt접수자명->setText(rv("직원"));
        g_Selection.g_MenuSelection = rv(kEntrySelection);
        form->Disp_메뉴(g_Selection.g_MenuSelection);
        if (c.type == 2) ShootWindow(form, QStringLiteral("reservation_entry"));
        QTest::mouseClick(form->CMD[1], Qt::LeftButton);

        EXPECT_EQ(box.texts(), QStringList{rv("주문 건을 등록하시겠습니까?")});
        ASSERT_EQ(sent(kRegisterPath).size(), 1u);
        const FakeRequest r = sent(kRegisterPath)[0];
        // Comparing the whole raw body fixes field order and escaping as well as values. The phone
        // loses its hyphens here: 010-5555-6666 becomes 01055556666.
        EXPECT_EQ(body(r), rv("ID=sample&PassWord=sample&day=2026-03-05&time=오후 0시 30분&personcount=") +
                               rv(c.personcount) +
                               rv("&phone=01055556666&requestname=홍길동&requestoz=동창회&menus=") + menus +
                               rv("&table=A-1&xytext=2층!줄바꿈!안쪽&ZZimBookingOrderT1=10000"
                                  "&ZZimBookingOrderT2=홍길동&ZZimBookingOrderT3=직원"
                                  "&ordertext=창가 %26 조용한 곳!줄바꿈!유아 의자"));
        // The menus arrive as the server's own text, the options' "+" included.
        EXPECT_TRUE(NuvDecodeAA(r.qfield("menus")).contains(rv("<subprice>+1,000원</subprice>")));
        EXPECT_EQ(r.qfield("ordertext"), rv("창가 & 조용한 곳!줄바꿈!유아 의자"));
        EXPECT_TRUE(form->registered());
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // No look-up, so no associate registration.
        EXPECT_TRUE(sent(kAssociatePath).empty());
    }
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(ReservationEntryTest, MenuGridShowsMainAndOptionRows) {
    open();
    form->Disp_메뉴(rv("김치찌개◈1◈2◈8000◈16000◈◈맵기◈보통◈0"));
    ASSERT_EQ(form->SPR->maxRows(), 2);
    const QStringList rows[] = {{rv("김치찌개"), rv("x 2"), rv("16,000원"), rv("main")},
                                {rv("맵기: 보통"), QString(), rv("0원"), rv("sub")}};
    // Grid rows count from 1 and the text columns start at 2, hence the offsets. Column 5 tells a
    // main line from an option; an option has no quantity, so its column 3 stays empty.
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 5; ++c) EXPECT_EQ(form->SPR->text(c, r), rows[r - 1].at(c - 2));
    EXPECT_EQ(form->SPR->rowFontSize(1), 11);
    EXPECT_EQ(form->SPR->cellFore(2, 2), QColor(80, 80, 80));
    EXPECT_EQ(form->SPR->rowFontSize(2), 10);
    // An empty selection has to remove the old rows, not leave them standing.
    form->Disp_메뉴(QString());
    EXPECT_EQ(form->SPR->maxRows(), 0);
}

TEST_F(ReservationEntryTest, ADoublePressSendsOneRegistration) {
    open(0);
    form->txt성함->setText(rv("이중클릭"));
    form->txt인원_총인원->setText(rv("2"));
    // Runs while the confirmation question is up, inside the first click's handler. The two clicks
    // are delivered at once, and the posted press and release wait in the queue, so both ways a
    // second press can arrive are tried.
    box.atQuestion = [this] {
        for (int i = 0; i < 2; ++i) QTest::mouseClick(form->CMD[1], Qt::LeftButton);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                form->CMD[1], new QMouseEvent(t, QPointF(5, 5), form->CMD[1]->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                              t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                              Qt::NoModifier));
    };
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    // Delivers queued mouse events that the question did not already consume, before anything is
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(sent(kRegisterPath).size(), 1u);
    EXPECT_EQ(box.shown.size(), 1);
    // Counts the stored records by name, so a duplicate would show up even apart from the request
    // log.
    int registered = 0;
    server.withStore([&](FakeStore& s) {
        for (const ReservationFakeRecord& r : ReservationFake(s).reservations)
            if (r.fields.at("requestname") == "이중클릭") ++registered;
    });
    EXPECT_EQ(registered, 1);
}

TEST_F(ReservationEntryTest, RefusalAndChecksKeepTheDialogAndTheMemoGoesAsAnAssociate) {
    // Makes the fake server refuse registrations until the answer is cleared near the end.
    server.withStore([](FakeStore& s) { ReservationFake(s).registrationAnswer = "실패"; });
    open(0);
    // Neither phone nor name.
    form->txt인원_총인원->setText(rv("2"));
    // The person count is already valid, so the message comes from the missing phone and name, and
    // nothing is sent.
    form->CMD_Click(1);
    EXPECT_EQ(box.texts(), QStringList{rv("연락처 또는 성함은 빈칸이 될수 없습니다.")});
    EXPECT_TRUE(server.requests().empty());

    // A name alone is enough; the server refuses.
    box.reset();
    form->txt성함->setText(rv("김손님"));
    form->CMD_Click(1);
    EXPECT_EQ(box.texts(), (QStringList{rv("주문 건을 등록하시겠습니까?"), rv("실패! 다시 시도해주세요.")}));
    EXPECT_EQ(sent(kRegisterPath).size(), 1u);
    // After a refusal the user must be able to try again: input kept, wait picture gone, button
    // enabled.
    EXPECT_FALSE(form->registered());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->txt성함->text(), rv("김손님"));
    EXPECT_FALSE(form->picWait->isVisible());
    EXPECT_TRUE(form->CMD[1]->isEnabled());
    // An unlocked memo with no phone registers nobody.
    form->txt메모->setReadOnly(false);
    // This press is confirmed and refused too, so it adds a second registration request to the
    // count checked below.
    form->CMD_Click(1);
    EXPECT_TRUE(sent(kAssociatePath).empty());

    // A number that is no member's unlocks the memo; it goes with the first press, also when
    // the registration is declined, and once only per number.
    box.reset();
    form->txt연락처->setText(rv("010-9999-0000"));
    form->CMD_Click(2);
    EXPECT_FALSE(form->txt메모->isReadOnly());
    form->txt메모->setPlainText(rv("첫 방문\n창가 자리"));
    box.answers = {MsgResult::No};
    form->CMD_Click(1);
    // Still 2: the refused press and the unlocked-memo press each sent one, and the declined press
    // added none. The associate request went out all the same, so it does not depend on the answer
    // to the question.
    EXPECT_EQ(sent(kRegisterPath).size(), 2u);
    ASSERT_EQ(sent(kAssociatePath).size(), 1u);
    // Here the line break travels as %0D%0A and not as the marker used in the registration fields,
    // and the phone goes as bare digits.
    EXPECT_EQ(body(sent(kAssociatePath)[0]),
              rv("ID=sample&PassWord=sample&phonet=01099990000&SavingText=0&memotext=첫 방문%0D%0A창가 자리"));
    box.answers = {MsgResult::No};
    form->CMD_Click(1);
    EXPECT_EQ(sent(kAssociatePath).size(), 1u);
    // Another new number goes once more.
    form->txt연락처->setText(rv("010-8888-0000"));
    form->CMD_Click(2);
    box.answers = {MsgResult::No};
    form->CMD_Click(1);
    ASSERT_EQ(sent(kAssociatePath).size(), 2u);
    EXPECT_TRUE(body(sent(kAssociatePath)[1]).contains(rv("phonet=01088880000")));
    // A later success closes the window without sending it again.
    server.withStore([](FakeStore& s) { ReservationFake(s).registrationAnswer.clear(); });
    // No answer is queued any more, so the registration goes through. The associate count stays at
    // 2 because this number was already sent with the declined press.
    form->CMD_Click(1);
    EXPECT_EQ(sent(kAssociatePath).size(), 2u);
    EXPECT_TRUE(form->registered());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ReservationEntryTest, LookUpFillsTheNamesAndMemoOrReportsNoMember) {
    open();
    // A name typed beforehand must be replaced by the member's name, not kept.
    form->txt성함->setText(rv("지울 이름"));
    form->txt연락처->setText(rv("010-1234-5678"));
    QTest::mouseClick(form->CMD[2], Qt::LeftButton);
    EXPECT_TRUE(box.shown.isEmpty());
    for (QLineEdit* b : {form->txt성함, form->txt모임명, form->txt입금자명, form->txt접수자명})
        EXPECT_EQ(b->text(), rv("김단골")) << b->objectName().toStdString();
    EXPECT_EQ(form->txt메모->toPlainText(), rv("단골\n매운맛 싫어함"));
    EXPECT_TRUE(form->txt메모->isReadOnly());
    // The memo's caption names no member here.
    EXPECT_EQ(form->lbl고객정보특성->text(), rv("고       객\r\n정보/특성"));
    ASSERT_EQ(sent(kLookupPath).size(), 1u);
    // The look-up sends the number as typed.
    EXPECT_EQ(body(sent(kLookupPath)[0]), rv("ID=sample&PassWord=sample&phonet=010-1234-5678"));

    form->txt연락처->setText(rv("010-0000-1111"));
    form->CMD_Click(2);
    EXPECT_EQ(box.texts(), QStringList{rv("매장에 등록된 회원이 아닙니다.\r\n\r\n예약정보를 입력해주세요.")});
    // A miss makes the memo editable and colours it, so that a note for the new customer can be
    // typed.
    EXPECT_FALSE(form->txt메모->isReadOnly());
    EXPECT_TRUE(form->txt메모->styleSheet().contains(rv("FFFFC0"), Qt::CaseInsensitive));
    // The member's name and memo are not the next customer's.
    for (QLineEdit* b : {form->txt성함, form->txt모임명, form->txt입금자명, form->txt접수자명})
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
    EXPECT_TRUE(form->txt메모->toPlainText().isEmpty());

    // A member found again locks the memo again.
    form->txt연락처->setText(rv("01012345678"));
    form->CMD_Click(2);
    EXPECT_TRUE(form->txt메모->isReadOnly());
    // The one message is from the miss; neither successful look-up shows any.
    EXPECT_EQ(box.shown.size(), 1);
}

TEST_F(ReservationEntryTest, ARegisteredReservationAppearsOnTheBoard) {
    server.withStore([](FakeStore& s) {
        FakeReservationSettings::of(s).values["persontype"] = "2";
        FakeReservationSettings::of(s).values["ZZimPersonSetting"] = "N";
    });
    frm예약* board = Form<frm예약>();
    board->resize(1022, 654);
    board->show();
    ASSERT_TRUE(board->forceLoad(0));
    const int before = board->SPR->maxRows();
    // The count tiles of all and of waiting reservations, which the main window's poll reads too.
    const auto allAndWaiting = [board] {
        return std::make_pair(board->lbl건수.at(0)->text().toInt(), board->lbl건수.at(1)->text().toInt());
    };
    const auto countsBefore = allAndWaiting();
    // Stays -1 if the scheduled steps never run, so expecting 2 later proves both that they ran
    // and that the store's person type reached the dialog.
    qint32 type = -1;
    // Has to be scheduled before CMD_Click(2), which comes back only once the dialog is closed.
    // Waiting for the first activation as well keeps the typed values from being entered too
    // early.
    WhenReady(
        [] {
            frm예약_수기등록* d = shownReservationEntry();
            return d && !d->m_FirstActivated;
        },
        [&type] {
            frm예약_수기등록* d = shownReservationEntry();
            type = d->m_PersonType;
            d->txt연락처->setText(rv("010-7777-8888"));
            d->txt성함->setText(rv("전화예약"));
            d->txt인원_대인->setText(rv("3"));
            g_Selection.g_MenuSelection = rv("냉면◈1◈1◈9000◈9000");
            QTest::mouseClick(d->CMD[1], Qt::LeftButton);
        });
    board->CMD_Click(2);
    EXPECT_EQ(type, 2);
    // The dialog's caption comes first and the board's own is restored after it closes.
    EXPECT_EQ(captions, (QStringList{rv("[ 예약 - 수기등록 ]"), rv("[ 예약 ]")}));
    EXPECT_TRUE(board->Timer_Refresh->isActive());
    ASSERT_EQ(board->SPR->maxRows(), before + 1);
    const int row = board->SPR->findRow(ReservationCol::Num, rv("5001"));
    // Rows count from 1, so a value above 0 means the new number was found.
    ASSERT_GT(row, 0);
    EXPECT_EQ(board->SPR->text(ReservationCol::Customer, row), rv("전화예약"));
    // A new reservation is a waiting one, so both tiles rise by one.
    EXPECT_EQ(allAndWaiting(), std::make_pair(countsBefore.first + 1, countsBefore.second + 1));

    // The next opening starts afresh: no menu lines, an empty grid.
    WhenReady(
        [] {
            frm예약_수기등록* d = shownReservationEntry();
            return d && !d->m_FirstActivated;
        },
        [] {
            frm예약_수기등록* d = shownReservationEntry();
            EXPECT_EQ(d->SPR->maxRows(), 0);
            EXPECT_TRUE(g_Selection.g_MenuSelection.isEmpty());
            EXPECT_TRUE(d->txt성함->text().isEmpty());
            QTest::mouseClick(d->lblTerminate, Qt::LeftButton);
        });
    // Closing without registering still reloads the board exactly once, and the row count must not
    // change from the first registration.
    const int loads = server.requestCount("/vbPHP/zzimorderload.php");
    board->CMD_Click(2);
    EXPECT_EQ(server.requestCount("/vbPHP/zzimorderload.php"), loads + 1);
    EXPECT_EQ(board->SPR->maxRows(), before + 1);
}

}  // namespace frm_reservation_entry_test
