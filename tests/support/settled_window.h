#pragma once
#include "common/ui/user_request.h"

#include <QCoreApplication>

// Lets a window's first activation (its load) run to its end: its load is started from the
// event loop, and staff could not use it before.
template <class T>
T* Settled(T* window) {
    for (int i = 0; i < 5000 && (window->m_FirstActivated || UserRequestScope::isBlocked(window)); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return window;
}
