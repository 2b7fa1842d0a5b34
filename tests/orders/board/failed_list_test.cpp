// A board's list load whose request timed out, was answered with an error status or came cut
// applies nothing: the rows, counts, total and selection stay as they stood and the status line
// says the list could not be loaded; a press or opening held during it goes to the order it was
// made for; a later good load applies as usual. On each of the four boards.
#include "common/clock.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/board_list_load.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "orders/waiting/waiting_board.h"
#include "support/board_folder.h"
#include "support/ended_background.h"
#include "support/grid_mouse.h"
#include "support/held_turns.h"
#include "support/recording_message_box.h"
#include "support/when_ready.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>

namespace failed_list_test {

enum class Fault { TimedOut, ErrorStatus, Cut };

// Where a press shows: the numbers sent to a state change, the print jobs queued, the detail
// windows opened.
enum class Effect { TakeoutChanges, WaitingChanges, Spooled, Opened };

struct BoardCase {
    const char* name;
    std::function<OrderBoardForm*()> open;
    std::function<void()> unload;
    std::function<void(FakeStore&)> orders;  // five or more orders the command takes
    std::function<void(FakeStore&, int)> erase;
    int command;  // pressed for the order chosen while the list loads
    int column;   // the cell clicked to choose it (the waiting board's tick, which 호출 acts on)
    int selects;  // a cell that only selects its row
    Effect effect;
};

template <class Records>
void eraseNum(Records& records, int num) {
    const auto of = [num](const auto& r) { return r.num == num; };
    records.erase(std::remove_if(records.begin(), records.end(), of), records.end());
}

const BoardCase kBoards[] = {
    {"takeout 포장픽업", BoardOpener<frm포장>(), BoardUnloader<frm포장, frm포장_수정>(),
     [](FakeStore& s) {
         for (TakeoutFakeOrder& o : TakeoutFake(s).orders) o.state = "접수";
     },
     [](FakeStore& s, int n) { eraseNum(TakeoutFake(s).orders, n); }, 7, TakeoutCol::Customer, TakeoutCol::Customer,
     Effect::TakeoutChanges},
    {"delivery 전표출력", BoardOpener<frm배달>(), BoardUnloader<frm배달, frm배달_수정>(),
     [](FakeStore& s) {
         for (DeliveryFakeOrder& o : DeliveryFake(s).orders) o.state = "대기";
     },
     [](FakeStore& s, int n) { eraseNum(DeliveryFake(s).orders, n); }, 3, DeliveryCol::Address, DeliveryCol::Address,
     Effect::Spooled},
    {"reservation 수정", BoardOpener<frm예약>(), BoardUnloader<frm예약, frm예약_수정>(),
     [](FakeStore& s) {
         for (ReservationFakeRecord& r : ReservationFake(s).reservations) r.state = "S";
     },
     [](FakeStore& s, int n) { eraseNum(ReservationFake(s).reservations, n); }, 1, ReservationCol::Customer,
     ReservationCol::Customer, Effect::Opened},
    {"waiting 호출", BoardOpener<frm웨이팅>(), BoardUnloader<frm웨이팅, frm웨이팅_수정>(),
     [](FakeStore& s) {
         SetWaitingFakeEntries(s, 10);
         for (WaitingFakeEntry& e : WaitingFake(s).entries) e.state = "접수";
     },
     [](FakeStore& s, int n) { eraseNum(WaitingFake(s).entries, n); }, 4, WaitingCol::Tick, WaitingCol::Queue,
     Effect::WaitingChanges},
};

const struct {
    const char* name;
    Fault fault;
} kFaults[] = {{"timed out", Fault::TimedOut}, {"status 500", Fault::ErrorStatus}, {"cut", Fault::Cut}};

// What staff see of a board: every cell, the counts, the total, the top button and the order chosen.
struct Seen {
    QList<QStringList> rows;
    QStringList counts;
    QString total;
    QString caption;
    QString selected;
    bool operator==(const Seen&) const = default;
};

class FailedList : public BoardFolder {
protected:
    void SetUp() override {
        BoardFolder::SetUp();
        useProgramFolders();
        refreshOn = false;
    }
    void TearDown() override {
        EndBackgroundWork();
        SetHttpTimeoutsOverride(std::nullopt);
        for (const BoardCase& b : kBoards) b.unload();
        BoardFolder::TearDown();
    }
    Seen seen(OrderBoardForm* board) const {
        Seen s;
        for (int r = 1; r <= board->SPR->maxRows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= board->SPR->maxCols(); ++c) cells << board->SPR->text(c, r);
            s.rows << cells;
        }
        for (const QLabel* l : board->lbl건수) s.counts << l->text();
        s.total = board->합계->text();
        s.caption = surface.captions[size_t(board->kind().index)];
        const int row = board->commandRow();
        s.selected = row ? board->SPR->text(1, row) : QString();
        return s;
    }
    // The next list request of the board fails as `fault` says. A request held past the client's
    // limit (shortened for it) is let go once the load after it asks: loads go one at a time.
    void arm(Fault fault, const std::string& path) {
        switch (fault) {
        case Fault::TimedOut: {
            SetHttpTimeoutsOverride(HttpTimeouts{10000, 10000, 10000, 300});
            server.holdPath(path, true);
            const int asked = server.requestCount(path);
            release = WhenReady([this, path, asked] { return server.requestCount(path) > asked + 1; },
                                [this, path] { server.holdPath(path, false); });
            break;
        }
        case Fault::ErrorStatus: server.loseReplies(path, 1, 500); break;
        case Fault::Cut: server.cutReplies(path, 1); break;
        }
    }
    // Whatever the case left armed goes.
    void disarm(const std::string& path) {
        delete release.data();
        server.holdPath(path, false);
        server.loseReplies(path, 0);
        SetHttpTimeoutsOverride(std::nullopt);
    }
    // Runs `step` once the list request has reached the server, the server holding it meanwhile
    // unless it is to time out.
    void whenListAsked(Fault fault, const std::string& path, std::function<void()> step) {
        if (fault != Fault::TimedOut) server.holdPath(path, true);
        const int asked = server.requestCount(path);
        WhenReady([this, path, asked] { return server.requestCount(path) > asked; },
                  [this, fault, path, step = std::move(step)] {
                      // The held request went out under the short limit; what follows it does not.
                      SetHttpTimeoutsOverride(std::nullopt);
                      step();
                      if (fault != Fault::TimedOut) server.holdPath(path, false);
                  });
    }

    ScopedMessageBox boxes;
    QPointer<QTimer> release;
};

TEST_F(FailedList, AFailedLoadKeepsTheBoardAndHeldInputGoesToItsOrder) {
    TestClock clock(DayClockStart(30));
    FakeStore sample;
    server.withStore([&](FakeStore& s) { sample = s; });
    int tried = 0, kept = 0, rowsKept = 0, carriedOut = 0;
    for (const BoardCase& b : kBoards) {
        for (const auto& f : kFaults) {
            SCOPED_TRACE(std::string(b.name) + ", " + f.name);
            // Print jobs are named by the second they were queued in.
            clock.advanceMs(60000);
            b.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            server.withStore([&](FakeStore& s) {
                s = sample;
                b.orders(s);
            });
            OrderBoardForm* board = b.open();
            ASSERT_NO_FATAL_FAILURE(showLoaded(board, 5));
            const std::string listPath = board->kind().listPath.toStdString();
            const QString gone = board->SPR->text(1, 1), a = board->SPR->text(1, 2), b5 = board->SPR->text(1, 5);
            ClickGridCellThroughWindow(board->SPR, b.selects, 2);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            ASSERT_EQ(seen(board).selected, a);
            // The store moved on: a load that applied anything would show it.
            server.withStore([&](FakeStore& s) { b.erase(s, gone.toInt()); });
            const Seen before = seen(board);

            // 적용 fails: nothing changes, and staff are told.
            arm(f.fault, listPath);
            surface.notices.clear();
            ClickThroughWindow(board->CMD[0]);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !board->loading(); }, 30000));
            disarm(listPath);
            ++tried;
            const Seen after = seen(board);
            EXPECT_EQ(after, before) << after.rows.size() << " rows, total " << after.total.toStdString();
            if (after == before) ++kept;
            if (after.rows == before.rows) rowsKept += int(before.rows.size());
            EXPECT_EQ(surface.notices.value(surface.notices.size() - 1), BoardListFailedText(board->kind(), true));
            EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();

            // Another that fails while staff choose an order and press for it: the press goes.
            QStringList opened;
            QTimer closer;
            closer.setInterval(1);
            const OwnOrderRoad& own = board->kind().own;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                auto* dialog = dynamic_cast<OrderDetailForm*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->loadAnswered() || dialog->picWait->isVisible() ||
                    UserRequestScope::isBlocked(dialog))
                    return;
                const FakeRequest loaded = server.lastRequest(own.detailPath.toStdString());
                opened << QString::fromStdString(loaded.field(own.numberKey.toStdString()));
                dialog->close();
            });
            closer.start();
            const size_t from = server.requests().size();
            const QStringList spooledBefore = spooled();
            arm(f.fault, listPath);
            bool during = false;
            whenListAsked(f.fault, listPath, [&] {
                during = true;
                ClickGridCellThroughWindow(board->SPR, b.column, 5);
                ClickThroughWindow(board->CMD[b.command]);
            });
            ClickThroughWindow(board->CMD[0]);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            ASSERT_TRUE(during);
            CarryOutHeldInput();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !board->loading(); }, 30000));
            closer.stop();
            disarm(listPath);
            QStringList acted;
            switch (b.effect) {
            case Effect::TakeoutChanges: acted = sentSince("/Admin/TOstatechangeYN.php", "zzimnum", from); break;
            case Effect::WaitingChanges: acted = sentSince("/Admin/waitstatechange.php", "zzimnum", from); break;
            case Effect::Spooled: acted = spooled().mid(spooledBefore.size()); break;
            case Effect::Opened: acted = opened; break;
            }
            EXPECT_EQ(acted, QStringList{b5});
            EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();
            if (acted == QStringList{b5}) ++carriedOut;

            // A good load applies as usual, and the notice goes.
            board->cob상태->setCurrentIndex(0);
            ASSERT_TRUE(board->forceLoad(0));
            EXPECT_EQ(board->SPR->findRow(1, gone), 0);
            EXPECT_EQ(board->SPR->maxRows(), int(before.rows.size()) - 1);
            EXPECT_NE(seen(board).counts, before.counts);
            EXPECT_NE(surface.notices.value(surface.notices.size() - 1), BoardListFailedText(board->kind(), true));
            boxes.box.reset();
        }
    }
    std::cout << "[ failed list loads ] " << tried << " loads failed: " << kept << " left their board as it stood ("
              << rowsKept << " rows kept), " << carriedOut << " presses held meanwhile went to their own order" << std::endl;
    EXPECT_TRUE(server.violations().empty());
}

// A board whose first load fails shows no list, and staff are told the list could not be loaded
// without a word of an earlier one; once a list was shown, a failed load says the rows are the
// list loaded before.
TEST_F(FailedList, AFailedFirstLoadClaimsNoEarlierList) {
    for (const BoardCase& b : kBoards)
        for (const Fault fault : {Fault::ErrorStatus, Fault::Cut}) {
            SCOPED_TRACE(std::string(b.name) + (fault == Fault::Cut ? ", cut" : ", status 500"));
            b.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            OrderBoardForm* board = b.open();
            board->resize(1022, 654);
            board->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(board));
            board->chk전체->setChecked(true);
            const std::string listPath = board->kind().listPath.toStdString();
            const QString none = BoardListFailedText(board->kind(), false), earlier = BoardListFailedText(board->kind(), true);
            EXPECT_NE(none, earlier);
            for (const bool shown : {false, true}) {
                arm(fault, listPath);
                surface.notices.clear();
                ClickThroughWindow(board->CMD[0]);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !board->loading(); }, 30000));
                disarm(listPath);
                EXPECT_EQ(surface.notices.value(surface.notices.size() - 1), shown ? earlier : none);
                EXPECT_EQ(board->SPR->maxRows() > 0, shown);
                if (!shown) ASSERT_TRUE(board->forceLoad(0));
            }
            EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();
        }
}

}  // namespace failed_list_test
