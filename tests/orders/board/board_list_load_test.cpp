#include "orders/board/board_list_load.h"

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

}  // namespace board_list_load_test
