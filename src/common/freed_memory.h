#pragma once

// The program reads replies of megabytes again and again (a board's list every 15 seconds,
// the start-up copy of the order history), on several threads. The allocator keeps what was
// freed for later use and raises its threshold for pages of their own to the biggest buffer
// freed, so a board's refresh reuses the memory of the last one instead of faulting fresh
// pages in; what a long piece of work left free is handed back at its end.

// The threads share two heaps instead of one each (up to eight per core): memory one thread
// freed serves the others, and what is handed back is not held by a heap of its own. Called
// once, at the start of the program, before any other thread runs.
void ShareAllocatorHeaps();

// Hands back what the allocator keeps free now. It walks the whole heap: for the end of a
// long piece of work, not for every refresh.
void HandBackFreedMemory();
