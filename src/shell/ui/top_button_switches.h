#pragma once

// Reads the store's service switches and sets the enabled states of the main window's
// four board buttons (loading the main window when needed). True when it ran to its end.
bool Load_미사용기능_버튼숨기기();
