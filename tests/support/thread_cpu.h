#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <ctime>
#include <functional>
#include <utility>

// The processor time this thread has used: a window's own work measured apart from the fake
// server's and from a machine shared with builds.
inline qint64 ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}
inline qint64 ThreadCpuMs() { return ThreadCpuUs() / 1000; }

// Ticks every 10 ms while work runs: how often the event loop came round, and the most
// processor time this thread spent between two rounds. A loop held by a blocking wait comes
// round a few times only; one held by work shows it in processor time. The clock between two
// rounds would measure the machine instead: a loaded one stops the thread for longer. The
// benchmarks report it too (longestStallMs), on a machine kept quiet.
class EventLoopProbe {
public:
    EventLoopProbe() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = ThreadCpuMs();
            m_worstCpuMs = std::max(m_worstCpuMs, now - m_last);
            m_last = now;
            const qint64 gap = m_beat.restart() - m_timer.interval();
            if (gap > m_longestStallMs) {
                m_longestStallMs = gap;
                m_longestStallEndMs = m_sinceStart.elapsed();
            }
            ++m_ticks;
            if (m_onRound) m_onRound();
        });
    }
    void start() {
        m_last = ThreadCpuMs();
        m_sinceStart.start();
        m_beat.start();
        m_timer.start();
    }
    void stop() {
        m_timer.stop();
        m_worstCpuMs = std::max(m_worstCpuMs, ThreadCpuMs() - m_last);
    }
    // Runs at every round, after the figures were taken.
    void onRound(std::function<void()> look) { m_onRound = std::move(look); }
    int ticks() const { return m_ticks; }
    qint64 worstCpuMs() const { return m_worstCpuMs; }
    // The longest time between two rounds beyond the interval, on the clock, and when it
    // ended (from start()).
    qint64 longestStallMs() const { return m_longestStallMs; }
    qint64 longestStallEndMs() const { return m_longestStallEndMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_beat;
    qint64 m_last = 0;
    qint64 m_worstCpuMs = 0;
    qint64 m_longestStallMs = 0;
    qint64 m_longestStallEndMs = 0;
    int m_ticks = 0;
    std::function<void()> m_onRound;
};
