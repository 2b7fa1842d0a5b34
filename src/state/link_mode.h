#pragma once
#include "common/busy.h"
#include "common/mmapper.h"

#include <QString>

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
// Writes the command with a blank text; false when the channel cannot be written.
bool WriteLinkCommand(int index, int32_t command);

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
