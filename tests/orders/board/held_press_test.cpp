// A press made while its board waits for a request of its own (the reload a command runs after
// itself, the order's own load, the reload staff asked for) is carried out once the wait ended, on
// the order it was pressed for, once; where that order left the list meanwhile, staff are told in
// a box that names the command and the order. On every board, and in link mode (the main window
// beside the POS program, whose commands hand orders over).
#include "common/clock.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/takeout_detail.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "orders/waiting/waiting_board.h"
#include "printing/print_spool.h"
#include "state/link_mode.h"
#include "support/board_folder.h"
#include "support/during_request.h"
#include "support/grid_mouse.h"
#include "support/held_turns.h"
#include "support/link_partner.h"
#include "support/recording_message_box.h"
#include "support/settled_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace held_press_test {

class QuietRaiser : public WindowRaiser {
public:
    bool raise(const QString&) override { return true; }
};

// What a command did, read from what the server and the program folder saw.
enum class Effect {
    TakeoutChanges,   // the state changes sent, by order
    WaitingChanges,   // the waiting state changes sent, by entry
    Spooled,          // the print jobs queued, by order
    HandedOver,       // the orders loaded and handed to the POS program (one file each)
    Opened,           // the detail windows opened, by order
};

// Which wait the second press comes in.
enum class Wait {
    Reload,  // the list's load (the reload the first command runs after itself, or 적용's)
    Own,     // the first command's load of its own order
};

struct HeldCase {
    const char* name;
    std::function<OrderBoardForm*()> open;
    std::function<void()> unload;
    bool link;
    std::function<void(FakeStore&)> orders;  // ten or more orders the commands take
    std::function<void(FakeStore&, int)> erase;
    int first;    // the command pressed on A (0: 적용, which acts on no order)
    int pressed;  // the command pressed on B while the first one waits
    Wait wait;
    bool leaves;  // B leaves the list during the wait
    int aColumn;  // the cell clicked to choose A: a tick on the waiting board where 호출 acts on it
    int bColumn;  // the cell clicked to choose B
    Effect effect;
};

template <class Records>
void eraseNum(Records& records, int num) {
    records.erase(std::remove_if(records.begin(), records.end(), [num](const auto& r) { return r.num == num; }), records.end());
}

void takeoutAccepted(FakeStore& s) {
    for (TakeoutFakeOrder& o : TakeoutFake(s).orders) {
        o.state = "접수";
        // Paid at the counter: 계산완료 hands it over in link mode.
        o.fields["pay"] = "1";
        o.fields["where"] = "";
    }
}
void deliveryWaiting(FakeStore& s) {
    for (DeliveryFakeOrder& o : DeliveryFake(s).orders) o.state = "대기";
}
void reservationsConfirmed(FakeStore& s) {
    for (ReservationFakeRecord& r : ReservationFake(s).reservations) r.state = "S";
}
void waitingRegistered(FakeStore& s) {
    SetWaitingFakeEntries(s, 10);
    for (WaitingFakeEntry& e : WaitingFake(s).entries) e.state = "접수";
}

const auto kTakeout = BoardOpener<frm포장>();
const auto kTakeoutGone = BoardUnloader<frm포장, frm포장_수정>();
const auto kTakeoutErase = [](FakeStore& s, int n) { eraseNum(TakeoutFake(s).orders, n); };
const auto kDelivery = BoardOpener<frm배달>();
const auto kDeliveryGone = BoardUnloader<frm배달, frm배달_수정>();
const auto kDeliveryErase = [](FakeStore& s, int n) { eraseNum(DeliveryFake(s).orders, n); };
const auto kReservation = BoardOpener<frm예약>();
const auto kReservationGone = BoardUnloader<frm예약, frm예약_수정>();
const auto kReservationErase = [](FakeStore& s, int n) { eraseNum(ReservationFake(s).reservations, n); };
const auto kWaiting = BoardOpener<frm웨이팅>();
const auto kWaitingGone = BoardUnloader<frm웨이팅, frm웨이팅_수정>();
const auto kWaitingErase = [](FakeStore& s, int n) { eraseNum(WaitingFake(s).entries, n); };

// 포장픽업 7, 계산완료 6; delivery 전표출력 3; reservation 수정 1, 전표출력 3; waiting 호출 4.
const HeldCase kCases[] = {
    {"takeout 포장픽업 during the reload after 포장픽업", kTakeout, kTakeoutGone, false, takeoutAccepted, kTakeoutErase, 7, 7,
     Wait::Reload, false, TakeoutCol::Customer, TakeoutCol::Customer, Effect::TakeoutChanges},
    {"takeout 포장픽업 during 포장픽업's own load", kTakeout, kTakeoutGone, false, takeoutAccepted, kTakeoutErase, 7, 7,
     Wait::Own, false, TakeoutCol::Customer, TakeoutCol::Customer, Effect::TakeoutChanges},
    {"takeout 포장픽업 on an order gone in 적용's reload", kTakeout, kTakeoutGone, false, takeoutAccepted, kTakeoutErase, 0, 7,
     Wait::Reload, true, TakeoutCol::Customer, TakeoutCol::Customer, Effect::TakeoutChanges},
    {"delivery 전표출력 during 전표출력's own load", kDelivery, kDeliveryGone, false, deliveryWaiting, kDeliveryErase, 3, 3,
     Wait::Own, false, DeliveryCol::Address, DeliveryCol::Address, Effect::Spooled},
    {"delivery 전표출력 during 적용's reload", kDelivery, kDeliveryGone, false, deliveryWaiting, kDeliveryErase, 0, 3,
     Wait::Reload, false, DeliveryCol::Address, DeliveryCol::Address, Effect::Spooled},
    {"delivery 전표출력 on an order gone in 적용's reload", kDelivery, kDeliveryGone, false, deliveryWaiting, kDeliveryErase, 0,
     3, Wait::Reload, true, DeliveryCol::Address, DeliveryCol::Address, Effect::Spooled},
    {"reservation 수정 during 적용's reload", kReservation, kReservationGone, false, reservationsConfirmed, kReservationErase,
     0, 1, Wait::Reload, false, ReservationCol::Customer, ReservationCol::Customer, Effect::Opened},
    {"reservation 전표출력 (link) during 전표출력's own load", kReservation, kReservationGone, true, reservationsConfirmed,
     kReservationErase, 3, 3, Wait::Own, false, ReservationCol::Customer, ReservationCol::Customer, Effect::HandedOver},
    {"waiting 호출 during the reload after 호출", kWaiting, kWaitingGone, false, waitingRegistered, kWaitingErase, 4, 4,
     Wait::Reload, false, WaitingCol::Tick, WaitingCol::Tick, Effect::WaitingChanges},
    {"waiting 호출 during 호출's own load", kWaiting, kWaitingGone, false, waitingRegistered, kWaitingErase, 4, 4, Wait::Own,
     false, WaitingCol::Tick, WaitingCol::Tick, Effect::WaitingChanges},
    {"waiting 호출 on an entry gone in 적용's reload", kWaiting, kWaitingGone, false, waitingRegistered, kWaitingErase, 0, 4,
     Wait::Reload, true, WaitingCol::Queue, WaitingCol::Tick, Effect::WaitingChanges},
    {"link takeout 계산완료 during 계산완료's own load", kTakeout, kTakeoutGone, true, takeoutAccepted, kTakeoutErase, 6, 6,
     Wait::Own, false, TakeoutCol::Customer, TakeoutCol::Customer, Effect::HandedOver},
    {"link takeout 계산완료 during the reload after 계산완료", kTakeout, kTakeoutGone, true, takeoutAccepted, kTakeoutErase, 6,
     6, Wait::Reload, false, TakeoutCol::Customer, TakeoutCol::Customer, Effect::HandedOver},
    {"link takeout 포장픽업 on an order gone in 적용's reload", kTakeout, kTakeoutGone, true, takeoutAccepted, kTakeoutErase, 0,
     7, Wait::Reload, true, TakeoutCol::Customer, TakeoutCol::Customer, Effect::HandedOver},
};

class HeldPress : public LinkBoardFolder {
protected:
    HeldPress() : LinkBoardFolder("held", &raiser) {}
    void SetUp() override {
        LinkBoardFolder::SetUp();
        refreshOn = false;
    }
    void TearDown() override {
        for (const HeldCase& c : kCases) c.unload();
        LinkBoardFolder::TearDown();
    }
    // The hand-off files the POS program was given since the last look, taken away.
    int takeHandoffs() {
        int taken = 0;
        for (const char* folder : {"LINK", "Print"})
            for (const QString& f : files(folder)) {
                QFile::remove(path(QString::fromLatin1(folder) + u'/' + f));
                ++taken;
            }
        return taken;
    }
    // The board of a case shown on its orders (five or more), loaded whole, with nothing handed
    // over or told yet.
    void openCase(TestClock* clock, const std::function<OrderBoardForm*()>& open, bool link,
                  const std::function<void(FakeStore&)>& orders, OrderBoardForm*& board) {
        // Print jobs are named by the second they were queued in.
        if (clock) clock->advanceMs(60000);
        ResetLinkState();
        g_Shell.g_LinkTavok = false;
        if (link) linkMode();
        server.withStore(orders);
        board = open();
        ASSERT_NO_FATAL_FAILURE(showLoaded(board, 5));
        LetQueuedLinkCommandsGo();
        takeHandoffs();
        boxes.box.reset();
    }
    // Closes every detail window once it showed its order, noting the order it loaded (the last
    // load of the road's since request `from`) in `opened`.
    std::unique_ptr<QTimer> closeDetails(const OwnOrderRoad& own, size_t from, QStringList& opened) const {
        auto closer = std::make_unique<QTimer>();
        closer->setInterval(1);
        QObject::connect(closer.get(), &QTimer::timeout, [this, &own, from, &opened] {
            auto* dialog = dynamic_cast<OrderDetailForm*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->loadAnswered() || dialog->picWait->isVisible() || UserRequestScope::isBlocked(dialog)) return;
            const QStringList loads = sentSince(own.detailPath.toStdString(), own.numberKey.toStdString(), from);
            opened << loads.value(loads.size() - 1);
            dialog->close();
        });
        closer->start();
        return closer;
    }
    static QString selected(OrderBoardForm* board) {
        const int row = board->commandRow();
        return row ? board->SPR->text(1, row) : QString();
    }

    QuietRaiser raiser;
    ScopedMessageBox boxes;
};

// The orders each command acted on, in turn: "A" and "B" for the two rows, in the table's cases.
TEST_F(HeldPress, APressMadeWhileTheBoardWaitsIsCarriedOutOnItsOrderOrTold) {
    TestClock clock(DayClockStart(30));
    clock.setAdvanceOnDelay(true);
    int tried = 0, carriedOut = 0, told = 0;
    for (const HeldCase& c : kCases) {
        SCOPED_TRACE(c.name);
        OrderBoardForm* board = nullptr;
        ASSERT_NO_FATAL_FAILURE(openCase(&clock, c.open, c.link, c.orders, board));
        const QString a = board->SPR->text(1, 2);
        const QString b = board->SPR->text(1, 5);
        const OwnOrderRoad& own = board->kind().own;
        const std::string waitPath = c.wait == Wait::Own ? own.detailPath.toStdString() : board->kind().listPath.toStdString();
        const QStringList spooledBefore = spooled();
        const size_t from = server.requests().size();

        QStringList opened;
        const std::unique_ptr<QTimer> closer = closeDetails(own, from, opened);

        // A chosen (its tick, on the waiting board), then the first command.
        ClickGridCellThroughWindow(board->SPR, c.aColumn, 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        ASSERT_EQ(selected(board), a);
        bool during = false;
        DuringRequest(server, waitPath, [&] {
            during = true;
            if (c.leaves) server.withStore([&](FakeStore& s) { c.erase(s, b.toInt()); });
            // B clicked and the command pressed for it while the board waits.
            ClickGridCellThroughWindow(board->SPR, c.bColumn, 5);
            ClickThroughWindow(board->CMD[c.pressed]);
        });
        ClickThroughWindow(board->CMD[c.first]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        ASSERT_TRUE(during);
        CarryOutHeldInput();
        closer->stop();
        ++tried;

        // What went, in turn: the first command's order (none for 적用), then B's unless it left.
        QStringList expected;
        if (c.first != 0) expected << a;
        if (!c.leaves) expected << b;
        QStringList acted;
        int handed = 0;
        switch (c.effect) {
        case Effect::TakeoutChanges: acted = sentSince("/Admin/TOstatechangeYN.php", "zzimnum", from); break;
        case Effect::WaitingChanges: acted = sentSince("/Admin/waitstatechange.php", "zzimnum", from); break;
        case Effect::Spooled: acted = spooled().mid(spooledBefore.size()); break;
        case Effect::Opened: acted = opened; break;
        case Effect::HandedOver:
            // Each press loads its order once for the hand-off; the files come as their commands go.
            handed = takeHandoffs();
            LetQueuedLinkCommandsGo();
            handed += takeHandoffs();
            acted = sentSince(own.detailPath.toStdString(), own.numberKey.toStdString(), from);
            acted.erase(std::unique(acted.begin(), acted.end()), acted.end());
            EXPECT_EQ(handed, int(expected.size()));
            break;
        }
        if (c.effect == Effect::HandedOver && c.leaves) {
            // 포장픽업 hands nothing over before its state change, which never went.
            EXPECT_TRUE(sentSince("/Admin/TOstatechangeYN.php", "zzimnum", from).isEmpty());
        }
        EXPECT_EQ(acted, expected) << acted.join(u' ').toStdString();
        const QStringList texts = boxes.box.texts();
        if (c.leaves) {
            const QString command = board->CMD[c.pressed]->text().remove(u' ');
            const bool named = texts.size() == 1 && texts[0].contains(QStringLiteral(" %1번").arg(b)) &&
                               texts[0].contains(command) && texts[0].contains(QStringLiteral("목록에 없어"));
            EXPECT_TRUE(named) << texts.join(u'|').toStdString();
            EXPECT_EQ(selected(board), QString());
            told += named ? 1 : 0;
        } else {
            EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
            if (acted.count(b) == 1) ++carriedOut;
            // The order clicked last stays chosen.
            if (c.effect != Effect::WaitingChanges) {
                EXPECT_EQ(selected(board), b);
            }
        }
        c.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::cout << "[ held presses ] " << tried << " presses made while the board waited: " << carriedOut
              << " carried out on their own order, " << told << " told in a box" << std::endl;
    EXPECT_EQ(carriedOut + told, tried);
    EXPECT_TRUE(server.violations().empty());
}


// A double click on any cell of a row (the phone's opens on one click already) made while the board
// waits for its reload is an opening at its turn, on the order it was made on, as with no wait.
TEST_F(HeldPress, ADoubleClickHeldInAWaitOpensItsOrder) {
    const struct {
        const char* name;
        std::function<OrderBoardForm*()> open;
        std::function<void()> unload;
        std::function<void(FakeStore&)> orders;
        int column;  // a cell whose one click only selects
    } boards[] = {
        {"takeout", kTakeout, kTakeoutGone, takeoutAccepted, TakeoutCol::Customer},
        {"delivery", kDelivery, kDeliveryGone, deliveryWaiting, DeliveryCol::Address},
        {"reservation", kReservation, kReservationGone, reservationsConfirmed, ReservationCol::Customer},
        {"waiting", kWaiting, kWaitingGone, waitingRegistered, WaitingCol::Queue},
    };
    int tried = 0, opened = 0;
    for (const auto& b : boards) {
        for (const bool waits : {false, true}) {
            SCOPED_TRACE(std::string(b.name) + (waits ? " (held)" : " (no wait)"));
            OrderBoardForm* board = nullptr;
            ASSERT_NO_FATAL_FAILURE(openCase(nullptr, b.open, false, b.orders, board));
            const QString clicked = board->SPR->text(1, 4);
            const OwnOrderRoad& own = board->kind().own;
            const size_t from = server.requests().size();
            QStringList loaded;
            const std::unique_ptr<QTimer> closer = closeDetails(own, from, loaded);
            ClickGridCellThroughWindow(board->SPR, b.column, 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            if (waits) {
                bool during = false;
                DuringRequest(server, board->kind().listPath.toStdString(), [&] {
                    during = true;
                    DoubleClickGridCellThroughWindow(board->SPR, b.column, 4);
                });
                ClickThroughWindow(board->CMD[0]);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
                ASSERT_TRUE(during);
                CarryOutHeldInput();
                ++tried;
            } else {
                DoubleClickGridCellThroughWindow(board->SPR, b.column, 4);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            }
            ASSERT_TRUE(PumpUntil([&] { return !QApplication::activeModalWidget() && !HeldInput::anyHolding() && !board->loading(); }));
            closer->stop();
            // The window opened once, on the order double-clicked.
            EXPECT_EQ(loaded, QStringList{clicked}) << loaded.join(u' ').toStdString();
            EXPECT_EQ(selected(board), clicked);
            EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();
            if (waits && loaded == QStringList{clicked}) ++opened;
            b.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    std::cout << "[ held presses ] " << tried << " double clicks held in a board's wait: " << opened << " opened their order"
              << std::endl;
    EXPECT_EQ(opened, tried);
}


// A press held behind the board's own command on the same order goes where that command left the
// order (준비완료, then 포장픽업 pressed during its reload: both go), as the board's own move is no
// move made elsewhere; the same command pressed twice meanwhile goes once and the second is said.
// The command is known by what it should leave: an order another device set back to 접수 before
// the reload is a move made elsewhere, and the held 포장픽업 is told, not sent.
TEST_F(HeldPress, APressHeldBehindTheBoardsOwnCommandOnItsOrderGoesFromWhereThatLeftIt) {
    struct Case {
        const char* name;
        int second;
        bool setBack;      // another device sets the order back to 접수 before the reload
        QStringList sent;  // the states sent, in turn
        const char* told;  // the state the box names ("" none)
    };
    const Case cases[] = {
        {"준비완료 then 포장픽업", 7, false, {QStringLiteral("H"), QStringLiteral("PU")}, ""},
        {"준비완료 twice", 5, false, {QStringLiteral("H")}, "준비"},
        {"준비완료 then 포장픽업, set back elsewhere", 7, true, {QStringLiteral("H")}, "접수"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderBoardForm* board = nullptr;
        ASSERT_NO_FATAL_FAILURE(openCase(nullptr, kTakeout, false, takeoutAccepted, board));
        const QString a = board->SPR->text(1, 2);
        const size_t from = server.requests().size();
        ClickGridCellThroughWindow(board->SPR, TakeoutCol::Customer, 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        bool during = false;
        DuringRequest(server, board->kind().listPath.toStdString(), [&] {
            during = true;
            if (c.setBack)
                server.withStore([&](FakeStore& s) {
                    for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                        if (QString::number(o.num) == a) o.state = "접수";
                });
            ClickThroughWindow(board->CMD[c.second]);
        });
        ClickThroughWindow(board->CMD[5]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        ASSERT_TRUE(during);
        CarryOutHeldInput();
        EXPECT_EQ(sentSince("/Admin/TOstatechangeYN.php", "zzimnum", from), QStringList(c.sent.size(), a));
        EXPECT_EQ(sentSince("/Admin/TOstatechangeYN.php", "YNt", from), c.sent);
        const QStringList texts = boxes.box.texts();
        if (*c.told)
            EXPECT_TRUE(texts.size() == 1 && texts[0].contains(a + QStringLiteral("번")) &&
                        texts[0].contains(QString::fromUtf8(c.told)) &&
                        texts[0].contains(PressCaption(board->CMD[c.second]->text())))
                << texts.join(u'|').toStdString();
        else
            EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
        kTakeoutGone();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}


// What staff do while a board waits is what they see, and each press held meanwhile acts on
// what was shown chosen when it was pressed, as with no wait: a click and the arrow keys after it
// choose the row, a press after them acts on it; a tick clicked and a command pressed take those
// ticks, and no later command acts on an entry an earlier one took. Each sequence runs twice:
// once inside a wait of the board (the list's reload or the first command's own load, held at the
// server until the sequence has been given), once after the wait ended as the control. Both must
// reach the server with the same commands, once each, on the same orders, in the order pressed.
// Inputs: "c<row>" a click on a row, "t<row>" a click on its tick, "d"/"u" the arrow keys,
// "p<command>" a press; effects "<row>:<what was sent>" by the rows of the first list.
TEST_F(HeldPress, ASequenceHeldInOneWaitActsAsItWouldWithNoWait) {
    enum class Sent { TakeoutStates, WaitingStates, OwnLoads };
    struct SequenceCase {
        const char* name;
        std::function<OrderBoardForm*()> open;
        std::function<void()> unload;
        bool link;
        std::function<void(FakeStore&)> orders;
        int column;          // the cell a click on a row chooses it by
        const char* before;  // ends with the press whose wait the rest comes in
        Wait wait;
        const char* during;
        const char* after;  // input once the wait ended
        Sent sent;
        const char* expected;
    };
    const SequenceCase cases[] = {
        {"takeout: click, Down, 포장픽업; click, Up twice, 준비완료 during the reload after 준비완료", kTakeout, kTakeoutGone,
         false, takeoutAccepted, TakeoutCol::Customer, "c2 p5", Wait::Reload, "c4 d p7 c6 u u p5", "", Sent::TakeoutStates,
         "2:H 5:PU 4:H"},
        {"takeout: two presses on two orders during 포장픽업's own load", kTakeout, kTakeoutGone, false, takeoutAccepted,
         TakeoutCol::Customer, "c1 p7", Wait::Own, "c3 p5 c5 d p7", "", Sent::TakeoutStates, "1:PU 3:H 6:PU"},
        {"takeout: 준비완료 then 포장픽업 on one order during 적용's reload", kTakeout, kTakeoutGone, false, takeoutAccepted,
         TakeoutCol::Customer, "c1 p0", Wait::Reload, "c2 d p5 p7", "", Sent::TakeoutStates, "3:H 3:PU"},
        {"delivery: click, Down twice, 전표출력; click, Up, 영수증 during 적용's reload", kDelivery, kDeliveryGone, false,
         deliveryWaiting, DeliveryCol::Address, "c1 p0", Wait::Reload, "c2 d d p3 c6 u p4", "", Sent::OwnLoads, "4 5"},
        {"link reservation: click, Up, 전표출력; Down twice, 출고증 during 전표출력's own load", kReservation, kReservationGone, true,
         reservationsConfirmed, ReservationCol::Customer, "c1 p3", Wait::Own, "c4 u p3 d d p4", "", Sent::OwnLoads, "1 3 5"},
        {"waiting: tick, 호출; tick, tick, 입장완료 during the reload after 안내", kWaiting, kWaitingGone, false,
         waitingRegistered, WaitingCol::Queue, "t1 p3", Wait::Reload, "t2 p4 t3 t4 p5", "", Sent::WaitingStates,
         "1:안내 2:호출 3:완료 4:완료"},
        {"waiting: a tick taken and set again during 안내's own load", kWaiting, kWaitingGone, false, waitingRegistered,
         WaitingCol::Queue, "t1 t2 p3", Wait::Own, "t3 p4 t1 c5 d p5", "", Sent::WaitingStates,
         "1:안내 2:안내 3:호출 1:완료"},
        {"waiting: a tick set during 적용's reload stays for the press after the wait", kWaiting, kWaitingGone, false,
         waitingRegistered, WaitingCol::Queue, "c1 p0", Wait::Reload, "t3 p4 t5", "p5", Sent::WaitingStates,
         "3:호출 5:완료"},
        {"waiting: a tick set again after a held 호출 took it stays for the press after the wait", kWaiting, kWaitingGone, false,
         waitingRegistered, WaitingCol::Queue, "c1 p0", Wait::Reload, "t3 p4 t3", "p5", Sent::WaitingStates,
         "3:호출 3:완료"},
        {"link takeout: click, Down, 계산완료 during 계산완료's own load", kTakeout, kTakeoutGone, true, takeoutAccepted,
         TakeoutCol::Customer, "c1 p6", Wait::Own, "c3 d p6 u u p6", "", Sent::OwnLoads, "1 4 2"},
        {"link reservation: click, Down, 출고증; Up, 전표출력 during 적용's reload", kReservation, kReservationGone, true,
         reservationsConfirmed, ReservationCol::Customer, "c2 p0", Wait::Reload, "c3 d p4 u p3", "", Sent::OwnLoads, "4 3"},
    };
    TestClock clock(DayClockStart(30));
    clock.setAdvanceOnDelay(true);
    int held = 0, carriedOut = 0, told = 0, elsewhere = 0;
    for (const SequenceCase& c : cases) {
        for (const bool waits : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (waits ? " (held)" : " (no wait)"));
            OrderBoardForm* board = nullptr;
            ASSERT_NO_FATAL_FAILURE(openCase(&clock, c.open, c.link, c.orders, board));
            ASSERT_GE(board->SPR->maxRows(), 6);
            QStringList rows{QString()};
            for (int r = 1; r <= board->SPR->maxRows(); ++r) rows << board->SPR->text(1, r);
            const OwnOrderRoad& own = board->kind().own;
            const QStringList spooledBefore = spooled();
            const size_t from = server.requests().size();
            int presses = 0, heldHere = 0;
            const auto give = [&](const char* inputs, bool settle) {
                for (const QString& input : QString::fromUtf8(inputs).split(u' ', Qt::SkipEmptyParts)) {
                    const int n = input.mid(1).toInt();
                    switch (input.at(0).unicode()) {
                    case 'c': ClickGridCellThroughWindow(board->SPR, c.column, n); break;
                    case 't': ClickGridCellThroughWindow(board->SPR, WaitingCol::Tick, n); break;
                    case 'd': QTest::keyClick(board->SPR, Qt::Key_Down); break;
                    case 'u': QTest::keyClick(board->SPR, Qt::Key_Up); break;
                    case 'p':
                        ClickThroughWindow(board->CMD[n]);
                        ++presses;
                        break;
                    default: ADD_FAILURE() << input.toStdString();
                    }
                    if (settle) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
                }
            };
            bool during = false;
            if (waits) {
                const std::string path = c.wait == Wait::Own ? own.detailPath.toStdString() : board->kind().listPath.toStdString();
                DuringRequest(server, path, [&] {
                    during = true;
                    presses = 0;
                    give(c.during, false);
                    heldHere = presses;
                });
            }
            give(c.before, true);
            if (waits) {
                ASSERT_TRUE(during);
                CarryOutHeldInput();
            } else {
                give(c.during, true);
            }
            give(c.after, true);
            ASSERT_TRUE(PumpUntil([&] { return !UserRequestScope::isBlocked(board) && !HeldInput::anyHolding() && !board->loading(); }));

            QStringList expected;
            for (const QString& effect : QString::fromUtf8(c.expected).split(u' ')) {
                const QStringList parts = effect.split(u':');
                expected << rows.value(parts[0].toInt()) + (parts.size() > 1 ? u':' + parts[1] : QString());
            }
            QStringList acted;
            const auto pairs = [&](const std::string& path, const std::string& what) {
                const QStringList numbers = sentSince(path, "zzimnum", from), words = sentSince(path, what, from);
                for (qsizetype i = 0; i < numbers.size(); ++i) acted << numbers[i] + u':' + words.value(i);
            };
            switch (c.sent) {
            case Sent::TakeoutStates: pairs("/Admin/TOstatechangeYN.php", "YNt"); break;
            case Sent::WaitingStates: pairs("/Admin/waitstatechange.php", "msgt"); break;
            case Sent::OwnLoads: {
                // Each press loads its order once, and prints it or hands it over.
                acted = sentSince(own.detailPath.toStdString(), own.numberKey.toStdString(), from);
                acted.erase(std::unique(acted.begin(), acted.end()), acted.end());
                int made = int(spooled().size() - spooledBefore.size()) + takeHandoffs();
                // The queued hand-offs go one at a time, each file taken as it comes.
                for (int turn = 0; turn < 20 && QueuedLinkCommands() > 0; ++turn) {
                    clock.advanceMs(kLinkCommandSpacingMs);
                    SendDueLinkCommands();
                    made += takeHandoffs();
                }
                EXPECT_EQ(made, int(expected.size()));
                break;
            }
            }
            EXPECT_EQ(acted, expected) << acted.join(u' ').toStdString();
            const QStringList texts = boxes.box.texts();
            EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
            if (waits) {
                held += heldHere;
                if (acted == expected && texts.isEmpty()) carriedOut += heldHere;
                for (const QString& a : acted) elsewhere += expected.contains(a) ? 0 : 1;
                told += int(texts.size());
            }
            c.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    std::cout << "[ held presses ] " << held << " presses held in sequences: " << carriedOut
              << " carried out as with no wait, " << told << " told in a box, " << elsewhere << " sent elsewhere" << std::endl;
    EXPECT_EQ(carriedOut, held);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_TRUE(server.violations().empty());
}

// A detail window that waits (a command's write, its order's load) holds what staff press
// meanwhile and carries it out once the wait ended, as a click of that button on the order as the
// window showed it then: a field edit sends what staff chose, however the wait's reload filled the
// boxes; a state command goes from where the window's own command left the order, and one the
// order has passed since (the same command pressed again) is told, not sent. One row per window.
TEST_F(HeldPress, APressMadeWhileADetailWindowWaitsIsCarriedOutOnceOrTold) {
    struct DetailCase {
        const char* name;
        // Opens the window on its order, settled, and readies what the presses send.
        std::function<QWidget*()> open;
        std::function<QAbstractButton*(QWidget*)> first;  // null: the window's own load is the wait
        std::string waitPath;
        std::function<QAbstractButton*(QWidget*)> pressed;
        std::string sentPath;  // what the held press sends
        std::string sentKey;
        std::function<QString(QWidget*)> sentValue;  // what it sends for it, read when pressed ("" none)
        QString toldNumber;                          // a box names the order ("" none: it is sent once)
    };
    QList<QPointer<QWidget>> windows;
    const auto detail = [&windows](auto* d, qint32 num) -> QWidget* {
        d->g_MemberID = num;
        d->m_FirstActivated = true;
        d->show();
        d->Form_Activate();
        windows << d;
        return Settled(d);
    };
    QString where;
    const DetailCase cases[] = {
        {"takeout detail: 포장여부수정 pressed while 결제방법수정 saves",
         [&] {
             auto* d = static_cast<frm포장_수정*>(detail(new frm포장_수정, 1003));
             d->cob결제->setCurrentIndex(d->cob결제->currentIndex() == 1 ? 0 : 1);
             d->cob유형->setCurrentIndex(d->cob유형->currentIndex() == 1 ? 0 : 1);
             where = TakeoutPlaceWord(d->cob유형->currentIndex());
             return d;
         },
         [](QWidget* w) { return static_cast<frm포장_수정*>(w)->Command11; }, "/Admin/toeditpay.php",
         [](QWidget* w) { return static_cast<frm포장_수정*>(w)->Command12; }, "/Admin/toeditwhere.php", "wheret",
         [&](QWidget*) { return where; }, {}},
        {"delivery detail: 배달수락 pressed again while 배달수락 sends",
         [&] { return detail(new frm배달_수정, 2001); },
         [](QWidget* w) { return static_cast<frm배달_수정*>(w)->cmd배달수락; }, "/Admin/deliverystatechangeYN.php",
         [](QWidget* w) { return static_cast<frm배달_수정*>(w)->cmd배달수락; }, "/Admin/deliverystatechangeYN.php", {},
         {}, QStringLiteral("2001")},
        {"reservation detail: 좌석 수정 pressed while 고객명 saves",
         [&] {
             auto* d = static_cast<frm예약_수정*>(detail(new frm예약_수정, 2002));
             d->txt고객명->setText(QStringLiteral("새이름"));
             d->Text1->setText(QStringLiteral("A-3"));
             return d;
         },
         [](QWidget* w) { return static_cast<frm예약_수정*>(w)->Command11; }, "/Admin/zzimedit.php",
         [](QWidget* w) { return static_cast<frm예약_수정*>(w)->Command2; }, "/Admin/zzimedittable.php", "table",
         [](QWidget*) { return QStringLiteral("A-3"); }, {}},
        {"waiting detail: 호출 pressed while 안내 sends (from where 안내 left the entry)",
         [&] { return detail(new frm웨이팅_수정, 501); },
         [](QWidget* w) { return static_cast<frm웨이팅_수정*>(w)->cmd안내; }, "/Admin/waitstatechange.php",
         [](QWidget* w) { return static_cast<frm웨이팅_수정*>(w)->Command9; }, "/Admin/waitstatechange.php", "msgt",
         [](QWidget*) { return QStringLiteral("호출"); }, {}},
        {"waiting edit: 수정 pressed while the entry loads",
         [&] {
             auto* e = new frm웨이팅_수정2;
             e->g_MemberID = 501;
             e->m_FirstActivated = true;
             windows << e;
             return e;
         },
         {}, "/Admin/WaittingLoad.php", [](QWidget* w) { return static_cast<frm웨이팅_수정2*>(w)->CMD[1]; },
         "/vbPHP/Waittingorderedit.php", {}, {}, {}},
    };
    int tried = 0, carriedOut = 0, told = 0;
    for (const DetailCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.open();
        boxes.box.reset();
        const int before = server.requestCount(c.sentPath);
        bool during = false;
        DuringRequest(server, c.waitPath, [&] {
            during = true;
            QTest::mouseClick(c.pressed(window), Qt::LeftButton);
        });
        if (c.first)
            QTest::mouseClick(c.first(window), Qt::LeftButton);
        else
            window->show();
        ASSERT_TRUE(PumpUntil([&] { return during && !UserRequestScope::isBlocked(window) && !HeldInput::anyHolding(); }));
        ++tried;
        // The first press and the held one alike go to one path in the two state commands' rows.
        const int sent = server.requestCount(c.sentPath) - before - (c.sentPath == c.waitPath ? 1 : 0);
        const QStringList texts = boxes.box.texts();
        if (c.toldNumber.isEmpty()) {
            EXPECT_EQ(sent, 1) << texts.join(u'|').toStdString();
            if (!c.sentKey.empty()) {
                EXPECT_EQ(QString::fromStdString(last(c.sentPath).field(c.sentKey)), c.sentValue(window));
            }
            carriedOut += sent == 1 ? 1 : 0;
        } else {
            EXPECT_EQ(sent, 0);
            // The box names the order and the command pressed.
            const QString command = PressCaption(c.pressed(window)->text());
            const bool named = std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
                return t.contains(QStringLiteral(" %1번").arg(c.toldNumber)) && t.contains(command);
            });
            EXPECT_TRUE(named) << texts.join(u'|').toStdString();
            told += named ? 1 : 0;
        }
    }
    for (const QPointer<QWidget>& w : windows) delete w.data();
    std::cout << "[ held presses ] " << tried << " presses made while a detail window waited: " << carriedOut
              << " carried out once, " << told << " told in a box" << std::endl;
    EXPECT_EQ(carriedOut + told, tried);
    EXPECT_TRUE(server.violations().empty());
}

// A detail window's press held behind the window's own command goes from where that command left
// the order (준비 완료, then 포장 픽업 pressed during its state change: both go), as the window's own
// move is no move made elsewhere; a move made elsewhere after it (the order cancelled once the
// window showed it 준비) is still refused and told, as is the same command pressed twice.
TEST_F(HeldPress, ADetailWindowsPressHeldBehindItsOwnCommandGoesFromWhereThatLeftTheOrder) {
    struct Case {
        const char* name;
        QPushButton* frm포장_수정::*second;
        bool cancelledAfterReload;  // another device cancels the order once the window reloaded it
        QStringList sent;           // the states sent, in turn
        QString told;               // the state a box names ("": none)
    };
    const Case cases[] = {
        {"준비 완료 then 포장 픽업", &frm포장_수정::cmd포장픽업, false, {QStringLiteral("H"), QStringLiteral("PU")}, {}},
        {"준비 완료 then 포장 픽업, cancelled elsewhere after the reload", &frm포장_수정::cmd포장픽업, true,
         {QStringLiteral("H")}, QStringLiteral("취소")},
        {"준비 완료 twice", &frm포장_수정::cmd준비완료, false, {QStringLiteral("H")}, QStringLiteral("준비")},
    };
    const std::string load = TakeoutBoardKind().own.detailPath.toStdString();
    int tried = 0, carriedOut = 0, told = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.withStore(takeoutAccepted);
        int num = 1004;  // in 접수 once the store is set
        auto* d = new frm포장_수정;
        d->g_MemberID = num;
        d->m_FirstActivated = true;
        d->show();
        d->Form_Activate();
        Settled(d);
        ASSERT_TRUE(d->cmd준비완료->isVisible() && d->cmd포장픽업->isEnabled());
        boxes.box.reset();
        const size_t from = server.requests().size();
        bool during = false;
        DuringRequest(server, "/Admin/TOstatechangeYN.php", [&] {
            during = true;
            QTest::mouseClick(d->*c.second, Qt::LeftButton);
            if (!c.cancelledAfterReload) return;
            // The window's reload after its command passes; the held press's own check waits
            // while another device cancels the order.
            const int loads = server.requestCount(load);
            server.holdPath(load, true, 1);
            WhenReady([&server = server, &load, loads] { return server.requestCount(load) > loads + 1; },
                      [&server = server, &load, num] {
                          server.withStore([num](FakeStore& s) {
                              for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                                  if (o.num == num) o.state = "취소";
                          });
                          server.holdPath(load, false);
                      });
        });
        QTest::mouseClick(d->cmd준비완료, Qt::LeftButton);
        ASSERT_TRUE(PumpUntil([&] { return during && !UserRequestScope::isBlocked(d) && !HeldInput::anyHolding(); }));
        ++tried;
        EXPECT_EQ(sentSince("/Admin/TOstatechangeYN.php", "zzimnum", from), QStringList(c.sent.size(), QString::number(num)));
        const QStringList sent = sentSince("/Admin/TOstatechangeYN.php", "YNt", from);
        EXPECT_EQ(sent, c.sent);
        const QStringList texts = boxes.box.texts();
        if (c.told.isEmpty()) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
            carriedOut += sent == c.sent ? 1 : 0;
        } else {
            const QString caption = PressCaption((d->*c.second)->text());
            const bool named = texts.size() == 1 && texts[0].contains(QStringLiteral(" %1번").arg(num)) &&
                               texts[0].contains(caption) && texts[0].contains(QStringLiteral("이미 ") + c.told);
            EXPECT_TRUE(named) << texts.join(u'|').toStdString();
            told += named ? 1 : 0;
        }
        delete d;
    }
    std::cout << "[ held presses ] " << tried << " presses held behind a detail window's own command: " << carriedOut
              << " carried out from where it left the order, " << told << " told in a box" << std::endl;
    EXPECT_EQ(carriedOut + told, tried);
    EXPECT_TRUE(server.violations().empty());
}

// A button of a detail window of kind W.
template <class W, QPushButton* W::*B>
QAbstractButton* buttonOf(OrderDetailForm* d) {
    return static_cast<W*>(d)->*B;
}

// Another device's change to one order of a kind's store.
template <class Order>
std::function<void(FakeStore&)> changeOrder(std::vector<Order>& (*orders)(FakeStore&), long long num,
                                            std::function<void(Order&)> change) {
    return [orders, num, change](FakeStore& s) {
        for (Order& o : orders(s))
            if (o.num == num) change(o);
    };
}
std::vector<TakeoutFakeOrder>& takeoutOrders(FakeStore& s) { return TakeoutFake(s).orders; }
std::vector<DeliveryFakeOrder>& deliveryOrders(FakeStore& s) { return DeliveryFake(s).orders; }
std::vector<ReservationFakeRecord>& reservations(FakeStore& s) { return ReservationFake(s).reservations; }

// A detail window's own command is known by what it should leave. Another device moves the order
// between the window's write and the reload after it (its state set back, a field the held press
// sends back set otherwise): the reload is no longer what the window's command left, so the press
// held behind it sends nothing, and a box names the button and the order. A state command and a
// field edit, on two kinds of window each.
TEST_F(HeldPress, AMoveMadeElsewhereBeforeADetailWindowsReloadRefusesThePressHeldBehindItsCommand) {
    struct Case {
        const char* name;
        std::function<OrderDetailForm*()> open;  // the window on its order, settled, boxes readied
        QAbstractButton* (*first)(OrderDetailForm*);
        std::string firstPath;
        QAbstractButton* (*held)(OrderDetailForm*);
        std::string heldPath;
        const BoardKind& kind;                       // whose road the window reloads its order by
        std::function<void(FakeStore&)> elsewhere;  // what another device does before that reload
        QString told;                                // what the box says moved
    };
    // The window on its order, settled, with what staff chose in its boxes.
    const auto opened = []<class W>(W* d, qint32 num, const auto& choose) {
        d->g_MemberID = num;
        d->m_FirstActivated = true;
        d->setProperty("num", num);
        d->show();
        d->Form_Activate();
        Settled(d);
        choose(d);
        return static_cast<OrderDetailForm*>(d);
    };
    const Case cases[] = {
        {"takeout: 포장픽업 held behind 준비완료, set back to 접수 elsewhere", [&] { return opened(new frm포장_수정, 1004, [](auto*) {}); },
         buttonOf<frm포장_수정, &frm포장_수정::cmd준비완료>, "/Admin/TOstatechangeYN.php",
         buttonOf<frm포장_수정, &frm포장_수정::cmd포장픽업>, "/Admin/TOstatechangeYN.php", TakeoutBoardKind(),
         changeOrder<TakeoutFakeOrder>(takeoutOrders, 1004, [](TakeoutFakeOrder& o) { o.state = "접수"; }),
         QStringLiteral("접수")},
        {"takeout: 결제방법 held behind the 매장 save, 기타 set elsewhere",
         [&] {
             return opened(new frm포장_수정, 1003, [](frm포장_수정* d) {
                 d->cob유형->setCurrentIndex(1);
                 d->cob결제->setCurrentIndex(0);
             });
         },
         buttonOf<frm포장_수정, &frm포장_수정::Command12>, "/Admin/toeditwhere.php",
         buttonOf<frm포장_수정, &frm포장_수정::Command11>, "/Admin/toeditpay.php", TakeoutBoardKind(),
         changeOrder<TakeoutFakeOrder>(takeoutOrders, 1003, [](TakeoutFakeOrder& o) { o.fields["pay"] = "2"; }),
         QStringLiteral("결제방법")},
        {"delivery: 완료 held behind 출발, set back to 수락 elsewhere",
         [&] {
             return opened(new frm배달_수정, 2003, [](frm배달_수정* d) { d->chk배달출발완료->setChecked(false); });
         },
         buttonOf<frm배달_수정, &frm배달_수정::cmd배달출발>, "/Admin/deliverystatechangeYN.php",
         buttonOf<frm배달_수정, &frm배달_수정::cmd배달완료>, "/Admin/deliverystatechangeYN.php", DeliveryBoardKind(),
         changeOrder<DeliveryFakeOrder>(deliveryOrders, 2003, [](DeliveryFakeOrder& o) { o.state = "수락"; }),
         QStringLiteral("수락")},
        {"reservation: 좌석 held behind the 고객명 save, another seat set elsewhere",
         [&] {
             return opened(new frm예약_수정, 2002, [](frm예약_수정* d) {
                 d->txt고객명->setText(QStringLiteral("새이름"));
                 d->Text1->setText(QStringLiteral("A-3"));
             });
         },
         buttonOf<frm예약_수정, &frm예약_수정::Command11>, "/Admin/zzimedit.php",
         buttonOf<frm예약_수정, &frm예약_수정::Command2>, "/Admin/zzimedittable.php", ReservationBoardKind(),
         changeOrder<ReservationFakeRecord>(reservations, 2002, [](ReservationFakeRecord& r) { r.fields["table"] = "B-9"; }),
         QStringLiteral("좌석")},
    };
    int tried = 0, told = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.withStore(takeoutAccepted);
        OrderDetailForm* d = c.open();
        const qint32 num = d->property("num").toInt();
        boxes.box.reset();
        const int before = server.requestCount(c.heldPath);
        bool during = false;
        DuringRequest(server, c.firstPath, [&] {
            during = true;
            server.changeBeforeNext(c.kind.own.detailPath.toStdString(), c.elsewhere);
            QTest::mouseClick(c.held(d), Qt::LeftButton);
        });
        QTest::mouseClick(c.first(d), Qt::LeftButton);
        ASSERT_TRUE(PumpUntil([&] { return during && !UserRequestScope::isBlocked(d) && !HeldInput::anyHolding(); }));
        ++tried;
        // Only the window's own command went.
        const int sent = server.requestCount(c.heldPath) - before - (c.heldPath == c.firstPath ? 1 : 0);
        EXPECT_EQ(sent, 0);
        const QStringList texts = boxes.box.texts();
        const QString caption = PressCaption(c.held(d)->text());
        const bool named = texts.size() == 1 && texts[0].contains(caption) &&
                           texts[0].contains(QStringLiteral(" %1번").arg(num)) && texts[0].contains(c.told);
        EXPECT_TRUE(named) << texts.join(u'|').toStdString();
        told += named && sent == 0 ? 1 : 0;
        delete d;
    }
    std::cout << "[ held presses ] " << tried << " presses held behind a detail window's own command, the order moved elsewhere "
              << "before its reload: " << told << " told in a box, nothing sent" << std::endl;
    EXPECT_EQ(told, tried);
    EXPECT_TRUE(server.violations().empty());
}

}  // namespace held_press_test
