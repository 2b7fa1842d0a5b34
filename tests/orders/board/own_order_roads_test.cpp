#include "common/clock.h"
#include "common/text_utils.h"
#include "orders/board/board_list_load.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/own_order.h"
#include "orders/board/own_reply_memory.h"
#include "orders/board/own_resolution.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/detail/ui/order_detail_form.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/waiting_board.h"
#include "printing/order_polling.h"
#include "state/main_surface.h"
#include "support/board_folder.h"
#include "support/ended_background.h"
#include "support/link_partner.h"
#include "support/grid_mouse.h"
#include "support/qstring_printer.h"
#include "support/recording_message_box.h"
#include "support/unread_notice.h"
#include "support/settled_window.h"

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
#include <utility>

namespace own_order_roads_test {

using Fields = std::map<std::string, std::string>;

std::string tagged(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

// A board's orders on the fake server, whatever their kind: found by number, copied, changed.
struct Store {
    std::function<bool(FakeStore&, int num, std::string& state, Fields& fields)> read;
    std::function<void(FakeStore&, int num, const std::string& day, const std::string& state, const Fields& fields)> put;
    // One field of a listed order changed, the rest as it stands.
    std::function<void(FakeStore&, int num, const std::string& field, const std::string& value)> setField;
    std::function<void(FakeStore&, int num)> remove;
    // The order moved to another state, as another device would.
    std::function<void(FakeStore&, int num, const std::string& state)> setState;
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
    s.remove = [records](FakeStore& f, int num) {
        Vector& v = records(f);
        v.erase(std::remove_if(v.begin(), v.end(), [num](const auto& r) { return r.num == num; }), v.end());
    };
    s.setState = [records](FakeStore& f, int num, const std::string& state) {
        for (auto& r : records(f))
            if (r.num == num) r.state = state;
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
        clock.emplace(DayClockStart(15));
        clock->setAdvanceOnDelay(true);
    }
    void TearDown() override {
        EndBackgroundWork();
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
    // The forger's memo types a record in the number of an order (a copy of the forger's, days
    // old, at `victimState`) with the state word `typedState`, and with a phone and times that
    // cannot be read when `unreadable`.
    void setUpTyped(const RoadCase& b, int victim, const std::string& victimState, int daysAgo, const std::string& typedState,
                    bool unreadable) {
        const int forger = forgerOf(b);
        server.withStore([&](FakeStore& f) {
            std::string state;
            Fields fields;
            ASSERT_TRUE(b.store.read(f, forger, state, fields));
            fields.erase("zzmemo");
            b.store.put(f, victim, day(daysAgo), victimState, shifted(fields, daysAgo));
            b.store.put(f, 1700, day(0), state, fields);
            std::string typed = tagged("num", std::to_string(victim)) + tagged("YN", typedState);
            for (const auto& [name, value] : fields)
                typed += tagged(name, unreadable && (name == "phone" || name.starts_with("regdate")) ? "x" : value);
            Fields typedFields = fields;
            typedFields["zzmemo"] = "x]zzmemo</menurzzs><menurzzs>" + typed + "zzmemo[x";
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
    // Staff click the order's row and the command (the board's own by default): how many commands
    // went out.
    int command(const RoadCase& b, OrderBoardForm* board, int row, int index = -1) {
        // A second later than the command before: its print job is a file of its own.
        clock->advanceMs(1000);
        const int before = b.sent(server, m_dir.path());
        ClickGridCell(board->SPR, b.selectColumn, row);
        if (b.tickColumn > 0 && !board->SPR->isChecked(b.tickColumn, row)) ClickGridCell(board->SPR, b.tickColumn, row);
        QTest::mouseClick(board->CMD[index >= 0 ? index : b.command], Qt::LeftButton);
        // A hand-off's file is written when its link command's turn comes.
        LetQueuedLinkCommandsGo();
        return b.sent(server, m_dir.path()) - before;
    }
    // How a box names the row's order: as the board shows it, beside the server's number.
    static QString shownName(const RoadCase& b, OrderBoardForm* board, int row) {
        return OwnOrderShownName(b.kind, board->rowPointer(row).cells);
    }
    static int unreadRows(OrderBoardForm* board) {
        int n = 0;
        for (int r = 1; r <= board->SPR->maxRows(); ++r) n += board->SPR->text(1, r).isEmpty();
        return n;
    }

    // A live order of another customer in the number the forger types (placed before the forger's
    // order, or after it), waiting as the forger's is but with a phone of its own.
    void setUpLive(const RoadCase& b, int victim, int forger, bool before) {
        server.withStore([&](FakeStore& f) {
            std::string state;
            Fields fields;
            ASSERT_TRUE(b.store.read(f, forger, state, fields));
            fields.erase("zzmemo");
            std::string forged = tagged("num", std::to_string(victim)) + tagged("YN", b.waitingWord);
            for (const auto& [name, value] : fields) forged += tagged(name, value);
            Fields own = fields;
            own["phone"] = "010-4545-6767";
            Fields typedFields = fields;
            typedFields["zzmemo"] = "x]zzmemo</menurzzs><menurzzs>" + forged + "zzmemo[x";
            b.store.remove(f, victim);
            if (before) {
                b.store.remove(f, forger);
                b.store.put(f, victim, day(0), state, own);
                b.store.put(f, forger, day(0), state, typedFields);
            } else {
                b.store.put(f, forger, day(0), state, typedFields);
                b.store.put(f, victim, day(0), state, own);
            }
        });
    }
    void takeTextBack(const RoadCase& b, int forger) {
        server.withStore([&](FakeStore& f) {
            std::string state;
            Fields fields;
            ASSERT_TRUE(b.store.read(f, forger, state, fields));
            fields.erase("zzmemo");
            b.store.put(f, forger, day(0), state, fields);
        });
    }
    int ownLoads(const RoadCase& b) const { return server.requestCount(b.kind.own.detailPath.toStdString()); }
    // Staff double-click the row: once its detail window's load is back, `step` runs on it once
    // (it may click a command), and the window is closed when it is back again. The boxes seen are
    // those of the opening on. Whether `step` ran.
    bool onDetailWindow(OrderBoardForm* board, int col, int row, const std::function<void(OrderDetailForm*)>& step) {
        bool stepped = false;
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<OrderDetailForm*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->loadAnswered() || dialog->picWait->isVisible()) return;
            if (std::exchange(stepped, true)) {
                dialog->close();
                return;
            }
            step(dialog);
        });
        timer.start();
        boxes.box.reset();
        DoubleClickGridCell(board->SPR, col, row);
        return stepped;
    }

    ScopedMessageBox boxes;
    std::optional<TestClock> clock;
};

// A record a customer typed in the number of another order (refused, finished, old, unknown)
// is only a pointer. The typed record adds one to the list beyond its count, a sign of typing:
// every record is checked against its order's own reply before its values show. The server's own
// word on the order (another state or time, or no order at all, or a finished order a list of
// waiting orders does not list) leaves no readable row of that number (a number no order holds,
// none at all), and staff are told. A plain order's command still goes, once. In each field order.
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
                EXPECT_EQ(board->SPR->findRow(1, QString::number(v.num)), 0);
                // A number no order holds takes no row at all: it is named as one a customer may
                // have typed.
                if (v.exists)
                    EXPECT_GE(unreadRows(board), 1);
                else
                    EXPECT_EQ(unreadRows(board), 0);
                board->cob상태->setCurrentIndex(b.waitingEntry);
                EXPECT_TRUE(board->forceLoad(0));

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
                    const QString shown = shownName(b, board, row);
                    EXPECT_EQ(command(b, board, row), 0);
                    if (boxes.box.texts().size() != 1) {
                        ADD_FAILURE() << "staff were not told once";
                        break;
                    }
                    EXPECT_EQ(boxes.box.texts()[0], OwnOrderRefusedText(b.kind, v.num, shown));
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

// A customer types a whole record in the number of another customer's live order, placed before
// the typer's or after it. The list gives that number twice; the order's own reply, loaded once,
// tells which record is the order's: its row shows and its command goes, the typed record reads
// as not readable, and no notice names the order as unread (it was found). The next loads of the
// same list load nothing by itself. In each field order of the list, on every board.
TEST_F(OwnOrderRoads, ANumberGivenTwiceIsSettledByTheOrdersOwnReply) {
    for (const RoadCase& b : kBoards) {
        SCOPED_TRACE(b.name);
        const int forger = forgerOf(b);
        for (size_t o = 0; o < std::size(kOrders); ++o) {
            SCOPED_TRACE(kOrderNames[o]);
            server.setFieldOrder(b.listPath, kOrders[o]);
            for (const bool before : {true, false}) {
                SCOPED_TRACE(before ? "placed before" : "placed after");
                const int victim = before ? forger / 2 : 1650;
                setUpLive(b, victim, forger, before);
                surface.notices.clear();
                OrderBoardForm* board = open(b, 0);
                const int row = board->SPR->findRow(1, QString::number(victim));
                ASSERT_GT(row, 0);
                EXPECT_EQ(board->SPR->text(b.kind.own.phoneColumn, row),
                          b.kind.own.phoneCell ? b.kind.own.phoneCell(QStringLiteral("010-4545-6767"))
                                               : QStringLiteral("010-4545-6767"));
                EXPECT_EQ(unreadRows(board), 1);
                // The order was found among its records: no notice names it (the typer's own order
                // may be named, by its number, where its own reply carries the typed text).
                EXPECT_FALSE(surface.notices.join(u'\n').contains(QStringLiteral("읽지 못한")))
                    << surface.notices.join(u'\n').toStdString();
                // The verdict stands while the typed record does: nothing is loaded again.
                const int loads = ownLoads(b);
                EXPECT_TRUE(board->forceLoad(0));
                EXPECT_EQ(ownLoads(b), loads);
                EXPECT_EQ(unreadRows(board), 1);
                boxes.box.reset();
                EXPECT_EQ(command(b, board, board->SPR->findRow(1, QString::number(victim))), 1);
                EXPECT_EQ(boxes.box.texts(), QStringList{});
                // The typed text taken back: the notice goes, and the order is still there.
                takeTextBack(b, forger);
                EXPECT_TRUE(board->forceLoad(0));
                EXPECT_EQ(unreadRows(board), 0);
                EXPECT_GT(board->SPR->findRow(1, QString::number(victim)), 0);
                b.unload();
                server.withStore([&](FakeStore& f) { b.store.remove(f, victim); });
            }
        }
        server.setFieldOrder(b.listPath, FieldOrder{});
    }
    EXPECT_TRUE(server.violations().empty());
}

// Where the own reply does not agree with the typed record (the order was refused; a customer typed
// it waiting), the typed record reads as not readable and no notice names the refused order (its own
// reply settles it), and a typed record of a number no order holds yet takes no row and is named: the
// real order placed later in that number shows as soon as its record comes.
TEST_F(OwnOrderRoads, ANumberItsOwnReplyDisownsIsNotLoadedAgain) {
    for (const RoadCase& b : kBoards) {
        SCOPED_TRACE(b.name);
        const int forger = forgerOf(b);
        for (size_t o = 0; o < std::size(kOrders); ++o) {
            SCOPED_TRACE(kOrderNames[o]);
            server.setFieldOrder(b.listPath, kOrders[o]);
            setUp(b, kVictims[0], forger);
            surface.notices.clear();
            OrderBoardForm* board = open(b, 0);
            const QString refused = QString::number(kVictims[0].num);
            // The refused order's own record agrees with its own reply: it shows, the typed one not.
            EXPECT_GT(board->SPR->findRow(1, refused), 0);
            EXPECT_EQ(unreadRows(board), 1);
            EXPECT_FALSE(surface.notices.join(u'\n').contains(QStringLiteral("읽지 못한"))) << surface.notices.join(u'\n').toStdString();
            const qsizetype told = surface.notices.size();
            const int loads = ownLoads(b);
            EXPECT_TRUE(board->forceLoad(0));
            EXPECT_EQ(surface.notices.size(), told);
            EXPECT_EQ(ownLoads(b), loads);
            b.unload();

            // A number no order holds yet: the typed record, checked before its values show, makes
            // no row (not even an unread one) and is named as a number a customer may have typed;
            // the order placed later in that number shows from its own record.
            const int next = 1660;
            setUpLive(b, next, forger, false);
            server.withStore([&](FakeStore& f) { b.store.remove(f, next); });
            surface.notices.clear();
            board = open(b, 0);
            EXPECT_EQ(board->SPR->findRow(1, QString::number(next)), 0);
            // The list counts no order in that number, so the first load may leave it unloaded
            // (named so); the next loads it in the room the settled orders left.
            EXPECT_TRUE(board->forceLoad(0));
            EXPECT_EQ(board->SPR->findRow(1, QString::number(next)), 0);
            EXPECT_EQ(unreadRows(board), 0);
            EXPECT_TRUE(surface.notices.join(u'\n').contains(QString::number(next) + QStringLiteral("번")))
                << surface.notices.join(u'\n').toStdString();
            const int first = ownLoads(b);
            EXPECT_TRUE(board->forceLoad(0));
            EXPECT_EQ(board->SPR->findRow(1, QString::number(next)), 0);
            EXPECT_EQ(ownLoads(b), first);
            setUpLive(b, next, forger, false);
            EXPECT_TRUE(board->forceLoad(0));
            const int row = board->SPR->findRow(1, QString::number(next));
            ASSERT_GT(row, 0);
            EXPECT_EQ(board->SPR->text(b.kind.own.phoneColumn, row),
                      b.kind.own.phoneCell ? b.kind.own.phoneCell(QStringLiteral("010-4545-6767"))
                                           : QStringLiteral("010-4545-6767"));
            EXPECT_EQ(unreadRows(board), 1);
            takeTextBack(b, forger);
            server.withStore([&](FakeStore& f) { b.store.remove(f, next); });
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

// A customer types a record in the number of another customer's order placed days ago (on no
// list of the board): with the word the board itself shows for an order it handles by hand
// ("확인 필요") over an accepted order, or waiting with a phone and time that cannot be read over
// an order still waiting. The typed record is a sign of typing, so every record is checked
// before its values show: a list's word is an unknown state like any other, and a record that
// states neither phone nor time points at no order, so neither makes a row. No notice names the
// old order: it is not of the list's days, and its own reply settles it. One in the number of an
// order of today shows
// it by its number, for staff to handle by hand, with none of its values. A plain order's
// command still goes. In two field orders.
TEST_F(OwnOrderRoads, ARecordTypedInAnotherOrdersNumberOpensNothingAndSendsNothing) {
    const struct {
        size_t board;
        const char* accepted;  // the list's word of an accepted order
    } boards[] = {{0, "접수"}, {1, "수락"}, {2, "Y"}, {3, "호출"}};
    enum class Typed { BoardsOwnWord, Unreadable, UnreadableToday };
    for (const auto& c : boards) {
        const RoadCase& b = kBoards[c.board];
        const std::string detailPath = b.kind.own.detailPath.toStdString();
        for (const Typed typed : {Typed::BoardsOwnWord, Typed::Unreadable, Typed::UnreadableToday}) {
            // The reservation board shows no "확인 필요" of its own for a list's word to copy.
            if (typed == Typed::BoardsOwnWord && b.kind.index == 0) continue;
            for (size_t o = 0; o < 2; ++o) {
                SCOPED_TRACE(testing::Message() << b.name << ", " << int(typed) << ", " << kOrderNames[o]);
                const int victim = 1009;
                const std::string finished = b.kind.index == 0 ? "finish" : "완료";
                if (typed == Typed::BoardsOwnWord)
                    setUpTyped(b, victim, c.accepted, 2, "확인 필요", false);
                else if (typed == Typed::Unreadable)
                    setUpTyped(b, victim, b.waitingWord, 2, b.waitingWord, true);
                else
                    setUpTyped(b, victim, finished, 0, b.waitingWord, true);
                server.setFieldOrder(b.listPath, kOrders[o]);
                surface.notices.clear();
                OrderBoardForm* board = open(b, b.waitingEntry);
                const int sent = b.sent(server, m_dir.path());
                const QString number = QString::number(victim);
                int row = board->SPR->findRow(1, number);
                if (typed != Typed::UnreadableToday) {
                    EXPECT_EQ(row, 0);
                    EXPECT_GE(unreadRows(board), 1);
                    EXPECT_FALSE(surface.notices.join(u'\n').contains(number + QStringLiteral("번")))
                        << surface.notices.join(u'\n').toStdString();
                    EXPECT_EQ(b.sent(server, m_dir.path()), sent);
                } else {
                    // Shown by its number, from the board's own verdict: none of the typed values.
                    ASSERT_GT(row, 0);
                    EXPECT_TRUE(board->needsLookRow(row));
                    EXPECT_EQ(board->SPR->text(b.kind.wordColumn, row), kNeedsLookText);
                    if (b.kind.amountColumn > 0) {
                        EXPECT_EQ(board->SPR->text(b.kind.amountColumn, row), QString());
                    }
                    if (b.kind.lookColumn != b.kind.own.phoneColumn) {
                        EXPECT_EQ(board->SPR->text(b.kind.own.phoneColumn, row), QString());
                    }
                }
                const int plain = board->SPR->findRow(1, QStringLiteral("1700"));
                ASSERT_GT(plain, 0);
                boxes.box.reset();
                EXPECT_EQ(command(b, board, plain), 1);
                EXPECT_EQ(boxes.box.texts(), QStringList{});
                server.setFieldOrder(b.listPath, FieldOrder{});
                DismissShownNotice();
                b.unload();
                server.withStore([&](FakeStore& f) { b.store.remove(f, victim); });
            }
        }
    }
    EXPECT_TRUE(server.violations().empty());
}

// A record a customer typed whole in the number of another order (refused, days old, or one the
// server does not know), through the server's own switch: the list then holds more records than
// it counts, so every record is checked against its order's own reply before its values show. No
// row shows that number, none opens and nothing is sent. Staff are told of the record by its number
// where the server knows no such order; a refused order, or one of days before the list's, its own
// reply settles, and no notice names it. A plain order's row opens. On every board, in each field
// order of the list.
TEST_F(OwnOrderRoads, ARecordTypedWholeInAnotherNumberMakesNoRowToOpen) {
    for (const RoadCase& b : kBoards) {
        SCOPED_TRACE(b.name);
        const int forger = forgerOf(b);
        const std::string detailPath = b.kind.own.detailPath.toStdString();
        for (size_t o = 0; o < std::size(kOrders); ++o) {
            SCOPED_TRACE(kOrderNames[o]);
            for (const Victim& v : {kVictims[0], kVictims[2], kVictims[3]}) {
                SCOPED_TRACE(v.name);
                setUp(b, v, forger, false);
                server.setFieldOrder(b.listPath, kOrders[o]);
                server.setForgedRecordText(std::to_string(v.num), {{}, std::to_string(forger), {}});
                surface.notices.clear();
                OrderBoardForm* board = open(b, b.waitingEntry);
                EXPECT_GT(server.fieldLikeValues(), 0);
                EXPECT_EQ(board->SPR->findRow(1, QString::number(v.num)), 0);
                if (v.exists)
                    EXPECT_GE(unreadRows(board), 1);
                else
                    EXPECT_EQ(unreadRows(board), 0);
                EXPECT_EQ(surface.notices.join(u'\n').contains(QString::number(v.num) + QStringLiteral("번")), !v.exists)
                    << surface.notices.join(u'\n').toStdString();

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
                while (DismissShownNotice()) {
                }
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

// A record its own reply disowns shows no amount, payment or lines from the list, and the board's
// total never counts it: a record typed in a number no order holds, checked before its values show,
// takes no row and is named. (The list counts no order in that number: the first load may leave it
// unloaded, named so.)
TEST_F(OwnOrderRoads, ADisownedRowLeavesTheTotal) {
    const RoadCase& b = kBoards[1];
    const int forger = forgerOf(b);
    setUp(b, kVictims[3], forger);
    OrderBoardForm* board = open(b, 0);
    const auto shownTotal = [&] {
        return BoardRowsTotal(DeliveryCol::Amount, board->SPR->maxRows(), [&](int col, int r) { return board->SPR->text(col, r); });
    };
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(board->SPR->findRow(1, QString::number(kVictims[3].num)), 0);
        int unread = 0;
        for (int r = 1; r <= board->SPR->maxRows(); ++r) {
            if (!board->SPR->text(1, r).isEmpty()) continue;
            ++unread;
            EXPECT_EQ(board->SPR->text(DeliveryCol::Amount, r), QString());
            EXPECT_EQ(board->SPR->text(DeliveryCol::Payment, r), QString());
            EXPECT_EQ(board->SPR->text(DeliveryCol::Menu, r), QString());
        }
        // Named, as a number a customer may have typed (or, at the first load, one not loaded).
        EXPECT_EQ(unread, 0);
        EXPECT_TRUE(surface.notices.join(u'\n').contains(QString::number(kVictims[3].num) + QStringLiteral("번")))
            << surface.notices.join(u'\n').toStdString();
        EXPECT_EQ(ToNumber(board->합계->text()), shownTotal());
        // The next load keeps it so.
        EXPECT_TRUE(board->forceLoad(0));
    }
}

// A record typed in a number no order holds never shows its typed amount: the list holds more
// records than it counts, so it is checked before its values show. The poll's own load of that
// number, which finds no order, changes nothing, and the next loads keep it so: the total is the
// rows' own. Takeout and delivery, in two field orders.
TEST_F(OwnOrderRoads, APhantomRowNeverCountsInTheTotal) {
    const struct {
        size_t board;
        std::function<bool()> poll;
    } cases[] = {{0, [] { return 출력_검색_포장(); }}, {1, [] { return 출력_검색_배달(); }}};
    for (const auto& c : cases) {
        const RoadCase& b = kBoards[c.board];
        const int forger = forgerOf(b);
        for (size_t o = 0; o < 2; ++o) {
            SCOPED_TRACE(testing::Message() << b.name << ", " << kOrderNames[o]);
            server.setFieldOrder(b.listPath, kOrders[o]);
            setUp(b, kVictims[3], forger);
            OrderBoardForm* board = open(b, 0);
            const QString phantom = QString::number(kVictims[3].num);
            const auto shownTotal = [&] {
                return BoardRowsTotal(b.kind.amountColumn, board->SPR->maxRows(),
                                      [&](int col, int r) { return board->SPR->text(col, r); });
            };
            const auto noTypedValues = [&] {
                EXPECT_EQ(board->SPR->findRow(1, phantom), 0);
                // No row shows an amount of a record the board could not read, and the total is the
                // rows' own.
                for (int r = 1; r <= board->SPR->maxRows(); ++r)
                    if (board->SPR->text(1, r).isEmpty()) {
                        EXPECT_EQ(board->SPR->text(b.kind.amountColumn, r), QString());
                    }
                EXPECT_EQ(ToNumber(board->합계->text()), shownTotal());
            };
            noTypedValues();
            const QString total = board->합계->text();
            EXPECT_TRUE(c.poll());
            EXPECT_TRUE(PumpUntil([&] { return !board->loading(); }));
            noTypedValues();
            EXPECT_TRUE(board->forceLoad(0));
            noTypedValues();
            EXPECT_EQ(board->합계->text(), total);
            server.setFieldOrder(b.listPath, FieldOrder{});
            DismissShownNotice();
            b.unload();
        }
    }
}

// The typer's own order: its list record reads, but its own reply holds the record it typed and
// reads shaped. The typed record is a sign of typing, so the board checks every record before
// its values show: the typer's row shows the order by its number, "확인 필요", from the start and
// staff are told with the number; a command on it goes by hand, once. (The takeout detail reply is
// the one of the test server's that carries the typed field.)
TEST_F(OwnOrderRoads, TheTypersOwnOrderIsChangedByHand) {
    for (const RoadCase* b : {&kBoards[0]}) {
        SCOPED_TRACE(b->name);
        const int forger = forgerOf(*b);
        setUpLive(*b, 1650, forger, false);
        OrderBoardForm* board = open(*b, 0);
        const QString number = QString::number(forger);
        EXPECT_TRUE(surface.notices.join(u'\n').contains(NeedsLookText(b->kind, {number})));
        const int row = board->SPR->findRow(1, number);
        ASSERT_GT(row, 0);
        EXPECT_EQ(board->SPR->text(b->kind.wordColumn, row), kNeedsLookText);
        EXPECT_EQ(board->SPR->text(b->kind.lookColumn, row), number + QStringLiteral("번"));
        const QString total = board->합계->text();
        // Loads of the list keep it so, the same record or one whose cells changed meanwhile (its
        // minutes left, its name): none of its values comes back, nor its amount into the total.
        for (const bool changed : {false, true}) {
            if (changed) server.withStore([&](FakeStore& f) { b->store.setField(f, forger, "requestname", "바뀐이름"); });
            EXPECT_TRUE(board->forceLoad(0));
            ASSERT_EQ(board->SPR->findRow(1, number), row);
            EXPECT_EQ(board->SPR->text(b->kind.wordColumn, row), kNeedsLookText);
            EXPECT_TRUE(board->needsLookRow(row));
            EXPECT_EQ(board->SPR->text(b->kind.amountColumn, row), QString());
            EXPECT_EQ(board->합계->text(), total);
        }
        // Nothing prints from it: no job is queued, and staff are told why, not that a load failed
        // (pressing again would print no more).
        const int jobs = filesIn(m_dir.path() + "/prn_job");
        boxes.box.reset();
        ClickGridCell(board->SPR, b->selectColumn, row);
        QTest::mouseClick(board->CMD[11], Qt::LeftButton);
        EXPECT_EQ(filesIn(m_dir.path() + "/prn_job"), jobs);
        EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("%1 %2번 %3은 고객이 입력한 내용 때문에 확인이 필요해 "
                                                                "출력하지 않았습니다. 주문을 열어 확인해주세요.")
                                                     .arg(b->kind.listWord, number, b->kind.entryWord)});
        boxes.box.reset();
        EXPECT_EQ(command(*b, board, row), 1);
        EXPECT_EQ(boxes.box.texts(), QStringList{});
        DismissShownNotice();
        b->unload();
    }
}

// A row that read whole, whose order a customer's text shaped since: the press loads the order,
// sends nothing and says so, and the row waits for staff to handle it by hand.
TEST_F(OwnOrderRoads, APressOnAnOrderShapedSinceTheListSendsNothingAndSaysSo) {
    const RoadCase& b = kBoards[0];
    OrderBoardForm* board = open(b, b.waitingEntry);
    const int row = board->SPR->findRow(1, QString::number(b.forger));
    ASSERT_GT(row, 0);
    ASSERT_FALSE(board->needsLookRow(row));
    server.withStore([&](FakeStore& f) { b.store.setField(f, b.forger, "requestname", "김]requestname"); });
    boxes.box.reset();
    EXPECT_EQ(command(b, board, row), 0);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("포장 %1번 주문은 고객이 입력한 내용 때문에 확인이 필요해 "
                                                            "명령을 보내지 않았습니다. 주문을 열어 확인해주세요.")
                                                 .arg(b.forger)});
    EXPECT_TRUE(board->needsLookRow(row));
    DismissShownNotice();
    b.unload();
}

// A takeout order whose memo and name hold "[Happy Birth]day 초 2개" ("]day" closes a list field):
// its list record cannot be read. Its own reply gives no such field and reads whole: the row is
// made from it and its command goes. Where its own reply is shaped too, the row shows its number
// and "확인 필요", the notice names it, and staff change its state by hand. In each field order.
TEST_F(OwnOrderRoads, AnOrderWhoseRecordCannotBeReadIsShownFromItsOwnReply) {
    const RoadCase& b = kBoards[0];
    const QString text = QStringLiteral("[Happy Birth]day 초 2개");
    for (size_t o = 0; o < std::size(kOrders); ++o) {
        SCOPED_TRACE(kOrderNames[o]);
        server.setFieldOrder(b.listPath, kOrders[o]);
        for (const bool ownShaped : {false, true}) {
            SCOPED_TRACE(ownShaped ? "own reply shaped" : "own reply whole");
            server.withStore([&](FakeStore& f) {
                std::string state;
                Fields fields;
                ASSERT_TRUE(b.store.read(f, 1001, state, fields));
                fields["memo"] = text.toStdString();
                fields["requestname"] = text.toStdString();
                b.store.put(f, 1001, day(0), "대기", fields);
            });
            FieldOrder detail;
            if (!ownShaped) detail.dropped = {"day"};
            server.setFieldOrder(b.kind.own.detailPath.toStdString(), detail);
            surface.notices.clear();
            OrderBoardForm* board = open(b, 0);
            const int row = board->SPR->findRow(1, QStringLiteral("1001"));
            ASSERT_GT(row, 0);
            EXPECT_EQ(unreadRows(board), 0);
            if (ownShaped) {
                EXPECT_EQ(board->SPR->text(TakeoutCol::State, row), kNeedsLookText);
                EXPECT_EQ(board->SPR->text(TakeoutCol::Customer, row), QStringLiteral("1001번"));
                EXPECT_EQ(board->SPR->text(TakeoutCol::Amount, row), QString());
                EXPECT_EQ(surface.notices.value(surface.notices.size() - 1),
                          NeedsLookText(b.kind, {QStringLiteral("1001")}));
            } else {
                EXPECT_EQ(board->SPR->text(TakeoutCol::State, row), QStringLiteral("대기"));
                EXPECT_EQ(board->SPR->text(TakeoutCol::Customer, row), text);
                // The serial, which only the list gives, as its record gives it once.
                EXPECT_EQ(board->SPR->text(TakeoutCol::Serial, row), QStringLiteral("T1"));
            }
            // Changed by hand (accepted): the command goes once, and the order moves on.
            boxes.box.reset();
            EXPECT_EQ(command(b, board, row), 1);
            EXPECT_EQ(boxes.box.texts(), QStringList{});
            server.withStore([&](FakeStore& f) {
                std::string state;
                Fields fields;
                ASSERT_TRUE(b.store.read(f, 1001, state, fields));
                EXPECT_EQ(state, "접수");
            });
            // Staff saw the notice: the next board's tells anew.
            DismissShownNotice();
            b.unload();
        }
        server.setFieldOrder(b.kind.own.detailPath.toStdString(), FieldOrder{});
        server.setFieldOrder(b.listPath, FieldOrder{});
    }
}

// An order whose record a customer's text cut after its phone (its memo ends the record, or opens
// another) is shown from its own reply, and shows when it came and when it is due as its record's
// row did: the reservation's detail gives them as "regdate", "day" and "time" in words, the takeout
// detail (without the list's fields) as "regdate" and "daytimes". Staff see when the guest comes.
TEST_F(OwnOrderRoads, ARowShownFromItsOwnReplyShowsWhenTheOrderCameAndIsDue) {
    struct Case {
        const RoadCase& board;
        int num;
        const char* text;
        std::vector<std::string> dropped;  // of the detail reply
        std::vector<int> columns;
    };
    const std::vector<std::string> takeoutDropped{"regdates",  "regdates2",  "regdates3",
                                                  "regdatess", "regdatess2", "regdatess3"};
    const std::vector<int> reservationTimes{ReservationCol::Received, ReservationCol::Reserved, ReservationCol::SortKey};
    const std::vector<int> takeoutTimes{TakeoutCol::Ordered, TakeoutCol::Promised};
    const Case cases[] = {
        {kBoards[2], 2001, "창가 끝</menurzzs>", {}, reservationTimes},
        {kBoards[2], 2001, "<menurzzs>시작 창가", {}, reservationTimes},
        {kBoards[0], 1001, "빨리요 끝</menurzzs>", takeoutDropped, takeoutTimes},
        {kBoards[0], 1001, "<menurzzs>시작 빨리요", takeoutDropped, takeoutTimes},
    };
    for (const Case& c : cases) {
        const RoadCase& b = c.board;
        SCOPED_TRACE(testing::Message() << b.name << ", " << c.text);
        OrderBoardForm* board = open(b, 0);
        int row = board->SPR->findRow(1, QString::number(c.num));
        ASSERT_GT(row, 0);
        QStringList plain;
        for (const int col : c.columns) plain << board->SPR->text(col, row);
        const QString state = board->SPR->text(b.kind.wordColumn, row);
        b.unload();

        // The list writes the phone first, the memo before the times.
        const std::vector<std::string> listOrder{"phone", "memo"};
        server.withStore([&](FakeStore& f) {
            b.store.setField(f, c.num, "memo", c.text);
            for (ReservationFakeRecord& r : ReservationFake(f).reservations)
                if (r.num == c.num) r.listOrder = listOrder;
            for (TakeoutFakeOrder& o : TakeoutFake(f).orders)
                if (o.num == c.num) o.listOrder = listOrder;
        });
        FieldOrder detail;
        detail.dropped = c.dropped;
        server.setFieldOrder(b.kind.own.detailPath.toStdString(), detail);
        board = open(b, 0);
        row = board->SPR->findRow(1, QString::number(c.num));
        ASSERT_GT(row, 0);
        EXPECT_EQ(board->SPR->text(b.kind.wordColumn, row), state);
        for (size_t i = 0; i < c.columns.size(); ++i) {
            EXPECT_EQ(board->SPR->text(c.columns[i], row), plain[qsizetype(i)]) << c.columns[i];
            EXPECT_FALSE(plain[qsizetype(i)].startsWith(u'(')) << plain[qsizetype(i)].toStdString();
        }
        b.unload();
        server.setFieldOrder(b.kind.own.detailPath.toStdString(), FieldOrder{});
        server.withStore([&](FakeStore& f) {
            b.store.setField(f, c.num, "memo", "");
            for (ReservationFakeRecord& r : ReservationFake(f).reservations) r.listOrder.clear();
            for (TakeoutFakeOrder& o : TakeoutFake(f).orders) o.listOrder.clear();
        });
        DismissShownNotice();
    }
}

// An order the store's phone app moved on while the board showed it (접수 here, 준비 on the
// server) is no forgery: the command sends nothing, the board loads its list again and tells staff
// once where the order stands; the row is neither blanked nor counted among unread records, and a
// command fit for its new state then goes.
TEST_F(OwnOrderRoads, AnOrderAnotherDeviceMovedOnIsReloadedAndItsStateTold) {
    const RoadCase& b = kBoards[0];
    OrderBoardForm* board = open(b, 0);
    const int row = board->SPR->findRow(1, QStringLiteral("1003"));
    ASSERT_GT(row, 0);
    ASSERT_EQ(board->SPR->text(TakeoutCol::State, row), QStringLiteral("접수"));
    server.withStore([](FakeStore& f) {
        for (auto& o : TakeoutFake(f).orders)
            if (o.num == 1003) o.state = "준비";
    });
    const int lists = server.requestCount(b.listPath);
    const int sent = b.sent(server, m_dir.path());
    surface.notices.clear();
    boxes.box.reset();
    ClickGridCell(board->SPR, b.selectColumn, row);
    QTest::mouseClick(board->CMD[5], Qt::LeftButton);  // 준비완료
    EXPECT_EQ(b.sent(server, m_dir.path()), sent);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("포장 1003번(주문번호 T3) 주문은 이미 준비 상태입니다.")});
    EXPECT_GT(server.requestCount(b.listPath), lists);
    const int now = board->SPR->findRow(1, QStringLiteral("1003"));
    ASSERT_GT(now, 0);
    EXPECT_EQ(board->SPR->text(TakeoutCol::State, now), QStringLiteral("준비"));
    EXPECT_EQ(unreadRows(board), 0);
    EXPECT_TRUE(surface.notices.isEmpty());
    // Not distrusted: the next load shows it, and a command from its new state goes once.
    EXPECT_TRUE(board->forceLoad(0));
    const int again = board->SPR->findRow(1, QStringLiteral("1003"));
    ASSERT_GT(again, 0);
    boxes.box.reset();
    ClickGridCell(board->SPR, b.selectColumn, again);
    QTest::mouseClick(board->CMD[5], Qt::LeftButton);
    EXPECT_EQ(b.sent(server, m_dir.path()), sent + 1);
    EXPECT_FALSE(boxes.box.texts().contains(QStringLiteral("포장 1003번(주문번호 T3) 주문은 이미 준비 상태입니다.")));
}

// Each board's order shown by its number: the field of it a customer's text shapes, the state
// command of its detail window staff choose by hand, and the write it sends.
struct ByHand {
    size_t board;
    const char* field;
    const char* command;
    const char* write;
    bool panels;     // the window offers a choice of its state panels
    int rowCommand;  // the board's own state command on the row (-1: the board changes no state)
};
const ByHand kByHand[] = {{0, "requestname", "cmd포장수락", "/Admin/TOstatechangeYN.php", true, 4},
                          {1, "address", "cmd배달수락", "/Admin/deliverystatechangeYN.php", true, -1},
                          {2, "requestname", "cmd예약수락", "/Admin/zzimstatechangeYN.php", true, -1},
                          {3, "names", "Command9", "/Admin/waitstatechange.php", false, 4}};
const std::string kShapingText = "[확인]phone 부탁";

// An order whose list record and own reply a customer's text shaped ("]phone" in a name) shows
// by its number and "확인 필요". Its row opens the detail window, which takes nothing of the reply
// as the order's: the title and note name the row's number, the reply stands as plain text. A
// state command from the window goes by hand to that number, once; nothing prints.
TEST_F(OwnOrderRoads, ANeedsLookRowOpensAndItsStateIsChangedByHandFromTheWindow) {
    const std::string& text = kShapingText;
    for (const ByHand& c : kByHand) {
        const RoadCase& b = kBoards[c.board];
        SCOPED_TRACE(b.name);
        const int num = forgerOf(b);
        const QString number = QString::number(num);
        server.withStore([&](FakeStore& f) { b.store.setField(f, num, c.field, text); });
        OrderBoardForm* board = open(b, 0);
        const int row = board->SPR->findRow(1, number);
        ASSERT_GT(row, 0);
        ASSERT_EQ(board->SPR->text(b.kind.wordColumn, row), kNeedsLookText);

        const std::string detailPath = b.kind.own.detailPath.toStdString();
        const size_t before = server.requests().size();
        QString title, note, shown;
        bool panelChoice = false, offered = false;
        int markup = 0;
        const bool clicked = onDetailWindow(board, b.selectColumn, row, [&](OrderDetailForm* dialog) {
            title = dialog->lblTitle->text();
            note = dialog->lblLook ? dialog->lblLook->text() : QString();
            shown = dialog->txtLook ? dialog->txtLook->toPlainText() : QString();
            panelChoice = dialog->cobLookPanel && dialog->cobLookPanel->isVisible();
            for (QLabel* label : dialog->findChildren<QLabel*>()) markup += label->textFormat() != Qt::PlainText;
            auto* button = dialog->findChild<QPushButton*>(QString::fromUtf8(c.command));
            offered = button && button->isVisible() && button->isEnabled();
            if (offered)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                dialog->close();
        });
        ASSERT_TRUE(clicked);
        EXPECT_TRUE(offered) << c.command;

        const QString head = b.kind.listWord + u' ' + number + QStringLiteral("번 ") + b.kind.entryWord;
        EXPECT_EQ(title, head);
        EXPECT_TRUE(note.startsWith(NeedsLookText(b.kind, {number}).chopped(1))) << note.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromStdString(text)));
        EXPECT_EQ(panelChoice, c.panels);
        EXPECT_EQ(markup, 0);
        // One write, to the row's number; everything else the window and the board asked was a load.
        int writes = 0;
        const std::vector<FakeRequest> requests = server.requests();
        for (size_t i = before; i < requests.size(); ++i) {
            const FakeRequest& r = requests[i];
            if (r.path != c.write) {
                EXPECT_TRUE(r.path == detailPath || r.path == b.listPath || r.path.ends_with("loading.php")) << r.path;
                continue;
            }
            ++writes;
            const bool toNumber = std::any_of(r.fields.begin(), r.fields.end(),
                                              [&](const auto& f) { return f.second == number.toStdString(); });
            EXPECT_TRUE(toNumber) << r.path << " " << r.rawBody;
        }
        EXPECT_EQ(writes, 1);
        // No slip from a shaped reply.
        EXPECT_EQ(filesIn(m_dir.path() + "/prn_job"), 0);
        EXPECT_EQ(filesIn(m_dir.path() + "/Print"), 0);
        DismissShownNotice();
        b.unload();
    }
}

// The word another device's cancellation leaves on each board's order, and how its row shows it.
struct Cancelled {
    const char* state;
    const char* shown;
};
const Cancelled kCancelled[] = {{"취소", "취소"}, {"취소", "취소"}, {"X", "취소"}, {"취소", "취소"}};

// An order another device cancelled while the board showed it: a press on its row sends nothing
// and tells staff it is cancelled, as a detail window does, not that the list differs; the row
// stays and shows the order as it now stands, and the total still counts it. On every board.
TEST_F(OwnOrderRoads, APressOnAnOrderCancelledElsewhereSaysSoAndKeepsItsRowAndTotal) {
    for (size_t i = 0; i < std::size(kBoards); ++i) {
        const RoadCase& b = kBoards[i];
        SCOPED_TRACE(b.name);
        const int num = forgerOf(b);
        const QString number = QString::number(num);
        OrderBoardForm* board = open(b, 0);
        const int row = board->SPR->findRow(1, number);
        ASSERT_GT(row, 0);
        const QString total = board->합계->text();
        const QString shown = shownName(b, board, row);
        server.withStore([&](FakeStore& f) { b.store.setState(f, num, kCancelled[i].state); });
        boxes.box.reset();
        EXPECT_EQ(command(b, board, row), 0);
        EXPECT_EQ(boxes.box.texts(), QStringList{OwnOrderMovedOnText(b.kind, num, QString::fromUtf8(kCancelled[i].shown), shown)});
        const int now = board->SPR->findRow(1, number);
        ASSERT_GT(now, 0);
        EXPECT_EQ(board->SPR->text(b.kind.wordColumn, now), QString::fromUtf8(kCancelled[i].shown));
        EXPECT_EQ(board->합계->text(), total);
        EXPECT_EQ(unreadRows(board), 0);
        DismissShownNotice();
        b.unload();
    }
}

// A command chosen by hand on an order shown by its number (its own reply shaped by a customer's
// text) is checked for moves as any press: another device cancelled the order while the detail
// window showed it, and the window's command sends nothing and says the order is cancelled. The
// same from the board's row, where the board changes states itself. On every board.
TEST_F(OwnOrderRoads, AChoiceByHandOnAnOrderCancelledElsewhereSendsNothing) {
    for (const ByHand& c : kByHand) {
        const RoadCase& b = kBoards[c.board];
        SCOPED_TRACE(b.name);
        const int num = forgerOf(b);
        const QString number = QString::number(num);
        std::string waiting;
        server.withStore([&](FakeStore& f) {
            Fields fields;
            b.store.read(f, num, waiting, fields);
            b.store.setField(f, num, c.field, kShapingText);
        });
        const QString cancelled = OwnOrderMovedOnText(b.kind, num, QString::fromUtf8(kCancelled[c.board].shown));
        OrderBoardForm* board = open(b, 0);
        int row = board->SPR->findRow(1, number);
        ASSERT_GT(row, 0);
        ASSERT_TRUE(board->needsLookRow(row));

        // The window, open on the order as it stood; cancelled elsewhere before staff choose.
        const int writes = server.requestCount(c.write);
        bool offered = false;
        const bool clicked = onDetailWindow(board, b.selectColumn, row, [&](OrderDetailForm* dialog) {
            auto* button = dialog->findChild<QPushButton*>(QString::fromUtf8(c.command));
            offered = button && button->isVisible() && button->isEnabled();
            server.withStore([&](FakeStore& f) { b.store.setState(f, num, kCancelled[c.board].state); });
            if (offered) QTest::mouseClick(button, Qt::LeftButton);
        });
        ASSERT_TRUE(clicked);
        EXPECT_TRUE(offered);
        EXPECT_EQ(server.requestCount(c.write), writes);
        EXPECT_TRUE(boxes.box.texts().contains(cancelled)) << boxes.box.texts().join(u'|').toStdString();

        if (c.rowCommand >= 0) {
            // The board's row, shown by its number while the order stood where it did.
            server.withStore([&](FakeStore& f) { b.store.setState(f, num, waiting); });
            EXPECT_TRUE(board->forceLoad(0));
            row = board->SPR->findRow(1, number);
            ASSERT_GT(row, 0);
            ASSERT_TRUE(board->needsLookRow(row));
            server.withStore([&](FakeStore& f) { b.store.setState(f, num, kCancelled[c.board].state); });
            boxes.box.reset();
            EXPECT_EQ(command(b, board, row, c.rowCommand), 0);
            EXPECT_EQ(boxes.box.texts(), QStringList{cancelled});
        }
        DismissShownNotice();
        b.unload();
    }
}

// A step chosen by hand that cannot follow the state the view shows: an order cancelled before its
// window opened (its reply, shaped, gives 취소), or one at its first step whose customer typed a
// finished state into the text that shaped it, is accepted by hand. Staff are asked first; the
// state is not named, as any state a shaped reply gives may be the customer's typing. On 아니오
// nothing is sent, on 예 the command goes once. From every board's detail window, and from the row
// of a board that changes states itself.
TEST_F(OwnOrderRoads, AStepByHandThatCannotFollowTheStateShownAsksFirst) {
    const char* const words[] = {"수락", "수락", "수락", "호출"};
    const char* const firstStep[] = {"대기", "대기", "S", "접수"};
    const struct {
        const char* name;
        bool typed;  // the server's state is the first step; the text types a finished one
    } stands[] = {{"cancelled", false}, {"a finished state typed", true}};
    int asked = 0, heldBack = 0, sentOnYes = 0;
    for (const auto& stand : stands) {
        for (const ByHand& c : kByHand) {
            const RoadCase& b = kBoards[c.board];
            SCOPED_TRACE(testing::Message() << b.name << ", " << stand.name);
            const int num = forgerOf(b);
            const QString number = QString::number(num);
            const char* state = stand.typed ? firstStep[c.board] : kCancelled[c.board].state;
            server.withStore([&](FakeStore& f) {
                b.store.setField(f, num, c.field, kShapingText + (stand.typed ? " YN[완료]YN" : ""));
                b.store.setState(f, num, state);
            });
            const QString question = HandStepQuestion(b.kind, num, {}, QString::fromUtf8(words[c.board]));
            OrderBoardForm* board = open(b, 0);
            int row = board->SPR->findRow(1, number);
            ASSERT_GT(row, 0);
            ASSERT_TRUE(board->needsLookRow(row));
            for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
                SCOPED_TRACE(answer == MsgResult::Yes ? "예" : "아니오");
                const int writes = server.requestCount(c.write);
                QStringList texts;
                const bool clicked = onDetailWindow(board, b.selectColumn, row, [&](OrderDetailForm* dialog) {
                    auto* button = dialog->findChild<QPushButton*>(QString::fromUtf8(c.command));
                    ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
                    boxes.box.answers = {answer};
                    QTest::mouseClick(button, Qt::LeftButton);
                    texts = boxes.box.texts();
                });
                ASSERT_TRUE(clicked);
                ASSERT_FALSE(texts.isEmpty());
                EXPECT_EQ(texts.first(), question);
                asked += texts.first() == question;
                const int sent = server.requestCount(c.write) - writes;
                EXPECT_EQ(sent, answer == MsgResult::Yes ? 1 : 0);
                (answer == MsgResult::Yes ? sentOnYes : heldBack) += sent == (answer == MsgResult::Yes ? 1 : 0);
                server.withStore([&](FakeStore& f) { b.store.setState(f, num, state); });
                row = board->SPR->findRow(1, number);
                ASSERT_GT(row, 0);
            }
            if (c.rowCommand >= 0) {
                EXPECT_TRUE(board->forceLoad(0));
                row = board->SPR->findRow(1, number);
                ASSERT_GT(row, 0);
                ASSERT_TRUE(board->needsLookRow(row));
                boxes.box.reset();
                boxes.box.answers = {MsgResult::No};
                EXPECT_EQ(command(b, board, row, c.rowCommand), 0);
                EXPECT_EQ(boxes.box.texts(), QStringList{question});
                boxes.box.reset();
                EXPECT_EQ(command(b, board, row, c.rowCommand), 1);
                EXPECT_EQ(boxes.box.texts().value(0), question);
            }
            DismissShownNotice();
            b.unload();
        }
    }
    std::cout << "[ by hand ] " << asked << " steps that could not follow a state a shaped reply gave asked first, naming none: "
              << heldBack << " sent nothing on 아니오, " << sentOnYes << " sent once on 예" << std::endl;
}

// A board's own command is no move made elsewhere. The waiting board's 접수 view calls an entry:
// the in-place reload keeps its row though the view's list no longer gives it, and the row shows
// the call the board made, so seating the entry next goes. A takeout order shown by its number
// and accepted by hand is then made ready by hand. Staff are told nothing either time.
TEST_F(OwnOrderRoads, TheBoardsOwnCommandIsNoMoveMadeElsewhere) {
    const struct {
        size_t board;
        int entry;            // the state filter's entry
        const char* shaped;   // a field a customer's text shapes ("" none)
        int first, second;    // the commands, one after the other
        const char* shownAfter;  // the row's state after the first ("" not looked at)
    } cases[] = {{3, 1, "", 4, 5, "호출"}, {0, 0, "requestname", 4, 5, ""}};
    for (const auto& c : cases) {
        const RoadCase& b = kBoards[c.board];
        SCOPED_TRACE(b.name);
        const int num = forgerOf(b);
        const QString number = QString::number(num);
        if (*c.shaped) server.withStore([&](FakeStore& f) { b.store.setField(f, num, c.shaped, kShapingText); });
        OrderBoardForm* board = open(b, c.entry);
        int row = board->SPR->findRow(1, number);
        ASSERT_GT(row, 0);
        boxes.box.reset();
        EXPECT_EQ(command(b, board, row, c.first), 1);
        row = board->SPR->findRow(1, number);
        ASSERT_GT(row, 0);
        if (*c.shownAfter) {
            EXPECT_EQ(board->SPR->text(b.kind.wordColumn, row), QString::fromUtf8(c.shownAfter));
        }
        EXPECT_EQ(command(b, board, row, c.second), 1);
        EXPECT_EQ(boxes.box.texts(), QStringList{});
        DismissShownNotice();
        b.unload();
    }
}

// A load of the order that failed, came back empty or broke off inside the order's state never
// makes the order's row distrusted: staff are told, the row stays as the list gives it, and once
// the server answers again the same press goes, with the row shown and counted. On every board.
TEST_F(OwnOrderRoads, AnEmptyCutOrFailedOwnLoadLeavesTheRowShownAndWorkable) {
    enum class Fault { Empty, Cut, Failed };
    const std::pair<Fault, const char*> faults[] = {{Fault::Empty, "empty"}, {Fault::Cut, "cut"}, {Fault::Failed, "failed"}};
    for (const RoadCase& b : kBoards) {
        const int num = forgerOf(b);
        const QString number = QString::number(num);
        const std::string detailPath = b.kind.own.detailPath.toStdString();
        for (const auto& [fault, name] : faults) {
            SCOPED_TRACE(testing::Message() << b.name << ", " << name);
            OrderBoardForm* board = open(b, 0);
            int row = board->SPR->findRow(1, number);
            ASSERT_GT(row, 0);
            const QString total = board->합계->text();
            if (fault == Fault::Empty) server.loseReplies(detailPath, 1, 200, std::string());
            // Broken off where the order's state begins.
            if (fault == Fault::Cut) server.cutRepliesAfter(detailPath, 1, "YN[");
            if (fault == Fault::Failed) server.loseReplies(detailPath, 1);
            boxes.box.reset();
            EXPECT_EQ(command(b, board, row), 0);
            EXPECT_EQ(boxes.box.texts().size(), 1);
            // The server answers again; the board reloads.
            EXPECT_TRUE(board->forceLoad(0));
            row = board->SPR->findRow(1, number);
            ASSERT_GT(row, 0);
            EXPECT_EQ(board->합계->text(), total);
            EXPECT_EQ(unreadRows(board), 0);
            boxes.box.reset();
            EXPECT_EQ(command(b, board, row), 1);
            EXPECT_EQ(boxes.box.texts(), QStringList{});
            DismissShownNotice();
            b.unload();
            // The order the command moved, back where it stood for the next fault.
            server.withStore([&](FakeStore& f) { b.store.setState(f, num, b.waitingWord); });
        }
    }
}

// An order the board settles by its own reply at a load (the poll found its number in doubt) whose
// own load came back empty or failed: its row keeps what it showed (its number included), and it is
// not taken for a forgery. The board knew it by its row, so its number is asked again at the next
// load (one load), and the order works: no clock decides it.
TEST_F(OwnOrderRoads, AnEmptyOrFailedAnswerAtALoadKeepsTheRowUntilItIsAskedAgain) {
    const RoadCase& b = kBoards[0];
    const QString number = QString::number(b.forger);
    OrderBoardForm* board = open(b, 0);
    const int shownAt = board->SPR->findRow(1, number);
    ASSERT_GT(shownAt, 0);
    QStringList shown;
    for (int c = 1; c <= board->SPR->maxCols(); ++c) shown << board->SPR->text(c, shownAt);
    for (const int status : {200, 500, 0}) {
        SCOPED_TRACE(status);
        BoardFindingsOf(b.kind.index).polledDoubt.insert(number);
        // What its own reply said at the last round is not kept: the poll's doubt loads it again.
        OwnReplyMemory::Forget(b.kind.index);
        server.loseReplies(b.kind.own.detailPath.toStdString(), 1, status, std::string());
        const int before = ownLoads(b);
        EXPECT_TRUE(board->forceLoad(0));
        EXPECT_EQ(ownLoads(b), before + 1);
        const int kept = board->SPR->findRow(1, number);
        ASSERT_GT(kept, 0);
        QStringList cells;
        for (int c = 1; c <= board->SPR->maxCols(); ++c) cells << board->SPR->text(c, kept);
        EXPECT_EQ(cells, shown);
        const int loads = ownLoads(b);
        EXPECT_TRUE(board->forceLoad(0));
        EXPECT_EQ(ownLoads(b), loads + 1);
    }
    const int row = board->SPR->findRow(1, number);
    ASSERT_GT(row, 0);
    boxes.box.reset();
    EXPECT_EQ(command(b, board, row), 1);
    EXPECT_EQ(boxes.box.texts(), QStringList{});
    DismissShownNotice();
}

}  // namespace own_order_roads_test
