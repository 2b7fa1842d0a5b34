#pragma once
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <ctime>

// The processor time this thread has used, in milliseconds: a window's own work measured
// apart from the fake server's and from a machine shared with builds.
inline qint64 ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Ticks every 10 ms while work runs: how often the event loop came round, and the most
// processor time this thread spent between two rounds. A loop held by a blocking wait comes
// round a few times only; one held by work shows it in processor time. The clock between two
// rounds would measure the machine instead: a loaded one stops the thread for longer.
class EventLoopProbe {
public:
    EventLoopProbe() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = ThreadCpuMs();
            m_worstCpuMs = std::max(m_worstCpuMs, now - m_last);
            m_last = now;
            ++m_ticks;
        });
    }
    void start() {
        m_last = ThreadCpuMs();
        m_timer.start();
    }
    void stop() {
        m_timer.stop();
        m_worstCpuMs = std::max(m_worstCpuMs, ThreadCpuMs() - m_last);
    }
    int ticks() const { return m_ticks; }
    qint64 worstCpuMs() const { return m_worstCpuMs; }

private:
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_worstCpuMs = 0;
    int m_ticks = 0;
};
