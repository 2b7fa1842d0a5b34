#pragma once
#include <ctime>

#include <QtGlobal>

// Processor time the calling thread has used, in milliseconds. Timing limits on interface
// work are checked against this rather than the wall clock: a test machine running other
// builds deschedules the thread at random, which says nothing about what the work costs.
inline qint64 ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
