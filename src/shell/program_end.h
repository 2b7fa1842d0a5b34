#pragma once
#include <QString>

#include <functional>

// Ending the program from inside a routine (the third failed login, an update that
// starts the new version). The caller returns at once after EndProgram; routines
// further up the same call ask ProgramEnding() and stop too.
void EndProgram(int exitCode = 0);
bool ProgramEnding();

// Tests record the end instead of leaving the event loop. nullptr restores the default
// (leave the application's event loop). Also clears the ending flag.
void SetEndProgramHandler(std::function<void(int)> handler);

// SIGTERM, SIGINT and SIGHUP (a desktop session ending, a service manager stopping the
// program, the terminal it was started from closing) end the program as the exit does,
// without its question: on the interface thread, EndWithoutQuestion runs.
void EndOnTerminationSignals();
// The steps of the exit after its question (the main window sets them while it is
// loaded); nullptr: the program only ends.
void SetEndWithoutQuestion(std::function<void()> steps);
// Those steps, or EndProgram(0) where none are set; nothing while the program already ends.
void EndWithoutQuestion();

// The last step of every road out of the program, before the application object goes: the
// link commands still queued for the POS program go as their turn comes within
// kLinkFlushLimitMs (the rest are dropped and logged), then the lanes are told to stop and
// joined within what is left of kLaneStopLimitMs in all, so no job outlives
// the application and the statics its jobs use. Returns exitCode; when a lane still runs at
// the limit (a wait that no stop reaches), the logs are written and the process ends at
// once with exitCode.
constexpr int kLaneStopLimitMs = 3000;
constexpr int kLinkFlushLimitMs = 1000;
int FinishProgram(int exitCode);
// What the main log's line says when the lanes were cut off at the limit.
QString LanesCutOffText();

// A library that cannot go on ends the process with exit(): Qt's xcb platform does so when
// its connection to the display breaks. This is the end the program takes instead: the one
// of a termination signal (EndWithoutQuestion, then FinishProgram), the logs written and the
// single-copy lock released, and the process then ends at once with 0 without destroying
// the statics, which threads that are not the program's own (the platform's, the network's)
// may still use. Called again meanwhile (a step met the broken display once more), it goes
// straight to the end.
[[noreturn]] void EndAtLibraryExit(int status);
