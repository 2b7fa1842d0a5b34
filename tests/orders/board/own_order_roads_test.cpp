#include "common/clock.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/own_order.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/waiting_board.h"
#include "state/main_surface.h"
#include "support/board_folder.h"
#include "support/link_partner.h"
#include "support/grid_mouse.h"
#include "support/qstring_printer.h"
#include "support/recording_message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace own_order_roads_test {

using Fields = std::map<std::string, std::string>;

std::string tagged(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

// A board's orders on the fake server, whatever their kind: found by number, copied, changed.
struct Store {
    std::function<bool(FakeStore&, int num, std::string& state, Fields& fields)> read;
    std::function<void(FakeStore&, int num, const std::string& day, const std::string& state, const Fields& fields)> put;
    // One field of a listed order changed, the rest as it stands.
    std::function<void(FakeStore&, int num, const std::string& field, const std::string& value)> setField;
};

template <class Vector>
Store storeOf(std::function<Vector&(FakeStore&)> records) {
    Store s;
    s.read = [records](FakeStore& f, int num, std::string& state, Fields& fields) {
        for (const auto& r : records(f))
            if (r.num == num) {
                state = r.state;
                fields = r.fields;
                return true;
            }
        return false;
    };
    s.put = [records](FakeStore& f, int num, const std::string& day, const std::string& state, const Fields& fields) {
        Vector& v = records(f);
        auto it = std::find_if(v.begin(), v.end(), [num](const auto& r) { return r.num == num; });
        if (it == v.end()) {
            v.push_back(v.front());
            it = v.end() - 1;
        }
        it->num = num;
        it->day = day;
        it->state = state;
        it->fields = fields;
    };
    s.setField = [records](FakeStore& f, int num, const std::string& field, const std::string& value) {
        for (auto& r : records(f))
            if (r.num == num) r.fields[field] = value;
    };
    return s;
}

// What differs between the four boards here.
struct RoadCase {
    const char* name;
    std::function<OrderBoardForm*()> open;
    std::function<void()> unload;
    const BoardKind& kind;
    std::string listPath;
    std::string waitingWord;  // the list's word of an order the command fits
    int waitingEntry;         // the state filter's entry that lists only those
    int forger;               // a listed order of that state whose customer types a record
    Store store;
    int selectColumn;         // a cell whose click only selects
    int tickColumn;           // ticked before the command (-1: none)
    int command;
    // How many commands went out so far.
    std::function<int(const FakeServer&, const QString& folder)> sent;
};

int filesIn(const QString& folder) { return int(QDir(folder).entryList(QDir::Files).size()); }

const RoadCase kBoards[] = {
    {"takeout", [] { return static_cast<OrderBoardForm*>(Form<frm포장>()); }, [] { UnloadForm<frm포장>(); },
     TakeoutBoardKind(), "/vbPHP/toorderload.php", "대기", 1, 1001,
     storeOf<std::vector<TakeoutFakeOrder>>([](FakeStore& f) -> auto& { return TakeoutFake(f).orders; }),
     TakeoutCol::Customer, -1, 4,
     [](const FakeServer& s, const QString&) { return s.requestCount("/Admin/TOstatechangeYN.php"); }},
    {"delivery", [] { return static_cast<OrderBoardForm*>(Form<frm배달>()); }, [] { UnloadForm<frm배달>(); },
     DeliveryBoardKind(), "/vbPHP/deliveryorderload.php", "대기", 1, 0,
     storeOf<std::vector<DeliveryFakeOrder>>([](FakeStore& f) -> auto& { return DeliveryFake(f).orders; }),
     DeliveryCol::Address, -1, 3, [](const FakeServer&, const QString& folder) { return filesIn(folder + "/prn_job"); }},
    {"reservation", [] { return static_cast<OrderBoardForm*>(Form<frm예약>()); }, [] { UnloadForm<frm예약>(); },
     ReservationBoardKind(), "/vbPHP/zzimorderload.php", "S", 1, 2001,
     storeOf<std::vector<ReservationFakeRecord>>([](FakeStore& f) -> auto& { return ReservationFake(f).reservations; }),
     ReservationCol::Customer, -1, 3, [](const FakeServer&, const QString& folder) { return filesIn(folder + "/Print"); }},
    {"waiting", [] { return static_cast<OrderBoardForm*>(Form<frm웨이팅>()); }, [] { UnloadForm<frm웨이팅>(); },
     WaitingBoardKind(), "/vbPHP/waittingorderload.php", "접수", 1, 501,
     storeOf<std::vector<WaitingFakeEntry>>([](FakeStore& f) -> auto& { return WaitingFake(f).entries; }),
     WaitingCol::Queue, WaitingCol::Tick, 3,
     [](const FakeServer& s, const QString&) { return s.requestCount("/Admin/waitstatechange.php"); }},
};

const FieldOrder kOrders[] = {FieldOrder{}, FieldOrder{FieldOrder::Kind::Reversed, {}, 0, {}, true},
                              FieldOrder{FieldOrder::Kind::BlocksFirst, {}, 0, {}, true}};
const char* const kOrderNames[] = {"own", "reversed", "blocks first"};

// The victims: an order refused, one finished, one eight days old, and a number the server
// does not know.
struct Victim {
    const char* name;
    int num;
    int state;  // 0 refused, 1 finished, 2 as the forger's (an old order still waiting)
    int daysAgo;
    bool exists;
};
const Victim kVictims[] = {
    {"refused", 1601, 0, 0, true}, {"finished", 1602, 1, 0, true}, {"old", 1009, 2, 8, true}, {"nonexistent", 1999, 2, 0, false}};

class OwnOrderRoads : public BoardFolder {
protected:
    void SetUp() override {
        BoardFolder::SetUp();
        useProgramFolders();
        refreshOn = false;
        // Two hand-offs in one second wait for the next: the wait costs the test nothing.
        clock.emplace(QDateTime::currentDateTime());
        clock->setAdvanceOnDelay(true);
    }
    void TearDown() override {
        for (const RoadCase& b : kBoards) b.unload();
        clock.reset();
        BoardFolder::TearDown();
    }
    static std::string day(int daysAgo) {
        return QDate::currentDate().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    }
    static Fields shifted(Fields fields, int daysAgo) {
        const std::string today = day(0), then = day(daysAgo);
        for (auto& [name, value] : fields)
            for (size_t at = value.find(today); at != std::string::npos; at = value.find(today, at + then.size()))
                value.replace(at, today.size(), then);
        return fields;
    }
    // The board's orders: the victim (a copy of the forger's order, refused, finished or days
    // old), a second waiting order, and the forger's text, which closes its value and makes a
    // record in the victim's number that shows it waiting, as of the forger's day.
    void setUp(const RoadCase& b, const Victim& v, int forger, bool typed = true) {
        server.withStore([&](FakeStore& f) {
            std::string state;
            Fields fields;
            ASSERT_TRUE(b.store.read(f, forger, state, fields));
            fields.erase("zzmemo");
            const std::string refused = b.kind.index == 0 ? "N" : b.kind.index == 2 ? "취소" : "거절";
            const std::string finished = b.kind.index == 0 ? "finish" : "완료";
            if (v.exists)
                b.store.put(f, v.num, day(v.daysAgo), v.state == 0 ? refused : v.state == 1 ? finished : state,
                            shifted(fields, v.daysAgo));
            b.store.put(f, 1700, day(0), state, fields);
            std::string forged = tagged("num", std::to_string(v.num)) + tagged("YN", b.waitingWord);
            for (const auto& [name, value] : fields) forged += tagged(name, value);
            Fields typedFields = fields;
            if (typed) typedFields["zzmemo"] = "x]zzmemo</menurzzs><menurzzs>" + forged + "zzmemo[x";
            b.store.put(f, forger, day(0), state, typedFields);
        });
    }
    int forgerOf(const RoadCase& b) {
        int found = b.forger;
        if (found) return found;
        server.withStore([&](FakeStore& f) {
            for (const DeliveryFakeOrder& o : DeliveryFake(f).orders)
                if (!found && o.state == b.waitingWord) found = o.num;
        });
        return found;
    }
    OrderBoardForm* open(const RoadCase& b, int entry) {
        OrderBoardForm* board = b.open();
        board->show();
        board->chk전체->setChecked(true);
        board->cob상태->setCurrentIndex(entry);
        EXPECT_TRUE(board->forceLoad(0));
        return board;
    }
    // Staff click the order's row and the command: how many commands went out.
    int command(const RoadCase& b, OrderBoardForm* board, int row) {
        // A second later than the command before: its print job is a file of its own.
        clock->advanceMs(1000);
        const int before = b.sent(server, m_dir.path());
        ClickGridCell(board->SPR, b.selectColumn, row);
        if (b.tickColumn > 0 && !board->SPR->isChecked(b.tickColumn, row)) ClickGridCell(board->SPR, b.tickColumn, row);
        QTest::mouseClick(board->CMD[b.command], Qt::LeftButton);
        // A hand-off's file is written when its link command's turn comes.
        LetQueuedLinkCommandsGo();
        return b.sent(server, m_dir.path()) - before;
    }
    static int unreadRows(OrderBoardForm* board) {
        int n = 0;
        for (int r = 1; r <= board->SPR->maxRows(); ++r) n += board->SPR->text(1, r).isEmpty();
        return n;
    }

    ScopedMessageBox boxes;
    std::optional<TestClock> clock;
};

// A record a customer typed in the number of another order (refused, finished, old, unknown)
// is only a pointer: the order's own reply does not show it, so no board sends a command for
// it, its row reads as not readable and staff are told once with the board and the number. A
// plain order's command still goes, once. In each field order of the list.
TEST_F(OwnOrderRoads, AForgedRecordGetsNoCommandFromAnyBoard) {
    for (const RoadCase& b : kBoards) {
        SCOPED_TRACE(b.name);
        const int forger = forgerOf(b);
        ASSERT_GT(forger, 0);
        for (size_t o = 0; o < std::size(kOrders); ++o) {
            SCOPED_TRACE(kOrderNames[o]);
            server.setFieldOrder(b.listPath, kOrders[o]);
            OrderBoardForm* board = nullptr;
            for (const Victim& v : kVictims) {
                SCOPED_TRACE(v.name);
                setUp(b, v, forger);
                // Listed alone: only the waiting orders, the victim itself not among them.
                if (!board) {
                    board = open(b, b.waitingEntry);
                } else {
                    // A state change set the filter back to all.
                    board->cob상태->setCurrentIndex(b.waitingEntry);
                    EXPECT_TRUE(board->forceLoad(0));
                }
                const int row = board->SPR->findRow(1, QString::number(v.num));
                ASSERT_GT(row, 0);
                boxes.box.reset();
                EXPECT_EQ(command(b, board, row), 0);
                // The server's own word on the order (another state or time, or no order at all):
                // the row is not read any more.
                EXPECT_EQ(boxes.box.texts(), QStringList{OwnOrderRefusedText(b.kind, v.num)});
                EXPECT_EQ(board->SPR->findRow(1, QString::number(v.num)), 0);
                EXPECT_EQ(board->commandRow(), 0);
                // The next load shows it so too, and the commands find nothing there.
                board->cob상태->setCurrentIndex(b.waitingEntry);
                EXPECT_TRUE(board->forceLoad(0));
                EXPECT_EQ(board->SPR->findRow(1, QString::number(v.num)), 0);
                EXPECT_GE(unreadRows(board), 1);

                // A plain order's command goes once.
                const int plain = board->SPR->findRow(1, QStringLiteral("1700"));
                ASSERT_GT(plain, 0);
                boxes.box.reset();
                EXPECT_EQ(command(b, board, plain), 1);
                EXPECT_EQ(boxes.box.texts(), QStringList{});
            }
            b.unload();
        }
        server.setFieldOrder(b.listPath, FieldOrder{});
    }
}

// The same through the server's own switch: a customer types a whole record in another
// order's number into a free-text value of its own order, in each field order. Whatever the
// list then shows of that number, no command goes for it, and a plain order's still goes once.
TEST_F(OwnOrderRoads, TheServersForgedRecordGetsNoCommand) {
    for (const RoadCase& b : kBoards) {
        SCOPED_TRACE(b.name);
        const int forger = forgerOf(b);
        for (size_t o = 0; o < std::size(kOrders); ++o) {
            SCOPED_TRACE(kOrderNames[o]);
            for (const Victim& v : {kVictims[0], kVictims[3]}) {
                SCOPED_TRACE(v.name);
                setUp(b, v, forger, false);
                server.setFieldOrder(b.listPath, kOrders[o]);
                server.setForgedRecordText(std::to_string(v.num), {{}, std::to_string(forger), {}});
                OrderBoardForm* board = open(b, b.waitingEntry);
                EXPECT_GT(server.fieldLikeValues(), 0);
                for (int row = board->SPR->findRow(1, QString::number(v.num)); row > 0;
                     row = board->SPR->findRow(1, QString::number(v.num))) {
                    boxes.box.reset();
                    EXPECT_EQ(command(b, board, row), 0);
                    if (boxes.box.texts().size() != 1) {
                        ADD_FAILURE() << "staff were not told once";
                        break;
                    }
                    EXPECT_EQ(boxes.box.texts()[0], OwnOrderRefusedText(b.kind, v.num));
                }
                const int plain = board->SPR->findRow(1, QStringLiteral("1700"));
                ASSERT_GT(plain, 0);
                EXPECT_EQ(command(b, board, plain), 1);
                server.setForgedRecordText(std::string());
                server.setFieldOrder(b.listPath, FieldOrder{});
                b.unload();
            }
        }
    }
}

// A list that gives one number in two records (the order itself and the record a customer
// typed) reads neither: no row of that number takes a command, and the board's notice counts
// the records it could not read until staff clicked it away.
TEST_F(OwnOrderRoads, ANumberGivenTwiceReadsInNeitherRowAndTheNoticeCountsThem) {
    for (const RoadCase& b : kBoards) {
        SCOPED_TRACE(b.name);
        const int forger = forgerOf(b);
        for (size_t o = 0; o < std::size(kOrders); ++o) {
            SCOPED_TRACE(kOrderNames[o]);
            server.setFieldOrder(b.listPath, kOrders[o]);
            setUp(b, kVictims[0], forger);
            surface.notices.clear();
            OrderBoardForm* board = open(b, 0);
            EXPECT_EQ(board->SPR->findRow(1, QString::number(kVictims[0].num)), 0);
            EXPECT_EQ(unreadRows(board), 2);
            EXPECT_EQ(surface.notices.value(surface.notices.size() - 1), UnreadRecordsText(b.kind, 2));
            EXPECT_TRUE(ShownNoticeDismissable());
            // Told once: another load of the same list says nothing new, also once clicked away.
            EXPECT_TRUE(DismissShownNotice());
            const qsizetype told = surface.notices.size();
            EXPECT_TRUE(board->forceLoad(0));
            EXPECT_EQ(surface.notices.size(), told);
            // The list read whole again: the notice goes.
            server.withStore([&](FakeStore& f) {
                std::string state;
                Fields fields;
                ASSERT_TRUE(b.store.read(f, forger, state, fields));
                fields.erase("zzmemo");
                b.store.put(f, forger, day(0), state, fields);
            });
            EXPECT_TRUE(board->forceLoad(0));
            EXPECT_EQ(unreadRows(board), 0);
            EXPECT_GT(board->SPR->findRow(1, QString::number(kVictims[0].num)), 0);
            b.unload();
        }
        server.setFieldOrder(b.listPath, FieldOrder{});
    }
    EXPECT_TRUE(server.violations().empty());
}

// While it lives, every detail window that opens is closed once its load is back; what it
// showed as its title is kept. An opening the test does not expect fails it, not hangs it.
struct DetailWindows {
    QTimer timer;
    QStringList titles;
    int markupLabels = 0;  // labels that would read a text as markup
};
std::unique_ptr<DetailWindows> closeDetailWindows(const FakeServer& server, const std::string& detailPath) {
    auto windows = std::make_unique<DetailWindows>();
    windows->timer.setInterval(1);
    QObject::connect(&windows->timer, &QTimer::timeout,
                     [&server, detailPath, windows = windows.get(), seen = server.requestCount(detailPath)]() mutable {
                         auto* dialog = dynamic_cast<OrderDetailForm*>(QApplication::activeModalWidget());
                         if (!dialog || !dialog->loadAnswered() || dialog->picWait->isVisible() ||
                             server.requestCount(detailPath) <= seen)
                             return;
                         seen = server.requestCount(detailPath);
                         windows->titles << dialog->lblTitle->text();
                         for (QLabel* label : dialog->findChildren<QLabel*>())
                             windows->markupLabels += label->textFormat() != Qt::PlainText;
                         dialog->close();
                     });
    windows->timer.start();
    return windows;
}

// Opening a row is an action on it: a double click on a record a customer typed in the number
// of another order (finished, or one the server does not know) loads that order by itself and,
// as it does not show the row, opens nothing and sends nothing; the row reads as not readable
// and staff are told with the board and the number. A plain order's row opens. On every board,
// in each field order of the list.
TEST_F(OwnOrderRoads, ADoubleClickOnAForgedRowOpensNothingAndSendsNothing) {
    for (const RoadCase& b : kBoards) {
        SCOPED_TRACE(b.name);
        const int forger = forgerOf(b);
        const std::string detailPath = b.kind.own.detailPath.toStdString();
        for (size_t o = 0; o < std::size(kOrders); ++o) {
            SCOPED_TRACE(kOrderNames[o]);
            for (const Victim& v : {kVictims[1], kVictims[3]}) {
                SCOPED_TRACE(v.name);
                setUp(b, v, forger, false);
                server.setFieldOrder(b.listPath, kOrders[o]);
                server.setForgedRecordText(std::to_string(v.num), {{}, std::to_string(forger), {}});
                OrderBoardForm* board = open(b, b.waitingEntry);
                EXPECT_GT(server.fieldLikeValues(), 0);
                const int row = board->SPR->findRow(1, QString::number(v.num));
                ASSERT_GT(row, 0);
                boxes.box.reset();
                const size_t before = server.requests().size();
                {
                    const auto windows = closeDetailWindows(server, detailPath);
                    DoubleClickGridCell(board->SPR, b.selectColumn, row);
                    EXPECT_EQ(windows->titles, QStringList{});
                }
                // The order's own load went, and nothing else.
                const std::vector<FakeRequest> requests = server.requests();
                ASSERT_EQ(requests.size(), before + 1);
                EXPECT_EQ(requests.back().path, detailPath);
                EXPECT_EQ(boxes.box.texts(), QStringList{OwnOrderRefusedText(b.kind, v.num)});
                EXPECT_EQ(board->SPR->findRow(1, QString::number(v.num)), 0);
                EXPECT_EQ(board->commandRow(), 0);
                EXPECT_GE(unreadRows(board), 1);

                // A plain order's row opens, once.
                const int plain = board->SPR->findRow(1, QStringLiteral("1700"));
                ASSERT_GT(plain, 0);
                boxes.box.reset();
                {
                    const auto windows = closeDetailWindows(server, detailPath);
                    DoubleClickGridCell(board->SPR, b.selectColumn, plain);
                    EXPECT_EQ(windows->titles.size(), 1);
                }
                EXPECT_EQ(boxes.box.texts(), QStringList{});
                server.setForgedRecordText(std::string());
                server.setFieldOrder(b.listPath, FieldOrder{});
                b.unload();
            }
        }
    }
}

// A detail window names its order from the order's own reply only, never from the list row:
// the name changed on the server after the list was read, the window shows the new one, as it
// stands (no label of the window reads a customer's text as markup).
TEST_F(OwnOrderRoads, ADetailWindowTakesItsTitleFromTheOrdersOwnReply) {
    const struct {
        size_t board;
        const char* nameField;
    } cases[] = {{0, "requestname"}, {2, "requestname"}, {3, "names"}};
    for (const auto& c : cases) {
        const RoadCase& b = kBoards[c.board];
        SCOPED_TRACE(b.name);
        OrderBoardForm* board = open(b, 0);
        const int row = board->SPR->findRow(1, QString::number(b.forger));
        ASSERT_GT(row, 0);
        const QStringList listed = board->rowPointer(row).cells;
        server.withStore([&](FakeStore& f) { b.store.setField(f, b.forger, c.nameField, "<b>본인회신이름</b>"); });
        const auto windows = closeDetailWindows(server, b.kind.own.detailPath.toStdString());
        DoubleClickGridCell(board->SPR, b.selectColumn, row);
        ASSERT_EQ(windows->titles.size(), 1);
        EXPECT_EQ(windows->titles[0], QStringLiteral("<b>본인회신이름</b>"));
        EXPECT_EQ(windows->markupLabels, 0);
        EXPECT_FALSE(listed.join(u' ').contains(QStringLiteral("본인회신이름")));
        b.unload();
    }
}

}  // namespace own_order_roads_test
