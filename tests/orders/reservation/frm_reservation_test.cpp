/*
 * Drives the reservation board form against a fake server and checks what reaches the user, the
 * server and the POS program. A test opens the board, changes the server's stored reservations,
 * triggers a load, click or timer tick, and then reads the grid, tiles, captions, request bodies
 * or hand-off files. The fixture holds the board, the recorded captions and message boxes. The
 * globals for link mode, POS action and statistics readiness are set by the tests themselves.
 * Hooks that act inside a modal dialog or a running request must be armed before the call that
 * starts it, because that call returns only afterwards.
 */
#include "common/background.h"
#include "analysis/ui/frm_stats.h"
#include "common/clock.h"
#include "common/cp949.h"
#include "common/log.h"
#include "common/mmapper.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_reservation_detail.h"
#include "fake_server/endpoints_settings.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/board/pos_handoff.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/reservation/ui/frm_reservation_entry.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "support/board_folder.h"
#include "support/grid_mouse.h"
#include "support/link_partner.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/screenshot.h"
#include "support/close_dialog.h"
#include "support/when_ready.h"
#include "support/during_request.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <ctime>

namespace frm_reservation_test {

const std::string kListPath = "/vbPHP/zzimorderload.php";
const std::string kDetailPath = "/Admin/zzimstateload.php";
const QString kReservationGolden = GoldenFolderOf(__FILE__);

// Notes each raising of the POS window.
class ReservationRaiser : public WindowRaiser {
public:
    // Keeps the title and reports success, so the hand-off carries on as if the POS window had
    // come to the front.
    bool raise(const QString& title) override {
        seen << title;
        return true;
    }
    QStringList seen;
};

// Fixture for the board tests. It adds the samples, readers and edit helpers of the reservation
// board to the link-folder base, and unloads the forms that the tests open.
class ReservationBoardTest : public LinkBoardFolder {
protected:
    // The base is constructed before the member raiser, so at this point it receives only an
    // address. The object behind it may be used once the fixture's members exist, not inside the
    // base constructor.
    ReservationBoardTest() : LinkBoardFolder("reservation", &raiser) {}
    void SetUp() override {
        LinkBoardFolder::SetUp();
        g_Shell.g_TopButton[0] = QStringLiteral("예약");
        // Keeps each work caption in the order it is announced, so a test can check that a
        // dialog's caption is followed by the board's own again.
        SetCurrentWorkHandler([this](const QString& t) { captions << t; });
    }
    // The forms go first, while the server and folders set up by the base still stand. A form left
    // loaded would carry its filter, flags and timer into the next test.
    void TearDown() override {
        UnloadForm<frm예약>();
        UnloadForm<frm예약_수정>();
        UnloadForm<frm통계>();
        LinkBoardFolder::TearDown();
    }
    // The board, opened as the main window opens it (link mode is read when it loads).
    frm예약* open(bool link = false) {
        if (link) linkMode();
        // Opening alone sends no list request. Tests start the first load themselves through
        // Form_Activate, forceLoad or a click, which is why their request counts begin at zero
        // here.
        board = Form<frm예약>();
        board->resize(1022, 654);
        board->show();
        return board;
    }
    // The sample reservations as of a fixed day (the hand-off files carry their dates).
    void samplesOf(const char* day) {
        // The area is fetched directly so that the day can be set first. With the list emptied and
        // sampled cleared, the closing ReservationFake call fills in the samples again, now dated
        // from that day.
        server.withStore([day](FakeStore& s) {
            ReservationFakeState& r = s.area<ReservationFakeState>("reservation");
            r.today = day;
            r.reservations.clear();
            r.sampled = false;
            ReservationFake(s);
        });
    }
    QString lastBody(const std::string& p = kListPath) const {
        return QString::fromStdString(last(p).rawBody);
    }
    // One column's texts from top to bottom. Rows and columns of the grid count from 1, as the
    // loop does.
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
    // Index of the first framed tile, or -1 when none is framed.
    int markedTile() const {
        for (int i = 0; i < board->fr건수.size(); ++i)
            if (board->fr건수[i]->marked()) return i;
        return -1;
    }
    // Changes the server's copy only; the board shows it after its next load. A number that is not
    // stored changes nothing.
    void edit(int num, const std::function<void(ReservationFakeRecord&)>& change) {
        server.withStore([&](FakeStore& s) {
            for (ReservationFakeRecord& r : ReservationFake(s).reservations)
                if (r.num == num) change(r);
        });
    }
    // The reservation's detail reply as the server sends it.
    QString record(int num) {
        // The success word belongs to the reply and is passed on with it, so this text, plus a
        // line break and converted to CP949, is what the hand-off files are compared with.
        std::string r;
        server.withStore([&](FakeStore& s) { r = "성공" + ReservationFakeDetailText(s, num); });
        return QString::fromStdString(r);
    }
    // Looks the row up by reservation number, since its position depends on the sort. The commands
    // for detail, slip and release sheet act on the active row.
    void selectRow(int num) {
        board->SPR->setActiveRow(board->SPR->findRow(ReservationCol::Num, QString::number(num)));
    }
    // Must be called before the command that opens the dialog. The command stays inside the modal
    // dialog until this closes it, after running the given check.
    void closeDialogWhenShown(std::function<void(QWidget*)> inside = {}) { CloseDialogWhenShown(std::move(inside)); }

    ReservationRaiser raiser;
    ScopedMessageBox boxes;
    QStringList captions;
    // Borrowed from the form registry: null until open(), and no longer valid once TearDown has
    // unloaded the form.
    frm예약* board = nullptr;
};

TEST_F(ReservationBoardTest, FirstActivationShowsTheSampleReservationsSortedWithCountsAndCaption) {
    open();
    // Puts the form in the state of a first activation, so the next Form_Activate does the
    // start-up work. The second call further down finds that work done.
    board->m_FirstActivated = true;
    board->Form_Activate();
    // The start-up loads run in the background. Everything below reads their results, so a timeout
    // ends the test here.
    ASSERT_TRUE(WaitForBackgroundWork(30000));
    EXPECT_TRUE(board->Timer_Refresh->isActive());
    EXPECT_EQ(board->Timer_Refresh->interval(), 15000);
    EXPECT_EQ(server.requestCount("/Admin/functioncheck.php"), 1);
    EXPECT_EQ(lastBody(), QStringLiteral("ID=sample&PassWord=sample&day=all&day2=all&noshowt=Y&select=all"));
    EXPECT_EQ(server.requestCount("/program/zzimloading.php"), 1);
    // Today's and later reservations, in the order of their visit.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(column(ReservationCol::Num),
              (QStringList{"2006", "2005", "2002", "2001", "2003", "2004", "2007"}));
    QStringList keys = column(ReservationCol::SortKey);
    // Keys have the form yyyy-MM-dd HH:mm, so comparing them as text is the same as comparing the
    // times.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys.first(), today + QStringLiteral(" 10:00"));
    EXPECT_EQ(column(ReservationCol::State), (QStringList{"완료", "NS", "확정", "대기", "거절", "취소", "대기"}));
    // Tiles: 전체 7, 대기 2, 확정 1, 거절 1, 수정 1, 취소 1, 완료 2 (the no-show with the finished visit).
    EXPECT_EQ(counts(), (QStringList{"7", "2", "1", "1", "1", "1", "2"}));
    EXPECT_EQ(markedTile(), 0);
    // The caption gives waiting over all: 2 from the second tile and 7 from the first.
    EXPECT_EQ(surface.captions[0], QStringLiteral("예약 (2/7)"));
    EXPECT_TRUE(surface.highlights[0]);
    // The switch reads the server's reservation switch.
    EXPECT_TRUE(board->cmdOnOff->isEnabled());
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 16);
    // Link-mode commands are hidden.
    EXPECT_FALSE(board->CMD[3]->isVisible());
    EXPECT_FALSE(board->CMD[4]->isVisible());
    ShootWindow(board, QStringLiteral("frm예약"));
    // A second activation only logs.
    board->Form_Activate();
    EXPECT_EQ(server.requestCount(kListPath), 1);
}

// The counts are the list head's wherever the server puts it: after the records, whose persons
// field "personcount" ends in the refusals' "ncount", the tiles still count the refusals.
TEST_F(ReservationBoardTest, TheTilesShowTheHeadsCountsWhereverItStands) {
    open();
    // Three placings of the head: the server's usual one, after the record blocks, and with the
    // fields reversed. The rows are checked along with the counts, as records must be read
    // correctly in each placing too.
    const FieldOrder orders[] = {{}, {FieldOrder::Kind::BlocksFirst, {}, 0, {}}, {FieldOrder::Kind::Reversed, {}, 0, {}, true}};
    for (const FieldOrder& order : orders) {
        server.setFieldOrder(kListPath, order);
        ASSERT_TRUE(board->forceLoad(0));
        EXPECT_EQ(counts(), (QStringList{"7", "2", "1", "1", "1", "1", "2"}));
        EXPECT_EQ(column(ReservationCol::State), (QStringList{"완료", "NS", "확정", "대기", "거절", "취소", "대기"}));
    }
    // Two and not three, since the first pass uses the usual order and reorders nothing.
    EXPECT_EQ(server.reorderedReplies(kListPath), 2);
}

TEST_F(ReservationBoardTest, ReplyInDescendingOrderGivesAscendingRowsAndATwiceListedOneOnce) {
    int twice = 0;
    server.withStore([&](FakeStore& s) {
        ReservationFakeState& r = ReservationFake(s);
        // The stored order is turned round so that ascending rows can only come from the board's
        // own sorting.
        std::reverse(r.reservations.begin(), r.reservations.end());
        // A full copy with the same number and the same fields. It makes the reply longer by one
        // record but adds no reservation, so 7 rows are still expected.
        ReservationFakeRecord again = r.reservations.back();
        twice = again.num;
        r.reservations.push_back(again);
    });
    open()->forceLoad(0);
    const QStringList keys = column(ReservationCol::SortKey);
    EXPECT_EQ(keys.size(), 7);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // One text given twice is one record: one row, and nothing to load by itself.
    EXPECT_GT(board->SPR->findRow(1, QString::number(twice)), 0);
    // No row may show the unread marker, and no detail request may go out to fetch a single
    // record. The two copies agree, so there is nothing to settle.
    EXPECT_EQ(column(ReservationCol::State).count(kUnreadText), 0);
    EXPECT_EQ(server.requestCount("/Admin/zzimstateload.php"), 0);
}

TEST_F(ReservationBoardTest, TilesAndFilterEntriesSendTheirSelectAndFrameTheirTile) {
    open();
    const struct {
        int tile;
        const char* select;
        // Tile and filter positions differ: tile 4 is filter entry 7, while tile 5 is entry 4. The
        // clicks end on tile 0, which brings back the full list.
        int entry;
    } clicks[] = {{4, "edits", 7}, {5, "X", 4}, {6, "finish", 6}, {1, "S", 1}, {0, "all", 0}};
    for (const auto& c : clicks) {
        QTest::mouseClick(board->fr건수[c.tile], Qt::LeftButton);
        EXPECT_TRUE(lastBody().endsWith(QStringLiteral("&select=") + QString::fromUtf8(c.select))) << c.tile;
        // A tile click also moves the filter box, so the next reload from the button asks for the
        // same selection.
        EXPECT_EQ(board->cob상태->currentIndex(), c.entry);
        EXPECT_EQ(markedTile(), c.tile);
    }
    // "NOSHOW" has no tile: the 완 료 tile stands framed.
    board->cob상태->setCurrentIndex(5);
    // The search button sends the list request with the filter as it now stands. The no-show entry
    // frames tile 6 because that tile's count includes the no-shows.
    board->CMD_Click(0);
    EXPECT_TRUE(lastBody().endsWith(QStringLiteral("&select=noshow")));
    EXPECT_EQ(column(ReservationCol::Num), QStringList{"2005"});
    EXPECT_EQ(markedTile(), 6);
    // The edited reservations.
    board->cob상태->setCurrentIndex(7);
    board->CMD_Click(0);
    EXPECT_EQ(column(ReservationCol::Num), QStringList{"2007"});
}

TEST_F(ReservationBoardTest, DayPickerCloseUpTakesItsDayAndReloads) {
    open();
    const QDate tomorrow = QDate::currentDate().addDays(1);
    board->예약일->setDate(tomorrow);
    // Closing the calendar, also without a new day, reloads.
    board->예약일->calendarWidget()->window()->show();
    board->예약일->calendarWidget()->window()->hide();
    // Closing the picker unticks the all-days box, opens the period fields for input and sets the
    // picked day, so the list is asked for that day alone.
    EXPECT_FALSE(board->chk전체->isChecked());
    EXPECT_TRUE(board->기간[0]->isEnabled());
    EXPECT_EQ(board->기간[1]->date(), tomorrow);
    const QString day = tomorrow.toString(QStringLiteral("yyyy-MM-dd"));
    // Both %1 places are filled by the one arg call, so day and day2 carry the same date.
    EXPECT_TRUE(lastBody().endsWith(QStringLiteral("&day=%1&day2=%1&noshowt=Y&select=all").arg(day)));
    EXPECT_EQ(column(ReservationCol::Num), QStringList{"2003"});
    board->chk오늘이전_제외->setChecked(false);
    board->CMD_Click(0);
    EXPECT_TRUE(lastBody().endsWith(QStringLiteral("&noshowt=N&select=all")));
}

TEST_F(ReservationBoardTest, PersonSettingHidesGroupAndPersonsAndAMissingKeyKeepsThem) {
    open();
    // A null value removes the key from the settings reply, which is a different case from sending
    // it with another value. The search button then reloads, and the board takes the settings
    // over.
    const auto setting = [this](const char* value) {
        server.withStore([&](FakeStore& s) {
            FakeReservationSettings& r = FakeReservationSettings::of(s);
            if (value)
                r.values["ZZimPersonSetting"] = value;
            else
                r.values.erase("ZZimPersonSetting");
            r.values["persontype"] = "2";
        });
        board->CMD_Click(0);
    };
    setting("Y");
    EXPECT_TRUE(board->m_TeamPersonNotView);
    EXPECT_EQ(board->m_PersonType, 2);
    // Column numbers of the board count from 1, but isColumnHidden is Qt's and counts from 0,
    // hence the minus one.
    EXPECT_TRUE(board->SPR->isColumnHidden(ReservationCol::Group - 1));
    EXPECT_TRUE(board->SPR->isColumnHidden(ReservationCol::Persons - 1));
    // Written while hidden.
    EXPECT_EQ(board->SPR->text(ReservationCol::Persons, board->SPR->findRow(1, QStringLiteral("2001"))),
              QStringLiteral("총 4명"));
    // The columns were hidden by the Y before. With the key gone they stay hidden, so a missing
    // key does not fall back to showing them.
    setting(nullptr);
    EXPECT_TRUE(board->SPR->isColumnHidden(ReservationCol::Group - 1));
    // Only a capital Y hides the columns: the small letter counts as another value and brings them
    // back.
    setting("y");
    EXPECT_FALSE(board->SPR->isColumnHidden(ReservationCol::Group - 1));
    EXPECT_FALSE(board->SPR->isColumnHidden(ReservationCol::Persons - 1));
}

TEST_F(ReservationBoardTest, SeatHighlightFollowsTheBoxAfterEveryLoad) {
    open()->forceLoad(0);
    const int noSeat = board->SPR->findRow(1, QStringLiteral("2001"));
    const int seated = board->SPR->findRow(1, QStringLiteral("2002"));
    // Purple marks a reservation without a seat and blue one with a seat. With the box off both
    // are the same grey.
    EXPECT_EQ(board->SPR->cellFore(6, noSeat), QColor(192, 0, 192));
    EXPECT_EQ(board->SPR->cellFore(6, seated), QColor(24, 92, 160));
    QTest::mouseClick(board->chk좌석미지정_강조, Qt::LeftButton);
    EXPECT_EQ(board->SPR->cellFore(6, noSeat), QColor(64, 64, 64));
    EXPECT_EQ(board->SPR->cellFore(6, seated), QColor(64, 64, 64));
    // 2001 gets a seat while the highlight is off, so the reload still paints it grey. Ticking the
    // box afterwards must give the blue of a seated row and not its earlier purple.
    edit(2001, [](ReservationFakeRecord& r) { r.fields["table"] = "Z-9"; });
    board->forceLoad(0);
    EXPECT_EQ(board->SPR->cellFore(6, board->SPR->findRow(1, QStringLiteral("2001"))), QColor(64, 64, 64));
    board->chk좌석미지정_강조->click();
    EXPECT_EQ(board->SPR->cellFore(6, board->SPR->findRow(1, QStringLiteral("2001"))), QColor(24, 92, 160));
}

TEST_F(ReservationBoardTest, SingleRowModeRewritesOnlyThatRowAndMovesItByItsKey) {
    open()->forceLoad(0);
    const QStringList before = column(ReservationCol::Num);
    edit(2001, [](ReservationFakeRecord& r) { r.fields["requestname"] = "바뀐이름"; });
    // A second change on the server that the single-row load must leave alone: 2002 keeps its old
    // name in the grid even though the reply carries the new one.
    edit(2002, [](ReservationFakeRecord& r) { r.fields["requestname"] = "안바뀜"; });
    QSignalSpy changed(board->SPR->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy moved(board->SPR->model(), &QAbstractItemModel::rowsMoved);
    board->forceLoad(2001);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(board->SPR->text(ReservationCol::Customer, board->SPR->findRow(1, QStringLiteral("2001"))),
              QStringLiteral("바뀐이름"));
    EXPECT_EQ(board->SPR->text(ReservationCol::Customer, board->SPR->findRow(1, QStringLiteral("2002"))),
              QStringLiteral("이확정"));
    // A later time moves the row to its place; the others keep their order.
    const std::string later = QDate::currentDate().addDays(2).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    // The record's day and its displayed date fields are set together, so that the server's day
    // filter and the sort key agree.
    edit(2001, [later](ReservationFakeRecord& r) {
        r.day = later;
        r.fields["regdatess"] = later;
        r.fields["regdatess3"] = "23:59";
    });
    board->forceLoad(2001);
    EXPECT_EQ(moved.count(), 1);
    // The spy has counted since the first load, so 2 means one written row for each of the two
    // loads. The move is signalled apart from the write.
    EXPECT_EQ(changed.count(), 2);
    QStringList want = before;
    want.removeOne(QStringLiteral("2001"));
    // Two days ahead at 23:59 comes after all the others except 2007, so 2001 is expected directly
    // in front of it.
    want.insert(want.indexOf(QStringLiteral("2007")), QStringLiteral("2001"));
    EXPECT_EQ(column(ReservationCol::Num), want);
    // A reservation not in the reply (no longer matching) or not in the grid changes no row,
    // but the counts follow.
    edit(2002, [](ReservationFakeRecord& r) { r.state = "S"; });
    // Entry 4 asks for cancelled reservations, so 2002, now waiting, is missing from the reply.
    // Its row stays as it was, while the waiting count goes from 2 to 3.
    board->cob상태->setCurrentIndex(4);
    board->forceLoad(2002);
    EXPECT_EQ(column(ReservationCol::Num), want);
    EXPECT_EQ(counts().at(1), QStringLiteral("3"));
    EXPECT_EQ(surface.captions[0], QStringLiteral("예약 (3/7)"));
}

TEST_F(ReservationBoardTest, RefreshTicksDuringASlowLoadDoNotNestAndOnePendingReloadFollows) {
    open();
    int depth = 0, deepest = 0;
    bool busyInside = false;
    // Runs while the server is answering the list request. The two ticks arrive in the middle of
    // the load, and deepest would pass 1 if this callback were entered again before it returned.
    DuringRequest(server, kListPath, [&] {
        busyInside = board->loading();
        ++depth;
        deepest = std::max(deepest, depth);
        board->Timer_Refresh_Timer();
        board->Timer_Refresh_Timer();
        --depth;
    });
    edit(2001, [](ReservationFakeRecord& r) { r.state = "Y"; });
    // The follow-up request has gone out by the time forceLoad returns, as the count below is read
    // without waiting. Both ticks are merged into that single reload.
    ASSERT_TRUE(board->forceLoad(0));
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(board->loading());
    // The running load, then one more for both ticks.
    EXPECT_EQ(server.requestCount(kListPath), 2);
    // Each of the two loads also asks zzimloading.php once.
    EXPECT_EQ(server.requestCount("/program/zzimloading.php"), 2);
    // With auto refresh off a tick sends nothing.
    refreshOn = false;
    board->Timer_Refresh_Timer();
    EXPECT_EQ(server.requestCount(kListPath), 2);
}

// A server that does not answer gives no list of no reservations: the board keeps what it showed.
TEST_F(ReservationBoardTest, AServerThatDoesNotAnswerLeavesTheBoardAsItStood) {
    ASSERT_TRUE(open()->forceLoad(0));
    // Without rows the comparisons below would hold for an empty grid too, so a good load must
    // come first.
    ASSERT_GT(board->SPR->maxRows(), 0);
    const QStringList rows = column(1), shownCounts = counts();
    const QString caption = surface.captions[0];
    server.setForcedStatus(500);
    // A failed load reports false and touches neither rows, tiles nor caption. Clearing them would
    // look like a day without reservations.
    EXPECT_FALSE(board->forceLoad(0));
    EXPECT_EQ(column(1), rows);
    EXPECT_EQ(counts(), shownCounts);
    EXPECT_EQ(surface.captions[0], caption);
}

TEST_F(ReservationBoardTest, ThousandSortedReservationsAndOneChangeIsOneRow) {
    server.withStore([](FakeStore& s) {
        ReservationFakeState& r = ReservationFake(s);
        // A copy, because the list it is taken from is emptied on the next line and then refilled
        // from it.
        const std::vector<ReservationFakeRecord> samples = r.reservations;
        r.reservations.clear();
        // Listed against their order of visit.
        for (int i = 0; i < 1000; ++i) {
            ReservationFakeRecord one = samples[static_cast<size_t>(i) % samples.size()];
            one.num = 10000 + i;
            one.day = r.today.empty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() : r.today;
            one.fields["regdatess"] = one.day;
            // Later numbers get earlier times: i = 0 gives 16:39 and i = 999 gives 00:00. The 1000
            // minutes fit within one day, so the times are distinct and row r holds number 11000 -
            // r.
            one.fields["regdatess3"] = QTime(0, 0).addSecs((999 - i) * 60).toString(QStringLiteral("HH:mm")).toStdString();
            r.reservations.push_back(one);
        }
    });
    open()->forceLoad(0);
    ASSERT_EQ(board->SPR->maxRows(), 1000);
    const QStringList keys = column(ReservationCol::SortKey);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    for (int i = 0; i < 3; ++i) {
        // The seat text is new in each round, so the row does change even if the sample already
        // had that state. Numbers 10000, 10037 and 10074 are touched.
        edit(10000 + 37 * i, [i](ReservationFakeRecord& r) {
            r.state = i % 2 ? "finish" : "Y";
            r.fields["table"] = "T" + std::to_string(i);
        });
        // A new spy for each round, so the 1 below belongs to this load alone. The other 999 rows
        // must not be written again.
        QSignalSpy changed(board->SPR->model(), &QAbstractItemModel::dataChanged);
        ASSERT_TRUE(board->forceLoad(0));
        EXPECT_EQ(changed.count(), 1);
    }
    // A reservation moved to another time: its row moves there and is the one row written.
    board->SPR->setActiveRow(700);
    const QString selected = board->SPR->text(ReservationCol::Num, 700);
    edit(10500, [](ReservationFakeRecord& r) { r.fields["regdatess3"] = "23:59"; });
    QSignalSpy moved(board->SPR->model(), &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(board->SPR->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(board->SPR->model(), &QAbstractItemModel::modelReset);
    ASSERT_TRUE(board->forceLoad(0));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    // A model reset would also drop the selection and the scroll position in the views, so the
    // rows have to be moved in place.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(board->SPR->text(ReservationCol::Num, 1000), QStringLiteral("10500"));
    const QStringList after = column(ReservationCol::SortKey);
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
    EXPECT_EQ(board->SPR->activeRow(), 699);
    EXPECT_EQ(board->SPR->text(ReservationCol::Num, board->SPR->activeRow()), selected);
}

TEST_F(ReservationBoardTest, SwitchClickSavesTheInverseAndShowsWhatTheServerHolds) {
    open();
    board->Load_기능상태();
    // Picture 16 shows the switch on and 17 shows it off. A click sends the opposite of the
    // present state, here OFF.
    ASSERT_EQ(board->cmdOnOff->property("picture").toInt(), 16);
    board->cmdOnOff_Click();
    EXPECT_TRUE(lastBody("/Admin/functionedit.php").endsWith(QStringLiteral("&CheckT1=zzim&CheckT2=OFF")));
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 17);
    // A refused save: the failure box, and the switch goes back to the server's state.
    server.withStore([](FakeStore& s) { LoginFake(s).functionEditReply = "실패"; });
    // The switch is off, so this click tries to turn it on. The server refuses, and the picture
    // stays at 17 as the server's state is shown and not the one asked for.
    board->cmdOnOff_Click();
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("저장실패, 잠시후 다시 이용해주세요.")});
    EXPECT_EQ(board->cmdOnOff->property("picture").toInt(), 17);
    EXPECT_FALSE(board->m_ServiceOn);
    // An empty zzimYN field reads as off; a reply without it changes nothing.
    server.withStore([](FakeStore& s) { LoginFake(s).functionCheckReply = "zzimYN[]zzimYN"; });
    // Set to on by hand so that the change made by the empty field can be seen. The second case
    // below starts from on as well and has to stay there.
    board->m_ServiceOn = true;
    board->Load_기능상태();
    EXPECT_FALSE(board->m_ServiceOn);
    server.withStore([](FakeStore& s) { LoginFake(s).functionCheckReply = "takeoutYN[Y]takeoutYN"; });
    board->m_ServiceOn = true;
    board->Load_기능상태();
    EXPECT_TRUE(board->m_ServiceOn);
}

TEST_F(ReservationBoardTest, ASecondSwitchClickWhileTheFirstWaitsSendsNothing) {
    open();
    board->Load_기능상태();
    ASSERT_TRUE(board->cmdOnOff->isEnabled());
    // A click on the switch, and a nested call, while the first click waits for the server.
    DuringRequest(server, "/Admin/functionedit.php", [this] {
        QTest::mouseClick(board->cmdOnOff, Qt::LeftButton);
        board->cmdOnOff_Click();
    });
    QTest::mouseClick(board->cmdOnOff, Qt::LeftButton);
    EXPECT_EQ(server.requestCount("/Admin/functionedit.php"), 1);
}

TEST_F(ReservationBoardTest, DetailAndEntryOpenWithTheirMembersAndReload) {
    open()->forceLoad(0);
    selectRow(2002);
    qint32 member = 0;
    QString title;
    closeDialogWhenShown([&](QWidget* dialog) {
        auto* d = static_cast<frm예약_수정*>(dialog);
        member = d->g_MemberID;
        title = d->lblTitle->text();
        // The refresh timer rests while the dialog is open, so no tick reloads the list behind it.
        // It must be running again once the dialog has closed.
        EXPECT_FALSE(board->Timer_Refresh->isActive());
    });
    // Forgets the first load, so the single list request counted below is the reload after the
    // dialog.
    server.clearRequests();
    board->CMD_Click(1);
    EXPECT_EQ(member, 2002);
    EXPECT_EQ(title, QStringLiteral("이확정"));
    EXPECT_EQ(board->m_ZzimNo, 2002);
    EXPECT_EQ(server.requestCount(kListPath), 1);
    EXPECT_TRUE(board->Timer_Refresh->isActive());
    EXPECT_TRUE(board->CMD[1]->isEnabled());

    server.withStore([](FakeStore& s) {
        FakeReservationSettings::of(s).values["persontype"] = "1";
        FakeReservationSettings::of(s).values["ZZimPersonSetting"] = "Y";
    });
    // The entry dialog gets both person settings from the board, so the board has to load them
    // before the dialog opens.
    board->forceLoad(0);
    qint32 type = -1;
    bool notView = false;
    closeDialogWhenShown([&](QWidget* dialog) {
        auto* e = static_cast<frm예약_수기등록*>(dialog);
        type = e->m_PersonType;
        notView = e->m_TeamPersonNotView;
    });
    board->CMD_Click(2);
    EXPECT_EQ(type, 1);
    EXPECT_TRUE(notView);
    EXPECT_EQ(captions, (QStringList{"[ 예약 - 수정 ]", "[ 예약 ]", "[ 예약 - 수기등록 ]", "[ 예약 ]"}));

    // A click in the phone column opens the detail; other columns only select.
    int opened = 0;
    // Armed before either click, so a dialog wrongly opened by the customer column would be closed
    // and counted at once.
    closeDialogWhenShown([&](QWidget*) { ++opened; });
    board->SPR_Click(ReservationCol::Customer, 1);
    EXPECT_EQ(opened, 0);
    board->SPR_Click(ReservationCol::Phone, 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(ReservationBoardTest, StatisticsWaitForTheStartUpCopyAndSettingsOpenTheReservationPage) {
    open();
    g_Timers.g_StatsReady = false;
    board->CMD_Click(5);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("아직 준비되지 않았습니다!")});
    EXPECT_FALSE(FormLoaded<frm통계>());
    g_Timers.g_StatsReady = true;
    QString kind;
    // The kind is read while the statistics form is still open, since the form is closed right
    // after this callback.
    closeDialogWhenShown([&](QWidget* dialog) { kind = static_cast<frm통계*>(dialog)->m_Kind; });
    board->cmd통계_Click();
    EXPECT_EQ(kind, QStringLiteral("예약"));
    board->cmd설정_Click();
    EXPECT_EQ(captions.last(), QStringLiteral("[ 주문설정 - 예약설정 ]"));
    // The settings window is still open after the click and is not among the forms that TearDown
    // unloads by name, so it is closed here.
    WindowNamed(QStringLiteral("frm설정_예약"))->unload();
}

// Link mode: the POS program receives the detail reply alone, with its command.
TEST_F(ReservationBoardTest, LinkModeSlipAndReleaseSheetGoToThePosProgram) {
    // The fixed clock decides the file names, 20260304-183005 here. The samples are dated to the
    // same day so that the file contents can match the stored golden files.
    TestClock clock(QDateTime(QDate(2026, 3, 4), QTime(18, 30, 5)));
    samplesOf("2026-03-04");
    open(true);
    EXPECT_TRUE(board->CMD[3]->isVisibleTo(board));
    board->forceLoad(0);
    selectRow(2001);
    board->CMD_Click(3);
    ASSERT_EQ(files("Print"), QStringList{QStringLiteral("20260304-183005.Z2")});
    const QByteArray slip = FileBytes(path(QStringLiteral("Print/20260304-183005.Z2")));
    // The file holds the detail reply unchanged, followed by one line break, in CP949. Command 15
    // tells the POS program about the slip and 18 about the release sheet.
    EXPECT_EQ(slip, ToCp949(record(2001) + QStringLiteral("\r\n")));
    ExpectHandoffGolden(kReservationGolden, QStringLiteral("reservation_2001.Z2"), slip);
    EXPECT_EQ(PartnerReads(1), QStringLiteral("15 blank"));
    EXPECT_TRUE(lastBody(kDetailPath).endsWith(QStringLiteral("&zzimnum=2001")));
    // Log lines are written later, so they are flushed before the file is read. The logged address
    // must show the password as asterisks.
    FlushLogs();
    EXPECT_TRUE(QString::fromUtf8(FileBytes(LogFilePath(QStringLiteral("_WinHttp"))))
                    .contains(QStringLiteral("eCmd전표출력() ... ") + server.baseUrl() +
                              QStringLiteral("/Admin/zzimstateload.php?ID=sample&PassWord=***&zzimnum=2001")));
    // Sent within the same clock second, so the two files share their name and differ only in the
    // extension.
    board->CMD_Click(4);
    // Its file and command wait their turn behind the slip's.
    EXPECT_EQ(PartnerReads(1), QStringLiteral("15 blank"));
    // Lets the waiting command go out now. Only then does the second file exist and the POS
    // program read 18.
    LetQueuedLinkCommandsGo();
    EXPECT_TRUE(files("Print").contains(QStringLiteral("20260304-183005.Z5")));
    EXPECT_EQ(PartnerReads(1), QStringLiteral("18 blank"));
    // Printing leaves the POS window where it is; only the hand-over of an order raises it.
    EXPECT_TRUE(raiser.seen.isEmpty());
}

TEST_F(ReservationBoardTest, LinkModeHandOffAfterTheDetailDialog) {
    TestClock clock(QDateTime(QDate(2026, 3, 4), QTime(18, 30, 5)));
    samplesOf("2026-03-04");
    open(true)->forceLoad(0);
    const QString text = record(2002);
    // The dialog asks for the hand-over; the board writes what the dialog loaded last.
    const auto detailLeaves = [this, text](int action) {
        closeDialogWhenShown([action, text](QWidget*) {
            g_PosHandoff.g_PosAction = action;
            NotePosText(text, OrderReplyVerdict::Whole);
        });
    };
    selectRow(2002);
    detailLeaves(1);
    server.clearRequests();
    board->CMD_Click(1);
    EXPECT_EQ(raiser.seen, QStringList{QStringLiteral("누브 주문")});
    const QByteArray handed = FileBytes(path(QStringLiteral("LINK/Z5.ZZ")));
    EXPECT_EQ(handed, ToCp949(text + QStringLiteral("\r\n")));
    ExpectHandoffGolden(kReservationGolden, QStringLiteral("reservation_2002.Z5.ZZ"), handed);
    EXPECT_EQ(PartnerReads(0), QStringLiteral("5 blank"));
    // The board's check of the row before the opening and the dialog's own load only: the board
    // writes what the dialog loaded and asks for nothing again.
    EXPECT_EQ(server.requestCount(kDetailPath), 2);

    // A visit completed when the dialog opened: handed over without raising the window.
    raiser.seen.clear();
    // Clears the command left by the first hand-over, so the 5 read below must come from the
    // second one.
    WriteLinkCommand(0, 0);
    selectRow(2006);
    detailLeaves(1);
    // A double click opens the detail from any ordinary column such as the customer's, where a
    // single click only selects.
    DoubleClickGridCell(board->SPR, ReservationCol::Customer, board->SPR->activeRow());
    EXPECT_TRUE(raiser.seen.isEmpty());
    EXPECT_EQ(PartnerReads(0), QStringLiteral("5 blank"));

    // The automatic sheets: only the release sheet when only it is on.
    g_Link.g_AutoOutSheet = true;
    selectRow(2002);
    detailLeaves(2);
    board->CMD_Click(1);
    EXPECT_EQ(files("Print"), QStringList{QStringLiteral("20260304-183005.Z5")});
    EXPECT_EQ(PartnerReads(1), QStringLiteral("18 blank"));
    // Outside link mode the dialog's request is neither read nor reset.
}

// The real dialog: a visit completed before asks, then the board hands the reservation over.
TEST_F(ReservationBoardTest, LinkModeCompletedVisitGoesToThePosOrderScreenAfterTheQuestion) {
    open(true)->forceLoad(0);
    QString asked;
    // Waits until the modal dialog has loaded its record and takes input again. Acting earlier
    // would find an empty state code or a blocked form. The dynamic cast also covers having no
    // modal window or a different one.
    WhenReady([] {
                  auto* d = dynamic_cast<frm예약_수정*>(QApplication::activeModalWidget());
                  return d && d->m_StateCode == QStringLiteral("finish") && !UserRequestScope::isBlocked(d);
              },
              [&] {
                  // The answer is queued before the click, because the question is asked and
                  // answered inside the click handler.
                  boxes.box.answers << MsgResult::Yes;
                  static_cast<frm예약_수정*>(QApplication::activeModalWidget())->cmd계산완료_Click();
                  // value(0) gives an empty text when no box was shown, so the check below fails
                  // plainly and does not index an empty list.
                  asked = boxes.box.texts().value(0);
              });
    selectRow(2006);
    board->CMD_Click(1);
    EXPECT_TRUE(asked.contains(QStringLiteral("방문완료된 건입니다.")));
    EXPECT_EQ(g_PosHandoff.g_PosAction, 1);
    EXPECT_EQ(FileBytes(path(QStringLiteral("LINK/Z5.ZZ"))), ToCp949(record(2006) + QStringLiteral("\r\n")));
    EXPECT_EQ(PartnerReads(0), QStringLiteral("5 blank"));
    // The visit was already completed, so handing it over must not send a state change to the
    // server.
    EXPECT_EQ(server.requestCount("/Admin/zzimstatechangeYN.php"), 0);
}

TEST_F(ReservationBoardTest, OutsideLinkModeTheDetailLeavesThePosRequestAlone) {
    open()->forceLoad(0);
    // Set beforehand as a trap: in link mode this request would write the hand-off file. Outside
    // it, the value must come back unchanged with no file written and no window raised.
    g_PosHandoff.g_PosAction = 1;
    selectRow(2002);
    closeDialogWhenShown();
    board->CMD_Click(1);
    EXPECT_EQ(g_PosHandoff.g_PosAction, 1);
    EXPECT_TRUE(files("LINK").isEmpty());
    EXPECT_TRUE(raiser.seen.isEmpty());
}

}  // namespace frm_reservation_test
