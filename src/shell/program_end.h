#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// Ending the program from inside a routine (the third failed login, an update that
// starts the new version). The caller returns at once after EndProgram; routines
// further up the same call ask ProgramEnding() and stop too.
void EndProgram(int exitCode = 0);
bool ProgramEnding();

// Tests record the end instead of leaving the event loop. nullptr restores the default
// (leave the application's event loop). Also clears the ending flag and the quit's clock, and
// lets requests go to the server again.
void SetEndProgramHandler(std::function<void(int)> handler);

// SIGTERM, SIGINT and SIGHUP (a desktop session ending, a service manager stopping the
// program, the terminal it was started from closing) end the program as the exit does,
// without its question: on the interface thread, EndWithoutQuestion runs.
void EndOnTerminationSignals();
// The steps of the exit after its question (the main window sets them while it is
// loaded); nullptr: the program only ends.
void SetEndWithoutQuestion(std::function<void()> steps);
// Those steps (which end the program, at once or after the quit's wait for the POS program's
// commands), or EndProgram(0) where none are set; nothing while the program already ends.
void EndWithoutQuestion();

// The last step of every road out of the program, before the application object goes: the
// link commands still queued for the POS program go as their turn comes within what is left of
// kLinkFlushLimitMs since the quit began (the hand-offs that could not go are kept for the next
// start, SendKeptLinkCommands), then the lanes are told to stop and joined until kQuitEndMs
// before kQuitLimitMs, so no job outlives the application and the statics its jobs use.
// Returns exitCode; when a lane still runs at the limit (a wait that no stop reaches), the logs
// are written and the process ends at once with exitCode.
//
// The quit's time, from its start (the exit's 예, a termination signal's arrival) to the
// process's end, its exit steps included. What each step takes comes off the steps after it;
// the end of the process keeps its own share whatever the steps before took.
constexpr int kQuitLimitMs = 3000;
// The end after the lanes: the logs written, the application object and the statics gone.
// About 10-30 ms measured, with the processors busy too; the share leaves it room.
constexpr int kQuitEndMs = 300;
// The lanes' join when the POS program's commands took their whole share (otherwise the lanes
// get what the commands left).
constexpr int kLaneJoinMs = 700;
// Writing and syncing the kept hand-offs (LinkOutbox.json) after the commands' share.
constexpr int kOutboxWriteMs = 200;
// The quit's wait for the POS program's commands, from the quit's start: whatever the exit steps
// before it took is gone from it, and the later steps keep theirs.
constexpr int kLinkFlushLimitMs = kQuitLimitMs - kQuitEndMs - kLaneJoinMs - kOutboxWriteMs;
// A lane that is idle still needs a moment to be joined, however late the quit came to it.
constexpr int kLaneJoinFloorMs = 50;
// Beyond the queue's turns: the last command is written, not only due.
constexpr int kLinkQuitMarginMs = 200;
// How long the lanes are joined when the quit has run sinceQuitMs so far.
qint64 LaneJoinLimitMs(qint64 sinceQuitMs);
int FinishProgram(int exitCode);
// FinishProgram's step for the link commands: they go within what is left of kLinkFlushLimitMs
// since the quit began; the hand-offs left are kept for the next start.
void FlushLinkCommandsAtQuit();

// The quit's clock starts at the first request to end (the exit's steps, EndProgram; for a
// termination signal, when it arrived: lateMs before the interface thread came to it); later
// calls change nothing. From its first call (for a signal, from the signal's arrival) no request
// goes to the server any more (StopServerRequests). Milliseconds since then, 0 before.
void QuitBegins(qint64 lateMs = 0);
// The log's line of the presses windows still held when the quit began (made while they waited),
// which were set aside, nothing of them sent: "종료 요청으로 보내지 않은 명령 2건: 준비완료(포장
// 1104번), 포장픽업(포장 1104번)".
QString HeldAtQuitText(const QStringList& presses);
qint64 SinceQuitBegan();
// What staff see while the quit waits for the commands queued for the POS program.
inline const QString kSendingToPosText = QStringLiteral("POS로 보낼 명령을 보내는 중입니다…");
// How long the quit waits for them: the queue's turns plus kLinkQuitMarginMs, within what is left
// of kLinkFlushLimitMs since the quit began; 0 when nothing is queued.
qint64 LinkQuitWaitMs();
// The quit's wait without blocking: the event loop runs on and sends the commands in their
// turns; `end` runs once, when the queue is empty or the wait is over (at once when there is
// nothing to wait for). Nothing runs once `owner` is gone.
void EndAfterLinkCommands(QObject* owner, std::function<void()> end);
// What the main log's line says when the lanes were cut off at the limit.
QString LanesCutOffText();

// The quit's watch: from the quit's start (a termination signal's arrival, or the first request
// to end on any other road) the process ends at kQuitLimitMs whatever holds it: a wait that no
// stop reaches on the interface thread (an update database out of reach), a box, a library's
// thread joined as the statics go. A thread of its own keeps the time, armed by the signal
// handler itself, so an interface thread that never comes to the signal is no hindrance. It
// ends the process kQuitWatchEndMs before the limit, the logs written first unless main has
// returned. Started with EndOnTerminationSignals; a process without it has no watch.
constexpr int kQuitWatchEndMs = 200;
// main calls this just before it returns: the logs are written and the single-copy lock given
// back; from here the statics go, and the watch, should it still fire, touches none of them.
void ProgramReturnsFromMain();
// What the main log's line says when the watch ended the process, before the time it took.
QString QuitWatchText();
// What the end's lines add after the quit's time (`wholeMs`): how much of it the thread that kept
// it waited, runnable, for a processor the machine gave to other work. The quit's own time is the
// rest. The scheduler counts that wait on a clock of its own, which on a virtual machine may leap
// (a machine paused or moved) where the steady clock of the whole does not: the part is never
// stated larger than the whole.
QString ProcessorWaitText(qint64 waitedMs, qint64 wholeMs);

// A library that cannot go on ends the process with exit(): Qt's xcb platform does so when
// its connection to the display breaks. This is the end the program takes instead: the one
// of a termination signal (EndWithoutQuestion, then FinishProgram), the logs written and the
// single-copy lock released, and the process then ends at once with 0 without destroying
// the statics, which threads that are not the program's own (the platform's, the network's)
// may still use. Called again meanwhile (a step met the broken display once more), it goes
// straight to the end.
[[noreturn]] void EndAtLibraryExit(int status);
