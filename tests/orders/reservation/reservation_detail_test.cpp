/*
 * Checks the value conversions behind the reservation detail without a window or a server: memo
 * line breaks to and from the stored token, seat kind to and from a list index, the state read out
 * of a reply, and the earliest day that may be picked.
 */
#include "orders/reservation/reservation_detail.h"

#include <gtest/gtest.h>

namespace reservation_detail_test {

TEST(ReservationDetail, RequestLineBreaksTravelAsTheServersToken) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"한 줄", "한 줄"},
        {"첫 줄\n둘째 줄", "첫 줄!줄바꿈!둘째 줄"},
        {"첫 줄\r\n둘째 줄\r셋째 줄", "첫 줄!줄바꿈!둘째 줄!줄바꿈!셋째 줄"},
        {"\n", "!줄바꿈!"},
    };
    for (const auto& c : cases) {
        const QString stored = ReservationMemoStored(QString::fromUtf8(c.typed));
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.typed;
        // Showing a stored memo and storing it again must change nothing, or saving an untouched
        // reservation would alter its text.
        EXPECT_EQ(ReservationMemoStored(ReservationMemoShown(stored)), stored) << c.typed;
    }
}

TEST(ReservationDetail, SeatKindReadAndSaved) {
    EXPECT_EQ(ReservationSeatKindIndex(std::nullopt), 0);
    EXPECT_EQ(ReservationSeatKindIndex(QString()), 0);
    EXPECT_EQ(ReservationSeatKindIndex(QStringLiteral("Y")), 2);
    EXPECT_EQ(ReservationSeatKindIndex(QStringLiteral("N")), 1);
    EXPECT_EQ(ReservationSeatKindIndex(QStringLiteral("?")), 1);
    for (int i = 0; i < 3; ++i) {
        const QString value = ReservationSeatKindValue(i);
        EXPECT_EQ(ReservationSeatKindIndex(value), i);
    }
}

TEST(ReservationDetail, TheStateIsTheFieldItselfAndUnknownCodesChangeNothing) {
    // The name standYN ends in YN too, so a plain search for YN[ would return Y; only the separate
    // field gives S.
    EXPECT_EQ(ReservationDetailState(QStringLiteral("성공 standYN[Y]standYN YN[S]YN ")), QStringLiteral("S"));
    EXPECT_FALSE(ReservationStateViewOf(QStringLiteral("대기")).known);
    EXPECT_FALSE(ReservationStateViewOf(QString()).known);
}

TEST(ReservationDetail, EarliestPickableDay) {
    const QDate today(2026, 3, 4);
    EXPECT_EQ(ReservationEarliestDay(QDate(2026, 3, 3), today), QDate(2026, 3, 3));
    // The earlier of the two days wins: 9 March gives way to today, 4 March, while 3 March above
    // is kept although it has passed.
    EXPECT_EQ(ReservationEarliestDay(QDate(2026, 3, 9), today), today);
    EXPECT_EQ(ReservationEarliestDay(QDate(), today), today);
}

}  // namespace reservation_detail_test
