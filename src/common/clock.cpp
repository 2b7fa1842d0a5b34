#include "common/clock.h"

#include "common/reset.h"

#include <chrono>

namespace {
TestClock* g_testClock = nullptr;
const GlobalReset resetClock("clock", [] { g_testClock = nullptr; });
}  // namespace

qint64 TickCountMs() {
    if (g_testClock) return g_testClock->ticks();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QDateTime WallNow() { return g_testClock ? g_testClock->wall() : QDateTime::currentDateTime(); }

TestClock::TestClock(const QDateTime& wall, qint64 ticksMs) : m_wall(wall), m_ticks(ticksMs), m_previous(g_testClock) {
    g_testClock = this;
}

TestClock::~TestClock() {
    if (g_testClock == this) g_testClock = m_previous;
}

void TestClock::advanceMs(qint64 ms) {
    m_ticks += ms;
    m_wall = m_wall.addMSecs(ms);
}

TestClock* TestClock::installed() { return g_testClock; }
