#pragma once
#include <QtGlobal>

#include <ctime>

// The processor time this thread has used, in milliseconds: a window's own work measured
// apart from the fake server's and from a machine shared with builds.
inline qint64 ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
