#pragma once

class frmMainMDI;

// The three message-credit labels of the main window: counts per message kind, red
// when the credit runs low.
void ShowCreditLabels(frmMainMDI* main, int credit);
