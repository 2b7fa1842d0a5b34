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

// SIGTERM and SIGINT (a desktop session ending, a service manager stopping the program)
// end the program as the exit does, without its question: on the interface thread,
// EndWithoutQuestion runs.
void EndOnTerminationSignals();
// The steps of the exit after its question (the main window sets them while it is
// loaded); nullptr: the program only ends.
void SetEndWithoutQuestion(std::function<void()> steps);
// Those steps, or EndProgram(0) where none are set; nothing while the program already ends.
void EndWithoutQuestion();

// The last step of every road out of the program, before the application object goes:
// the lanes are told to stop and joined within kLaneStopLimitMs in all, so no job outlives
// the application and the statics its jobs use. Returns exitCode; when a lane still runs at
// the limit (a wait that no stop reaches), the logs are written and the process ends at
// once with exitCode.
constexpr int kLaneStopLimitMs = 3000;
int FinishProgram(int exitCode);
