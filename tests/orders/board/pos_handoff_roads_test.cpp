// Every road by which the takeout, delivery and reservation boards hand an order to the POS
// program in link mode, each with the order's load cut, lost and answered with status 500: no
// hand-off file, no link command, staff told, and the command works again; with a whole load the
// file holds the whole reply. The roads: the boards' print commands, the takeout board's paid
// and picked-up state changes, and the detail dialogs closed after a state that hands over. A
// state change that went through cannot be asked for again (an acceptance, a pick-up, a paid
// order's completion, a visit): it is sent once, and after a load that was not whole the board
// loads the order itself and hands that load over once; only when that load is cut too does
// nothing go, and staff are sent to the print commands, never back to the change. A reply that
// stops just before the menu field is no order without lines, however often it comes: loads cut
// so hand over nothing, and the whole load after them hands the whole order over once.
#include "common/clock.h"
#include "catalogue/order_text.h"
#include "common/cp949.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_reservation_detail.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"
#include "orders/board/pos_handoff.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "state/link_mode.h"
#include "support/board_folder.h"
#include "support/link_partner.h"
#include "support/during_request.h"
#include "support/grid_mouse.h"
#include "support/recording_message_box.h"
#include "support/when_ready.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace pos_handoff_roads_test {

// How the order's load for the hand-off came.
enum class Load { Cut, CutTwice, Lost, Failed, NoMenuOnce, NoMenuAlways, Whole };
const char* LoadName(Load load) {
    switch (load) {
    case Load::Cut: return "cut";
    case Load::CutTwice: return "cut, and the board's own load too";
    case Load::Lost: return "lost";
    case Load::Failed: return "status 500";
    case Load::NoMenuOnce: return "cut just before its menu, and the next whole";
    case Load::NoMenuAlways: return "cut just before its menu, every time";
    case Load::Whole: return "whole";
    }
    return "";
}

// The POS window is "raised" without a window manager.
class QuietRaiser : public WindowRaiser {
public:
    bool raise(const QString&) override { return true; }
};

struct Road {
    const char* name;
    int order;
    std::function<void(FakeStore&)> setup;  // the order as the road needs it
    int command;                            // the board's command; 1 opens the detail dialog
    const char* button;                     // the dialog's button pressed then
    bool kitchenSheet;                      // the automatic kitchen sheet is on
    QString file;                           // "LINK/Z3.ZZ", or the print folder's extension
    int map;
    QString partner;                        // what the partner reads in that channel
    // The state change the road sends before its hand-off (its YNt), exactly once; none for a
    // road that hands over without one.
    const char* change = nullptr;
    const char* tick = nullptr;  // a check box of the dialog ticked before its button
    bool odbc = false;           // the POS program keeps the customers (g_OdbcCustomer)
};

class PosHandoffRoads : public LinkBoardFolder {
protected:
    PosHandoffRoads() : LinkBoardFolder("roads", &raiser) {}
    void SetUp() override {
        LinkBoardFolder::SetUp();
        linkMode();
    }
    void TearDown() override {
        UnloadForm<frm포장>();
        UnloadForm<frm포장_수정>();
        UnloadForm<frm배달>();
        UnloadForm<frm예약>();
        UnloadForm<frm예약_수정>();
        LinkBoardFolder::TearDown();
    }

    void clearHandoffs() {
        for (const char* folder : {"LINK", "Print"})
            for (const QString& f : files(folder)) QFile::remove(path(QString::fromLatin1(folder) + u'/' + f));
        WriteLinkCommand(0, 0);
        WriteLinkCommand(1, 0);
        boxes.box.reset();
    }
    // The order as `setup` leaves it on the server, loaded into the board and selected, with no
    // hand-off left from before. False when the board does not list it.
    bool selectOrder(OrderBoardForm* board, const std::function<void(FakeStore&)>& setup, int order) {
        server.withStore(setup);
        board->forceLoad(0);
        const int row = board->SPR->findRow(1, QString::number(order));
        if (row <= 0) return false;
        board->SPR->setActiveRow(row);
        board->버튼_활성화();
        clearHandoffs();
        return true;
    }
    // The order's detail load as the road meets it; `beforeMenu` is what stands just before the
    // menu field in the order's whole reply. `checks`: the loads between the road's first and the
    // board's own (a dialog's command loads the order at its press), cut alike where both are.
    void arm(const std::string& detailPath, Load load, const std::string& beforeMenu, int checks = 0) {
        switch (load) {
        case Load::NoMenuOnce: server.cutRepliesAfter(detailPath, 1, beforeMenu, -1); break;
        case Load::NoMenuAlways: server.cutRepliesAfter(detailPath, -1, beforeMenu, -1); break;
        case Load::Cut: server.cutRepliesAfter(detailPath, 1, "</menuliner>", 1); break;
        case Load::CutTwice: server.cutRepliesAfter(detailPath, 2 + checks, "</menuliner>", 1); break;
        case Load::Lost: server.loseReplies(detailPath, 1); break;
        case Load::Failed: server.loseReplies(detailPath, 1, 500, "oops"); break;
        case Load::Whole: break;
        }
    }
    // Presses the dialog's button once its load has ended; a dialog whose load failed has it
    // off, and staff close the dialog (as they do without a button).
    void pressInDialog(const char* button, const std::string& detailPath, const char* tick = nullptr) {
        const int before = server.requestCount(detailPath);
        WhenReady(
            [this, before, detailPath] {
                auto* d = dynamic_cast<OrderDetailForm*>(QApplication::activeModalWidget());
                return d && d->loadAnswered() && server.requestCount(detailPath) > before && !d->picWait->isVisible() &&
                       !UserRequestScope::isBlocked(d);
            },
            [button, tick] {
                auto* d = static_cast<OrderDetailForm*>(QApplication::activeModalWidget());
                if (!button) {
                    QTest::mouseClick(d->lblTerminate, Qt::LeftButton);
                    return;
                }
                QPushButton* b = d->findChild<QPushButton*>(QString::fromUtf8(button));
                ASSERT_NE(b, nullptr) << button;
                if (tick) {
                    auto* box = d->findChild<QCheckBox*>(QString::fromUtf8(tick));
                    ASSERT_NE(box, nullptr) << tick;
                    box->setChecked(true);
                }
                if (b->isEnabled() && b->isVisible())
                    QTest::mouseClick(b, Qt::LeftButton);
                else
                    QTest::mouseClick(d->lblTerminate, Qt::LeftButton);
            });
    }
    // The requests to the board's state path since request `from` that sent this state for the order.
    int changesSent(const std::string& statePath, const Road& road, size_t from) {
        const std::vector<FakeRequest> requests = server.requests();
        int sent = 0;
        for (size_t i = from; i < requests.size(); ++i)
            if (const FakeRequest& r = requests[i]; r.path == statePath && r.field("YNt") == road.change)
                for (const char* key : {"zzimnum", "deliverynum", "TONum", "tonum"})
                    if (r.has(key) && r.field(key) == std::to_string(road.order)) ++sent;
        return sent;
    }
    // Runs every road of a board with each kind of load; `reply` gives the order's detail reply
    // as the server sends it now.
    void walk(OrderBoardForm* board, PosBoard kind, const std::string& detailPath, const std::string& statePath,
              const std::vector<Road>& roads, const std::function<QString(FakeStore&, int)>& reply) {
        board->resize(1022, 654);
        board->show();
        TestClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
        clock.setAdvanceOnDelay(true);
        for (const Road& road : roads) {
            const bool afterChange = road.change != nullptr;
            const bool dialog = road.command == 1;
            // A board's state command loads the order first and sends the change only when that
            // load shows the row: the load the road meets is the one after the change. A whole
            // load follows the cut ones: it hands the whole order over once.
            const bool checked = !dialog && afterChange;
            std::vector<Load> loads{Load::Cut, Load::Lost, Load::Failed, Load::NoMenuAlways, Load::Whole};
            if (afterChange) loads.insert(loads.end(), {Load::CutTwice, Load::NoMenuOnce});
            for (const Load load : loads) {
                SCOPED_TRACE(std::string(road.name) + ", the order's load " + LoadName(load));
                g_Link.g_AutoKitchenSheet = road.kitchenSheet;
                g_Link.g_OdbcCustomer = road.odbc;
                ASSERT_TRUE(selectOrder(board, road.setup, road.order));
                const size_t sentBefore = server.requests().size();
                const int loadsBefore = server.requestCount(detailPath);
                // A dialog hands over what it loaded when it opened; a board what it loads now.
                QString whole;
                server.withStore([&](FakeStore& s) { whole = reply(s, road.order); });
                // The field closed last before the menu: the cut keeps it and drops the rest.
                const QString beforeMenu = whole.left(whole.lastIndexOf(QStringLiteral(" menu[")));
                const std::string marker = beforeMenu.mid(beforeMenu.lastIndexOf(u']')).toStdString();
                if (checked)
                    DuringRequest(server, statePath, [this, detailPath, load, marker] { arm(detailPath, load, marker); });
                else
                    arm(detailPath, load, marker, dialog ? 1 : 0);
                // Opening the dialog is checked by the order's own load first: the dialog's load
                // is the one the road meets.
                if (dialog) server.spareReplies(detailPath, 1);
                if (dialog) pressInDialog(road.button, detailPath, road.tick);
                board->CMD_Click(road.command);
                server.cutRepliesAfter(detailPath, 0, {});
                server.spareReplies(detailPath, 0);
                g_Link.g_OdbcCustomer = false;

                // A dialog whose load failed offers no command: nothing is sent from it.
                const bool pressed = !dialog || (load != Load::Lost && load != Load::Failed);
                const bool firstWhole = load == Load::Whole;
                // After a change the board loads the order itself once more when the first load
                // was not whole; its load goes when it is whole.
                const bool ownLoad = afterChange && pressed && !firstWhole;
                // Loads cut more than once leave the board's own load cut too.
                const bool cutAgain = load == Load::CutTwice || load == Load::NoMenuAlways;
                const bool handedOver = firstWhole || (ownLoad && !cutAgain);
                if (!dialog || ownLoad) server.withStore([&](FakeStore& s) { whole = reply(s, road.order); });
                ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
                if (afterChange) {
                    EXPECT_EQ(changesSent(statePath, road, sentBefore), pressed ? 1 : 0);
                }
                // A dialog's command loads the order once more at its press, to check it.
                EXPECT_EQ(server.requestCount(detailPath),
                          loadsBefore + 1 + (ownLoad ? 1 : 0) + (checked ? 1 : 0) + (dialog ? 1 : 0) + (dialog && pressed ? 1 : 0));
                const QStringList handed = files("LINK") + files("Print");
                if (handedOver) {
                    ASSERT_EQ(handed.size(), 1);
                    EXPECT_TRUE(handed[0].endsWith(road.file.mid(road.file.indexOf(u'/') + 1))) << handed[0].toStdString();
                    const QString folder = road.file.startsWith(QStringLiteral("LINK")) ? QStringLiteral("LINK/")
                                                                                         : QStringLiteral("Print/");
                    EXPECT_EQ(FileBytes(path(folder + handed[0])), ToCp949(PosHandoffFile(kind, whole, road.order) + QStringLiteral("\r\n")));
                    EXPECT_EQ(PartnerReads(road.map), road.partner);
                    EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();
                    continue;
                }
                EXPECT_TRUE(handed.isEmpty()) << handed.join(u' ').toStdString();
                EXPECT_EQ(PartnerReads(0), QStringLiteral("0 blank"));
                EXPECT_EQ(PartnerReads(1), QStringLiteral("0 blank"));
                if (ownLoad) {
                    // Staff are sent to the print commands, never told to press the change again.
                    EXPECT_EQ(boxes.box.texts(), QStringList{kPosChangedNotHanded});
                } else {
                    EXPECT_TRUE(boxes.box.texts().contains(kPosLoadFailed)) << boxes.box.texts().join(u'|').toStdString();
                    EXPECT_TRUE(board->CMD[road.command]->isEnabled());
                }
            }
        }
    }

    QuietRaiser raiser;
    ScopedMessageBox boxes;
};

std::function<void(FakeStore&)> TakeoutOrderAt(int num, const char* state, const char* where = "", const char* pay = "1") {
    return [num, state, where, pay](FakeStore& s) {
        for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
            if (o.num == num) {
                o.state = state;
                o.fields["where"] = where;
                o.fields["pay"] = pay;
            }
    };
}

TEST_F(PosHandoffRoads, TheTakeoutBoardAndItsDetail) {
    const auto link = QStringLiteral("LINK/Z3.ZZ");
    const auto screen = QStringLiteral("3 blank");
    std::vector<Road> roads = {
        {"전표출력", 1001, TakeoutOrderAt(1001, "접수"), 11, nullptr, false, QStringLiteral(".Z0"), 1, QStringLiteral("13 blank")},
        {"출고증", 1001, TakeoutOrderAt(1001, "접수"), 12, nullptr, false, QStringLiteral(".Z3"), 1, QStringLiteral("16 blank")},
        // Paying is the POS program's work: nothing is sent before the hand-off.
        {"계산완료", 1001, TakeoutOrderAt(1001, "접수"), 6, nullptr, false, link, 0, screen},
        {"계산완료, 고객은 POS에", 1001, TakeoutOrderAt(1001, "접수"), 6, nullptr, false, link, 0, screen, "finish", nullptr, true},
        {"포장픽업", 1001, TakeoutOrderAt(1001, "접수"), 7, nullptr, false, link, 0, screen, "PU"},
        {"포장픽업, 선결제", 1001, TakeoutOrderAt(1001, "접수", "", "3"), 7, nullptr, false, link, 0, screen, "finish"},
        {"계산 완료 (상세)", 1001, TakeoutOrderAt(1001, "접수"), 1, "cmd계산완료", false, link, 0, screen},
        {"계산 완료 (상세), 선결제", 1001, TakeoutOrderAt(1001, "접수", "", "3"), 1, "cmd계산완료", false, link, 0, screen,
         "finish"},
        {"매장 픽업 (상세)", 1001, TakeoutOrderAt(1001, "접수", "매장식사"), 1, "cmd포장픽업", false, link, 0, screen, "PU"},
        {"포장 픽업 (상세), 선결제", 1001, TakeoutOrderAt(1001, "접수", "", "3"), 1, "cmd포장픽업", false, link, 0, screen,
         "finish"},
        {"포장 수락 (상세)", 1001, TakeoutOrderAt(1001, "대기"), 1, "cmd포장수락", true, QStringLiteral(".Z0"), 1,
         QStringLiteral("13 blank"), "Y"},
    };
    walk(Form<frm포장>(), PosBoard::Takeout, "/Admin/TOstateload.php", "/Admin/TOstatechangeYN.php", roads,
         [](FakeStore& s, int num) {
             return QStringLiteral("성공") +
                    QString::fromStdString(TakeoutFakeDetail(*FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(num))));
         });
}

TEST_F(PosHandoffRoads, TheDeliveryBoardAndItsDetail) {
    const auto at = [](const char* state, const char* pay = "1") {
        return [state, pay](FakeStore& s) {
            for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
                if (o.num == 2001) {
                    o.state = state;
                    o.fields["paytype"] = pay;
                }
        };
    };
    const auto link = QStringLiteral("LINK/Z4.ZZ");
    const auto screen = QStringLiteral("4 blank");
    const std::vector<Road> roads = {
        {"전표출력", 2001, at("대기"), 3, nullptr, false, QStringLiteral(".Z1"), 1, QStringLiteral("14 blank")},
        {"출고증", 2001, at("대기"), 4, nullptr, false, QStringLiteral(".Z4"), 1, QStringLiteral("17 blank")},
        // The POS program completes an order not paid in advance: nothing is sent before the hand-off.
        {"배달 완료 (상세)", 2001, at("출발"), 1, "cmd배달완료", false, link, 0, screen},
        {"배달 완료 (상세), 선결제", 2001, at("출발", "3"), 1, "cmd배달완료", false, link, 0, screen, "완료"},
        {"배달 출발 (상세), 출발시 완료", 2001, at("수락"), 1, "cmd배달출발", false, link, 0, screen, "출발",
         "chk배달출발완료"},
        {"배달 수락 (상세)", 2001, at("대기"), 1, "cmd배달수락", true, QStringLiteral(".Z1"), 1, QStringLiteral("14 blank"),
         "수락"},
    };
    walk(Form<frm배달>(), PosBoard::Delivery, "/Admin/deliveryorderload.php", "/Admin/deliverystatechangeYN.php", roads,
         [](FakeStore& s, int num) { return QString::fromStdString(DeliveryFakeDetail(s, std::to_string(num))); });
}

TEST_F(PosHandoffRoads, TheReservationBoardAndItsDetail) {
    const auto at = [](int num, const char* state) {
        return [num, state](FakeStore& s) {
            for (ReservationFakeRecord& r : ReservationFake(s).reservations)
                if (r.num == num) r.state = state;
        };
    };
    const std::vector<Road> roads = {
        {"전표출력", 2001, at(2001, "S"), 3, nullptr, false, QStringLiteral(".Z2"), 1, QStringLiteral("15 blank")},
        {"출고증출력", 2001, at(2001, "S"), 4, nullptr, false, QStringLiteral(".Z5"), 1, QStringLiteral("18 blank")},
        {"방문완료 (상세)", 2002, at(2002, "Y"), 1, "cmd계산완료", false, QStringLiteral("LINK/Z5.ZZ"), 0, QStringLiteral("5 blank"),
         "finish"},
        {"예약 수락 (상세)", 2001, at(2001, "S"), 1, "cmd예약수락", true, QStringLiteral(".Z2"), 1, QStringLiteral("15 blank"), "Y"},
    };
    walk(Form<frm예약>(), PosBoard::Reservation, "/Admin/zzimstateload.php", "/Admin/zzimstatechangeYN.php", roads,
         [](FakeStore& s, int num) { return QStringLiteral("성공") + QString::fromStdString(ReservationFakeDetailText(s, num)); });
}

// An acceptance with both automatic sheets hands the kitchen sheet and then the release sheet to
// one channel. The partner reads the channel every 500 ms, and a record written before it read
// the one before replaces it: it reads both, the release sheet's command only once the slip's
// stood past a poll. The client's timer is taken at every 100 ms of the test's clock, the
// partner reads at every 500.
TEST_F(PosHandoffRoads, APartnerPollingEvery500MsReadsBothSheetsOfAnAcceptance) {
    TestClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
    clock.setAdvanceOnDelay(true);
    g_Link.g_AutoKitchenSheet = true;
    g_Link.g_AutoOutSheet = true;
    const struct {
        const char* name;
        std::function<OrderBoardForm*()> board;
        std::string detailPath;
        std::function<void(FakeStore&)> setup;
        int order;
        const char* button;
        QStringList commands;
        QStringList extensions;
    } acceptances[] = {
        {"포장 수락", [] { return static_cast<OrderBoardForm*>(Form<frm포장>()); }, "/Admin/TOstateload.php",
         TakeoutOrderAt(1001, "대기"), 1001, "cmd포장수락", {QStringLiteral("13 blank"), QStringLiteral("16 blank")},
         {QStringLiteral(".Z0"), QStringLiteral(".Z3")}},
        {"예약 수락", [] { return static_cast<OrderBoardForm*>(Form<frm예약>()); }, "/Admin/zzimstateload.php",
         [](FakeStore& s) {
             for (ReservationFakeRecord& r : ReservationFake(s).reservations)
                 if (r.num == 2001) r.state = "S";
         },
         2001, "cmd예약수락", {QStringLiteral("15 blank"), QStringLiteral("18 blank")},
         {QStringLiteral(".Z2"), QStringLiteral(".Z5")}},
    };
    for (const auto& a : acceptances) {
        SCOPED_TRACE(a.name);
        OrderBoardForm* board = a.board();
        board->resize(1022, 654);
        board->show();
        ASSERT_TRUE(selectOrder(board, a.setup, a.order));
        pressInDialog(a.button, a.detailPath);
        board->CMD_Click(1);
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        // The kitchen sheet went; the release sheet waits its turn, its file with its command.
        const QStringList first = files("Print");
        ASSERT_EQ(first.size(), 1) << first.join(u' ').toStdString();
        EXPECT_TRUE(first[0].endsWith(a.extensions[0])) << first[0].toStdString();
        EXPECT_EQ(QueuedLinkCommands(), 1);

        QStringList read{PartnerReads(1)};
        for (int ms = 100; ms <= 2000; ms += 100) {
            clock.advanceMs(100);
            SendDueLinkCommands();
            if (ms % 500) continue;
            const QString now = PartnerReads(1);
            if (now != read.last()) read << now;
        }
        EXPECT_EQ(read, a.commands);
        EXPECT_EQ(QueuedLinkCommands(), 0);
        QStringList handed = files("Print");
        std::sort(handed.begin(), handed.end(), [](const QString& x, const QString& y) { return x.right(3) < y.right(3); });
        ASSERT_EQ(handed.size(), 2) << handed.join(u' ').toStdString();
        EXPECT_TRUE(handed[1].endsWith(a.extensions[1])) << handed[1].toStdString();
        EXPECT_EQ(FileBytes(path(QStringLiteral("Print/") + handed[1])), FileBytes(path(QStringLiteral("Print/") + handed[0])));
        EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();
    }
}

// Only a menu that came closed and empty is an order without lines. A reply without the menu
// field is not, whatever the server holds: a print refuses it and works again, and after a
// state change that went through staff are sent to the print commands; "menu[]menu" goes.
TEST_F(PosHandoffRoads, OnlyAMenuThatCameClosedAndEmptyIsAnOrderWithoutLines) {
    const std::string load = "/Admin/zzimstateload.php";
    // The reservation's menu comes last, after the store's setting; the transfer stops between.
    server.setFieldOrder(load, {FieldOrder::Kind::Moved, "menu", -1, {}});
    const auto reply = [this](int num, const FieldOrder& order) {
        std::string text;
        server.withStore([&](FakeStore& s) { text = "성공" + ReservationFakeDetailText(s, num); });
        return ToCp949(QString::fromStdString(ReorderReply(text, order)) + QStringLiteral("\r\n"));
    };
    frm예약* board = Form<frm예약>();
    board->resize(1022, 654);
    board->show();
    TestClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
    clock.setAdvanceOnDelay(true);
    const auto select = [&](int num) {
        board->forceLoad(0);
        board->SPR->setActiveRow(board->SPR->findRow(1, QString::number(num)));
        clearHandoffs();
    };

    // The print: nothing from the cut load, and the next press hands the whole order over.
    select(2001);
    server.cutRepliesAfter(load, 1, "]ZZimPersonSetting ", 1);
    int loads = server.requestCount(load);
    board->CMD_Click(3);
    EXPECT_EQ(server.requestCount(load), loads + 1);
    EXPECT_TRUE(files("Print").isEmpty());
    EXPECT_EQ(PartnerReads(1), QStringLiteral("0 blank"));
    EXPECT_EQ(boxes.box.texts(), QStringList{kPosLoadFailed});
    boxes.box.reset();
    board->CMD_Click(3);
    ASSERT_EQ(files("Print").size(), 1);
    EXPECT_EQ(FileBytes(path(QStringLiteral("Print/") + files("Print")[0])),
              reply(2001, {FieldOrder::Kind::Moved, "menu", -1, {}}));
    EXPECT_EQ(PartnerReads(1), QStringLiteral("15 blank"));
    EXPECT_TRUE(boxes.box.texts().isEmpty());

    // A reservation whose every reply leaves the menu field out: its own load never comes whole,
    // so opening it (an action on its row, checked as a command is) opens nothing and sends
    // nothing, however often the board loads it.
    const auto withoutLines = [](const char* state) {
        return [state](FakeStore& s) {
            for (ReservationFakeRecord& r : ReservationFake(s).reservations)
                if (r.num == 2002) {
                    r.state = state;
                    r.fields["menu"].clear();
                }
        };
    };
    server.withStore(withoutLines("Y"));
    server.setFieldOrder(load, {FieldOrder::Kind::Own, {}, 0, {"menu"}});
    select(2002);
    loads = server.requestCount(load);
    const int states = server.requestCount("/Admin/zzimstatechangeYN.php");
    board->CMD_Click(1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The opening's own load only.
    EXPECT_EQ(server.requestCount(load), loads + 1);
    EXPECT_EQ(server.requestCount("/Admin/zzimstatechangeYN.php"), states);
    EXPECT_TRUE(files("LINK").isEmpty());
    EXPECT_EQ(PartnerReads(0), QStringLiteral("0 blank"));
    EXPECT_EQ(boxes.box.texts(), QStringList{kPosLoadFailed});

    // Sent as "menu[]menu", it goes.
    server.withStore(withoutLines("Y"));
    server.setFieldOrder(load, {});
    select(2002);
    loads = server.requestCount(load);
    // The dialog's load is whole: it goes as it came, before the visit's completion.
    const QByteArray dialogLoad = reply(2002, {});
    pressInDialog("cmd계산완료", load);
    board->CMD_Click(1);
    // The opening's check, the dialog's load and its command's check at the press.
    EXPECT_EQ(server.requestCount(load), loads + 3);
    EXPECT_EQ(FileBytes(path(QStringLiteral("LINK/Z5.ZZ"))), dialogLoad);
    EXPECT_EQ(PartnerReads(0), QStringLiteral("5 blank"));
    EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();
}

// After a window showed an order's lines, every later reply leaves the menu field out: no road
// hands the order over from them. A print and a dialog's hand-off refuse them, and after a state
// change that went through staff are sent to the print commands.
TEST_F(PosHandoffRoads, AnOrderIsNeverHandedOverFromRepliesWithoutItsMenu) {
    const std::string load = "/Admin/TOstateload.php";
    frm포장* board = Form<frm포장>();
    board->resize(1022, 654);
    board->show();
    TestClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
    clock.setAdvanceOnDelay(true);
    const auto select = [&] {
        server.withStore(TakeoutOrderAt(1001, "접수"));
        board->forceLoad(0);
        board->SPR->setActiveRow(board->SPR->findRow(1, QStringLiteral("1001")));
        board->버튼_활성화();
        clearHandoffs();
    };
    // The detail shows the order's lines, and is closed.
    select();
    pressInDialog(nullptr, load);
    board->CMD_Click(1);
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();
    // From now on every reply of the order comes without its menu field.
    server.setFieldOrder(load, {FieldOrder::Kind::Own, {}, 0, {"menu"}});

    struct WitnessedRoad {
        const char* name;
        int command;
        const char* button;
        QString told;
        int loads;  // the order's loads the road makes
    };
    const WitnessedRoad roads[] = {
        {"전표출력", 11, nullptr, kPosLoadFailed, 1},
        // Opening the detail is checked by the order's own load: nothing opens.
        {"수정", 1, nullptr, kPosLoadFailed, 1},
        // The order's own load shows no menu: the pickup is not sent at all.
        {"포장픽업", 7, nullptr, kPosLoadFailed, 1},
    };
    for (const WitnessedRoad& road : roads) {
        SCOPED_TRACE(road.name);
        select();
        const int loads = server.requestCount(load);
        if (road.button) pressInDialog(road.button, load);
        board->CMD_Click(road.command);
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(server.requestCount(load), loads + road.loads);
        EXPECT_TRUE(files("LINK").isEmpty()) << files("LINK").join(u' ').toStdString();
        EXPECT_TRUE(files("Print").isEmpty()) << files("Print").join(u' ').toStdString();
        EXPECT_EQ(PartnerReads(0), QStringLiteral("0 blank"));
        EXPECT_EQ(PartnerReads(1), QStringLiteral("0 blank"));
        EXPECT_EQ(boxes.box.texts(), QStringList{road.told});
    }
}

// An order whose own reply a customer's text shaped ("]phone" in its name) is accepted by hand from
// its detail window with both automatic sheets on: the acceptance goes, and nothing of the order
// reaches the POS program (no sheet, no file, no command).
TEST_F(PosHandoffRoads, AnAcceptanceFromAShapedOrdersWindowHandsNothingOver) {
    g_Link.g_AutoKitchenSheet = true;
    g_Link.g_AutoOutSheet = true;
    const auto named = [](int num, const char* state) {
        return [num, state](FakeStore& s) {
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == num) {
                    o.state = state;
                    o.fields["requestname"] = "[확인]phone 부탁";
                }
            for (ReservationFakeRecord& r : ReservationFake(s).reservations)
                if (r.num == num) {
                    r.state = state;
                    r.fields["requestname"] = "[확인]phone 부탁";
                }
        };
    };
    const struct {
        const char* name;
        std::function<OrderBoardForm*()> board;
        std::string detailPath, statePath;
        std::function<void(FakeStore&)> setup;
        int order;
        const char* button;
    } acceptances[] = {
        {"포장 수락", [] { return static_cast<OrderBoardForm*>(Form<frm포장>()); }, "/Admin/TOstateload.php",
         "/Admin/TOstatechangeYN.php", named(1001, "대기"), 1001, "cmd포장수락"},
        {"예약 수락", [] { return static_cast<OrderBoardForm*>(Form<frm예약>()); }, "/Admin/zzimstateload.php",
         "/Admin/zzimstatechangeYN.php", named(2001, "S"), 2001, "cmd예약수락"},
    };
    for (const auto& a : acceptances) {
        SCOPED_TRACE(a.name);
        OrderBoardForm* board = a.board();
        board->resize(1022, 654);
        board->show();
        ASSERT_TRUE(selectOrder(board, a.setup, a.order));
        const int sent = server.requestCount(a.statePath);
        pressInDialog(a.button, a.detailPath);
        board->CMD_Click(1);
        LetQueuedLinkCommandsGo();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(server.requestCount(a.statePath), sent + 1);
        EXPECT_EQ(files("Print"), QStringList{});
        EXPECT_EQ(files("LINK"), QStringList{});
        EXPECT_EQ(QueuedLinkCommands(), 0);
    }
}

// The order a takeout hand-off file names ("" for none).
QString HandedOrder(const QByteArray& file) {
    const QString text = QString::fromLatin1(file);
    const qsizetype at = text.lastIndexOf(QStringLiteral("PGNUM["));
    return at < 0 ? QString() : text.mid(at + 6, text.indexOf(u']', at) - at - 6);
}

// In link mode 계산완료 hands the selected order to the POS program. While it waits, its wait
// picture stands over the board's rows: a row clicked there is the row the 계산완료 pressed next
// hands over, once the wait ended; the order before is never handed over again. A second 계산완료
// of one order before the partner had time to read the first is refused and staff are told; once
// it had, the order goes again.
TEST_F(PosHandoffRoads, ARowClickedWhereTheWaitPictureStandsIsTheOrderHandedOverNext) {
    const std::string load = "/Admin/TOstateload.php";
    TestClock clock(DayClockStart(15));
    server.withStore([](FakeStore& s) {
        // Rows enough to stand under the picture, every one taking 계산완료.
        std::vector<TakeoutFakeOrder>& orders = TakeoutFake(s).orders;
        const TakeoutFakeOrder first = orders.front();
        for (int num = 1101; num <= 1116; ++num) {
            orders.push_back(first);
            orders.back().num = num;
            orders.back().fields["serialnumber"] = "T" + std::to_string(num);
        }
        for (TakeoutFakeOrder& o : orders) {
            o.state = "접수";
            o.fields["pay"] = "1";
            o.fields["where"] = "";
        }
    });
    frm포장* board = Form<frm포장>();
    board->resize(1022, 654);
    board->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(board));
    ASSERT_TRUE(board->forceLoad(0));
    // A row under the wait picture, in a cell that only selects, and another one selected before
    // the click.
    const QRect pictureArea = board->picWait->geometry();
    const auto cellAt = [board](QPoint at) { return board->SPR->indexAt(board->SPR->viewport()->mapFrom(board, at)); };
    // From the picture's middle sideways, right and then left, to a cell outside the phone column.
    QPoint picture = pictureArea.center();
    for (const int step : {8, -8}) {
        picture = pictureArea.center();
        while (cellAt(picture).column() + 1 == TakeoutCol::Phone && pictureArea.contains(picture)) picture.rx() += step;
        if (pictureArea.contains(picture)) break;
    }
    const QModelIndex under = cellAt(picture);
    ASSERT_TRUE(under.isValid());
    ASSERT_NE(under.column() + 1, TakeoutCol::Phone);
    const int clickedRow = under.row() + 1;
    const QString clicked = board->SPR->text(1, clickedRow);
    const int beforeRow = clickedRow == 1 ? 2 : 1;
    const QString before = board->SPR->text(1, beforeRow);
    ASSERT_FALSE(clicked.isEmpty());
    ASSERT_NE(clicked, before);
    board->SPR->setActiveRow(beforeRow);
    board->버튼_활성화();
    ASSERT_TRUE(board->CMD[6]->isEnabled());
    clearHandoffs();
    const auto handed = [this] {
        LetQueuedLinkCommandsGo();
        const QString order = HandedOrder(FileBytes(path(QStringLiteral("LINK/Z3.ZZ"))));
        QFile::remove(path(QStringLiteral("LINK/Z3.ZZ")));
        return order;
    };

    const int loads = server.requestCount(load);
    server.holdPath(load, true);
    bool released = false;
    WhenReady([&] { return server.requestCount(load) > loads && board->picWait->isVisible(); },
              [&] {
                  // The picture stands where staff click the next row, and press 계산완료 at once.
                  EXPECT_EQ(board->childAt(picture), board->SPR->viewport());
                  MouseThroughWindow(board, picture, false);
                  ClickThroughWindow(board->CMD[6]);
                  released = true;
                  server.holdPath(load, false);
              });
    ClickThroughWindow(board->CMD[6]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    ASSERT_TRUE(released);
    EXPECT_EQ(handed(), before);
    // The click and the press made during the wait are carried out once it ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(board->SPR->text(1, board->commandRow()), clicked);
    EXPECT_EQ(handed(), clicked);
    EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();

    // Again before the partner read it: refused, and said.
    boxes.box.reset();
    ClickThroughWindow(board->CMD[6]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(handed(), QString());
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("포장 %1번 주문은 아직 POS로 보내는 중입니다.").arg(clicked)});
    clock.advanceMs(kLinkCommandSpacingMs);
    boxes.box.reset();
    ClickThroughWindow(board->CMD[6]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(handed(), clicked);
    EXPECT_TRUE(boxes.box.texts().isEmpty()) << boxes.box.texts().join(u'|').toStdString();
    EXPECT_TRUE(server.violations().empty());
}

}  // namespace pos_handoff_roads_test
