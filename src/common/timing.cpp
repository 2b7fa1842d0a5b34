#include "common/timing.h"

#include "common/background.h"
#include "common/reset.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {

DelayHandler& delayHandler() {
    static DelayHandler handler;
    return handler;
}
const GlobalReset resetDelayHandler("DelayHandler", [] { delayHandler() = {}; });

qint64 nowUs() {
    if (TestClock* clock = TestClock::installed()) return clock->ticks() * 1000;
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void SetDelayHandler(DelayHandler handler) { delayHandler() = std::move(handler); }

void DelayMs(qint64 ms) {
    // Work told to stop (the program ends) does not pause.
    if (ms <= 0 || WorkStopped()) return;
    if (const DelayHandler& handler = delayHandler()) {
        handler(ms);
        return;
    }
    TestClock* clock = TestClock::installed();
    if (clock && clock->advanceOnDelay()) {
        clock->advanceMs(ms);
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Measured in microseconds of the same clock, so the wait is never a
    // millisecond short because of rounding at both ends.
    const qint64 start = nowUs();
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    if (clock) {
        // A test clock moves only when asked: deliver what is pending on each pass
        // instead of sleeping on a real timer.
        while (TestClock::installed() == clock && nowUs() - start < ms * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // The thread sleeps in a local event loop until the deadline, waking for every
    // event; a timer that fires a little early only costs one more pass.
    for (;;) {
        const qint64 remainingUs = ms * 1000 - (nowUs() - start);
        if (remainingUs <= 0) return;
        const qint64 remaining = (remainingUs + 999) / 1000;
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(static_cast<int>(qMin<qint64>(remaining, 24 * 60 * 60 * 1000)));
        const StoppableWait stoppable(loop);
        if (stoppable.stopped()) return;
        // -1: the thread's loops are leaving (the application ends); no later loop would wait.
        if (loop.exec() == -1 || stoppable.stopped()) return;
    }
}
