#pragma once
#include <QtGlobal>

#include <functional>

// Milliseconds of the monotonic clock since the machine started. 64 bits wide:
// differences of two readings never wrap.
qint64 TickCountMs();

// Waits the given milliseconds while window events, timers and clicks keep being
// delivered; the thread sleeps in the event loop between events. Callers that
// must not be re-entered from inside the wait hold their own busy flags.
// 0 or less returns at once without delivering anything.
void DelayMs(qint64 ms);

// Seams for tests: a clock of their own and a wait that does not take real time.
// Passing an empty function restores the real one.
using TickSource = std::function<qint64()>;
using DelayHandler = std::function<void(qint64 ms)>;
void SetTickSource(TickSource source);
void SetDelayHandler(DelayHandler handler);

// Installs a test clock and/or wait for one scope and restores the real ones after.
class ScopedTimingOverride {
public:
    explicit ScopedTimingOverride(TickSource source, DelayHandler handler = {}) {
        SetTickSource(std::move(source));
        SetDelayHandler(std::move(handler));
    }
    ~ScopedTimingOverride() {
        SetTickSource({});
        SetDelayHandler({});
    }
    ScopedTimingOverride(const ScopedTimingOverride&) = delete;
    ScopedTimingOverride& operator=(const ScopedTimingOverride&) = delete;
};
