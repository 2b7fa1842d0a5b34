#pragma once
#include <QDateTime>
#include <QMutex>
#include <QtGlobal>

#include <atomic>
#include <functional>

// The program's one clock: monotonic ticks for intervals, throttles and time-outs, and the
// local wall time for stamps, file names and dates. Nothing else reads the system clock,
// so a test that installs a TestClock controls every time the program sees.

// Milliseconds of the monotonic clock. 64 bits wide: differences never wrap.
qint64 TickCountMs();
// The local date and time.
QDateTime WallNow();

// A clock that moves only when a test moves it. Installed for its lifetime (the one it
// replaced comes back afterwards); the test programs also remove it after every test.
class TestClock {
public:
    explicit TestClock(const QDateTime& wall = QDateTime(QDate(2024, 4, 22), QTime(15, 30, 12, 45)),
                       qint64 ticksMs = 1'000'000);
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    // Moves the ticks and the wall time together.
    void advanceMs(qint64 ms);
    void setWall(const QDateTime& wall);
    void setTicks(qint64 ticksMs) { m_ticks = ticksMs; }
    // The wall time or the ticks from a function instead (a clock that fails, one that
    // moves on every reading).
    void setWallFunction(std::function<QDateTime()> wall) { m_wallFn = std::move(wall); }
    void setTickFunction(std::function<qint64()> ticks) { m_ticksFn = std::move(ticks); }
    // DelayMs then moves this clock by the time asked and returns after one pass of the
    // event loop, so a wait of seconds costs the test nothing.
    void setAdvanceOnDelay(bool on) { m_advanceOnDelay = on; }

    // Background work reads the clock from its worker threads while the test moves it.
    qint64 ticks() const { return m_ticksFn ? m_ticksFn() : m_ticks.load(); }
    QDateTime wall() const;
    bool advanceOnDelay() const { return m_advanceOnDelay; }

    // The clock installed now, or nullptr for the system clock.
    static TestClock* installed();

private:
    mutable QMutex m_wallLock;
    QDateTime m_wall;
    std::atomic<qint64> m_ticks;
    std::function<QDateTime()> m_wallFn;
    std::function<qint64()> m_ticksFn;
    bool m_advanceOnDelay = false;
    TestClock* m_previous;
};
