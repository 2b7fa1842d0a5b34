/*
 * Wraps two glibc allocator calls; without glibc both functions do nothing.
 */
#include "common/freed_memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void ShareAllocatorHeaps() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

void HandBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
