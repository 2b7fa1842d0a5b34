#pragma once

// Start-up beside the POS program: the channels, the link file's account and position,
// the automatic login, the update check, coupons and the main window. False when the
// program is to end (a failed login ends it without a message).
bool LinkModeStart();
