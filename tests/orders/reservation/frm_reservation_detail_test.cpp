/*
 * Runs the reservation detail window against a fake server and checks three things: what the
 * window shows, the request bodies it sends, and the record left in the server's store. A test
 * prepares a numbered reservation in the store, opens the window on it, fills widgets and calls
 * the click handlers directly. The store and the window are separate, so a change in the store
 * shows only after an open or a reload. Message boxes go to a recorder whose answers are queued
 * before the command that asks. Modal windows are handled by a WhenReady callback set up before
 * the call that opens them.
 */
#include "catalogue/order_text.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/setting_key.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "common/user_registry.h"
#include "fake_server/endpoints_points.h"
#include "fake_server/endpoints_reservation_detail.h"
#include "orders/board/pos_handoff.h"
#include "orders/detail/detail_persons_trial.h"
#include "orders/detail/order_menu_rows.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/reservation/ui/frm_reservation_history.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/comment_picker.h"
#include "pickers/ui/menu_picker_main.h"
#include "state/link_mode.h"
#include "state/program_state.h"
#include "support/call_handler.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/screenshot.h"
#include "support/when_ready.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace frm_reservation_detail_test {

// The load, state and edit paths serve both to pick out the last body sent and to count requests.
// A count runs over the whole test, so most checks take a count first and compare the difference.
const std::string kZzimLoad = "/Admin/zzimstateload.php";
const std::string kZzimState = "/Admin/zzimstatechangeYN.php";
const std::string kZzimEdit = "/Admin/zzimedit.php";
// Expected bodies start with this login pair, followed by the reservation number and the command's
// own fields. They are compared as whole strings, so a changed field order fails just like a
// changed value.
const QString kZzimLogin = QStringLiteral("ID=sample&PassWord=sample");

class ReservationDetailDialog : public FakeServerFolder {
protected:
    // The dialog is built last, when the settings file and the registry folder already point into
    // the test's own folder. Built earlier, it could work with settings from outside the test.
    void SetUp() override {
        FakeServerFolder::SetUp();
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        dialog = new frm예약_수정();
    }
    // Background work ends before the dialog goes, so nothing still running can report to a
    // deleted window. Objects released with deleteLater wait for an event loop, so their deletion
    // is forced here instead of leaking into the next test. The globals are then put back, because
    // they outlive the fixture.
    void TearDown() override {
        EndBackgroundWork();
        delete dialog;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetLinkState();
        g_Settings.SetFileName(QString());
        g_Shell = ShellGlobals{};
        FakeServerFolder::TearDown();
    }
    // Opens the dialog for the reservation as the board does and waits for its first load.
    void open(int num) {
        // A test may open several reservations with the same dialog. Hiding it first makes the
        // following show() a real opening even if the window is still up from the reservation
        // before.
        dialog->hide();
        // Despite its name, this member carries the reservation number: it is what the load
        // request sends as zzimnum.
        dialog->g_MemberID = num;
        // The load hangs on this flag. Calling Form_Activate again without setting it loads
        // nothing, which the first test checks, so a reopening has to arm it anew.
        dialog->m_FirstActivated = true;
        dialog->show();
        dialog->Form_Activate();
    }
    // Runs f on the server's own record, by reference, so what f writes is what the next load
    // returns. If no reservation has the number, f is not called and nothing changes.
    void change(int num, const std::function<void(ReservationFakeRecord&)>& f) {
        server.withStore([&](FakeStore& s) {
            for (ReservationFakeRecord& r : ReservationFake(s).reservations)
                if (r.num == num) f(r);
        });
    }
    // Returns a copy, so it can be read after withStore has ended and does not follow later
    // changes. An unknown number gives a default record rather than a failure.
    ReservationFakeRecord stored(int num) {
        ReservationFakeRecord out;
        change(num, [&](ReservationFakeRecord& r) { out = r; });
        return out;
    }
    // A field that is absent and one that is stored empty both come back as "". The case that sets
    // the standing choice back to unselected therefore accepts either.
    std::string field(int num, const std::string& name) {
        const ReservationFakeRecord r = stored(num);
        const auto it = r.fields.find(name);
        return it == r.fields.end() ? std::string() : it->second;
    }
    // Changes the store only. The window keeps the old m_StateCode and the old buttons until it
    // loads again.
    void setState(int num, const char* state) {
        change(num, [state](ReservationFakeRecord& r) { r.state = state; });
    }
    QString body(const std::string& path) const { return QString::fromStdString(last(path).rawBody); }
    // The guest of reservation 2001 as a member of the store, with the memo.
    void addMember(const std::string& memo) {
        server.withStore([&](FakeStore& s) {
            FakeMember m;
            m.nums = "701";
            m.name = "김예약";
            // The phone ties the member to the reservation. The window shows 010-5555-1001 but
            // looks the member up without dashes, so the number has to be stored in that form.
            m.phone = "01055551001";
            m.memo = memo;
            FakeMembers::of(s).members.push_back(m);
        });
    }
    int count(const std::string& path) const { return server.requestCount(path); }
    // Grid rows count from 1 here, so the loop includes maxRows(). An empty grid gives an empty
    // list.
    QStringList gridColumn(int col) const {
        QStringList out;
        for (int r = 1; r <= dialog->SPR->maxRows(); ++r) out << dialog->SPR->text(col, r);
        return out;
    }
    // Gives the index of the one visible panel, -1 if none is visible and 9 if several are. With
    // panels 0 and 2 up, shown goes from -1 to 0 and then to 9, which matches no expected index.
    // isVisible() also needs the window itself to be shown, so this works only on an open dialog.
    int shownPanel() const {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (dialog->picFrame[i]->isVisible()) shown = shown < 0 ? i : 9;
        return shown;
    }

    // As a fixture member it stays in place through TearDown, so boxes raised while the window is
    // being taken down are still caught.
    ScopedMessageBox boxes;
    // Owned by the fixture: created in SetUp and deleted in TearDown, so a test must not delete
    // it.
    frm예약_수정* dialog = nullptr;
};

TEST_F(ReservationDetailDialog, LoadFillsTheWindowFromTheReservation) {
    addMember("창가 선호");
    // These visit figures are set before the opening so that the labels have known values to show:
    // counts 4 becomes "4회", nscount 1 becomes "NOSHOW : 1회", and yester is shown as it stands.
    change(2001, [](ReservationFakeRecord& r) {
        r.fields["counts"] = "4";
        r.fields["yester"] = "2026-01-02 12:00";
        r.fields["nscount"] = "1";
    });
    open(2001);
    EXPECT_EQ(body(kZzimLoad), kZzimLogin + QStringLiteral("&zzimnum=2001"));
    // The fake's reservation is dated on the current day, so the expected texts are built from the
    // clock instead of a fixed date.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(dialog->접수일시->text(), today + QStringLiteral(" 09:30"));
    EXPECT_EQ(dialog->예약일시->text(), today + QStringLiteral(" 오후 6시 30분"));
    EXPECT_EQ(dialog->m_ReservedDay, today);
    EXPECT_EQ(dialog->Combo3->currentText(), QStringLiteral("오후 6시"));
    EXPECT_EQ(dialog->Combo4->currentText(), QStringLiteral("30분"));
    EXPECT_EQ(dialog->Label7->text(), QStringLiteral("4회"));
    EXPECT_EQ(dialog->Label9->text(), QStringLiteral("2026-01-02 12:00"));
    EXPECT_EQ(dialog->Label29->text(), QStringLiteral("NOSHOW : 1회"));
    EXPECT_EQ(dialog->Combo1->currentText(), QStringLiteral("미선택"));
    EXPECT_EQ(dialog->Text13->text(), QStringLiteral("2층 안쪽"));
    EXPECT_EQ(dialog->txt고객명->text(), QStringLiteral("김예약"));
    EXPECT_EQ(dialog->txt연락처->text(), QStringLiteral("010-5555-1001"));
    EXPECT_EQ(dialog->txt모임명->text(), QStringLiteral("동창회"));
    EXPECT_EQ(dialog->Text7->toPlainText(), QStringLiteral("창가 자리\n유아 의자"));
    EXPECT_EQ(dialog->Label20->text(), QStringLiteral("총 4명"));
    EXPECT_EQ(dialog->Text8->text(), QStringLiteral("4"));
    // isVisibleTo() tells whether the frame would show if its parent were shown. The persons form
    // is closed at this point, so isVisible() would be false even for the right frame.
    EXPECT_TRUE(dialog->fra총인원->isVisibleTo(dialog->fra인원));
    EXPECT_EQ(dialog->lbl예약금->text(), QStringLiteral("10,000"));
    EXPECT_EQ(dialog->lbl입금자명->text(), QStringLiteral("김예약"));
    EXPECT_EQ(dialog->lbl접수자명->text(), QStringLiteral("직원"));
    // The member's memo, looked up by the phone without dashes.
    EXPECT_EQ(body("/program/SearchMember1DetailPhone.php"), kZzimLogin + QStringLiteral("&phonet=01055551001"));
    EXPECT_EQ(dialog->lbl메모->text(), QStringLiteral("창가 선호"));

    // The two dishes and the options of the first become four rows in reply order. Column 5 marks
    // a row as "main" or "sub", and only main rows have a count in column 3.
    EXPECT_EQ(gridColumn(2), (QStringList{QStringLiteral("불고기"), QStringLiteral("맵기: 보통"), QStringLiteral("맵기: 매운맛"),
                                          QStringLiteral("냉면")}));
    EXPECT_EQ(gridColumn(3), (QStringList{QStringLiteral("x 2"), "", "", QStringLiteral("x 1")}));
    EXPECT_EQ(gridColumn(5), (QStringList{"main", "sub", "sub", "main"}));
    EXPECT_EQ(dialog->SPR->rowFontSize(2), 10);
    EXPECT_EQ(dialog->Label36->text(), QStringLiteral("39,000원"));

    // What the load leaves for the board and the menu edit.
    std::string detail;
    // The expected text comes from the fake's own builder, so this compares the whole reply handed
    // to the board, with the success word in front, and not a few chosen fields.
    server.withStore([&](FakeStore& s) { detail = ReservationFakeDetailText(s, 2001); });
    EXPECT_EQ(g_PosHandoff.g_PosText, QStringLiteral("성공") + QString::fromStdString(detail));
    // The edit starts from this text. The first dish has count 2 and price 15000, which gives the
    // line sum 30000, a part of the 39,000 shown as the total.
    EXPECT_TRUE(g_Selection.g_MenuSelection.startsWith(QStringLiteral("불고기◈1◈2◈15000◈30000")));

    // A reload does not add rows; a second activation does not load.
    dialog->reload();
    // Still the four rows of the opening: a load replaces the rows. If it appended them there
    // would be eight.
    EXPECT_EQ(dialog->SPR->maxRows(), 4);
    dialog->Form_Activate();
    // One load from open() and one from reload(). The extra activation adds none.
    EXPECT_EQ(count(kZzimLoad), 2);

    // Persons of the other two kinds, and a store that uses neither group names nor persons.
    open(2002);
    // Reservation 2001 has a plain total, 2002 counts men and women, and 2003 counts large and
    // small. Each kind has its own frame and its own label format.
    EXPECT_EQ(dialog->Label20->text(), QStringLiteral("남 : 2명, 여: 3명"));
    EXPECT_TRUE(dialog->fra남여->isVisibleTo(dialog->fra인원));
    EXPECT_EQ(dialog->Text10->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->Text1->text(), QStringLiteral("A-3"));
    open(2003);
    EXPECT_EQ(dialog->Label20->text(), QStringLiteral("대 : 2명, 소: 1명"));
    EXPECT_TRUE(dialog->fra대소->isVisibleTo(dialog->fra인원));
    // The setting arrives with the load, so it takes effect at the next opening. 2002 is used
    // again because its persons were shown a moment ago: an empty label now can only come from the
    // setting.
    server.withStore([](FakeStore& s) { ReservationDetailFake(s).personSetting = "Y"; });
    open(2002);
    EXPECT_TRUE(dialog->m_TeamPersonNotView);
    EXPECT_TRUE(dialog->txt모임명->text().isEmpty());
    EXPECT_TRUE(dialog->Label20->text().isEmpty());
    // The list type is spelled out because the pointers are of different widget classes, and a
    // plain braced list would have no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{dialog->txt모임명, dialog->Command13, dialog->Command14})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(dialog->txt고객명->isEnabled());
}

TEST_F(ReservationDetailDialog, PanelsAndEditsFollowTheStateAlsoOnAReloadIntoAnother) {
    // Each row gives the panel for a state and which groups of widgets are enabled. The cancel and
    // visited columns are compared only where panel is 1, so their values in the other rows have
    // no effect. N differs from X and noshow in one point: the group name can still be edited.
    const struct {
        const char* state;
        int panel;
        bool seat, fields, group, cancel, visited;
    } cases[] = {
        {"S", 0, true, false, true, true, true},        {"Y", 1, true, true, true, true, true},
        {"N", 2, false, false, true, false, false},     {"X", 2, false, false, false, false, false},
        {"noshow", 2, false, false, false, false, false}, {"finish", 1, false, false, false, false, false},
        {"Y", 1, true, true, true, true, true},  // after a finished one: everything back
        {"S", 0, true, false, true, true, true},
    };
    open(2002);
    dialog->lblTitle->setText(QStringLiteral("이확정"));
    // One dialog goes through all rows by reloading, so the order matters. A state that only
    // disables widgets would pass alone, but Y after finish fails unless the load also enables
    // them again.
    for (const auto& c : cases) {
        setState(2002, c.state);
        dialog->reload();
        EXPECT_EQ(dialog->m_StateCode, QString::fromUtf8(c.state));
        EXPECT_EQ(shownPanel(), c.panel) << c.state;
        for (QWidget* w : std::initializer_list<QWidget*>{dialog->Text1, dialog->Command2, dialog->cmd예약일시_수정})
            EXPECT_EQ(w->isEnabled(), c.seat) << c.state << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{dialog->Combo1, dialog->Command10, dialog->txt고객명,
                                                          dialog->Command11, dialog->txt연락처, dialog->Command12,
                                                          dialog->Text7, dialog->Command15})
            EXPECT_EQ(w->isEnabled(), c.fields) << c.state << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{dialog->txt모임명, dialog->Command13, dialog->Command14})
            EXPECT_EQ(w->isEnabled(), c.group) << c.state << w->objectName().toStdString();
        // The cancel inputs and the visit button belong to the panel of confirmed and finished
        // reservations, so they are checked only while that panel is the one shown.
        if (c.panel == 1) {
            for (QWidget* w : std::initializer_list<QWidget*>{dialog->cmd예약취소, dialog->Check1, dialog->Text3})
                EXPECT_EQ(w->isEnabled(), c.cancel) << c.state << w->objectName().toStdString();
            EXPECT_EQ(dialog->cmd계산완료->isEnabled(), c.visited) << c.state;
        }
        // The location can always be saved.
        EXPECT_TRUE(dialog->Command24->isEnabled());
        if (QString::fromUtf8(c.state) == QStringLiteral("Y")) ShootWindow(dialog, QStringLiteral("reservation_detail_confirmed"));
    }
    // In link mode a completed visit still goes to the POS program, which sends nothing.
    g_Shell.g_LinkTavok = true;
    // The same state had this button disabled in the table above. Link mode is the only
    // difference, and the reload is what makes the window decide again.
    setState(2002, "finish");
    dialog->reload();
    EXPECT_TRUE(dialog->cmd계산완료->isEnabled());
}

TEST_F(ReservationDetailDialog, FieldEditsSendTheirBodiesAndTheReservationChanges) {
    using Command = void (frm예약_수정::*)();
    // Taken once, so the date typed, the date in the expected body and the date looked up in the
    // store stay the same even if midnight passes during the test.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // A case types into the window, calls the save and gives the rest of the body after the
    // number, then the stored field. Body and store differ on purpose where text is encoded: a
    // typed "&" goes out as %26, so that it does not start a new field, and is stored as "&"
    // again. A line break travels and is stored as !줄바꿈!, and a phone loses its dashes.
    const struct {
        Command command;
        std::function<void(frm예약_수정*)> type;
        std::string path;
        QString body;
        std::string field;
        std::string stored;
    } cases[] = {
        {&frm예약_수정::Command10_Click, [](frm예약_수정* d) { d->Combo1->setCurrentIndex(2); }, kZzimEdit,
         QStringLiteral("&checks1=standshit&checks2=Y"), "standshit", "Y"},
        {&frm예약_수정::Command10_Click, [](frm예약_수정* d) { d->Combo1->setCurrentIndex(1); }, kZzimEdit,
         QStringLiteral("&checks1=standshit&checks2=N"), "standshit", "N"},
        {&frm예약_수정::Command10_Click, [](frm예약_수정* d) { d->Combo1->setCurrentIndex(0); }, kZzimEdit,
         QStringLiteral("&checks1=standshit&checks2="), "standshit", ""},
        {&frm예약_수정::Command11_Click, [](frm예약_수정* d) { d->txt고객명->setText(QStringLiteral("이새이름")); }, kZzimEdit,
         QStringLiteral("&checks1=requestname&checks2=이새이름"), "requestname", "이새이름"},
        {&frm예약_수정::Command12_Click, [](frm예약_수정* d) { d->txt연락처->setText(QStringLiteral("010-9999-8888")); },
         kZzimEdit, QStringLiteral("&checks1=phone&checks2=01099998888"), "phone", "01099998888"},
        {&frm예약_수정::Command13_Click, [](frm예약_수정* d) { d->txt모임명->setText(QStringLiteral("회식 & 모임")); },
         kZzimEdit, QStringLiteral("&checks1=requestoz&checks2=회식 %26 모임"), "requestoz", "회식 & 모임"},
        {&frm예약_수정::Command15_Click, [](frm예약_수정* d) { d->Text7->setPlainText(QStringLiteral("첫 줄\n둘째 줄")); },
         kZzimEdit, QStringLiteral("&checks1=memo&checks2=첫 줄!줄바꿈!둘째 줄"), "memo", "첫 줄!줄바꿈!둘째 줄"},
        {&frm예약_수정::Command24_Click, [](frm예약_수정* d) { d->Text13->setText(QStringLiteral("1층 창가")); }, kZzimEdit,
         QStringLiteral("&checks1=xytext&checks2=1층 창가"), "xytext", "1층 창가"},
        {&frm예약_수정::Command16_Click, [](frm예약_수정* d) { d->Text8->setText(QStringLiteral("6")); }, kZzimEdit,
         QStringLiteral("&checks1=personcount&checks2=<persontype>0</persontype><totalcount>6</totalcount>"),
         "personcount", "<persontype>0</persontype><totalcount>6</totalcount>"},
        {&frm예약_수정::Command18_Click,
         [](frm예약_수정* d) {
             // Two men and three women are sent as persontype 1 with one tag for each count. The
             // total form uses type 0 and the large and small form type 2.
             d->Text9->setText(QStringLiteral("2"));
             d->Text10->setText(QStringLiteral("3"));
         },
         kZzimEdit,
         QStringLiteral("&checks1=personcount&checks2=<persontype>1</persontype><sexmale>2</sexmale><sexfemale>3</sexfemale>"),
         "personcount", "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>3</sexfemale>"},
        {&frm예약_수정::Command19_Click,
         [](frm예약_수정* d) {
             d->Text11->setText(QStringLiteral("4"));
             d->Text12->setText(QStringLiteral("1"));
         },
         kZzimEdit, QStringLiteral("&checks1=personcount&checks2=<persontype>2</persontype><big>4</big><small>1</small>"),
         "personcount", "<persontype>2</persontype><big>4</big><small>1</small>"},
        {&frm예약_수정::Command2_Click, [](frm예약_수정* d) { d->Text1->setText(QStringLiteral("B-7")); },
         "/Admin/zzimedittable.php", QStringLiteral("&table=B-7"), "table", "B-7"},
        {&frm예약_수정::cmd예약일시_확정_Click,
         [tomorrow](frm예약_수정* d) {
             // The date frame is opened first, as a user would do it. The check in the loop below
             // then shows that confirming closes it again.
             d->openDateTime();
             d->DTPicker1->setDate(tomorrow);
             // On a list that cannot be typed into, setCurrentText only selects an existing item
             // and otherwise leaves the choice alone. The texts therefore have to match the items
             // exactly.
             d->Combo3->setCurrentText(QStringLiteral("오후 3시"));
             d->Combo4->setCurrentText(QStringLiteral("20분"));
         },
         "/Admin/zzimedittime.php",
         QStringLiteral("&day=") + tomorrow.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("&time=오후 3시 20분"),
         "time", "오후 3시 20분"},
    };
    // Opened once for all cases. The edits pile up on the same reservation, and the checks after
    // the loop rely on the values the last ones left.
    open(2002);
    for (const auto& c : cases) {
        c.type(dialog);
        CallHandler(dialog, c.command);
        EXPECT_EQ(body(c.path), kZzimLogin + QStringLiteral("&zzimnum=2002") + c.body);
        EXPECT_EQ(field(2002, c.field), c.stored) << c.field;
        EXPECT_TRUE(dialog->isVisible());
        // After a save the wait panel, the shadow and the date frame must all be gone, since a
        // leftover would cover the window for the next edit.
        EXPECT_FALSE(dialog->picWait->isVisible());
        EXPECT_FALSE(dialog->picShadow->isVisible());
        EXPECT_FALSE(dialog->fra예약일시->isVisible());
    }
    // Covers the whole loop: a successful save raises no message.
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    // The date command changes two stored values, but the case can name only one field, so the day
    // is checked here.
    EXPECT_EQ(stored(2002).day, tomorrow.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    // What came back on the reloads: the two lines of the request, the persons of the last kind.
    EXPECT_EQ(dialog->Text7->toPlainText(), QStringLiteral("첫 줄\n둘째 줄"));
    // Three cases wrote the persons one after another. The last was the large and small form with
    // 4 and 1, so that kind is the one shown.
    EXPECT_EQ(dialog->Label20->text(), QStringLiteral("대 : 4명, 소: 1명"));
    EXPECT_EQ(dialog->예약일시->text(), tomorrow.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 오후 3시 20분"));

    // An empty seat is refused here; a refused edit is shown and the old value comes back.
    dialog->Text1->clear();
    // Counted before the press, because the seat case above has already sent one request to this
    // path.
    const int seats = count("/Admin/zzimedittable.php");
    dialog->Command2_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("빈칸은 저장할수 없습니다.")});
    EXPECT_EQ(count("/Admin/zzimedittable.php"), seats);
    // From here on the fake answers edits with a failure. The recorder is reset next, so that the
    // empty-seat message does not count towards this check.
    server.withStore([](FakeStore& s) { ReservationDetailFake(s).editReply = "실패"; });
    boxes.box.reset();
    dialog->txt고객명->setText(QStringLiteral("거절될 이름"));
    dialog->Command11_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_TRUE(dialog->isVisible());
    // The name saved by the earlier case, not the one just typed: the window shows the server's
    // value again after the refusal.
    EXPECT_EQ(dialog->txt고객명->text(), QStringLiteral("이새이름"));
}

// Every count of the three persons forms is read by the rule for typed numbers.
// A name that ends itself early: the reservation is not loaded whole, and the name and memo
// saves send nothing, so an untouched save never cuts the customer's texts short.
TEST_F(ReservationDetailDialog, ANameEndingEarlyLetsNoFieldSaveGo) {
    server.withStore([](FakeStore& s) {
        // Fields come as name[value]name. This name closes its own field after "a" and then brings
        // a made-up memo field along, so reading on would take guest text for the memo.
        for (ReservationFakeRecord& r : ReservationFake(s).reservations)
            if (r.num == 2001) r.fields["requestname"] = "a]requestname memo[가짜]memo";
    });
    open(2001);
    EXPECT_TRUE(dialog->txt고객명->text().isEmpty());
    // Drops whatever the opening itself reported, so the two messages below belong to the two
    // presses.
    boxes.box.reset();
    dialog->Command11_Click();
    dialog->Command15_Click();
    EXPECT_EQ(server.requestCount(kZzimEdit), 0);
    // QStringList(2, text) is the same text twice, one refusal for each press.
    EXPECT_EQ(boxes.box.texts(), QStringList(2, QStringLiteral("불러오기 실패, 잠시후 다시 이용해주세요.")));
}

TEST_F(ReservationDetailDialog, EveryPersonsFormSendsOnlyNumbers) {
    // The trial is shared code and knows nothing of this window, so it is given the way to open
    // the persons form and the three saves, in the order total, men and women, large and small.
    TryDetailPersons(
        dialog,
        [this] {
            open(2001);
            dialog->openPersons();
        },
        {[this] { dialog->Command16_Click(); }, [this] { dialog->Command18_Click(); }, [this] { dialog->Command19_Click(); }},
        server, kZzimEdit, boxes.box);
}

TEST_F(ReservationDetailDialog, StateCommandsSendTheirBodiesAndTheReservationMoves) {
    using Command = void (frm예약_수정::*)();
    // Text2 holds the answer for accepting or declining and Text3 the one for cancelling. YNt is
    // the state asked for: the same cancel button sends X, or noshow when Check1 is set. A
    // completed visit sends the fixed reason 완료, though both boxes are empty. The seat goes along
    // as table, which is A-3 for 2002 and empty for the others.
    const struct {
        int num;
        const char* before;
        Command command;
        const char* answer2;
        const char* answer3;
        bool noShow;
        const char* body;
        const char* after;
    } cases[] = {
        {2001, "S", &frm예약_수정::cmd예약수락_Click, "곧 뵙겠습니다", "", false, "&YNt=Y&reason=곧 뵙겠습니다&table=", "Y"},
        {2001, "S", &frm예약_수정::cmd예약거절_Click, "만석", "", false, "&YNt=N&reason=만석&table=", "N"},
        {2002, "Y", &frm예약_수정::cmd예약취소_Click, "", "가게 사정", false, "&YNt=X&reason=가게 사정&table=A-3", "X"},
        {2002, "Y", &frm예약_수정::cmd예약취소_Click, "", "연락 없음", true, "&YNt=noshow&reason=연락 없음&table=A-3", "noshow"},
        {2002, "Y", &frm예약_수정::cmd계산완료_Click, "", "", false, "&YNt=finish&reason=완료&table=A-3", "finish"},
        {2003, "N", &frm예약_수정::Command7_Click, "", "", false, "&YNt=S&reason=&table=", "S"},
    };
    for (const auto& c : cases) {
        // The state goes into the store before the opening, since the window takes its state from
        // the load. The answers are typed after it, because a load can refill or empty those
        // boxes.
        setState(c.num, c.before);
        open(c.num);
        dialog->Text2->setPlainText(QString::fromUtf8(c.answer2));
        dialog->Text3->setPlainText(QString::fromUtf8(c.answer3));
        dialog->Check1->setChecked(c.noShow);
        boxes.box.reset();
        // A Yes is queued for every command, so that one which asks first gets its answer instead
        // of stopping the test.
        boxes.box.answers << MsgResult::Yes;
        CallHandler(dialog, c.command);
        EXPECT_EQ(body(kZzimState), kZzimLogin + QStringLiteral("&zzimnum=") + QString::number(c.num) +
                                        QString::fromUtf8(c.body));
        EXPECT_EQ(stored(c.num).state, c.after) << c.body;
        // The switch is off: the dialog stays and shows the reservation as it is now.
        EXPECT_TRUE(dialog->isVisible()) << c.body;
        EXPECT_EQ(dialog->m_StateCode, QString::fromUtf8(c.after)) << c.body;
        EXPECT_FALSE(dialog->picWait->isVisible());
    }
    // The recorder is reset in each round, so this speaks of the last case only: going back to
    // waiting asks nothing and reports that it is done.
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("상태변경완료!")});
    // Log lines may still be waiting to be written, so they are flushed before the file is read.
    FlushLogs();
    QFile trace(LogFilePath(QStringLiteral("_WinHttp")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(trace.readAll());
    // The trace shows the body as a query behind the address, with the password replaced by ***.
    // The request itself carries it in full, as the bodies compared above show.
    EXPECT_TRUE(lines.contains(QStringLiteral("cmd예약취소(1) ... ") + server.baseUrl() +
                               QStringLiteral("/Admin/zzimstatechangeYN.php?ID=sample&PassWord=***&zzimnum=2002&YNt=noshow")));
    EXPECT_TRUE(lines.contains(QStringLiteral("cmd예약수락() ... ResponseStr:\r\n성공")));

    // A refusal by the server is shown; nothing is remembered and the dialog stays as it was.
    server.withStore([](FakeStore& s) { ReservationDetailFake(s).stateReply = "실패"; });
    // With the close switch on, a successful cancel or acceptance would close the window. That it
    // stays open below is therefore due to the refusal. The value has to be written before open(),
    // which reads it.
    g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), QStringLiteral("1"));
    setState(2002, "Y");
    open(2002);
    const QStringList refusedCommands{QStringLiteral("cmd예약취소"), QStringLiteral("cmd예약수락")};
    for (Command command : {&frm예약_수정::cmd예약취소_Click, &frm예약_수정::cmd예약수락_Click}) {
        dialog->Text3->setPlainText(QStringLiteral("거절될 사유"));
        boxes.box.reset();
        boxes.box.answers << MsgResult::Yes;
        CallHandler(dialog, command);
        // Only the last box is compared, since a question may come before it. value() returns an
        // empty string for an index out of range, so no box at all is a failed check and not a
        // crash.
        EXPECT_EQ(boxes.box.texts().value(boxes.box.shown.size() - 1), QStringLiteral("상태변경 실패, 잠시후 다시 이용해주세요."));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(stored(2002).state, "Y");
    }
    // This is the reason of the no-show case, the last cancel with a reason that the server
    // accepted. The text of the refused cancel must not have replaced it.
    EXPECT_EQ(UserRegistryValue(QStringLiteral("kvOrder"), QStringLiteral("AutoText"), QStringLiteral("Booking2")),
              QStringLiteral("연락 없음"));
}

TEST_F(ReservationDetailDialog, CloseSwitchIsWrittenBackAndClosesAfterAChange) {
    open(2001);
    // Nothing was set before, and the opening still leaves "0" in the file: the window writes the
    // switch back in its own form.
    EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), QString()), QStringLiteral("0"));
    EXPECT_FALSE(dialog->Check2->isChecked());
    // A "Y" counts as on too, and is rewritten as "1" at the opening. Check2 and Check3 both show
    // this one switch.
    g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), QStringLiteral("Y"));
    open(2001);
    EXPECT_TRUE(dialog->Check2->isChecked());
    EXPECT_TRUE(dialog->Check3->isChecked());
    EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), QString()), QStringLiteral("1"));
    // Back to waiting and a date change reload; an acceptance closes.
    setState(2003, "N");
    open(2003);
    dialog->Command7_Click();
    EXPECT_TRUE(dialog->isVisible());
    // Taken after the return to waiting has reloaded, so the difference below belongs to the
    // acceptance alone. A closing window loads once for the check at the press and not again
    // afterwards.
    const int loads = count(kZzimLoad);
    dialog->cmd예약수락_Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(count(kZzimLoad), loads + 1);  // the press's check only
    EXPECT_EQ(stored(2003).state, "Y");
    open(2003);
    // click() acts like a user's press and runs the handler. Turning off one box must turn off the
    // other and write "0" at once, without waiting for the window to close.
    dialog->Check3->click();
    EXPECT_FALSE(dialog->Check2->isChecked());
    EXPECT_EQ(g_Settings.ReadValue(QStringLiteral("Set"), QStringLiteral("AutoCancelWait"), QString()), QStringLiteral("0"));
}

TEST_F(ReservationDetailDialog, TheCancelAnswerIsRememberedAndOfferedAtTheNextOpening) {
    open(2002);
    EXPECT_TRUE(dialog->Text3->toPlainText().isEmpty());
    // An empty answer offers the phrase picker first; closed without a choice, it is sent empty.
    bool pickerSeen = false;
    // Set up before the command, because the picker is modal and the click handler does not return
    // until it is closed.
    WhenReady([] { return dynamic_cast<frmCommentLoading*>(QApplication::activeModalWidget()) != nullptr; },
              [&] {
                  pickerSeen = true;
                  QApplication::activeModalWidget()->close();
              });
    boxes.box.answers << MsgResult::Yes;
    dialog->cmd예약취소_Click();
    EXPECT_TRUE(pickerSeen);
    EXPECT_EQ(body(kZzimState), kZzimLogin + QStringLiteral("&zzimnum=2002&YNt=X&reason=&table=A-3"));

    // The first cancel moved the reservation to X. It is put back to Y and reloaded so that the
    // window offers the cancel panel again.
    setState(2002, "Y");
    dialog->reload();
    dialog->Text3->setPlainText(QStringLiteral("재료 소진"));
    boxes.box.answers << MsgResult::Yes;
    dialog->cmd예약취소_Click();
    EXPECT_EQ(stored(2002).state, "X");
    // The answer stays after the next opening's first load, and only then: a reload empties it.
    setState(2002, "Y");
    open(2002);
    EXPECT_EQ(dialog->Text3->toPlainText(), QStringLiteral("재료 소진"));
    dialog->reload();
    EXPECT_TRUE(dialog->Text3->toPlainText().isEmpty());
}

TEST_F(ReservationDetailDialog, AReservationOfYesterdayKeepsItsDayInThePicker) {
    // A past day is the hard case for a date picker: one limited to today or later would shift it,
    // and confirming without a change would then move the reservation.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const QString day = yesterday.toString(QStringLiteral("yyyy-MM-dd"));
    change(2002, [&](ReservationFakeRecord& r) { r.day = day.toStdString(); });
    open(2002);
    EXPECT_EQ(dialog->DTPicker1->date(), yesterday);
    // Noon as the server writes it, and as the hour list's own item when it is sent back.
    EXPECT_EQ(dialog->예약일시->text(), day + QStringLiteral(" 오후 12시 00분"));
    EXPECT_EQ(dialog->Combo3->currentText(), QStringLiteral("오후 0시"));
    dialog->openDateTime();
    // Confirmed with nothing touched. The day must come back as it was, while noon leaves as the
    // list's item 오후 0시, although the server had written 오후 12시.
    dialog->cmd예약일시_확정_Click();
    EXPECT_EQ(body("/Admin/zzimedittime.php"),
              kZzimLogin + QStringLiteral("&zzimnum=2002&day=") + day + QStringLiteral("&time=오후 0시 00분"));
    EXPECT_EQ(stored(2002).day, day.toStdString());
}

TEST_F(ReservationDetailDialog, EditHistoryPhoneKeysAndMenuEdit) {
    open(2002);
    dialog->Command23_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("수정내역이 없습니다.")});
    change(2002, [](ReservationFakeRecord& r) { r.fields["changet"] = "좌석 변경 A-1 → A-3"; });
    // The history text comes with the load, so without this the window would still find nothing to
    // show.
    dialog->reload();
    QString shown;
    WhenReady([] { return dynamic_cast<frm예약_수정내역*>(QApplication::activeModalWidget()) != nullptr; },
              [&] {
                  auto* history = static_cast<frm예약_수정내역*>(QApplication::activeModalWidget());
                  shown = history->EditCaption->text();
                  history->cmd닫기->click();
              });
    dialog->Command23_Click();
    EXPECT_EQ(shown, QStringLiteral("좌석 변경 A-1 → A-3"));
    EXPECT_FALSE(dialog->picShadow->isVisible());

    // Typed into the phone box: digits and backspace only.
    dialog->txt연락처->clear();
    // Traced: "01a-2" leaves 012 because the letter and the dash are dropped, backspace makes it
    // 01, and 9 gives 019. The filter works on keys only, as text set by code may contain dashes.
    QTest::keyClicks(dialog->txt연락처, QStringLiteral("01a-2"));
    QTest::keyClick(dialog->txt연락처, Qt::Key_Backspace);
    QTest::keyClicks(dialog->txt연락처, QStringLiteral("9"));
    EXPECT_EQ(dialog->txt연락처->text(), QStringLiteral("019"));

    // The menu is saved only when the picker confirmed.
    const int loads = count(kZzimLoad);
    // Waits until the picker is up and no request is blocking it, since a press before that might
    // not be taken. Button 6 leaves without saving and button 7 confirms.
    WhenReady([] { return MenuSelectMain()->isVisible() && !UserRequestScope::isBlocked(MenuSelectMain()); },
              [] { MenuSelectMain()->CmdLabel_Click(6); });
    dialog->cmd메뉴수정_Click();
    EXPECT_EQ(count("/vbPHP/zzimmenuorderEdit.php"), 0);
    // Checked before the picker opened; nothing loaded after it.
    EXPECT_EQ(count(kZzimLoad), loads + 1);
    WhenReady([] { return MenuSelectMain()->isVisible() && !UserRequestScope::isBlocked(MenuSelectMain()); },
              [] { MenuSelectMain()->CmdLabel_Click(7); });
    dialog->cmd메뉴수정_Click();
    EXPECT_EQ(count("/vbPHP/zzimmenuorderEdit.php"), 1);
    EXPECT_TRUE(body("/vbPHP/zzimmenuorderEdit.php").startsWith(kZzimLogin + QStringLiteral("&zzimnum=2002&menu=")));
    // Checked before the picker opened and at the save's press, then loaded again.
    EXPECT_EQ(count(kZzimLoad), loads + 1 + 3);
}

// The menu wherever the reply puts it, and an empty one sent as "menu[]menu": a whole reply
// shows its sum and edits (an empty menu too). A reply without the menu field (an order without
// lines never comes so; the reply broke off just before it, after the setting) and a reply cut
// inside the menu show that the reservation did not load and refuse the edit outright, saying
// so: nothing replaces the lines the server holds.
TEST_F(ReservationDetailDialog, AMenuAnywhereOrEmptyEditsAndNoCutReplyReplacesTheLines) {
    const std::string save = "/vbPHP/zzimmenuorderEdit.php";
    // One picked line in the selection's own format: name, a number, count 1, price 3000 and line
    // sum 3000.
    const QString picked = QStringLiteral("김밥◈1◈1◈3000◈3000");
    // Read before the cases run, because a saving case writes the menu anew. Each case puts its
    // own menu back from these copies.
    const std::string held = field(2001, "menu");
    // A reservation that no window showed yet, and one without lines.
    const std::string unseen = field(2007, "menu");
    // The cases depend on these two facts about the fake's data. If 2007 had no lines or 2004 had
    // some, they would pass or fail for the wrong reason, so the test stops here.
    ASSERT_FALSE(unseen.empty());
    ASSERT_TRUE(field(2004, "menu").empty());
    const QString menuLast = QStringLiteral("39,000원");
    const QString notLoaded = QStringLiteral("불러오기 실패");
    const QStringList refused{kLoadFailedText};
    using Kind = FieldOrder::Kind;
    // The order moves the menu field behind the others or leaves out the named fields, and
    // cutAfter names the text after which the reply breaks off. Cut right behind the setting, a
    // reply holds everything but the menu, so the missing field is the only sign of the break.
    const struct {
        const char* what;
        int num;
        FieldOrder order;
        std::string menu;    // the reservation's menu on the server
        const char* cutAfter;  // "" whole
        QString amount;
        bool pickerOpens;
        QStringList said;
        bool saved;
    } cases[] = {
        {"menu after the setting", 2001, {Kind::Moved, "menu", -1, {}}, held, "", menuLast, true, {}, true},
        {"without the setting", 2001, {Kind::Own, {}, 0, {"ZZimPersonSetting"}}, held, "", menuLast, true, {}, true},
        {"an empty menu field", 2001, {}, "", "", QString(), true, {}, true},
        {"no menu field, none on the server", 2004, {Kind::Own, {}, 0, {"menu"}}, "", "", notLoaded, false, refused, false},
        {"cut right after the setting, never shown", 2007, {Kind::Moved, "menu", -1, {}}, unseen, "]ZZimPersonSetting",
         notLoaded, false, refused, false},
        {"cut right after the setting", 2001, {Kind::Moved, "menu", -1, {}}, held, "]ZZimPersonSetting", notLoaded, false,
         refused, false},
        {"cut after the blank after it", 2001, {Kind::Moved, "menu", -1, {}}, held, "]ZZimPersonSetting ", notLoaded, false,
         refused, false},
        {"cut inside its name", 2001, {Kind::Moved, "menu", -1, {}}, held, " men", notLoaded, false, refused, false},
        {"cut inside the menu", 2001, {Kind::Moved, "menu", -1, {}}, held, "</menuliner>", notLoaded, false, refused, false},
    };
    // Reduces a menu to lines such as "김밥 x 1". A save may write the same menu in another form, so
    // the dishes and counts are compared and not the raw text.
    const auto names = [](const std::string& menu) {
        QStringList out;
        for (const OrderMenuRow& r : ReadOrderMenuRows(QString::fromStdString(menu)).rows) out << r.menu + u' ' + r.count;
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        change(c.num, [&](ReservationFakeRecord& r) { r.fields["menu"] = c.menu; });
        server.setFieldOrder(kZzimLoad, c.order);
        // An empty cutAfter leaves the reply whole. The cut is set before open(), so it meets the
        // load that fills the window.
        if (*c.cutAfter) server.cutRepliesAfter(kZzimLoad, 1, c.cutAfter, -1);
        open(c.num);
        // For the empty menu the expected amount is QString(), which compares equal to an empty
        // label.
        EXPECT_EQ(dialog->Label36->text(), c.amount);
        boxes.box.reset();
        const int saves = count(save);
        const int loads = count(kZzimLoad);
        bool opened = false;
        // The callback is set only where a picker is expected. After an outright refusal no picker
        // comes up for it to act on.
        if (c.pickerOpens)
            WhenReady([] { return MenuSelectMain()->isVisible() && !UserRequestScope::isBlocked(MenuSelectMain()); },
                      [&] {
                          opened = true;
                          // An empty menu is picked anew; a whole one goes back as it came.
                          if (MenuSelectMain()->m_SELECTED.isEmpty()) MenuSelectMain()->m_SELECTED = picked;
                          MenuSelectMain()->CmdLabel_Click(7);
                      });
        dialog->cmd메뉴수정_Click();
        EXPECT_EQ(opened, c.pickerOpens);
        EXPECT_EQ(boxes.box.texts(), c.said);
        EXPECT_EQ(count(save), saves + (c.saved ? 1 : 0));
        // An edit refused outright loads nothing; a save is checked before the picker opens and
        // at its press, and reloads.
        EXPECT_EQ(count(kZzimLoad), loads + (c.saved ? 3 : 0));
        // The empty menu must now hold the one picked line. In the other cases, saved or refused,
        // the lines must be the ones the case started with.
        if (c.saved && c.menu.empty())
            EXPECT_EQ(names(field(c.num, "menu")), QStringList{QStringLiteral("김밥 x 1")});
        else
            EXPECT_EQ(names(field(c.num, "menu")), names(c.menu));
        // Back to the normal field order, so that the next case starts from an ordinary reply.
        server.setFieldOrder(kZzimLoad, {});
    }
}

TEST_F(ReservationDetailDialog, LinkModeRequestsForTheBoard) {
    g_Shell.g_LinkTavok = true;
    // Accepting with the automatic sheets closes with 2, whatever the close switch says.
    g_Link.g_AutoKitchenSheet = true;
    open(2001);
    dialog->cmd예약수락_Click();
    EXPECT_EQ(g_PosHandoff.g_PosAction, 2);
    EXPECT_FALSE(dialog->isVisible());
    // A completed visit: the request, then the POS program's order screen.
    g_PosHandoff.g_PosAction = 0;
    open(2002);
    dialog->cmd계산완료_Click();
    EXPECT_EQ(stored(2002).state, "finish");
    EXPECT_EQ(g_PosHandoff.g_PosAction, 1);
    EXPECT_FALSE(dialog->isVisible());
    // A visit completed before asks first, sends nothing and hands over only on Yes.
    const QString day = QString::fromStdString(stored(2006).day);
    // Taken after the visit completed above, which did send a request. Over both answers below the
    // count must not move.
    const int states = count(kZzimState);
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        g_PosHandoff.g_PosAction = 0;
        open(2006);
        boxes.box.reset();
        boxes.box.answers << answer;
        dialog->cmd계산완료_Click();
        // The wording depends on the day. A visit of today goes to the order screen, while one of
        // another day is named with its date and goes to the payment check screen. The day is read
        // from the store, so the test holds for either.
        EXPECT_EQ(boxes.box.texts(),
                  QStringList{day == QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                                  ? QStringLiteral("방문완료된 건입니다.\r\n\r\n포스의 주문화면으로 넘기시겠습니까?")
                                  : day + QStringLiteral("에 방문완료된 건입니다.\r\n\r\n포스의 계산확인화면으로 넘기시겠습니까?")});
        EXPECT_EQ(g_PosHandoff.g_PosAction, answer == MsgResult::Yes ? 1 : 0);
        EXPECT_EQ(dialog->isVisible(), answer == MsgResult::No);
    }
    EXPECT_EQ(count(kZzimState), states);
}

// The member memo is read as the entry windows read the same look-up: a memo typed to end itself
// and open a coupon that never closes (the server's later fields inside it) shows nothing of it.
TEST_F(ReservationDetailDialog, AMemberMemoThatOpensACouponShowsNothing) {
    // The memo closes its own field after "a" and then opens a coupon tag without an end, which
    // takes in what the server writes behind it.
    addMember("a]memo <couponrzz> memo[");
    // Read before the opening, so the label can be compared with what it showed when nothing had
    // been looked up.
    const QString caption = dialog->lbl메모->text();
    open(2001);
    // Proves that the look-up was made. Without this, an unchanged label could also mean that the
    // member was never asked for.
    EXPECT_EQ(count("/program/SearchMember1DetailPhone.php"), 1);
    EXPECT_EQ(dialog->lbl메모->text(), caption);
    EXPECT_FALSE(dialog->lbl메모->text().contains(u'a'));
}

}  // namespace frm_reservation_detail_test
