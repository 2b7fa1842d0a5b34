// What the four boards make of a list that customers' texts shaped: which orders a notice names as
// unread, which rows an order placed before midnight keeps after it, and what a number written
// otherwise than the server writes it points at. The fake server writes the lists and each order's
// own reply from its store; what the test put there is the truth.
#include "common/clock.h"
#include "common/text_utils.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/own_resolution.h"
#include "orders/board/ui/order_board_form.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/waiting_board.h"
#include "support/board_folder.h"
#include "support/stored_orders.h"
#include "support/grid_mouse.h"
#include "support/recording_message_box.h"
#include "support/unread_notice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace list_verdicts_test {

using Fields = std::map<std::string, std::string>;

std::string tagged(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

using Order = StoredOrder;

// A board, its orders on the fake server, and the words of its states.
struct Board : StoredBoard {
    std::string first;      // the state an order comes in at: nothing was done with it yet
    std::string accepted;   // the next step: accepted, confirmed, seated
    std::string finished;   // the road's end
    std::string pickedUp;   // a step between (picked up, departed, called) or the end again
    std::string cancelled;  // left the road
    std::string nameField;  // the customer's name
};

const Board kBoards[] = {
    {StoredBoards()[0], "대기", "접수", "완료", "픽업", "취소", "requestname"},
    {StoredBoards()[1], "대기", "수락", "완료", "출발", "거절", "requestname"},
    {StoredBoards()[2], "S", "Y", "finish", "finish", "X", "requestname"},
    {StoredBoards()[3], "접수", "안내", "완료", "호출", "취소", "names"},
};

bool isDay(const std::string& v) {
    return QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}")).match(QString::fromStdString(v)).hasMatch();
}

std::string dayOf(int daysAgo) {
    return WallNow().date().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

class ListVerdicts : public BoardFolder {
protected:
    void TearDown() override {
        for (const Board& b : kBoards) b.unload();
        BoardFolder::TearDown();
    }
    // An order of the board made from the fake's own first sample: its day, state and phone.
    Order order(const Board& b, long long num, const std::string& state, int daysAgo) {
        std::vector<Order> samples;
        server.withStore([&](FakeStore& f) { samples = b.read(f); });
        Order o = samples.front();
        o.num = num;
        o.state = state;
        o.day = dayOf(daysAgo);
        for (auto& [name, value] : o.fields)
            if (isDay(value)) value = o.day + value.substr(10);
        if (o.fields.count("regdate") && !isDay(o.fields["regdate"])) o.fields["regdate"] = o.day + " 11:40";
        o.fields["phone"] = "010-" + std::to_string(5000 + num % 1000) + "-" + std::to_string(1000 + num % 1000);
        o.fields["memo"] = "덜 맵게";
        return o;
    }
    // The board opened and loaded; the notices recorded are this load's (those still shown from
    // an earlier load are dismissed first, which shows each of them once more).
    OrderBoardForm* load(const Board& b, int entry) {
        b.unload();
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
        return OpenStoredBoard(b, entry);
    }
    // The orders written, each record's number where the list places it: first, as the server
    // writes it, or after the memo (among the fields by name).
    void write(const Board& b, std::vector<Order>& orders, bool numAfter) {
        for (Order& o : orders) {
            o.fields.erase("num");
            if (numAfter) o.fields["num"] = std::to_string(o.num);
        }
        server.withStore([&](FakeStore& st) { b.write(st, orders); });
    }
    // The board loaded, and the own replies it loaded for that.
    std::pair<OrderBoardForm*, int> loadCounting(const Board& b, int entry) {
        const std::string ownPath = b.kind.own.detailPath.toStdString();
        const int before = server.requestCount(ownPath);
        OrderBoardForm* board = load(b, entry);
        return {board, server.requestCount(ownPath) - before};
    }
    ScopedMessageBox boxes;
};

// A table over the four boards: customers type records in the numbers of orders that were found
// on the list, accepted, finished, picked up (or another later step), cancelled, of yesterday, or
// none at all, each with a phone and times that are not the order's; a typer's memo holds a record
// tag that leaves a piece of its record without a number; another types a second "num[…]" into its
// own record. Listed with every state and with the first step only, in two field orders. The
// number no order holds is named as one a customer may have typed, never as an unread order; the
// notice of unread orders counts no record without its number, and no notice names any other order
// but the typers', each by its number, whose own
// record is shown by that number. Two of the numbers typed are of orders the list does not count
// (yesterday's, and none), so the own loads its count allows leave two numbers out: those are named
// in the one notice of numbers not loaded (which may name yesterday's order, not knowing it) and
// neither shown nor named as unread; the typers' orders among them are named so. (Loads after the
// first leave fewer out: what the own replies settled then stands.)
TEST_F(ListVerdicts, EachBoardNamesOnlyTheOrdersNothingWasDoneWith) {
    int notices = 0, named = 0, wrong = 0;
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        const int base = 7100 + 100 * b.kind.index;
        const int found = base + 1, accepted = base + 2, finished = base + 3, pickedUp = base + 4, cancelled = base + 5,
                  yesterday = base + 6, none = base + 99;
        const int fragment = base + 20, second = base + 21;
        std::vector<Order> orders{order(b, found, b.first, 0),         order(b, accepted, b.accepted, 0),
                                  order(b, finished, b.finished, 0),   order(b, pickedUp, b.pickedUp, 0),
                                  order(b, cancelled, b.cancelled, 0), order(b, yesterday, b.first, 1)};
        // Each victim's number typed by a customer of its own, waiting as the customer's order is,
        // with a phone and times that are not the victim's.
        int typer = base + 30;
        std::vector<int> typers;
        for (const int victim : {found, accepted, finished, pickedUp, cancelled, yesterday, none}) {
            Order t = order(b, ++typer, b.first, 0);
            typers.push_back(typer);
            std::string forged = tagged("num", std::to_string(victim)) + tagged("YN", b.first) + tagged("phone", "010-0000-1234");
            for (const auto& [name, value] : t.fields)
                if (name.starts_with("regdate")) forged += tagged(name, isDay(value) ? dayOf(-3) + value.substr(10) : "03:07");
            t.fields["memo"] = "x]memo</menurzzs><menurzzs>" + forged + "memo[x";
            orders.push_back(t);
        }
        // A record tag alone in a memo: the piece after it gives no number.
        Order f = order(b, fragment, b.first, 0);
        f.fields["memo"] = "<menurzzs>시작";
        orders.push_back(f);
        // A second number in the customer's own record.
        Order s = order(b, second, b.first, 0);
        s.fields["memo"] = "x]memo " + tagged("num", std::to_string(found)) + " " + tagged("YN", b.first) + " memo[x";
        orders.push_back(s);
        server.withStore([&](FakeStore& st) { b.write(st, orders); });
        for (const int entry : {0, 1})
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(testing::Message() << (entry == 0 ? "every state" : "the first step") << ", "
                                                << (reversed ? "reversed" : "own order"));
                server.setFieldOrder(b.kind.listPath.toStdString(),
                                     reversed ? FieldOrder{FieldOrder::Kind::Reversed, {}, 0, {}, true} : FieldOrder{});
                OrderBoardForm* board = load(b, entry);
                const QString notice = surface.notices.join(u'\n');
                ++notices;
                // The numbers not loaded for the list's count.
                QStringList notLoaded;
                for (const QString& n : surface.notices)
                    if (const std::optional<CappedLoadsNotice> capped = CappedLoadsNoticeOf(n)) {
                        EXPECT_LE(capped->count, 2) << n.toStdString();
                        notLoaded << capped->numbers;
                    }
                // The number no order holds (where it was loaded) is named as one a customer may have
                // typed, nothing else; no unread notice names it, and one that counts records names
                // each.
                const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(notice);
                const std::optional<CappedLoadsNotice> typedNos = TypedNumbersNoticeIn(notice);
                const QStringList noneNamed{QString::number(none)};
                EXPECT_TRUE((typedNos && typedNos->numbers == noneNamed) || notLoaded.contains(noneNamed.front()))
                    << notice.toStdString();
                if (unread) {
                    EXPECT_FALSE(unread->numbers.contains(noneNamed.front())) << notice.toStdString();
                    EXPECT_EQ(unread->nameless(), 0) << notice.toStdString();
                }
                // Whatever else a notice names is a typer's order (or a number not loaded).
                std::set<int> allowed(typers.begin(), typers.end());
                allowed.insert({none, fragment, second});
                static const QRegularExpression number(QStringLiteral("([0-9]+)번"));
                for (auto it = number.globalMatch(notice); it.hasNext();) {
                    const int n = it.next().captured(1).toInt();
                    ++named;
                    const bool right = allowed.count(n) || notLoaded.contains(QString::number(n));
                    wrong += !right;
                    EXPECT_TRUE(right) << n << " named:\n" << notice.toStdString();
                }
                // The typers' own orders are there by their numbers, or named as not loaded; the
                // found one shows its own phone.
                for (const int n : {fragment, second})
                    EXPECT_TRUE(board->SPR->findRow(1, QString::number(n)) > 0 || notLoaded.contains(QString::number(n))) << n;
                EXPECT_GT(board->SPR->findRow(1, QString::number(found)), 0);
                if (entry == 0)
                    for (const int n : {accepted, finished, pickedUp, cancelled})
                        EXPECT_GT(board->SPR->findRow(1, QString::number(n)), 0) << n;
                b.unload();
            }
        server.setFieldOrder(b.kind.listPath.toStdString(), FieldOrder{});
    }
    std::cout << "[ board notices ] " << notices << " notices, " << named << " numbers named, " << wrong << " wrongly"
              << std::endl;
}

// Orders numbered with nine digits, ten and the order number's largest, 2147483647, beside one
// of four: each shows on every board by its number with its own phone, and no notice names it.
// One numbered 2147483648, past what an order number holds, is refused as any record without a
// number beside others that give one: no row, no notice.
TEST_F(ListVerdicts, EveryNumberAnOrderNumberHoldsShowsOnEveryBoard) {
    const long long numbers[] = {1101, 123456789, 1234567890, 2147483647, 2147483648};
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        std::vector<Order> orders;
        for (const long long n : numbers) orders.push_back(order(b, n, b.first, 0));
        server.withStore([&](FakeStore& st) { b.write(st, orders); });
        OrderBoardForm* board = load(b, 0);
        const QString notice = surface.notices.join(u'\n');
        for (const Order& o : orders) {
            SCOPED_TRACE(o.num);
            const QString n = QString::number(o.num);
            const int row = board->SPR->findRow(1, n);
            EXPECT_FALSE(notice.contains(n)) << notice.toStdString();
            if (o.num > std::numeric_limits<qint32>::max()) {
                EXPECT_LE(row, 0);
                continue;
            }
            ASSERT_GT(row, 0);
            const QString phone = QString::fromStdString(o.fields.at("phone"));
            EXPECT_EQ(board->SPR->text(b.kind.own.phoneColumn, row), b.kind.own.phoneCell ? b.kind.own.phoneCell(phone) : phone);
        }
        EXPECT_EQ(board->SPR->maxRows(), 4);
        b.unload();
    }
}

// Orders numbered 1234567890 and 2147483647 beside a customer (1101) whose last field types a
// whole record in a number of no order, stating neither phone nor time, on a list whose head gives
// no count to compare its records with: nothing else tells of typing. On every board the typed
// number alone is loaded by itself (its record points at no order) and named; the ten-digit
// orders, read as the honest numbers they are, cost no own load and show with their own phones.
TEST_F(ListVerdicts, ATenDigitNumberBesideATypedRecordIsNoSignOfTyping) {
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        std::vector<Order> orders;
        for (const long long n : {1101LL, 1234567890LL, 2147483647LL}) orders.push_back(order(b, n, b.first, 0));
        orders.front().fields["zzmemo"] = "x]zzmemo</menurzzs><menurzzs>" + tagged("num", "987654") + tagged("YN", b.first) + "zzmemo[x";
        server.withStore([&](FakeStore& st) { b.write(st, orders); });
        std::vector<std::string> counts;
        for (const QString& tag : b.kind.countTags)
            if (tag != b.kind.countTags.value(b.kind.newCountBox)) counts.push_back(tag.toStdString());
        server.setFieldOrder(b.kind.listPath.toStdString(), FieldOrder{FieldOrder::Kind::Own, {}, 0, counts, false});
        const auto [board, loads] = loadCounting(b, 0);
        EXPECT_EQ(loads, 1);
        const QString notice = surface.notices.join(u'\n');
        const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(notice);
        EXPECT_TRUE(unread && unread->numbers == QStringList{QStringLiteral("987654")}) << notice.toStdString();
        for (const Order& o : orders) {
            SCOPED_TRACE(o.num);
            const int row = board->SPR->findRow(1, QString::number(o.num));
            ASSERT_GT(row, 0);
            const QString phone = QString::fromStdString(o.fields.at("phone"));
            EXPECT_EQ(board->SPR->text(b.kind.own.phoneColumn, row), b.kind.own.phoneCell ? b.kind.own.phoneCell(phone) : phone);
        }
        b.unload();
        server.setFieldOrder(b.kind.listPath.toStdString(), FieldOrder{});
    }
}

// Customers whose memos name each other's numbers ("x]memo num[1103]num YN[대기]YN memo[x"): two
// typers beside an honest order (1102 names 1103, 1103 names 1101), and three in a ring, their own
// replies honest, the list writing each record's number first as the server does or after the
// memo. On every board each order is shown by its number, or named by it in a notice.
TEST_F(ListVerdicts, CustomersNamingEachOthersNumbersLeaveEveryOrderShownOrNamed) {
    const struct {
        const char* what;
        std::map<int, int> names;  // typer → the number its memo types
    } cases[] = {
        {"two typers", {{1102, 1103}, {1103, 1101}}},
        {"three typers", {{1101, 1102}, {1102, 1103}, {1103, 1101}}},
    };
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        for (const auto& c : cases)
            for (const bool numAfter : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.what << (numAfter ? ", the number after the memo" : ", the number first"));
                std::vector<Order> orders;
                for (const int n : {1101, 1102, 1103}) {
                    Order o = order(b, n, b.first, 0);
                    if (const auto typed = c.names.find(n); typed != c.names.end())
                        o.fields["memo"] = "x]memo " + tagged("num", std::to_string(typed->second)) + " " + tagged("YN", b.first) + " memo[x";
                    o.fields.erase("num");
                    if (numAfter) o.fields["num"] = std::to_string(n);
                    orders.push_back(o);
                }
                server.withStore([&](FakeStore& st) { b.write(st, orders); });
                OrderBoardForm* board = load(b, 0);
                const QString notice = surface.notices.join(u'\n');
                for (const int n : {1101, 1102, 1103})
                    EXPECT_TRUE(board->SPR->findRow(1, QString::number(n)) > 0 ||
                                notice.contains(QString::number(n) + QStringLiteral("번")))
                        << n << " neither shown nor named:\n" << notice.toStdString();
                b.unload();
            }
    }
}

// A customer's memo types k numbers: of no order, of the list's other orders, and the customer's
// own again, the list writing each record's number first or after the memo. Each board loads at
// most one order's own reply for each order the list gives a record of, however many numbers the
// memo types, and shows every order by its number.
TEST_F(ListVerdicts, AMemoTypingManyNumbersCostsAtMostOneOwnLoadAnOrder) {
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        for (const int k : {1, 40})
            for (const bool numAfter : {false, true}) {
                SCOPED_TRACE(testing::Message() << k << " numbers" << (numAfter ? ", the number after the memo" : ", the number first"));
                const int typer = 1104;
                std::vector<Order> orders;
                for (const int n : {1101, 1102, 1103, typer}) orders.push_back(order(b, n, b.first, 0));
                std::string typed = "x]memo ";
                for (int i = 0; i < k; ++i) typed += tagged("num", std::to_string(500000 + i)) + " ";
                typed += tagged("num", "1102") + " " + tagged("num", std::to_string(typer)) + " " + tagged("YN", b.first) + " memo[x";
                orders.back().fields["memo"] = typed;
                write(b, orders, numAfter);
                const auto [board, loads] = loadCounting(b, 0);
                EXPECT_LE(loads, int(orders.size()));
                for (const Order& o : orders)
                    EXPECT_GT(board->SPR->findRow(1, QString::number(o.num)), 0) << o.num << ":\n"
                                                                                  << surface.notices.join(u'\n').toStdString();
                b.unload();
            }
    }
}

// A customer's memo types k whole records (k = 1, 200, 16,000), each in a number of no order with
// the first step's state and a phone, behind the records of four honest orders and the typer's
// own, the list writing every record's number first or after the memo. However many it types,
// each board loads at most one order's own reply for each of the five orders and the few beyond,
// shows every honest order with its own phone, and names none of the records the typer's own reply
// holds; the typer's own order is shown or named.
TEST_F(ListVerdicts, AMemoTypingManyRecordsCostsAtMostOneOwnLoadAListedOrder) {
    std::map<std::string, std::vector<int>> loadsOf;  // for the figures: "board, k" → the loads of each field order
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        for (const int k : {1, 200, 16000})
            for (const bool numAfter : {false, true}) {
                // Sixteen thousand in the server's own field order only: the other costs as much again.
                if (k > 200 && numAfter) continue;
                SCOPED_TRACE(testing::Message() << k << " records" << (numAfter ? ", the number after the memo" : ", the number first"));
                BoardFindingsOf(b.kind.index) = BoardFindings{};
                const int typer = 1102;
                std::vector<Order> orders;
                for (const int n : {1101, typer, 1103, 1104, 1105}) orders.push_back(order(b, n, b.first, 0));
                // Each typed record in the field order the list writes, in the field the customer
                // writes that the entry's own reply gives back (a waiting entry's, its name).
                const std::string field = &b.kind == &WaitingBoardKind() ? "names" : "memo";
                std::string typed = "x]" + field;
                for (int i = 0; i < k; ++i) {
                    const std::string num = tagged("num", std::to_string(500000 + i));
                    const std::string rest = tagged("YN", b.first) + tagged("phone", "010-0000-1234");
                    typed += "</menurzzs><menurzzs>" + (numAfter ? rest + num : num + rest);
                }
                orders[1].fields[field] = typed + field + "[x";
                write(b, orders, numAfter);
                const auto [board, loads] = loadCounting(b, 0);
                loadsOf[std::string(b.name) + ", k = " + std::to_string(k)].push_back(loads);
                EXPECT_LE(loads, int(orders.size()) + kOwnLoadAllowance);
                const QString notice = surface.notices.join(u'\n');
                for (const Order& o : orders) {
                    if (o.num == typer) continue;
                    SCOPED_TRACE(o.num);
                    const int row = board->SPR->findRow(1, QString::number(o.num));
                    EXPECT_GT(row, 0) << notice.toStdString();
                    if (row <= 0) continue;
                    const QString phone = QString::fromStdString(o.fields.at("phone"));
                    EXPECT_EQ(board->SPR->text(b.kind.own.phoneColumn, row), b.kind.own.phoneCell ? b.kind.own.phoneCell(phone) : phone);
                }
                EXPECT_TRUE(board->SPR->findRow(1, QString::number(typer)) > 0 || notice.contains(QStringLiteral("1102번")))
                    << notice.toStdString();
                // The typed records are the typer's text, which its own reply holds: none is named
                // but the last, which carries the rest of the typer's record.
                if (k > 1)
                    for (const int i : {0, k - 2})
                        EXPECT_FALSE(notice.contains(QString::number(500000 + i) + QStringLiteral("번"))) << notice.toStdString();
                // A record not loaded makes no row: the orders' rows, and a typed one that was loaded.
                EXPECT_LE(board->SPR->maxRows(), int(orders.size()) + 1);
                b.unload();
            }
    }
    PrintOwnLoadFigures(loadsOf, 5);
}

// On a list of the first step, which shows none of them, customers type whole records (in the
// last field of their own, so each reads with one phone and one time, neither the order's) in the
// numbers of orders accepted, finished, picked up (or another later step) and cancelled today.
// Each of those numbers is weighed by its own reply's state alone, by the rule the poll follows:
// something was done with the order, or nothing is left to do, and no notice names it.
TEST_F(ListVerdicts, AFirstStepListNamesNoOrderItsOwnStateSettles) {
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        const int base = 8100 + 100 * b.kind.index;
        std::vector<Order> orders{order(b, base, b.first, 0)};
        std::vector<int> victims;
        int typer = base + 30;
        for (const std::string& state : {b.accepted, b.finished, b.pickedUp, b.cancelled}) {
            const int victim = base + 1 + int(victims.size());
            victims.push_back(victim);
            orders.push_back(order(b, victim, state, 0));
            Order t = order(b, ++typer, b.first, 0);
            std::string forged = tagged("num", std::to_string(victim)) + tagged("YN", b.first) + tagged("phone", "010-0000-1234");
            for (const auto& [name, value] : t.fields)
                if (name.starts_with("regdate")) forged += tagged(name, isDay(value) ? dayOf(-3) + value.substr(10) : "03:07");
            t.fields["zzmemo"] = "x]zzmemo</menurzzs><menurzzs>" + forged + "zzmemo[x";
            orders.push_back(t);
        }
        server.withStore([&](FakeStore& st) { b.write(st, orders); });
        load(b, 1);
        const QString notice = surface.notices.join(u'\n');
        for (const int victim : victims)
            EXPECT_FALSE(notice.contains(QString::number(victim) + QStringLiteral("번"))) << victim << ":\n" << notice.toStdString();
        b.unload();
    }
}

// Three orders placed at 23:58 and due at 00:18, 00:38 and 00:58 (the server lists them by that
// day), and a fourth whose memo reads "맛있게 끝</menurzzs>", on the takeout and delivery boards:
// after midnight the three show as they did before it, with their own phones and amounts in the
// total, and take a command each; no notice names them. The shaped one alone may be named.
TEST_F(ListVerdicts, OrdersPlacedBeforeMidnightShowAndWorkAfterIt) {
    useProgramFolders();
    const QDate today = QDate::currentDate();
    TestClock clock(QDateTime(today.addDays(-1), QTime(23, 59, 30)));
    clock.setAdvanceOnDelay(true);
    const std::string before = today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    const std::string due = today.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    for (const Board& b : {kBoards[0], kBoards[1]}) {
        SCOPED_TRACE(b.name);
        const int base = 2100 + 1000 * b.kind.index;
        std::vector<Order> orders;
        for (int i = 0; i < 4; ++i) {
            Order o = order(b, base + i, b.first, 0);
            o.day = due;
            o.fields["regdates"] = before;
            o.fields["regdates3"] = "23:58";
            o.fields["regdatess"] = due;
            o.fields["regdatess3"] = "00:" + std::to_string(18 + 20 * i);
            if (i == 3) o.fields["memo"] = "맛있게 끝</menurzzs>";
            orders.push_back(o);
        }
        server.withStore([&](FakeStore& st) {
            b.write(st, orders);
            TakeoutFake(st).today = DeliveryFake(st).today = before;
        });
        const auto shown = [&](OrderBoardForm* board) {
            std::map<int, QStringList> rows;
            for (int n = base; n < base + 3; ++n)
                if (const int r = board->SPR->findRow(1, QString::number(n)); r > 0) rows[n] = board->rowPointer(r).cells;
            return rows;
        };
        OrderBoardForm* board = load(b, 0);
        const std::map<int, QStringList> evening = shown(board);
        ASSERT_EQ(evening.size(), 3u);
        qint64 plainTotal = 0;
        for (const auto& [n, cells] : evening) plainTotal += ToNumber(cells.value(b.kind.amountColumn - 1));
        EXPECT_GT(plainTotal, 0);

        clock.setWall(QDateTime(today, QTime(0, 5)));
        server.withStore([&](FakeStore& st) { TakeoutFake(st).today = DeliveryFake(st).today = due; });
        board = load(b, 0);
        const QString notice = surface.notices.join(u'\n');
        const std::map<int, QStringList> night = shown(board);
        ASSERT_EQ(night.size(), 3u) << notice.toStdString();
        for (const auto& [n, cells] : night) {
            EXPECT_EQ(cells.value(b.kind.own.phoneColumn - 1), evening.at(n).value(b.kind.own.phoneColumn - 1)) << n;
            EXPECT_EQ(cells.value(b.kind.amountColumn - 1), evening.at(n).value(b.kind.amountColumn - 1)) << n;
            EXPECT_FALSE(notice.contains(QString::number(n) + QStringLiteral("번"))) << n << ":\n" << notice.toStdString();
        }
        const int shaped = board->SPR->findRow(1, QString::number(base + 3));
        const qint64 shapedAmount = shaped > 0 ? ToNumber(board->SPR->text(b.kind.amountColumn, shaped)) : 0;
        EXPECT_EQ(ToNumber(board->합계->text()), plainTotal + shapedAmount);
        if (const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(notice)) {
            EXPECT_EQ(unread->numbers, QStringList{QString::number(base + 3)}) << notice.toStdString();
            EXPECT_EQ(unread->nameless(), 0) << notice.toStdString();
        }
        // Each takes its command: the takeout acceptance, the delivery's sheet.
        for (const auto& [n, cells] : night) {
            SCOPED_TRACE(n);
            const int row = board->SPR->findRow(1, QString::number(n));
            const int sent = server.requestCount("/Admin/TOstatechangeYN.php") +
                             int(QDir(path(QStringLiteral("prn_job"))).entryList(QDir::Files).size());
            clock.advanceMs(1000);
            ClickGridCell(board->SPR, b.kind.index == 1 ? TakeoutCol::Customer : DeliveryCol::Address, row);
            QTest::mouseClick(board->CMD[b.kind.index == 1 ? 4 : 3], Qt::LeftButton);
            EXPECT_EQ(server.requestCount("/Admin/TOstatechangeYN.php") +
                          int(QDir(path(QStringLiteral("prn_job"))).entryList(QDir::Files).size()),
                      sent + 1);
            EXPECT_EQ(boxes.box.texts(), QStringList{});
            boxes.box.reset();
        }
        b.unload();
    }
}

// A customer's text ends its record and types one of its own after it: order 1104's phone and
// times (its own reply agrees with them), a typed name, a prepaid payment and nine colas at 50,000,
// in the number written "01104", "001104" or " 1104". The list gives no count to compare, so
// nothing else tells of typing. On every board no row and no total shows a typed value, and
// 1104's row shows its own.
TEST_F(ListVerdicts, ANumberWrittenOtherwiseShowsNoTypedValue) {
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        const int victim = 1104, typer = 1105;
        for (const std::string written : {"01104", "001104", " 1104"}) {
            SCOPED_TRACE(written);
            const Order v = order(b, victim, b.first, 0);
            Order t = order(b, typer, b.first, 0);
            std::string forged = tagged("num", written) + tagged("YN", b.first);
            for (const auto& [name, value] : v.fields) {
                std::string typed = value;
                if (name == b.nameField) typed = "가짜이름";
                if (name == "pay" || name == "paytype") typed = "3";
                if (name == "totalprice") typed = "50000";
                if (name == "menu") typed = FakeOrderMenu({{"가짜콜라", 9, 50000, {}}});
                forged += tagged(name, typed);
            }
            // Typed into the last field of the typer's record: the record it types ends as the
            // server ends that field, and reads whole.
            t.fields["zzmemo"] = "x]zzmemo</menurzzs><menurzzs>" + forged + "zzmemo[x";
            server.withStore([&](FakeStore& st) { b.write(st, {v, t}); });
            // No count in the list's head to compare its records with (only the count of new
            // entries, which every list gives).
            std::vector<std::string> counts;
            for (const QString& tag : b.kind.countTags)
                if (tag != b.kind.countTags.value(b.kind.newCountBox)) counts.push_back(tag.toStdString());
            server.setFieldOrder(b.kind.listPath.toStdString(), FieldOrder{FieldOrder::Kind::Own, {}, 0, counts, false});
            OrderBoardForm* board = load(b, 0);
            qint64 total = 0;
            for (int r = 1; r <= board->SPR->maxRows(); ++r) {
                const QStringList cells = board->rowPointer(r).cells;
                EXPECT_FALSE(cells.join(u'|').contains(QStringLiteral("가짜이름"))) << cells.join(u'|').toStdString();
                EXPECT_FALSE(cells.join(u'|').contains(QStringLiteral("가짜콜라"))) << cells.join(u'|').toStdString();
                if (b.kind.amountColumn > 0) total += ToNumber(cells.value(b.kind.amountColumn - 1));
            }
            const int row = board->SPR->findRow(1, QString::number(victim));
            ASSERT_GT(row, 0);
            EXPECT_EQ(board->SPR->text(b.kind.own.phoneColumn, row),
                      b.kind.own.phoneCell ? b.kind.own.phoneCell(QString::fromStdString(v.fields.at("phone")))
                                           : QString::fromStdString(v.fields.at("phone")));
            if (b.kind.amountColumn > 0) {
                EXPECT_EQ(ToNumber(board->합계->text()), total);
                EXPECT_LT(total, 50000);
            }
            b.unload();
        }
        server.setFieldOrder(b.kind.listPath.toStdString(), FieldOrder{});
    }
}

}  // namespace list_verdicts_test
