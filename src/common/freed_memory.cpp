#include "common/freed_memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void ReturnBigBuffersWhenFreed() {
#ifdef __GLIBC__
    // Setting the threshold (to its usual start value) also keeps it where it is: the
    // allocator no longer raises it after a big buffer was freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void HandBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
