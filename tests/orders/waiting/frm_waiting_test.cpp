/*
 * Tests the waiting board: its loads, the counts and tiles, the row ticks and the commands that
 * act on them, the switches and the dialogs it opens. The fixture shows one board over a fake
 * server whose entries, 501 to 508 at the start, are changed in the store and reach the board with
 * its next load. The argument of forceLoad() sets the reach: 0 loads the whole list, an entry
 * number rewrites that entry's row, and -1 updates in place. Many checks count recorded requests,
 * which shows that a load or a change went out once or not at all.
 */
#include "common/background.h"
#include "analysis/ui/frm_stats.h"
#include "common/log.h"
#include "common/settings_store.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "orders/waiting/ui/frm_waiting_entry.h"
#include "orders/waiting/waiting_board.h"
#include "settings/waiting_settings.h"
#include "state/main_surface.h"
#include "support/board_folder.h"
#include "support/grid_mouse.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/screenshot.h"
#include "support/close_dialog.h"
#include "support/when_ready.h"
#include "support/during_request.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace frm_waiting_test {

// A load asks for the settings as well as the list, so both are counted; the other three paths
// carry changes.
const std::string kWaitingList = "/vbPHP/waittingorderload.php";
const std::string kWaitingSettings = "/program/waitloading.php";
const std::string kWaitingChange = "/Admin/waitstatechange.php";
const std::string kWaitingUndo = "/Admin/waitstateOldNew.php";
const std::string kWaitingEdit = "/Admin/functionedit.php";

// The board belongs to the form table, not to the fixture. A test that unloads it must open it
// again before using the pointer, which is not cleared.
class WaitingBoardTest : public BoardFolder {
protected:
    void SetUp() override {
        BoardFolder::SetUp();
        // Gives the third top button the waiting caption; the board's count text is then found at
        // index 2 of the surface.
        g_Shell.g_TopButton[2] = QStringLiteral("웨이팅");
        SetCurrentWorkHandler([this](const QString& t) { captions << t; });
    }
    // The forms are unloaded while the base's server and settings still stand; the base goes last.
    void TearDown() override {
        UnloadForm<frm웨이팅>();
        UnloadForm<frm웨이팅_수정>();
        UnloadForm<frm웨이팅_수기등록>();
        UnloadForm<frm통계>();
        BoardFolder::TearDown();
    }
    // Showing the board loads no list by itself. A test goes on with Form_Activate, forceLoad or
    // one of the commands.
    frm웨이팅* open() {
        board = Form<frm웨이팅>();
        board->resize(1022, 654);
        board->show();
        return board;
    }
    // The board opened as the main window opens it, listing every state.
    frm웨이팅* openAll() {
        open();
        board->cob상태->setCurrentIndex(0);
        board->forceLoad(0);
        return board;
    }
    // The body of the latest request to a path, the list when none is named.
    QString lastBody(const std::string& p = kWaitingList) const { return QString::fromStdString(last(p).rawBody); }
    QStringList bodies(const std::string& p) const {
        QStringList out;
        for (const FakeRequest& r : server.requests())
            if (r.path == p) out << QString::fromStdString(r.rawBody);
        return out;
    }
    // Texts from top to bottom; grid rows count from 1.
    QStringList column(int col) const {
        QStringList out;
        for (int r = 1; r <= board->SPR->maxRows(); ++r) out << board->SPR->text(col, r);
        return out;
    }
    QStringList counts() const {
        QStringList out;
        for (QLabel* l : board->lbl건수) out << l->text();
        return out;
    }
    // The first marked tile, or -1 when none is marked.
    int markedTile() const {
        for (int i = 0; i < board->fr건수.size(); ++i)
            if (board->fr건수[i]->marked()) return i;
        return -1;
    }
    // Looked up anew on each call, because a load may add rows or list them differently.
    int rowOf(int num) const { return board->SPR->findRow(WaitingCol::Num, QString::number(num)); }
    // Goes through the click handler, so it toggles: a second call for the same entry takes the
    // tick away.
    void tick(int num) { board->SPR_Click(WaitingCol::Tick, rowOf(num)); }
    bool ticked(int num) const { return board->SPR->isChecked(WaitingCol::Tick, rowOf(num)); }
    // Changes the store behind the board's back; the board shows it after a load that covers the
    // entry. A number that is not in the store changes nothing.
    void edit(int num, const std::function<void(WaitingFakeEntry&)>& change) {
        server.withStore([&](FakeStore& s) {
            for (WaitingFakeEntry& e : WaitingFake(s).entries)
                if (e.num == num) change(e);
        });
    }
    // Borrows edit() to read. Gives the server's own word, which may differ from the grid (완료 is
    // shown as 입장완료), or an empty string for an unknown number.
    std::string stateOf(int num) {
        std::string state;
        edit(num, [&](WaitingFakeEntry& e) { state = e.state; });
        return state;
    }
    // To be called before the step that opens the dialog, since that step returns only after the
    // dialog has closed. The callback gets the dialog while it is still up.
    void closeDialogWhenShown(std::function<void(QWidget*)> inside = {}) { CloseDialogWhenShown(std::move(inside)); }

    ScopedMessageBox boxes;
    QStringList captions;
    frm웨이팅* board = nullptr;
};

TEST_F(WaitingBoardTest, FirstActivationLoadsTheRegisteredEntriesWithCountsSwitchesAndMinutes) {
    open();
    EXPECT_TRUE(board->chk전체->isChecked());
    // The period boxes stay disabled as long as all days is checked.
    EXPECT_FALSE(board->기간[0]->isEnabled());
    EXPECT_FALSE(board->기간[1]->isEnabled());
    EXPECT_EQ(board->기간[0]->date(), QDate::currentDate());
    EXPECT_TRUE(board->chk오늘이전_제외->isChecked());
    EXPECT_EQ(board->chk오늘이전_제외->text(), QStringLiteral("오늘 이전 웨이팅 제외"));
    // open() leaves the first activation to the test, so the flag is raised and the handler called
    // by hand.
    board->m_FirstActivated = true;
    board->Form_Activate();
    // The first load runs in the background; without the wait the counts below would be read too
    // early.
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), 1);
    EXPECT_EQ(lastBody(kWaitingSettings), QStringLiteral("ID=sample&PassWord=sample"));
    // The defaults at work: all days, earlier days left out (noshowt=Y) and the state 접수, which
    // leaves 501 and 502 of the eight entries.
    EXPECT_EQ(lastBody(), QStringLiteral("ID=sample&PassWord=sample&day=all&day2=all&noshowt=Y&select=접수"));
    EXPECT_EQ(column(WaitingCol::Num), (QStringList{"501", "502"}));
    // 전체 8, 접수 2, and one of every other state; 입장완료 counts the entry that also paid.
    EXPECT_EQ(counts(), (QStringList{"8", "2", "1", "1", "2", "1", "1", "1"}));
    EXPECT_EQ(markedTile(), 1);
    // The entries in 접수 over all entries, taken from the counts and not from the rows listed.
    EXPECT_EQ(surface.captions[2], QStringLiteral("웨이팅 (2/8)"));
    EXPECT_TRUE(surface.highlights[2]);
    for (ClickLabel* s : board->cmdOnOff) {
        EXPECT_TRUE(s->isEnabled());
        // Picture 16 is a switch that is on and 17 one that is off, as the switch test further
        // down pairs them with Y and N.
        EXPECT_EQ(s->property("picture").toInt(), 16);
    }
    EXPECT_EQ(board->txt준비시간->text(), QStringLiteral("10"));
    EXPECT_TRUE(board->Timer_Refresh->isActive());
    EXPECT_EQ(board->Timer_Refresh->interval(), 15000);
    // A second activation only logs.
    board->Form_Activate();
    EXPECT_EQ(server.requestCount(kWaitingList), 1);
}

// Only a capital Y counts: "y", an empty value and a missing key all leave the seated command,
// index 5, in place. With Y the label telling staff to use the edit button is shown instead.
TEST_F(WaitingBoardTest, SeatModeHidesTheSeatedCommandOnlyForAnExactY) {
    const struct {
        const char* value;  // nullptr: no key
        bool seatMode;
    } cases[] = {{"Y", true}, {"y", false}, {"N", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        // A file without the key.
        g_Settings.SetFileName(path(c.value ? QStringLiteral("Kalvop.cfg") : QStringLiteral("none.cfg")));
        // Skipped for the null case, so the settings are read from a file that never got the key.
        if (c.value) kWaittingTableYN.write(QString::fromUtf8(c.value));
        open()->m_FirstActivated = true;
        board->Form_Activate();
        EXPECT_EQ(board->CMD[5]->isVisible(), !c.seatMode) << (c.value ? c.value : "none");
        EXPECT_EQ(board->Label29->isVisible(), c.seatMode) << (c.value ? c.value : "none");
        EXPECT_EQ(board->Label29->text(), QStringLiteral("입장완료, 계산완료는 \n수정 버튼으로 처리하세요."));
        UnloadForm<frm웨이팅>();
        // Finishes any delete the unload left pending, so the next round starts with a new board
        // and not the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WaitingBoardTest, TilesSendTheirSelectFrameThemselvesAndListTheirEntries) {
    open();
    // The word sent and the text shown differ for some tiles: 완료 is listed as 입장완료, 완료2 as 계산완료
    // and noshow as NOSHOW.
    const struct {
        int tile;
        const char* select;
        const char* entry;
        int row;  // the entry listed, 0 for all
    } clicks[] = {{0, "all", "전체", 0},       {1, "접수", "접수", 501},   {2, "안내", "안내", 503},
                  {3, "호출", "호출", 504},    {4, "완료", "입장완료", 505}, {5, "완료2", "계산완료", 506},
                  {6, "취소", "취소", 507},    {7, "noshow", "NOSHOW", 508}};
    for (const auto& c : clicks) {
        QTest::mouseClick(board->fr건수[c.tile], Qt::LeftButton);
        EXPECT_TRUE(lastBody().endsWith(QStringLiteral("&select=") + QString::fromUtf8(c.select))) << c.tile;
        EXPECT_EQ(board->cob상태->currentText(), QString::fromUtf8(c.entry));
        EXPECT_EQ(markedTile(), c.tile);
        if (c.row) {
            EXPECT_EQ(column(WaitingCol::Num).first(), QString::number(c.row));
        }
    }
    // A period instead of all days; entries of earlier days counted too.
    board->chk전체->setChecked(false);
    EXPECT_TRUE(board->기간[0]->isEnabled() && board->기간[1]->isEnabled());
    // Eight tile clicks made eight loads, so unchecking all days enabled the period boxes without
    // loading.
    EXPECT_EQ(server.requestCount(kWaitingList), 8);
    board->chk오늘이전_제외->setChecked(false);
    // Command 0 loads with the filters as they stand: today as both ends of the period, noshowt=N
    // for the unchecked box, and noshow still selected from the last tile.
    board->CMD_Click(0);
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(lastBody().endsWith(QStringLiteral("&day=%1&day2=%1&noshowt=N&select=noshow").arg(day)));
}

TEST_F(WaitingBoardTest, RowsStandInReplyOrderWithTheirTextsAndABlueState) {
    // An earlier year, to show below that the received time drops it: 2020-05-01 12:00 becomes
    // 05-01 12:00.
    edit(505, [](WaitingFakeEntry& e) { e.fields["regdate"] = "2020-05-01 12:00"; });
    openAll();
    EXPECT_EQ(column(WaitingCol::Num), (QStringList{"501", "502", "503", "504", "505", "506", "507", "508"}));
    EXPECT_EQ(column(WaitingCol::State),
              (QStringList{"접수", "접수", "안내", "호출", "입장완료", "계산완료", "취소", "noshow"}));
    EXPECT_EQ(column(WaitingCol::Together), (QStringList{"O", "X", "O", "O", "X", "O", "O", "O"}));
    // The first three entries cover the three person forms: a total, men and women, adults and
    // children.
    EXPECT_EQ(column(WaitingCol::Persons).mid(0, 3), (QStringList{"총 4명", "남 : 2명, 여: 1명", "대 : 2명, 소: 2명"}));
    EXPECT_EQ(board->SPR->text(WaitingCol::Received, rowOf(505)), QStringLiteral("05-01 12:00"));
    EXPECT_EQ(board->SPR->text(WaitingCol::Waited, 1), QStringLiteral("5분"));
    EXPECT_EQ(board->SPR->text(WaitingCol::Menu, 1), QStringLiteral("▣김치찌개 x2 ◁맵기:보통, 매운맛  ▣공기밥 x1"));
    EXPECT_EQ(column(WaitingCol::Tick), QStringList(8, QStringLiteral("0")));
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(board->SPR->cellFore(WaitingCol::State, r), QColor(0, 0, 255));
    // The view counts columns from 0 while WaitingCol counts from 1, hence the minus 1.
    EXPECT_TRUE(board->SPR->isColumnHidden(WaitingCol::Num - 1));
    EXPECT_EQ(board->SPR->columnHeading(WaitingCol::Tick), QStringLiteral(" "));
    EXPECT_EQ(board->SPR->columnStyle(WaitingCol::Tick).cellType, GridCellType::CheckBox);
    // A store that takes no persons: the two person columns stay empty.
    server.withStore([](FakeStore& s) {
        // The setting is a negative one: Y turns the person columns off. The person type is still
        // read, as the 2 below shows.
        FakeWaitingSettings::of(s).values["waitnotpersonuseYN"] = "Y";
        FakeWaitingSettings::of(s).values["persontype"] = "2";
    });
    // A new board is opened, so its columns are filled under the new settings from the start.
    UnloadForm<frm웨이팅>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openAll();
    EXPECT_FALSE(board->m_UsePerson);
    EXPECT_EQ(board->m_PersonType, 2);
    EXPECT_EQ(column(WaitingCol::Together), QStringList(8, QString()));
    EXPECT_EQ(column(WaitingCol::Persons), QStringList(8, QString()));
    // The same entry listed twice, once with another phone (a customer's text may have made it):
    // the entry's own reply tells which is its record; the other is not read. (Every entry is then
    // checked against its own reply, which gives the day the list lists it by: 505's as it was.)
    edit(505, [](WaitingFakeEntry& e) { e.fields["regdate"] = e.day + " 12:00"; });
    server.withStore([](FakeStore& s) {
        WaitingFakeState& w = WaitingFake(s);
        // A copy of 501 with another phone: same number, different content.
        WaitingFakeEntry again = w.entries[0];
        again.fields["phone"] = "010-0000-0000";
        w.entries.push_back(again);
    });
    board->forceLoad(0);
    // Both copies get a row, so nine in all. One of them shows kUnreadText, and the changed phone
    // appears in no row, so the copy is the one left unread.
    EXPECT_EQ(board->SPR->maxRows(), 9);
    EXPECT_GT(rowOf(501), 0);
    EXPECT_EQ(column(WaitingCol::State).count(kUnreadText), 1);
    EXPECT_EQ(column(WaitingCol::Phone).count(QStringLiteral("010-0000-0000")), 0);
}

TEST_F(WaitingBoardTest, OneEntryAndInPlaceReloadsKeepRowsAndTicks) {
    openAll();
    tick(503);
    // One entry: only its row changes, and only when the reply lists it.
    edit(503, [](WaitingFakeEntry& e) { e.fields["phone"] = "010-9999-0503"; });
    // 504 changes as well, although the load asks for 503. Its old phone must stay, which shows
    // that the rest of the reply is not applied.
    edit(504, [](WaitingFakeEntry& e) { e.fields["phone"] = "010-9999-0504"; });
    board->forceLoad(503);
    EXPECT_EQ(board->SPR->text(WaitingCol::Phone, rowOf(503)), QStringLiteral("010-9999-0503"));
    EXPECT_NE(board->SPR->text(WaitingCol::Phone, rowOf(504)), QStringLiteral("010-9999-0504"));
    EXPECT_TRUE(ticked(503));
    // An entry the reply does not hold: no row changes, the counts follow.
    edit(501, [](WaitingFakeEntry& e) { e.state = "취소"; });
    // No entry has this number. The rows stay as they are, but 501 has left 접수 in the store, so
    // that count falls from 2 to 1 and the caption to 1/8.
    board->forceLoad(57);
    EXPECT_EQ(board->SPR->maxRows(), 8);
    EXPECT_EQ(counts().at(1), QStringLiteral("1"));
    EXPECT_EQ(surface.captions[2], QStringLiteral("웨이팅 (1/8)"));
    // In place (-1): rows the reply no longer lists stay, new entries are added at the bottom,
    // ticks stay.
    server.withStore([](FakeStore& s) {
        WaitingFakeState& w = WaitingFake(s);
        // A copy of 501 under the new number 599 is put at the end, while the second entry, 502,
        // is removed from the store.
        WaitingFakeEntry fresh = w.entries[0];
        fresh.num = 599;
        w.entries.erase(w.entries.begin() + 1);
        w.entries.push_back(fresh);
    });
    board->forceLoad(-1);
    // 502 keeps its row though the store no longer has it, and 599 comes last.
    EXPECT_EQ(column(WaitingCol::Num), (QStringList{"501", "502", "503", "504", "505", "506", "507", "508", "599"}));
    EXPECT_EQ(board->SPR->text(WaitingCol::State, rowOf(501)), QStringLiteral("취소"));
    EXPECT_TRUE(ticked(503));
    // A whole load starts the ticks afresh.
    board->forceLoad(0);
    // 503 was ticked through the one-entry and the in-place loads; the whole load clears it.
    EXPECT_FALSE(ticked(503));
}

TEST_F(WaitingBoardTest, ClicksTickOnlyInTheTickColumnAndThePhoneOpensTheEntry) {
    openAll();
    const struct {
        // The heading row, column 0, row 9 below the eight entries, column 14 and the State
        // column: none of these clicks may tick anything.
        int col, row;
    } ignored[] = {{WaitingCol::Tick, 0}, {0, 1}, {WaitingCol::Tick, 9}, {14, 1}, {WaitingCol::State, 1}};
    for (const auto& c : ignored) board->SPR_Click(c.col, c.row);
    EXPECT_TRUE(board->tickedEntries().isEmpty());
    tick(502);
    tick(504);
    EXPECT_EQ(board->tickedEntries(), (QStringList{"502", "504"}));
    // The second click on 502 takes its tick away and leaves the one on 504 alone.
    tick(502);
    EXPECT_EQ(board->tickedEntries(), QStringList{"504"});
    EXPECT_TRUE(board->SPR->isChecked(WaitingCol::Tick, rowOf(504)));
    board->Load_기능상태();
    ShootWindow(board, QStringLiteral("frm웨이팅"));
    int opened = 0;
    closeDialogWhenShown([&](QWidget*) { ++opened; });
    // A click in the phone column opens the entry of that row and records its number in m_EntryNo.
    board->SPR_Click(WaitingCol::Phone, rowOf(506));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(board->m_EntryNo, 506);
}

TEST_F(WaitingBoardTest, ThreeTickedEntriesWithTheSecondRefusedAreEachSentOnceThenReloadedOnceInPlace) {
    openAll();
    // Started by hand, so that the check during the walk can tell a stopped timer from one that
    // never ran.
    board->Timer_Refresh->start();
    for (int num : {501, 502, 504}) tick(num);
    server.withStore([](FakeStore& s) { WaitingFake(s).refused.insert(502); });
    // Forgets the opening loads, so the counts below belong to the command alone.
    server.clearRequests();
    // A refresh tick while the walk waits for the server.
    bool timerDuringWalk = true;
    bool tickedInside = false;
    // Runs while a change request is being handled. The flag set inside is asserted afterwards:
    // without it, a callback that never ran would leave the timer check meaningless.
    DuringRequest(server, kWaitingChange, [&] {
        tickedInside = true;
        timerDuringWalk = board->Timer_Refresh->isActive();
        // A tick that arrives in the middle of the walk; the single list request counted below
        // shows that it brought no load of its own.
        board->Timer_Refresh_Timer();
    });
    board->CMD_Click(3);
    ASSERT_TRUE(tickedInside);
    EXPECT_FALSE(timerDuringWalk);
    // The refusal of 502 does not end the walk: 504 is still sent, in the same order as the rows.
    EXPECT_EQ(bodies(kWaitingChange), (QStringList{"ID=sample&PassWord=sample&msgt=안내&zzimnum=501",
                                                    "ID=sample&PassWord=sample&msgt=안내&zzimnum=502",
                                                    "ID=sample&PassWord=sample&msgt=안내&zzimnum=504"}));
    // One message for the whole walk, with the number of failures and not which entries failed.
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("1건의 변경에 실패했습니다!")});
    // The refused entry loses its tick too, so a new attempt needs a new tick.
    EXPECT_TRUE(board->tickedEntries().isEmpty());
    // One reload after the last entry, not one per entry sent.
    EXPECT_EQ(server.requestCount(kWaitingList), 1);
    EXPECT_EQ(server.requestCount(kWaitingSettings), 1);
    EXPECT_TRUE(board->Timer_Refresh->isActive());
    EXPECT_EQ(board->SPR->text(WaitingCol::State, rowOf(501)), QStringLiteral("안내"));
    EXPECT_EQ(board->SPR->text(WaitingCol::State, rowOf(502)), QStringLiteral("접수"));
    EXPECT_EQ(board->SPR->text(WaitingCol::State, rowOf(504)), QStringLiteral("안내"));
    EXPECT_EQ(board->SPR->cellFore(WaitingCol::State, rowOf(504)), QColor(0, 0, 255));
    EXPECT_TRUE(board->CMD[3]->isEnabled());
}

// A press acts on the entries ticked when staff pressed it: ticks changed after the press and
// before it runs (the press is handed on from the button's click) neither add an entry nor take
// one away. The tick a command did not send stays.
TEST_F(WaitingBoardTest, TicksChangedBetweenAPressAndItsRunDoNotChangeWhatItSends) {
    openAll();
    // The press goes through the window, so the window has to be on screen before it can be
    // clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(board));
    // First case: 501 and 502 are ticked at the press, then clicks untick 502 and tick 504. The
    // command sends 501 and 502 and clears its own ticks, which leaves 504. In the last case the
    // press finds no tick, so the message comes and the later tick on 501 stays.
    const struct {
        const char* name;
        std::vector<int> atThePress;
        std::vector<int> clickedAfter;  // each tick clicked once more before the press runs
        std::vector<int> sent;
        std::vector<int> tickedAfter;
    } cases[] = {
        {"one untick and one tick", {501, 502}, {502, 504}, {501, 502}, {504}},
        {"every tick taken away", {501, 502}, {501, 502}, {501, 502}, {}},
        {"a tick where none was", {}, {501}, {}, {501}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A whole load starts without ticks, so a tick left by the case before cannot leak into
        // this one.
        board->forceLoad(0);
        boxes.box.reset();
        for (int num : c.atThePress) tick(num);
        server.clearRequests();
        // The click leaves the command queued, which opens the gap in which the ticks below are
        // changed.
        ClickThroughWindow(board->CMD[3]);
        for (int num : c.clickedAfter) tick(num);
        // Delivers the queued calls, and with them the pressed command, after the ticks have
        // changed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QStringList expected;
        for (int num : c.sent) expected << QStringLiteral("ID=sample&PassWord=sample&msgt=안내&zzimnum=%1").arg(num);
        EXPECT_EQ(bodies(kWaitingChange), expected);
        EXPECT_EQ(boxes.box.texts(), c.sent.empty() ? QStringList{QStringLiteral("선택된 주문이 없습니다.")} : QStringList{});
        QStringList ticked;
        for (int num : c.tickedAfter) ticked << QString::number(num);
        EXPECT_EQ(board->tickedEntries(), ticked);
    }
}

TEST_F(WaitingBoardTest, EachStateCommandSendsItsWordAndNoTickSendsNothing) {
    openAll();
    server.clearRequests();
    // Nothing is ticked yet, so the message is shown and neither a change nor a reload goes out.
    board->CMD_Click(4);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("선택된 주문이 없습니다.")});
    EXPECT_EQ(server.requestCount(kWaitingChange), 0);
    EXPECT_EQ(server.requestCount(kWaitingList), 0);
    // Commands 3 and 4 send the number last; command 5 adds an empty table field, and its word 완료
    // is shown as 입장완료.
    const struct {
        int command;
        const char* pairs;
        const char* shown;
    } cases[] = {{3, "msgt=안내&zzimnum=501", "안내"},
                 {4, "msgt=호출&zzimnum=501", "호출"},
                 {5, "msgt=완료&zzimnum=501&table=", "입장완료"}};
    for (const auto& c : cases) {
        // Ticked again in each round, because a command clears the ticks it has sent.
        tick(501);
        board->CMD_Click(c.command);
        EXPECT_EQ(lastBody(kWaitingChange), QStringLiteral("ID=sample&PassWord=sample&") + QString::fromUtf8(c.pairs));
        EXPECT_EQ(board->SPR->text(WaitingCol::State, rowOf(501)), QString::fromUtf8(c.shown));
        EXPECT_FALSE(ticked(501));
    }
    // Still the message from the press without ticks; the three commands added none.
    EXPECT_EQ(boxes.box.texts().size(), 1);
}

TEST_F(WaitingBoardTest, UndoTakesBackTheLastChangeAndSaysSoWhenThereIsNone) {
    openAll();
    const int loads = server.requestCount(kWaitingList);
    // Nothing has been changed yet, so the undo gives its message and does not reload the list.
    board->CMD_Click(6);
    EXPECT_EQ(lastBody(kWaitingUndo), QStringLiteral("ID=sample&PassWord=sample&checkname=웨이팅"));
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("이전 내용이 없습니다!")});
    EXPECT_EQ(server.requestCount(kWaitingList), loads);
    tick(501);
    board->CMD_Click(4);
    ASSERT_EQ(stateOf(501), "호출");
    // Now there is a change to take back. The list count grows by two in all: one reload after
    // command 4 and one after this undo.
    board->CMD_Click(6);
    EXPECT_EQ(boxes.box.texts().size(), 1);
    EXPECT_EQ(stateOf(501), "접수");
    // The whole list again.
    EXPECT_EQ(server.requestCount(kWaitingList), loads + 2);
    EXPECT_EQ(board->SPR->text(WaitingCol::State, rowOf(501)), QStringLiteral("접수"));
}

TEST_F(WaitingBoardTest, MinutesGoAsTypedInOneValueAndAreReadBack) {
    open()->Load_기능상태();
    // Typed text that looks like another field. Sent unescaped, its & and = would split the value
    // and add a second CheckT2.
    board->txt준비시간->setText(QStringLiteral("5&CheckT2=OFF"));
    board->CMD_Click(7);
    const FakeRequest sent = last(kWaitingEdit);
    EXPECT_EQ(sent.field("CheckT1"), "WaitMinute");
    EXPECT_EQ(sent.field("CheckT2"), "5&CheckT2=OFF");
    // In the raw body the two signs are escaped as %26 and %3D, so the fake reads the whole text
    // as one value.
    EXPECT_TRUE(lastBody(kWaitingEdit).endsWith(QStringLiteral("&CheckT1=WaitMinute&CheckT2=5%26CheckT2%3DOFF")));
    // One read by Load_기능상태 and one after the save.
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), 2);
    EXPECT_EQ(board->txt준비시간->text(), QStringLiteral("5&CheckT2=OFF"));
    // The OFF inside the typed text has switched nothing off.
    for (ClickLabel* s : board->cmdOnOff) EXPECT_EQ(s->property("picture").toInt(), 16);
    board->txt준비시간->clear();
    // An empty box is sent as an empty value and not held back.
    board->CMD_Click(7);
    EXPECT_TRUE(lastBody(kWaitingEdit).endsWith(QStringLiteral("&CheckT1=WaitMinute&CheckT2=")));
    // Refused: the message, the typed text stays and nothing is read back.
    server.withStore([](FakeStore& s) { LoginFake(s).functionEditReply = "실패"; });
    board->txt준비시간->setText(QStringLiteral("7"));
    board->CMD_Click(7);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("적용 실패, 잠시후 다시 이용해주세요.")});
    EXPECT_EQ(board->txt준비시간->text(), QStringLiteral("7"));
    // The first read, then one after each of the two accepted saves; the refused one adds none.
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), 3);
}

TEST_F(WaitingBoardTest, SwitchesShowWhatTheServerHoldsAndAClickSavesTheInverse) {
    open();
    const struct {
        const char* onSite;
        const char* app;
        // Index 0 follows waitYN and index 1 waitYN2, each on its own: Y and N give 16 and 17.
        int pictures[2];
    } cases[] = {{"Y", "N", {16, 17}}, {"N", "Y", {17, 16}}, {"N", "N", {17, 17}}, {"Y", "Y", {16, 16}}};
    for (const auto& c : cases) {
        server.withStore([&](FakeStore& s) {
            LoginFake(s).waitYN = c.onSite;
            LoginFake(s).waitYN2 = c.app;
        });
        board->Load_기능상태();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(board->cmdOnOff[i]->property("picture").toInt(), c.pictures[i]) << c.onSite << c.app;
    }
    server.withStore([](FakeStore& s) { LoginFake(s).waitYN2 = "N"; });
    board->Load_기능상태();
    // The switch was just read as off, so the click sends ON. Its name on the wire is Wait2, while
    // index 0 goes as Wait.
    QTest::mouseClick(board->cmdOnOff[1], Qt::LeftButton);
    EXPECT_TRUE(lastBody(kWaitingEdit).endsWith(QStringLiteral("&CheckT1=Wait2&CheckT2=ON")));
    EXPECT_EQ(board->cmdOnOff[1]->property("picture").toInt(), 16);
    board->cmdOnOff_Click(0);
    EXPECT_TRUE(lastBody(kWaitingEdit).endsWith(QStringLiteral("&CheckT1=Wait&CheckT2=OFF")));
    EXPECT_EQ(board->cmdOnOff[0]->property("picture").toInt(), 17);
    // A reply without zzimYN changes nothing, even with the waiting fields in it.
    server.withStore([](FakeStore& s) { LoginFake(s).functionCheckReply = "WaitYN[Y]WaitYN WaitMinute[3]WaitMinute"; });
    board->Load_기능상태();
    // Off from the save just before, and not the Y of this reply; the minutes likewise stay at 10
    // and do not become 3.
    EXPECT_EQ(board->cmdOnOff[0]->property("picture").toInt(), 17);
    EXPECT_EQ(board->txt준비시간->text(), QStringLiteral("10"));
    // With zzimYN, a missing field is off and a missing minutes value empties the box.
    server.withStore([](FakeStore& s) { LoginFake(s).functionCheckReply = "zzimYN[Y]zzimYN WaitYN[Y]WaitYN"; });
    board->Load_기능상태();
    // The field that is present is taken as on; WaitYN2 is missing from the reply and so counts as
    // off.
    EXPECT_EQ(board->cmdOnOff[0]->property("picture").toInt(), 16);
    EXPECT_EQ(board->cmdOnOff[1]->property("picture").toInt(), 17);
    EXPECT_EQ(board->txt준비시간->text(), QString());
    // A refused save: the message, and the switch shows the server's state again.
    server.withStore([](FakeStore& s) {
        LoginFake(s).functionCheckReply.clear();
        LoginFake(s).functionEditReply = "실패";
    });
    // The switch stood at 16 from the reply before. After the refusal it shows 17 and m_WaitOn
    // follows, so picture and member agree.
    board->cmdOnOff_Click(0);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_EQ(board->cmdOnOff[0]->property("picture").toInt(), 17);
    EXPECT_FALSE(board->m_WaitOn[0]);
}

TEST_F(WaitingBoardTest, ASwitchTakesNoClickWhileARequestRuns) {
    open()->Load_기능상태();
    // Two tries while the save is on its way, a mouse click on the other switch and a direct call
    // for the same one. The single edit request shows that neither went through.
    DuringRequest(server, kWaitingEdit, [this] {
        QTest::mouseClick(board->cmdOnOff[1], Qt::LeftButton);
        board->cmdOnOff_Click(0);
    });
    board->cmdOnOff_Click(0);
    EXPECT_EQ(server.requestCount(kWaitingEdit), 1);
}

TEST_F(WaitingBoardTest, DetailAndEntryOpenWithTheirMembersStopTheTimerAndReload) {
    openAll();
    board->Timer_Refresh->start();
    // Command 1 opens the entry of the active row; no tick is needed.
    board->SPR->setActiveRow(rowOf(504));
    // The three start values all differ from what is expected, so a dialog that never opened would
    // fail the checks.
    qint32 member = 0;
    QString title = QStringLiteral("unset");
    bool timerInside = true;
    closeDialogWhenShown([&](QWidget* dialog) {
        auto* d = static_cast<frm웨이팅_수정*>(dialog);
        member = d->g_MemberID;
        title = d->lblTitle->text();
        timerInside = board->Timer_Refresh->isActive();
        // Changed while the dialog is open.
        edit(504, [](WaitingFakeEntry& e) { e.fields["phone"] = "010-0000-0504"; });
        // Changed as well, to show that closing the dialog rewrites the row of the opened entry,
        // 504, and not that of 505.
        edit(505, [](WaitingFakeEntry& e) { e.fields["phone"] = "010-0000-0505"; });
    });
    board->CMD_Click(1);
    EXPECT_EQ(member, 504);
    // The entry's own reply names it, however the dialog is opened.
    EXPECT_EQ(title, QStringLiteral("손님504"));
    // Stopped while the dialog is open and running again once it has closed.
    EXPECT_FALSE(timerInside);
    EXPECT_TRUE(board->Timer_Refresh->isActive());
    // Only the entry's row was rewritten.
    EXPECT_EQ(board->SPR->text(WaitingCol::Phone, rowOf(504)), QStringLiteral("010-0000-0504"));
    EXPECT_NE(board->SPR->text(WaitingCol::Phone, rowOf(505)), QStringLiteral("010-0000-0505"));
    closeDialogWhenShown([&](QWidget* dialog) { title = static_cast<frm웨이팅_수정*>(dialog)->lblTitle->text(); });
    // A double click on the row leads to the same dialog.
    DoubleClickGridCell(board->SPR, WaitingCol::State, rowOf(502));
    EXPECT_EQ(title, QStringLiteral("손님502"));

    server.withStore([](FakeStore& s) { FakeWaitingSettings::of(s).values["persontype"] = "1"; });
    // The person type reaches the entry dialog by way of the board: the load reads it from the
    // settings, and command 2 passes it on.
    board->forceLoad(0);
    qint32 type = -1;
    closeDialogWhenShown([&](QWidget* dialog) { type = static_cast<frm웨이팅_수기등록*>(dialog)->m_PersonType; });
    const int loads = server.requestCount(kWaitingList);
    board->CMD_Click(2);
    EXPECT_EQ(type, 1);
    // One load after the entry dialog, although it was closed without registering anybody.
    EXPECT_EQ(server.requestCount(kWaitingList), loads + 1);
    // Three dialogs were opened, and the board's own caption came back after each, which makes
    // six.
    EXPECT_EQ(captions, (QStringList{"[ 웨이팅 - 수정 ]", "[ 웨이팅 ]", "[ 웨이팅 - 수정 ]", "[ 웨이팅 ]",
                                     "[ 웨이팅 - 수기등록 ]", "[ 웨이팅 ]"}));
    // With auto refresh off a tick loads nothing; the commands still do.
    refreshOn = false;
    board->Timer_Refresh_Timer();
    // The same count as after command 2, so the timer's tick added nothing.
    EXPECT_EQ(server.requestCount(kWaitingList), loads + 1);
}

TEST_F(WaitingBoardTest, StatisticsWaitForTheStartUpCopyAndSettingsOpenTheWaitingPage) {
    open();
    // Until the flag is set the command gives a message and the statistics form is not even
    // created.
    g_Timers.g_StatsReady = false;
    board->CMD_Click(8);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("아직 준비되지 않았습니다!")});
    EXPECT_FALSE(FormLoaded<frm통계>());
    g_Timers.g_StatsReady = true;
    QString kind;
    // The kind is read while the dialog is open; it tells the statistics form which board it was
    // opened from.
    closeDialogWhenShown([&](QWidget* dialog) { kind = static_cast<frm통계*>(dialog)->m_Kind; });
    board->cmd통계_Click();
    EXPECT_EQ(kind, QStringLiteral("웨이팅"));
    board->cmd설정_Click();
    EXPECT_EQ(captions.last(), QStringLiteral("[ 주문설정 - 웨이팅설정 ]"));
    // The settings page is not among the forms TearDown unloads, so it is closed here.
    WindowNamed(QStringLiteral("frm설정_웨이팅"))->unload();
}

TEST_F(WaitingBoardTest, RefreshTicksDuringASlowLoadDoNotNestAndOnePendingReloadFollows) {
    open();
    bool busyInside = false;
    // Both ticks fall into the running load. They start none of their own and are remembered as
    // one, so the list is requested twice in all: this load and a single one after it.
    DuringRequest(server, kWaitingList, [&] {
        busyInside = board->loading();
        board->Timer_Refresh_Timer();
        board->Timer_Refresh_Timer();
    });
    ASSERT_TRUE(board->forceLoad(0));
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(board->loading());
    EXPECT_EQ(server.requestCount(kWaitingList), 2);
}

TEST_F(WaitingBoardTest, ThousandEntriesAndOneChangeIsOneRow) {
    // The generated entries count up from 10000, which is where the numbers in the loop come from.
    server.withStore([](FakeStore& s) { SetWaitingFakeEntries(s, 1000); });
    openAll();
    ASSERT_EQ(board->SPR->maxRows(), 1000);
    // Three rounds on 10000, 10037 and 10074, so the changed row lies in a different place each
    // time. The state alternates between 완료 and 호출, and the table text differs in each round.
    for (int i = 0; i < 3; ++i) {
        edit(10000 + 37 * i, [i](WaitingFakeEntry& e) {
            e.state = i % 2 ? "호출" : "완료";
            e.fields["SelectTables"] = "T" + std::to_string(i);
        });
        // The spies are set up after the opening load and again in each round, so they count the
        // signals of this one load.
        QSignalSpy changed(board->SPR->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(board->SPR->model(), &QAbstractItemModel::modelReset);
        ASSERT_TRUE(board->forceLoad(0));
        // Two fields of the entry changed, yet one signal is expected for the row, and none for
        // the 999 others.
        EXPECT_EQ(changed.count(), 1);
        // A model reset would make the view rebuild everything it shows, even for one changed
        // entry.
        EXPECT_EQ(reset.count(), 0);
    }
}

}  // namespace frm_waiting_test
