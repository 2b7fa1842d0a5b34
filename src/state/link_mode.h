#pragma once
#include "common/busy.h"
#include "common/mmapper.h"

#include <QString>
#include <QtGlobal>

class QObject;

#include <array>
#include <functional>
#include <memory>

// Link mode beside the POS program: the two shared channels, the link file's account,
// window position and flags.
struct LinkGlobals {
    std::array<std::unique_ptr<MMapper>, 8> g_LinkMaps;
    std::array<int, 2> g_LinkWindowPos{0, 0};
    bool g_AutoKitchenSheet = false;
    bool g_AutoOutSheet = false;
    bool g_OdbcCustomer = false;
};

extern LinkGlobals g_Link;

// "mmNuvORDER0" / "mmNuvORDER1". Tests running side by side give each run its own prefix.
QString LinkMapName(int index);
void SetLinkMapPrefix(const QString& prefix);
// Creates channels 0 and 1 (attaching to the partner's when it made them first). A channel
// that cannot be made is logged and shown once; its later reads and writes are ignored.
void CreateLinkMaps();
void ResetLinkState();

// The link file that the options select: the order file wins when both options are given.
QString LinkFilePath();
// Reads Left, Top, ID and PW (and the three flags from the order file) through g_Settings,
// which points back at its own file afterwards.
void ReadLinkFile();

// Command in channel `index`, or 0 when the channel cannot be read.
int32_t ReadLinkCommand(int index);
// Writes the command with a blank text at once, over whatever the channel holds, as the
// partner's side does; false when the channel cannot be written. What this program sent
// before is gone from the channel then, so its next command need not wait for it. The
// program's own commands go by SendLinkCommand.
bool WriteLinkCommand(int index, int32_t command);

// The partner reads a channel every 500 ms, and a record written before it read the one
// before replaces it: two commands to one channel go at least this far apart.
constexpr qint64 kLinkCommandSpacingMs = 600;
// While channel 0 holds the partner's refresh that the clock tick has not answered yet, a
// command due there waits; it looks again this often (the acknowledgement also wakes it).
constexpr qint64 kLinkRefreshRecheckMs = 250;
// What must be ready when a command goes, run just before it is written (a hand-off's file):
// false keeps the command back. `late` says it runs from the queue, not from the call that sent
// the command, so whoever asked is no longer waiting for its answer.
using LinkCommandStep = std::function<bool(bool late)>;
// What a hand-off's command announces, so that a command the program's end could not send is
// kept in the program folder and sent at the next start: the file written just before the
// command, its text, and the order it hands over as staff know it ("포장 1104번 주문").
struct LinkKeep {
    QString file;
    QString text;
    QString what;
    bool keepable() const { return !file.isEmpty(); }
};
// Sends one of this program's commands (with a blank text) to channel 0 or 1: at once when the
// channel's last command went more than kLinkCommandSpacingMs ago, none waits before it and (on
// channel 0) the partner's refresh is not standing unanswered, else queued behind the others,
// in order, for a timer of the interface thread to send when its time has come. Nothing waits
// here. `prepare` runs right before the command is written, at once or from the queue, so what
// the partner reads for the command is what was meant for it, not what a later command's step
// left. False when the channel does not exist, or when `prepare` ran at once and failed; a
// queued command that later cannot be written is logged.
// A hand-off (`keep` names its file) that has to wait is kept in the program folder
// (LinkOutboxPath), written whole and synced, before this returns: a crash or a power cut leaves
// it there for the next start. Every hand-off, one that goes at once included, is kept marked as
// going from its step until its command is written, and struck off then.
bool SendLinkCommand(int index, int32_t command, LinkCommandStep prepare = {}, LinkKeep keep = {});
// Sends every queued command whose time has come (the timer's work); a channel sends one at a
// time.
void SendDueLinkCommands();
// Whether a hand-off, named as its LinkKeep names it ("포장 1104번 주문"), has not reached the
// partner yet: it waits in the queue, or its command was written less than the spacing ago, so
// the partner may not have read it.
bool LinkHandoffInFlight(const QString& what);
// The commands still queued, of both channels.
int QueuedLinkCommands();
// How long, from now, until the last queued command has had its turn (0: nothing queued): the
// turns of the longer queue at the spacing, not counting waits for the partner's refresh.
qint64 LinkQueueTurnsMs();
// At the program's end: sends what is queued as its time comes, within limitMs in all. A
// hand-off that could not go by then is kept in the program folder (LinkOutboxPath) for the
// next start, with a line in the main log; another command is dropped with its line. Returns
// at once when nothing is queued.
void FlushLinkCommands(int limitMs);
// The file that keeps the hand-offs the last run could not send (UTF-8 JSON, replaced whole,
// never written through a link), and the record that stands for it where it cannot be changed:
// what is left of its list once some of it went (state/link_outbox.h).
QString LinkOutboxPath();
QString LinkOutboxLeftPath();
// At the start, once the main window is there: the hand-offs the last run kept are queued in
// their order, each with its file written again just before its command, and stay in the file
// until each went. Only an entry of today and of the store logged in, whose file is the one its
// command announces in the link or print folder, goes. One of today in its own file for another
// store stays kept, unsent, for a start that logs in to that store, and is named to staff
// (HandoffsForOtherStoresText) and in the main log. The others (another day, no store, one
// kept without them by the version before, any other path, no channel in this run) are named
// to staff in a notice that stays until dismissed, with the reason in the main log; so is one the
// last run was sending when it ended (a crash), which may have reached the partner and is never
// sent again (UncertainHandoffsText). A file that
// cannot be read whole (cut short, empty, unreadable) sends nothing: it is kept beside under a
// name of the date and time, and the orders that can still be read from it are named. Where the
// kept file cannot be changed, what went is struck off in the record beside it and staff are
// told that the file stays; where the record cannot be written either, none goes, and they are
// named.
void SendKeptLinkCommands();
// The text naming hand-offs that never reached the POS program.
QString UnsentHandoffsText(const QStringList& whats);
// The text naming kept hand-offs of another store than the one logged in: they wait for its login.
QString HandoffsForOtherStoresText(const QStringList& whats);
// The text naming hand-offs the last run was sending when it ended: whether they went is not known.
QString UncertainHandoffsText(const QStringList& whats);
// A hand-off waiting for its turn could not be kept in the program folder (said once a run).
QString UnkeptHandoffsText();
// The kept file could not be changed: the record beside it holds the list in its place. Waiting:
// a hand-off waiting to go (or going) is recorded there and goes; Sent: hand-offs that went are
// struck off there and do not go again.
enum class KeptChange { Waiting, Sent };
QString OutboxKeptBesideText(KeptChange change);
// Neither the kept file nor a record beside it can be changed: the kept hand-offs, named, did not
// go, since nothing could keep them from going again at every start.
QString UnchangeableOutboxText(const QStringList& whats);
// The text of a kept list that could not be read (aside: where it was kept, empty when it could
// not be moved), naming the orders still read from it.
QString DamagedOutboxText(const QString& aside, const QStringList& whats);

// One clock tick's look at channel 0: on the partner's refresh command, reloads the
// delivery board and then the takeout board, then acknowledges. Returns true when it acted.
bool PollLinkChannel(const std::function<void()>& reloadDelivery, const std::function<void()>& reloadTakeout);
// The clock tick's look, read on the lane "link": on the refresh command the interface
// thread reloads the boards, and the lane then acknowledges a refresh still standing. busy
// is held from the read to the acknowledgement: ticks meanwhile do nothing, and so does a
// tick outside link mode (false). Nothing is reloaded once the context is gone.
bool PollLinkChannelInBackground(BusyFlag& busy, QObject* context, std::function<void()> reloadDelivery,
                                 std::function<void()> reloadTakeout);

// Brings another program's window to the front by its title. The Linux form asks wmctrl
// when it is installed, and otherwise only logs.
class WindowRaiser {
public:
    virtual ~WindowRaiser() = default;
    virtual bool raise(const QString& title) = 0;
};
WindowRaiser* SetWindowRaiser(WindowRaiser* raiser);
bool BringWindowToFront(const QString& title);

// The close button in link mode. Returns false outside link mode, where the caller asks
// and ends the program instead.
bool LinkCloseButton();
