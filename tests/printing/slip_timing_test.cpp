#include "printing/slip_timing.h"

#include <gtest/gtest.h>

#include <optional>

namespace slip_timing_test {

using Step = OrderStep;
const std::optional<Step> kNever;

// Each trigger against what the client saw before and sees now: due at its own step, past
// it only when the order was seen at or before it.
TEST(SlipTiming, ASlipIsDueAtItsStepAndPastItWhenTheOrderWasSeenBefore) {
    struct Case {
        std::optional<Step> before;
        Step now;
        Step trigger;
        bool due;
    };
    const Case cases[] = {
        // Seen, then moved past the trigger between two polls.
        {Step::Waiting, Step::Ready, Step::Accepted, true},
        {Step::Waiting, Step::Accepted, Step::Waiting, true},
        {Step::Waiting, Step::Ready, Step::Waiting, true},
        // Seen at the trigger (a slip that could not be queued then stays due).
        {Step::Accepted, Step::Ready, Step::Accepted, true},
        // First seen past the trigger, or seen past it already.
        {kNever, Step::Ready, Step::Accepted, false},
        {kNever, Step::Accepted, Step::Waiting, false},
        {Step::Ready, Step::Ready, Step::Accepted, false},
        // At its own step, however it got there.
        {kNever, Step::Accepted, Step::Accepted, true},
        {Step::Ready, Step::Accepted, Step::Accepted, true},
        // Not yet there.
        {Step::Waiting, Step::Waiting, Step::Ready, false},
        {kNever, Step::Accepted, Step::Ready, false},
        // Set back to an earlier step.
        {Step::Ready, Step::Waiting, Step::Accepted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "before " << (c.before ? int(*c.before) : -1) << " now " << int(c.now)
                                        << " trigger " << int(c.trigger));
        const DueSlips due = SlipsDue(c.before, c.now, SlipTriggers{c.trigger, c.trigger});
        EXPECT_EQ(due.sheet, c.due);
        EXPECT_EQ(due.bill, c.due);
    }
}

TEST(SlipTiming, StateWordsAndTimingsGiveTheSteps) {
    EXPECT_EQ(OrderStepOf(0, QStringLiteral("대기")), Step::Waiting);
    EXPECT_EQ(OrderStepOf(0, QStringLiteral("접수")), Step::Accepted);
    EXPECT_EQ(OrderStepOf(0, QStringLiteral("준비")), Step::Ready);
    EXPECT_EQ(OrderStepOf(1, QStringLiteral("대기")), Step::Waiting);
    EXPECT_EQ(OrderStepOf(1, QStringLiteral("수락")), Step::Accepted);
    EXPECT_EQ(OrderStepOf(1, QStringLiteral("출발")), Step::Ready);
    // Each kind's words are its own; done and cancelled orders stand on no step.
    for (const auto& [type, word] : {std::pair{0, "수락"}, {0, "출발"}, {1, "접수"}, {1, "준비"}, {0, "픽업"}, {0, "완료"}, {1, "완료"}, {1, "취소"}})
        EXPECT_FALSE(OrderStepOf(type, QString::fromUtf8(word))) << word;

    const SlipTriggers early = SlipTriggersFor(0, 0);
    EXPECT_EQ(early.sheet, Step::Waiting);
    EXPECT_EQ(early.bill, Step::Accepted);
    const SlipTriggers late = SlipTriggersFor(1, 1);
    EXPECT_EQ(late.sheet, Step::Accepted);
    EXPECT_EQ(late.bill, Step::Ready);
}

// An order's step is its own reply's: a list that claims an earlier one gives the order no slip of
// a step its own reply shows it past, unless this client saw it before that step.
TEST(SlipTiming, AnOrdersStepIsItsOwnRepliesAndOnlyStepsSeenBeforeAreOwed) {
    EXPECT_EQ(OwnOrderStepOf(0, QStringLiteral("픽업")), Step::Done);
    EXPECT_EQ(OwnOrderStepOf(0, QStringLiteral("완료")), Step::Done);
    EXPECT_EQ(OwnOrderStepOf(1, QStringLiteral("완료")), Step::Done);
    EXPECT_EQ(OwnOrderStepOf(0, QStringLiteral("준비")), Step::Ready);
    EXPECT_FALSE(OwnOrderStepOf(0, QStringLiteral("취소")));
    EXPECT_FALSE(OwnOrderStepOf(1, QStringLiteral("픽업")));
    const SlipTriggers early = SlipTriggersFor(0, 0);
    // Finished before this client ever saw it: nothing, whatever a list claimed.
    EXPECT_FALSE(SlipsDue(std::nullopt, Step::Done, early).sheet);
    EXPECT_FALSE(SlipsDue(std::nullopt, Step::Done, early).bill);
    // Seen waiting, finished by the next poll: the slips it passed.
    EXPECT_TRUE(SlipsDue(Step::Waiting, Step::Done, early).sheet);
    EXPECT_TRUE(SlipsDue(Step::Waiting, Step::Done, early).bill);
}

}  // namespace slip_timing_test
