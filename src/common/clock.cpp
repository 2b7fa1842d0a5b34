/*
 * Tells the time from the installed TestClock when there is one, and from the system otherwise.
 * Each test clock remembers the one it replaced and puts it back when destroyed; the pointer to
 * the current one is atomic because worker threads read it.
 */
#include "common/clock.h"

#include "common/reset.h"

#include <chrono>

namespace {
std::atomic<TestClock*> g_testClock{nullptr};
const GlobalReset resetClock("clock", [] { g_testClock = nullptr; });
}  // namespace

qint64 TickCountMs() {
    if (const TestClock* clock = g_testClock.load()) return clock->ticks();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QDateTime WallNow() {
    const TestClock* clock = g_testClock.load();
    return clock ? clock->wall() : QDateTime::currentDateTime();
}

TestClock::TestClock(const QDateTime& wall, qint64 ticksMs) : m_wall(wall), m_ticks(ticksMs), m_previous(g_testClock) {
    g_testClock = this;
}

TestClock::~TestClock() {
    TestClock* self = this;
    // Restores only while this clock is still the installed one; after a reset or a later
    // installation the pointer stays untouched.
    g_testClock.compare_exchange_strong(self, m_previous);
}

void TestClock::advanceMs(qint64 ms) {
    m_ticks += ms;
    QMutexLocker lock(&m_wallLock);
    m_wall = m_wall.addMSecs(ms);
}

void TestClock::setWall(const QDateTime& wall) {
    QMutexLocker lock(&m_wallLock);
    m_wall = wall;
}

QDateTime TestClock::wall() const {
    if (m_wallFn) return m_wallFn();
    QMutexLocker lock(&m_wallLock);
    return m_wall;
}

TestClock* TestClock::installed() { return g_testClock; }
