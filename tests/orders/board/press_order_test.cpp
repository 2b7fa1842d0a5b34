// A press acts on the order selected when staff pressed it. In link mode the boards' 계산완료 and
// print commands load the order and hand it to the POS program; clicks on other rows come in a
// burst with the press (handled before the press runs, the grid moving its selection as the mouse
// goes down) or while the press's own load waits at the server (held back by its request): the
// order handed over is the one pressed for, the click's order is selected afterwards. A press
// held back by the request is carried out once the wait ended, on the order selected when it was
// pressed, and the click after it only then: nothing runs out of turn.
#include "common/clock.h"
#include "common/cp949.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_reservation_detail.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"
#include "orders/board/pos_handoff.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "state/link_mode.h"
#include "support/board_folder.h"
#include "support/during_request.h"
#include "support/grid_mouse.h"
#include "support/held_turns.h"
#include "support/link_partner.h"
#include "support/recording_message_box.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

namespace press_order_test {

class QuietPressRaiser : public WindowRaiser {
public:
    bool raise(const QString&) override { return true; }
};

// A board's command that loads its order and hands it over.
struct PressCase {
    const char* name;
    std::function<OrderBoardForm*()> open;
    std::function<void()> unload;
    std::function<void(FakeStore&)> rows;  // twelve orders the command takes
    int command;
    int plainColumn;  // a cell whose click only selects
    PosBoard kind;
    std::string detailPath;
    std::string numberKey;
    const char* folder;  // where its hand-off file lands
    std::function<QString(FakeStore&, int)> reply;
};

template <class Records, class Fill>
void twelveOf(Records& records, int first, Fill fill) {
    const auto model = records.front();
    records.clear();
    for (int num = first; num < first + 12; ++num) {
        records.push_back(model);
        records.back().num = num;
        fill(records.back());
    }
}

// Twelve accepted takeout orders; paid here, at the counter, 계산완료 and 포장픽업 hand them over.
void TakeoutAccepted(FakeStore& s) {
    twelveOf(TakeoutFake(s).orders, 1101, [](TakeoutFakeOrder& o) {
        o.state = "접수";
        o.fields["serialnumber"] = "T" + std::to_string(o.num);
    });
}
void TakeoutAcceptedPaidHere(FakeStore& s) {
    TakeoutAccepted(s);
    for (TakeoutFakeOrder& o : TakeoutFake(s).orders) {
        o.fields["pay"] = "1";
        o.fields["where"] = "";
    }
}

QString TakeoutReply(FakeStore& s, int num) {
    return QStringLiteral("성공") +
           QString::fromStdString(TakeoutFakeDetail(*FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(num))));
}

const PressCase kPresses[] = {
    {"takeout 계산완료", [] { return static_cast<OrderBoardForm*>(Form<frm포장>()); }, [] { UnloadForm<frm포장>(); },
     TakeoutAcceptedPaidHere,
     6, TakeoutCol::Customer, PosBoard::Takeout, "/Admin/TOstateload.php", "TONum", "LINK",
     TakeoutReply},
    {"takeout 전표출력", [] { return static_cast<OrderBoardForm*>(Form<frm포장>()); }, [] { UnloadForm<frm포장>(); },
     TakeoutAccepted,
     11, TakeoutCol::Customer, PosBoard::Takeout, "/Admin/TOstateload.php", "TONum", "Print",
     TakeoutReply},
    {"takeout 출고증", [] { return static_cast<OrderBoardForm*>(Form<frm포장>()); }, [] { UnloadForm<frm포장>(); },
     TakeoutAccepted,
     12, TakeoutCol::Customer, PosBoard::Takeout, "/Admin/TOstateload.php", "TONum", "Print", TakeoutReply},
    {"takeout 포장픽업", [] { return static_cast<OrderBoardForm*>(Form<frm포장>()); }, [] { UnloadForm<frm포장>(); },
     TakeoutAcceptedPaidHere,
     7, TakeoutCol::Customer, PosBoard::Takeout, "/Admin/TOstateload.php", "TONum", "LINK", TakeoutReply},
    {"delivery 전표출력", [] { return static_cast<OrderBoardForm*>(Form<frm배달>()); }, [] { UnloadForm<frm배달>(); },
     [](FakeStore& s) { twelveOf(DeliveryFake(s).orders, 2101, [](DeliveryFakeOrder& o) { o.state = "대기"; }); }, 3,
     DeliveryCol::Address, PosBoard::Delivery, "/Admin/deliveryorderload.php", "deliverynum", "Print",
     [](FakeStore& s, int num) { return QString::fromStdString(DeliveryFakeDetail(s, std::to_string(num))); }},
    {"reservation 전표출력", [] { return static_cast<OrderBoardForm*>(Form<frm예약>()); }, [] { UnloadForm<frm예약>(); },
     [](FakeStore& s) { twelveOf(ReservationFake(s).reservations, 2101, [](ReservationFakeRecord& r) { r.state = "S"; }); },
     3, ReservationCol::Customer, PosBoard::Reservation, "/Admin/zzimstateload.php", "zzimnum", "Print",
     [](FakeStore& s, int num) { return QStringLiteral("성공") + QString::fromStdString(ReservationFakeDetailText(s, num)); }},
};

// How the other clicks come with the press.
enum class Burst {
    InOnePass,          // click A; press and click B in one pass, before the press runs
    DuringItsLoad,      // click A, press; B clicked while the press's load waits at the server
    PressAgainThenRow,  // click A, press; while its load waits, the press again and then B
};
const char* BurstName(Burst b) {
    switch (b) {
    case Burst::InOnePass: return "a click, then the press and a click in one pass";
    case Burst::DuringItsLoad: return "a click while the press's load waits";
    case Burst::PressAgainThenRow: return "the press again and a click while its load waits";
    }
    return "";
}

class PressOrder : public LinkBoardFolder {
protected:
    PressOrder() : LinkBoardFolder("press", &raiser) {}
    void SetUp() override {
        LinkBoardFolder::SetUp();
        linkMode();
        refreshOn = false;
    }
    void TearDown() override {
        for (const PressCase& c : kPresses) c.unload();
        LinkBoardFolder::TearDown();
    }
    // The hand-off files written since the last look, taken away.
    QList<QByteArray> takeHandoffs(const char* folder) {
        QList<QByteArray> taken;
        for (const QString& f : files(folder)) {
            taken << FileBytes(path(QString::fromLatin1(folder) + u'/' + f));
            QFile::remove(path(QString::fromLatin1(folder) + u'/' + f));
        }
        return taken;
    }
    // The orders the path was asked for since request `from`.
    QStringList loadedSince(const std::string& detailPath, const std::string& key, size_t from) const {
        QStringList loaded;
        const std::vector<FakeRequest> requests = server.requests();
        for (size_t i = from; i < requests.size(); ++i)
            if (requests[i].path == detailPath) loaded << QString::fromStdString(requests[i].field(key));
        return loaded;
    }
    static QString orderAt(OrderBoardForm* board, int row) { return board->SPR->text(1, row); }
    static QString selected(OrderBoardForm* board) {
        const int row = board->commandRow();
        return row ? board->SPR->text(1, row) : QString();
    }

    QuietPressRaiser raiser;
    ScopedMessageBox boxes;
};

TEST_F(PressOrder, APressActsOnTheOrderSelectedWhenItWasPressed) {
    TestClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
    clock.setAdvanceOnDelay(true);
    int presses = 0;
    for (const PressCase& c : kPresses) {
        OrderBoardForm* board = c.open();
        board->resize(1022, 654);
        board->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(board));
        for (const Burst burst : {Burst::InOnePass, Burst::DuringItsLoad, Burst::PressAgainThenRow}) {
            SCOPED_TRACE(std::string(c.name) + ", " + BurstName(burst));
            // The orders as the command takes them, whatever the burst before did to them.
            server.withStore(c.rows);
            ASSERT_TRUE(board->forceLoad(0));
            ASSERT_GE(board->SPR->maxRows(), 8);
            // The partner has read whatever went before.
            clock.advanceMs(kLinkCommandSpacingMs);
            LetQueuedLinkCommandsGo();
            takeHandoffs(c.folder);
            boxes.box.reset();
            board->SPR->setActiveRow(1);
            board->버튼_활성화();
            const QString a = orderAt(board, 3);
            const QString b = orderAt(board, 8);
            ASSERT_NE(a, b);
            const size_t from = server.requests().size();
            // A chosen first; its click has run.
            ClickGridCellThroughWindow(board->SPR, c.plainColumn, 3);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            ASSERT_EQ(selected(board), a);
            ASSERT_TRUE(board->CMD[c.command]->isEnabled());
            if (burst == Burst::InOnePass) {
                // The press and the click on B come together: the grid selects B as the mouse goes
                // down, before the press runs.
                ClickThroughWindow(board->CMD[c.command]);
                ClickGridCellThroughWindow(board->SPR, c.plainColumn, 8);
                ASSERT_EQ(selected(board), b);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            } else {
                bool ran = false;
                DuringRequest(server, c.detailPath, [&] {
                    ran = true;
                    if (burst == Burst::PressAgainThenRow) ClickThroughWindow(board->CMD[c.command]);
                    ClickGridCellThroughWindow(board->SPR, c.plainColumn, 8);
                });
                ClickThroughWindow(board->CMD[c.command]);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
                ASSERT_TRUE(ran);
            }
            CarryOutHeldInput();
            ++presses;
            ASSERT_FALSE(board->loading());
            LetQueuedLinkCommandsGo();
            // Every load of the command (its check, and after a change the order handed over) is a's.
            const QStringList loaded = loadedSince(c.detailPath, c.numberKey, from);
            EXPECT_FALSE(loaded.isEmpty());
            EXPECT_EQ(loaded.count(a), loaded.size()) << loaded.join(u' ').toStdString();
            // A state change that goes first (포장픽업) goes for a alone.
            const QStringList changed = loadedSince("/Admin/TOstatechangeYN.php", "zzimnum", from);
            EXPECT_EQ(changed.count(a), changed.size()) << changed.join(u' ').toStdString();
            EXPECT_EQ(changed.size(), c.command == 7 ? 1 : 0);
            QString whole;
            server.withStore([&](FakeStore& s) { whole = c.reply(s, a.toInt()); });
            const QList<QByteArray> handed = takeHandoffs(c.folder);
            const QStringList told = boxes.box.texts();
            // The press made again during the wait is carried out once more on a, or staff are told
            // why it was not (a's hand-off still on its way, a already picked up).
            ASSERT_EQ(handed.size() + told.size(), burst == Burst::PressAgainThenRow ? 2 : 1) << told.join(u'|').toStdString();
            ASSERT_GE(handed.size(), 1);
            for (const QByteArray& file : handed)
                EXPECT_EQ(file, ToCp949(PosHandoffFile(c.kind, whole, a.toInt()) + QStringLiteral("\r\n")));
            for (const QString& text : told) EXPECT_TRUE(text.contains(QStringLiteral(" %1번").arg(a))) << text.toStdString();
            // The click after the presses is the selection now.
            EXPECT_EQ(selected(board), b);
        }
        c.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(presses, 18);
    EXPECT_TRUE(server.violations().empty());
}

}  // namespace press_order_test
