#pragma once
// The fdatasync and fsync calls of the whole process, every thread, counted and passed on:
// a program's own definitions come before the C library's, so SQLite's calls are counted too.
// (The same count from outside: strace -f -c -e trace=fdatasync,fsync.) Include it in one source
// file of a program only. The syncs of folders are counted apart too, and the next
// FailingFolderSyncs() of them fail with EIO, as a disk that fails them would.
#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>

inline std::atomic<long>& CountedSyncs() {
    static std::atomic<long> calls{0};
    return calls;
}

inline std::atomic<long>& CountedFolderSyncs() {
    static std::atomic<long> calls{0};
    return calls;
}

inline std::atomic<int>& FailingFolderSyncs() {
    static std::atomic<int> left{0};
    return left;
}

extern "C" int fdatasync(int fd) {
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    ++CountedSyncs();
    return next(fd);
}

extern "C" int fsync(int fd) {
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    ++CountedSyncs();
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ++CountedFolderSyncs();
        for (int left = FailingFolderSyncs(); left > 0;) {
            if (!FailingFolderSyncs().compare_exchange_weak(left, left - 1)) continue;
            errno = EIO;
            return -1;
        }
    }
    return next(fd);
}
