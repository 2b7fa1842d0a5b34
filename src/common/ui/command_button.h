#pragma once
#include <functional>

class QPushButton;

// The command buttons' routine: "CMD_Click Start CMD(i).Enabled := True/False", nothing
// more while the button is disabled, else the button is disabled, "CMD_Click NextStep",
// the command runs, and the button is enabled again (also when the window was unloaded
// inside the command, nothing is touched then).
void RunCommandButton(QPushButton* button, int index, const std::function<void()>& command);
