#include "printing/own_order.h"

#include "support/order_identity_cases.h"
#include "catalogue/qstring_printer.h"

#include <gtest/gtest.h>

namespace own_order_check_test {

SlipOrder ownReply(const QString& number, const QString& state, const QString& phone, const QString& time) {
    SlipOrder own;
    own.answered = true;
    own.loaded = true;
    own.number = number;
    own.stateWord = state;
    own.phone = phone;
    own.orderTime = time;
    own.promisedTime = QStringLiteral("2026-12-13 19:00:00");
    return own;
}

OwnOrderExpectation expecting(int orderType, const ListedOrderRow& row, OrderStep step, bool acceptance = false) {
    return {orderType, row.orderNo, row, step, acceptance, QStringLiteral("2026-12-07")};
}

// The poll's check of an order's own reply against the list's row: the writings of one order
// never refuse it, a fact both state and that differs always does. For both kinds of order, for
// the slips and for an acceptance.
TEST(OwnOrderCheck, ThePollTakesEveryWritingOfTheOrderAndNoOtherOrder) {
    for (const int type : {0, 1}) {
        for (const OrderWritingCase& c : OrderWritingCases()) {
            SCOPED_TRACE(testing::Message() << "type " << type << ": " << c.name);
            const ListedOrderRow row{QStringLiteral("1003"), QStringLiteral("대기"), c.rowPhone, c.rowTime};
            const SlipOrder own = ownReply(QStringLiteral("1003"), QStringLiteral("대기"), c.ownPhone, c.ownTime);
            const OwnOrderVerdict expected = c.sameOrder ? OwnOrderVerdict::Agrees : OwnOrderVerdict::Disagrees;
            QString why;
            EXPECT_EQ(CheckOwnOrder(own, expecting(type, row, OrderStep::Waiting), &why), expected);
            EXPECT_EQ(why.isEmpty(), c.sameOrder);
            EXPECT_EQ(CheckOwnOrder(own, expecting(type, row, OrderStep::Waiting, true)), expected);
            // The spool's load of a slip a poll queued from that row.
            EXPECT_EQ(CheckOwnOrder(own, {type, row.orderNo, row, std::nullopt, false, QStringLiteral("2026-12-07")}), expected);
        }
    }
}

// The state: the order at the row's step or later prints what its step asks for (picked up or
// completed since the list was read included); an acceptance still needs it waiting; an order
// that left the road, or stands before the row's step, is not the row's.
TEST(OwnOrderCheck, AnOrderMovedOnSincePrintsAndOnlyAWaitingOneIsAccepted) {
    const struct {
        int type;
        const char* listed;
        OrderStep step;
        const char* own;
        bool slips, acceptance;
    } cases[] = {
        {0, "대기", OrderStep::Waiting, "대기", true, true},   {0, "대기", OrderStep::Waiting, "접수", true, false},
        {0, "준비", OrderStep::Ready, "픽업", true, false},    {0, "준비", OrderStep::Ready, "완료", true, false},
        {0, "접수", OrderStep::Accepted, "픽업", true, false}, {0, "준비", OrderStep::Ready, "접수", false, false},
        {0, "접수", OrderStep::Accepted, "거절", false, false}, {0, "접수", OrderStep::Accepted, "취소", false, false},
        {0, "접수", OrderStep::Accepted, "noshow", false, false}, {0, "접수", OrderStep::Accepted, "모름", false, false},
        {1, "출발", OrderStep::Ready, "완료", true, false},    {1, "수락", OrderStep::Accepted, "출발", true, false},
        {1, "대기", OrderStep::Waiting, "거절", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.listed << " -> " << c.own);
        const ListedOrderRow row{QStringLiteral("1003"), QString::fromUtf8(c.listed), QStringLiteral("010-1234-5678"),
                                 QStringLiteral("2026-12-13 18:30:00")};
        const SlipOrder own = ownReply(QStringLiteral("1003"), QString::fromUtf8(c.own), QStringLiteral("01012345678"),
                                       QStringLiteral("2026-12-13 오후 6:30:00"));
        EXPECT_EQ(CheckOwnOrder(own, expecting(c.type, row, c.step)) == OwnOrderVerdict::Agrees, c.slips);
        EXPECT_EQ(CheckOwnOrder(own, expecting(c.type, row, c.step, true)) == OwnOrderVerdict::Agrees, c.acceptance);
    }
    // Another number is another order, however it is written; the same one with zeros before it is not.
    const QString phone = QStringLiteral("010-1234-5678");
    const ListedOrderRow row{QStringLiteral("1003"), QStringLiteral("대기"), phone, QString()};
    EXPECT_EQ(CheckOwnOrder(ownReply(QStringLiteral("1004"), QStringLiteral("대기"), phone, {}), expecting(0, row, OrderStep::Waiting)),
              OwnOrderVerdict::Disagrees);
    EXPECT_EQ(CheckOwnOrder(ownReply(QStringLiteral("01003"), QStringLiteral("대기"), phone, {}), expecting(0, row, OrderStep::Waiting)),
              OwnOrderVerdict::Agrees);
    // A row that states neither phone nor time readably points at no order, whatever its number
    // and state: a customer can type one into any number.
    const ListedOrderRow typed{QStringLiteral("1003"), QStringLiteral("대기"), QStringLiteral("x"), QStringLiteral("x")};
    EXPECT_EQ(CheckOwnOrder(ownReply(QStringLiteral("1003"), QStringLiteral("완료"), phone, QStringLiteral("2026-12-13 18:30:00")),
                            expecting(0, typed, OrderStep::Waiting)),
              OwnOrderVerdict::Disagrees);
}

}  // namespace own_order_check_test
