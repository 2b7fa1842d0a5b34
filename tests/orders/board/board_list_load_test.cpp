#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "orders/board/board_list_load.h"

#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/board_kind.h"
#include "orders/board/known_numbers.h"
#include "orders/delivery/delivery_board.h"
#include "orders/reservation/reservation_board.h"
#include "orders/takeout/takeout_board.h"
#include "orders/waiting/waiting_board.h"
#include "support/fake_server_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace board_list_load_test {

std::vector<QString> keys(const std::string& letters) {
    std::vector<QString> out;
    for (const char c : letters) out.push_back(QString(QChar(c)));
    return out;
}

// The moves a sorted board makes before writing its rows: applied in turn to the rows shown
// they give the new order, the longest run already in order stays, and rows that are not the
// same set (or too many moves) are written over in place instead.
TEST(PlanRowMoves, MovesFewRowsIntoTheNewOrderOrNone) {
    const struct {
        const char* from;
        const char* to;
        int most;
        int moves;  // -1: the moves must give `to`, however many
    } cases[] = {
        {"abcdef", "abcdef", 64, 0},  // nothing moved
        {"abcdef", "abdecf", 64, 1},  // c later
        {"abcdef", "eabcdf", 64, 1},  // e to the top
        {"abcdef", "fedcba", 64, 5},  // reversed: all but one move
        {"abcdef", "badcfe", 64, 3},
        {"abcdef", "fedcba", 4, 0},   // more than allowed: written in place
        {"abcdef", "abcdeg", 64, 0},  // another order: written in place
        {"abcdef", "abcde", 64, 0},   // fewer rows
        {"abcdee", "eabcde", 64, 0},  // a key twice
        {"", "", 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        std::vector<QString> rows = keys(c.from);
        const std::vector<QString> wanted = keys(c.to);
        const auto moves = PlanRowMoves(rows, wanted, c.most);
        EXPECT_EQ(static_cast<int>(moves.size()), c.moves);
        if (moves.empty()) continue;
        for (const auto& [from, to] : moves) {
            ASSERT_GE(from, 1);
            ASSERT_LE(to, static_cast<int>(rows.size()));
            const QString moving = rows[static_cast<size_t>(from - 1)];
            rows.erase(rows.begin() + (from - 1));
            rows.insert(rows.begin() + (to - 1), moving);
        }
        EXPECT_EQ(rows, wanted);
    }
}

// The board's total reads each amount cell as the program reads any number: a cell of grouped
// digits, summed without the general reader, totals as that reader would, and so does every cell
// it leaves to that reader (blanks, signs, points, other digits, more digits than an amount has).
TEST(BoardRowsTotal, ReadsEveryCellAsTheNumberReaderDoes) {
    const QStringList cells = {QStringLiteral("15,000"), QString(), QStringLiteral("0012"), QStringLiteral(","),
                               QStringLiteral("999,999,999"), QStringLiteral("1,234,567,890"), QStringLiteral("-500"),
                               QStringLiteral(" 300 "), QStringLiteral("12.5"), QStringLiteral("1,5"), QStringLiteral("７"),
                               QStringLiteral("3,000원"), QStringLiteral("true"), QStringLiteral("99999999999"),
                               QStringLiteral("2,147,483,648"), QStringLiteral("9,999,999,999")};
    for (const QString& cell : cells) {
        const qint64 total = BoardRowsTotal(2, 3, [&cell](int column, int row) { return column == 2 && row > 0 ? cell : QString(); });
        EXPECT_EQ(total, 3 * qint64(ToNumber(cell))) << qPrintable(cell);
    }
}

class BoardListLoad : public FakeServerFolder {
protected:
    QString list(const BoardKind& kind, int entry) {
        BoardFilter filter;
        filter.state = entry;
        const ServerReply reply = GetWinHttp(server.baseUrl() + kind.listPath, BoardListBody(kind, filter));
        EXPECT_TRUE(reply.ok());
        return reply.text;
    }
    static bool whole(const BoardKind& kind, const QString& list) {
        QString head;
        QList<QStringView> records;
        ForEachListRecord(
            list,
            [&records](QStringView record) {
                records.append(record);
                return true;
            },
            &head);
        return BoardListWhole(kind, list, head, records);
    }
};

// Whether a list broken off after its first `end` characters shows it: the end falls inside a
// record (from the first character of its opening tag on), inside the value or the closing marker
// of a field the board reads (from its "[" on), or before the board's count of new entries closed.
// Anywhere else (between two whole fields or records, inside a field's name) the list reads as a
// whole one: neither the transport nor the reply tells that cut from a list that ends there.
bool cutShows(const BoardKind& kind, const QString& all, qsizetype end) {
    const QString open = QStringLiteral("<menurzzs>"), close = QStringLiteral("</menurzzs>");
    QList<std::pair<qsizetype, qsizetype>> records;
    for (qsizetype at = all.indexOf(open); at >= 0; at = all.indexOf(open, at + 1)) {
        records.append({at, all.indexOf(close, at) + close.size()});
        if (end > at && end < records.last().second) return true;
    }
    const auto inRecord = [&records](qsizetype at) {
        return std::any_of(records.begin(), records.end(), [at](const auto& r) { return at > r.first && at < r.second; });
    };
    for (const QString& name : kind.countTags + kind.headFields)
        for (qsizetype at = all.indexOf(name + u'['); at >= 0; at = all.indexOf(name + u'[', at + 1)) {
            if (inRecord(at)) continue;
            const qsizetype value = at + name.size() + 1;
            const qsizetype closed = all.indexOf(u']' + name, value) + name.size() + 1;
            if (end >= value && end < closed) return true;
            if (name == kind.countTags.value(kind.newCountBox) && end < closed) return true;
        }
    return false;
}

// A list is applied unless it shows that it broke off. On each board the list of every state
// filter is whole as the server writes it, whatever its box counts (the delivery board's 거부/취소
// box counts cancelled and no-show orders its filter does not list), and so is a list of no orders
// (the store really has none: the board empties). Of every cut of a list short of its end, each one
// inside a record, inside a field's value or before the count of new entries is judged cut; some
// others leave a list that reads whole, which nothing can tell apart (docs/design.md names the limit).
TEST_F(BoardListLoad, AListIsCutWhereverItShowsItsCut) {
    server.withStore([](FakeStore& s) {
        SetWaitingFakeEntries(s, 4);
        DeliveryFakeOrder noShow = DeliveryFake(s).orders.front();
        noShow.num = 0;
        noShow.state = "noshow";
        DeliveryFakeAppend(s, noShow);
    });
    const BoardKind* const kinds[] = {&ReservationBoardKind(), &TakeoutBoardKind(), &WaitingBoardKind(),
                                      &DeliveryBoardKind()};
    int shown = 0, unseen = 0;
    for (const BoardKind* kind : kinds) {
        SCOPED_TRACE(kind->formName.toStdString());
        for (int entry = 0; entry < kind->selectWords.size(); ++entry)
            EXPECT_TRUE(whole(*kind, list(*kind, entry))) << kind->selectWords[entry].toStdString();
        const QString all = list(*kind, 0);
        ASSERT_GE(ListRecordsIn(all), 3);
        for (qsizetype end = 0; end < all.size(); ++end) {
            const bool judgedWhole = whole(*kind, all.left(end));
            if (cutShows(*kind, all, end)) {
                EXPECT_FALSE(judgedWhole) << "judged whole: " << all.left(end).toStdString();
                ++shown;
            } else if (judgedWhole) {
                ++unseen;
            }
        }
    }
    // The delivery board's 거부/취소 list: three orders counted, the refused one listed.
    const QString refused = list(DeliveryBoardKind(), 3);
    EXPECT_EQ(ListRecordsIn(refused), 1);
    EXPECT_EQ(ClosedNamedField(ListReplyHead(refused), QStringLiteral("ncounts")), QStringLiteral("3"));
    std::cout << "[ list cuts ] " << shown << " cuts the list shows judged cut, " << unseen
              << " cuts between whole fields or records read whole" << std::endl;

    // A switch the board reads from the head, written after the records, broken off in its value.
    const std::string deliveries = DeliveryBoardKind().listPath.toStdString();
    server.setFieldOrder(deliveries, FieldOrder{FieldOrder::Kind::Moved, "DeliveryYN", -1, {}});
    const QString switchLast = list(DeliveryBoardKind(), 0);
    ASSERT_TRUE(whole(DeliveryBoardKind(), switchLast));
    EXPECT_FALSE(whole(DeliveryBoardKind(), switchLast.left(switchLast.lastIndexOf(QStringLiteral("]DeliveryYN")))));
    server.setFieldOrder(deliveries, FieldOrder{});

    server.withStore([](FakeStore& s) {
        TakeoutFake(s).orders.clear();
        TakeoutFake(s).sampled = true;
        DeliveryFake(s).orders.clear();
        ReservationFake(s).reservations.clear();
        WaitingFake(s).entries.clear();
    });
    for (const BoardKind* kind : kinds) {
        const QString none = list(*kind, 0);
        EXPECT_EQ(ListRecordsIn(none), 0);
        EXPECT_TRUE(whole(*kind, none)) << none.toStdString();
    }
}

// A record a customer's memo shaped (thousands of fields typed into it cost a formatting each) is
// formatted once for its row and what it states of its order, and not again while a later whole
// load lists the same text; a plain record's number is read once per text too (a board loads its
// list every few seconds).
TEST_F(BoardListLoad, AShapedRecordIsFormattedOncePerText) {
    server.withStore([](FakeStore& s) {
        for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
            if (o.num == 1002) o.fields["memo"] = "x]memo a0[1]a0 a1[1]a1 memo[x";
        // Sixty plain orders beside it, as a day's list has.
        const TakeoutFakeOrder plain = TakeoutFake(s).orders.front();
        for (int i = 0; i < 60; ++i) {
            TakeoutFake(s).orders.push_back(plain);
            TakeoutFake(s).orders.back().num = 1500 + i;
        }
    });
    int typedFormatted = 0, formatted = 0;
    BoardLoadJob job;
    job.listBody = BoardListBody(TakeoutBoardKind(), BoardFilter{});
    // The list's records counted (an own reply the typed record sends for begins with its answer
    // word; a row of no fields is the blank the own rows are weighed against).
    job.formatter = [&](const QString&) {
        return [&](const QString& record, const QStringList&) {
            if (!record.isEmpty() && !record.startsWith(QStringLiteral("성공"))) {
                ++formatted;
                if (record.contains(QStringLiteral("a0[1]a0"))) ++typedFormatted;
            }
            return FormatTakeoutRow(record, QStringLiteral("N"), QString());
        };
    };
    const qint64 before = TaggedClosingSearchWork();
    const BoardLoadResult first = LoadBoardList(TakeoutBoardKind(), job);
    const qint64 firstWork = TaggedClosingSearchWork() - before;
    ASSERT_TRUE(first.next);
    const int records = int(first.next->rows.size());
    ASSERT_GT(records, 1);
    EXPECT_EQ(typedFormatted, 1);
    EXPECT_EQ(formatted, records);
    typedFormatted = formatted = 0;
    job.shown = first.next;
    const qint64 between = TaggedClosingSearchWork();
    const BoardLoadResult second = LoadBoardList(TakeoutBoardKind(), job);
    // Nor is a plain record read again for its number: the list is cut into its records as before,
    // and only the typed record's numbers are read (about two thirds of the first load's work;
    // reading every record's number again makes it five sixths).
    EXPECT_LT(TaggedClosingSearchWork() - between, firstWork * 3 / 4);
    EXPECT_EQ(formatted, 0);
    ASSERT_TRUE(second.next);
    EXPECT_EQ(int(second.next->rows.size()), records);
}

// What a board's whole load shows is known to the rest of the program by the numbers of its rows
// (a poll's cap loads them first), each load's in place of the one before; when the board goes its
// numbers stay known and its rows are not kept for them.
TEST_F(BoardListLoad, TheRowsAWholeLoadShowsAreKnownByTheirNumbers) {
    const BoardKind& kind = TakeoutBoardKind();
    NoteKnownOrderNumbers(kind.index, KnownRoad::Board, {});
    NoteKnownOrderNumbers(kind.index, KnownRoad::Poll, {});
    BoardLoadJob job;
    job.listBody = BoardListBody(kind, BoardFilter{});
    job.formatter = [](const QString&) {
        return [](const QString& record, const QStringList&) { return FormatTakeoutRow(record, QStringLiteral("N"), QString()); };
    };
    BoardLoadResult load = LoadBoardList(kind, job);
    ASSERT_TRUE(load.next);
    ASSERT_GE(load.next->rows.size(), 2u);
    const QString gone = load.next->rows.front().row.key();
    const QString stays = load.next->rows.back().row.key();
    EXPECT_TRUE(KnownOrderNumber(kind.index, gone));
    EXPECT_TRUE(KnownOrderNumber(kind.index, stays));
    EXPECT_FALSE(KnownOrderNumber(kind.index, QStringLiteral("987654")));
    EXPECT_FALSE(KnownOrderNumber(DeliveryBoardKind().index, gone));
    // The first order leaves the list: the next load's rows are what the board knows.
    server.withStore([&gone](FakeStore& s) {
        std::vector<TakeoutFakeOrder>& orders = TakeoutFake(s).orders;
        orders.erase(std::remove_if(orders.begin(), orders.end(), [&gone](const TakeoutFakeOrder& o) { return QString::number(o.num) == gone; }),
                     orders.end());
    });
    job.shown = load.next;
    load = LoadBoardList(kind, job);
    ASSERT_TRUE(load.next);
    // The board goes before anything asked: only the numbers are kept.
    const std::weak_ptr<const BoardSnapshot> rows = load.next;
    job.shown.reset();
    load = BoardLoadResult();
    KeepKnownBoardNumbers(kind.index);
    EXPECT_TRUE(rows.expired());
    EXPECT_FALSE(KnownOrderNumber(kind.index, gone));
    EXPECT_TRUE(KnownOrderNumber(kind.index, stays));
    NoteKnownOrderNumbers(kind.index, KnownRoad::Board, {});
    EXPECT_FALSE(KnownOrderNumber(kind.index, stays));
}

}  // namespace board_list_load_test
