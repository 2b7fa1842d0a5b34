#pragma once
#include "common/ui/user_request.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

// One pass of the event loop that sleeps until an event comes, or at most maxWaitMs when none
// does (what another thread changes without an event is seen that late). A loop of
// processEvents(flags, ms) instead returns at once when nothing is pending and spins: a test
// waiting that way takes a whole processor from the server thread and the other tests it waits
// on, which on a machine of two cores is most of what they have.
inline void PumpOnce(int maxWaitMs = 5) {
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    if (!dispatcher) {
        QThread::msleep(static_cast<unsigned long>(maxWaitMs));
        return;
    }
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxWaitMs);
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Lets the event loop run until `done` holds, or at most `limitMs`: bounded by time, never by a
// number of passes, which a busy machine gets through before the work it waits for has ended.
template <class Done>
bool PumpUntil(Done done, int limitMs = 30000) {
    const QDeadlineTimer until(limitMs);
    while (!done()) {
        if (until.hasExpired()) return false;
        PumpOnce();
    }
    return true;
}

// Lets a window's first activation (its load) run to its end: its load is started from the
// event loop, and staff could not use it before.
template <class T>
T* Settled(T* window) {
    PumpUntil([window] { return !window->m_FirstActivated && !UserRequestScope::isBlocked(window); });
    return window;
}
