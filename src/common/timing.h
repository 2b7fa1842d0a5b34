#pragma once
#include "common/clock.h"

#include <QtGlobal>

#include <functional>

// Waits the given milliseconds while window events, timers and clicks keep being
// delivered; the thread sleeps in the event loop between events. Callers that
// must not be re-entered from inside the wait hold their own busy flags.
// 0 or less returns at once without delivering anything, and so does a wait of work that
// was told to stop (WorkStopped, common/background.h): its stop ends a wait under way too.
void DelayMs(qint64 ms);

// A seam for tests: a wait that does not take real time. An empty function restores the
// real one.
using DelayHandler = std::function<void(qint64 ms)>;
void SetDelayHandler(DelayHandler handler);

// Installs a wait for one scope and restores the real one after.
class ScopedDelayHandler {
public:
    explicit ScopedDelayHandler(DelayHandler handler) { SetDelayHandler(std::move(handler)); }
    ~ScopedDelayHandler() { SetDelayHandler({}); }
    ScopedDelayHandler(const ScopedDelayHandler&) = delete;
    ScopedDelayHandler& operator=(const ScopedDelayHandler&) = delete;
};
