#pragma once
// The fdatasync and fsync calls of the whole process, every thread, counted and passed on:
// a program's own definitions come before the C library's, so SQLite's calls are counted too.
// (The same count from outside: strace -f -c -e trace=fdatasync,fsync.) Include it in one source
// file of a program only.
#include <dlfcn.h>

#include <atomic>

inline std::atomic<long>& CountedSyncs() {
    static std::atomic<long> calls{0};
    return calls;
}

extern "C" int fdatasync(int fd) noexcept {
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    ++CountedSyncs();
    return next(fd);
}

extern "C" int fsync(int fd) noexcept {
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    ++CountedSyncs();
    return next(fd);
}
