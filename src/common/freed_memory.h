#pragma once

// The program reads replies of megabytes again and again (a board's list every 15 seconds,
// the start-up copy of the order history). The allocator keeps what was freed for later
// use, and after the first big buffer it serves even big ones from that store, so without
// these a process would stay as big as its biggest moment.

// Big buffers (over 128 KB) get pages of their own, given back the moment they are freed.
// Called once, at the start of the program, before any other thread runs.
void ReturnBigBuffersWhenFreed();

// Hands back what the allocator keeps free now. It walks the whole heap: for the end of a
// long piece of work, not for every refresh.
void HandBackFreedMemory();
