#pragma once
#include <functional>

// Ending the program from inside a routine (the third failed login, an update that
// starts the new version). The caller returns at once after EndProgram; routines
// further up the same call ask ProgramEnding() and stop too.
void EndProgram(int exitCode = 0);
bool ProgramEnding();

// Tests record the end instead of leaving the event loop. nullptr restores the default
// (leave the application's event loop). Also clears the ending flag.
void SetEndProgramHandler(std::function<void(int)> handler);
