#pragma once
#include "fake_server/fake_server.h"
#include "support/when_ready.h"

#include <functional>
#include <string>

// Runs `step` from the event loop while a request to `path` waits at the server: from now on
// the server holds that path's requests, and lets them go once the step has run. The step
// comes inside the wait however slowly the machine runs, where a step timed to land inside a
// server delay lands after it on a busy machine. Call it before the code that sends.
inline void DuringRequest(FakeServer& server, const std::string& path, std::function<void()> step) {
    server.holdPath(path, true);
    const int before = server.requestCount(path);
    WhenReady([&server, path, before] { return server.requestCount(path) > before; },
              [&server, path, step = std::move(step)] {
                  step();
                  server.holdPath(path, false);
              });
}
