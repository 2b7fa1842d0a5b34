#include "common/freed_memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void HandBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
