#pragma once
#include <functional>

// Every global and every seam (a test clock, a handler, a cached flag) registers here how
// to put itself back to its state at start. The test programs call ResetAllGlobals() after
// every test, so no test leaks a changed global into the next one.
//
// Register from the file that defines the global, under a name of its own (the unity build
// compiles several files as one, where two registrations named alike would clash):
//     namespace { const GlobalReset resetPrinter("g_Printer", [] { g_Printer = PrinterGlobals{}; }); }
class GlobalReset {
public:
    GlobalReset(const char* name, std::function<void()> reset);
    GlobalReset(const GlobalReset&) = delete;
    GlobalReset& operator=(const GlobalReset&) = delete;
};

// Runs every registered reset, in the order they were registered.
void ResetAllGlobals();
// The names registered so far (for tests of the registry itself).
int RegisteredResetCount();
