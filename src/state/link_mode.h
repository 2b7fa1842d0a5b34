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
// What must be ready when a command goes, run just before it is written (a hand-off's file):
// false keeps the command back. `late` says it runs from the queue, not from the call that sent
// the command, so whoever asked is no longer waiting for its answer.
using LinkCommandStep = std::function<bool(bool late)>;
// Sends one of this program's commands (with a blank text) to channel 0 or 1: at once when the
// channel's last command went more than kLinkCommandSpacingMs ago and none waits before it,
// else queued behind the others, in order, for a timer of the interface thread to send when
// its time has come. Nothing waits here. `prepare` runs right before the command is written,
// at once or from the queue, so what the partner reads for the command is what was meant for
// it, not what a later command's step left. False when the channel does not exist, or when
// `prepare` ran at once and failed; a queued command that later cannot be written is logged.
bool SendLinkCommand(int index, int32_t command, LinkCommandStep prepare = {});
// Sends every queued command whose time has come (the timer's work); a channel sends one at a
// time.
void SendDueLinkCommands();
// The commands still queued, of both channels.
int QueuedLinkCommands();
// At the program's end: sends what is queued as its time comes, within limitMs in all; what
// could not go by then is dropped with a line in the main log. Returns at once when nothing
// is queued.
void FlushLinkCommands(int limitMs);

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
