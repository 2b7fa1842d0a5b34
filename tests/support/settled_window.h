#pragma once
#include "common/ui/user_request.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// Lets the event loop run until `done` holds, or at most `limitMs`: bounded by time, never by a
// number of passes, which a busy machine gets through before the work it waits for has ended.
template <class Done>
bool PumpUntil(Done done, int limitMs = 30000) {
    const QDeadlineTimer until(limitMs);
    while (!done()) {
        if (until.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
