/*
 * Pins the hand-off contract for each of the three boards: the text handed over, the path for each
 * target and the command numbers. One table row per board is run through the same checks, with the
 * folders and the clock fixed first because the expected paths are built from them.
 */
#include "orders/board/pos_handoff.h"

#include "common/clock.h"
#include "state/program_state.h"

#include <gtest/gtest.h>

namespace pos_handoff_test {

TEST(PosHandoff, FilesAndNamesOfTheThreeBoards) {
    g_Shell.g_LinkFolder = QStringLiteral("/link");
    g_Shell.g_PrintFolder = QStringLiteral("/print");
    // Slip and release names carry the clock's time, so 2026-01-02 03:04:05 must come out as
    // 20260102-030405.
    TestClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    const struct {
        PosBoard board;
        const char* text;
        const char* screen;
        const char* slip;
        const char* release;
        // In the order screen, slip, release; the comparison at the end of the loop relies on it.
        qint32 commands[3];
    } cases[] = {
        {PosBoard::Takeout, "r PGNUM[42]PGNUM ", "/link/Z3.ZZ", "/print/20260102-030405.Z0", "/print/20260102-030405.Z3",
         {3, 13, 16}},
        {PosBoard::Delivery, "r PGNUM[42]PGNUM ", "/link/Z4.ZZ", "/print/20260102-030405.Z1",
         "/print/20260102-030405.Z4", {4, 14, 17}},
        // The reservation board hands over the detail reply alone.
        {PosBoard::Reservation, "r", "/link/Z5.ZZ", "/print/20260102-030405.Z2", "/print/20260102-030405.Z5",
         {5, 15, 18}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PosHandoffFile(c.board, QStringLiteral("r"), 42), QString::fromUtf8(c.text));
        // The order screen's path has a fixed name without a time, so it is the same at every
        // hand-over.
        EXPECT_EQ(PosHandoffPath(c.board, PosTarget::OrderScreen), QString::fromUtf8(c.screen));
        EXPECT_EQ(PosHandoffPath(c.board, PosTarget::Slip), QString::fromUtf8(c.slip));
        EXPECT_EQ(PosHandoffPath(c.board, PosTarget::Release), QString::fromUtf8(c.release));
        const PosHandoffKind& k = PosHandoffKindOf(c.board);
        // Compared as whole arrays, so a swapped pair of commands fails too.
        EXPECT_EQ((std::array<qint32, 3>{k.screenCommand, k.slipCommand, k.releaseCommand}),
                  (std::array<qint32, 3>{c.commands[0], c.commands[1], c.commands[2]}));
    }
    // An empty reply still hands over the order number.
    EXPECT_EQ(PosHandoffFile(PosBoard::Takeout, QString(), 7), QStringLiteral(" PGNUM[7]PGNUM "));
}

}  // namespace pos_handoff_test
