/*
 * Checks that DelayMs waits its full time while events keep flowing, and that a test can replace
 * the clock or the whole wait. Both replacements are scoped objects that act until their block
 * ends, which keeps fake time out of the code that follows.
 */
#include "common/timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace timing_test {

TEST(Timing, TickCountIsMonotonicAndWide) {
    const qint64 a = TickCountMs();
    const qint64 b = TickCountMs();
    EXPECT_GT(a, 0);
    EXPECT_GE(b, a);
}

TEST(Timing, DelayKeepsEventsFlowingAndWaitsTheTime) {
    bool zeroFired = false;
    bool laterFired = false;
    QTimer::singleShot(0, [&] { zeroFired = true; });
    QTimer::singleShot(5, [&] { laterFired = true; });
    QElapsedTimer clock;
    clock.start();
    DelayMs(25);
    EXPECT_GE(clock.nsecsElapsed(), 25'000'000);
    EXPECT_TRUE(zeroFired);
    EXPECT_TRUE(laterFired);
}

TEST(Timing, ZeroOrNegativeDelayDeliversNothing) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // The timer is already due, so handling events even once inside these calls would fire it.
    DelayMs(0);
    DelayMs(-5);
    EXPECT_FALSE(fired);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
}

TEST(Timing, DelayFollowsAnInstalledClockAcrossTheOld32BitWrap) {
    // The clock passes 2^31 and 2^32 ms during the wait; the wait still ends on time.
    qint64 now = (qint64(1) << 32) - 700;
    int passes = 0;
    int fired = 0;
    QTimer repeating;
    QObject::connect(&repeating, &QTimer::timeout, [&] { ++fired; });
    repeating.start(0);
    {
        TestClock fake;
        // Each reading moves the clock on by 300 ms, so the wait needs no real time. The first
        // gives 2^32 - 400, and two readings later the clock is past 2^32.
        fake.setTickFunction([&] {
            ++passes;
            return now += 300;
        });
        const qint64 start = TickCountMs();
        DelayMs(2000);
        EXPECT_GE(now - start, 2000);
        EXPECT_LE(now - start, 2400);  // one clock step past the wait
    }
    repeating.stop();
    EXPECT_GT(fired, 0);
    EXPECT_GT(TickCountMs(), 0);
    EXPECT_LT(TickCountMs(), qint64(1) << 50);  // the real clock is back
}

TEST(Timing, DelayHandlerReplacesTheWait) {
    QList<qint64> waits;
    {
        ScopedDelayHandler fake([&](qint64 ms) { waits.append(ms); });
        DelayMs(500);
        // A zero delay never reaches the handler, so only two waits are recorded.
        DelayMs(0);
        DelayMs(2000);
    }
    EXPECT_EQ(waits, (QList<qint64>{500, 2000}));
}

}  // namespace timing_test
