#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "orders/board/board_list_load.h"

#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/board_kind.h"
#include "orders/delivery/delivery_board.h"
#include "orders/reservation/reservation_board.h"
#include "orders/takeout/takeout_board.h"
#include "orders/waiting/waiting_board.h"
#include "support/fake_server_folder.h"

#include <gtest/gtest.h>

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
                               QStringLiteral("3,000원"), QStringLiteral("true"), QStringLiteral("99999999999")};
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
    static bool whole(const BoardKind& kind, const QString& list, int entry) {
        QString head;
        QList<QStringView> records;
        ForEachListRecord(
            list,
            [&records](QStringView record) {
                records.append(record);
                return true;
            },
            &head);
        return BoardListWhole(kind, list, head, records, entry);
    }
};

// A list is applied only as the server wrote it to its end. On each board the list of every
// state filter is whole as the server writes it, and so is a list of no orders (the store
// really has none: the board empties); every cut of a list short of its end, inside a count or
// a record or between two of them, is not.
TEST_F(BoardListLoad, OnlyAListThatReachedItsEndIsWhole) {
    server.withStore([](FakeStore& s) { SetWaitingFakeEntries(s, 4); });
    const BoardKind* const kinds[] = {&ReservationBoardKind(), &TakeoutBoardKind(), &WaitingBoardKind(),
                                      &DeliveryBoardKind()};
    for (const BoardKind* kind : kinds) {
        SCOPED_TRACE(kind->formName.toStdString());
        for (int entry = 0; entry < kind->selectWords.size(); ++entry)
            EXPECT_TRUE(whole(*kind, list(*kind, entry), entry)) << kind->selectWords[entry].toStdString();
        const QString all = list(*kind, 0);
        ASSERT_GE(ListRecordsIn(all), 3);
        for (qsizetype end = 0; end < all.size(); ++end)
            if (whole(*kind, all.left(end), 0)) ADD_FAILURE() << "judged whole: " << all.left(end).toStdString();
    }
    // A switch the board reads from the head, written after the records, broken off in its value.
    const std::string deliveries = DeliveryBoardKind().listPath.toStdString();
    server.setFieldOrder(deliveries, FieldOrder{FieldOrder::Kind::Moved, "DeliveryYN", -1, {}});
    const QString switchLast = list(DeliveryBoardKind(), 0);
    ASSERT_TRUE(whole(DeliveryBoardKind(), switchLast, 0));
    EXPECT_FALSE(whole(DeliveryBoardKind(), switchLast.left(switchLast.lastIndexOf(QStringLiteral("]DeliveryYN"))), 0));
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
        EXPECT_TRUE(whole(*kind, none, 0)) << none.toStdString();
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

}  // namespace board_list_load_test
