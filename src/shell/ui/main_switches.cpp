// The main window's refresh switch as the boards read it; the window itself joins later.
bool RefreshSwitchOn() { return true; }
