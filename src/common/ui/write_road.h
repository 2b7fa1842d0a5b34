#pragma once
#include "common/server_request.h"

#include <QString>

#include <functional>

class QWidget;

// What a window does when one of its writes has an unknown outcome: what it tells staff
// (UnknownWriteText) and the reload of what the write touched (the list, the order, the page).
struct UnknownWriteStep {
    QString text;
    std::function<void()> reload;
};

// The road every write that staff start from a window ends on. Done and refused are handed
// back for the window's own texts. An unknown outcome is settled here, alike for every window:
// staff are told that the result could not be confirmed, then what the write touched is loaded
// again, both while the window takes no input, so a press before the reload has answered sends
// nothing. The write itself is never sent again. After Unknown the caller touches the window
// only when it still exists.
WriteOutcome SettleWrite(QWidget* window, WriteOutcome outcome, const UnknownWriteStep& unknown);
