/*
 * Turns the store's requested board switches into four button states and applies them.
 */
#include "shell/ui/top_button_switches.h"

#include "shell/feature_switches.h"
#include "shell/ui/frm_main_mdi.h"

bool Load_미사용기능_버튼숨기기() {
    const std::array<bool, 4> enabled = BoardButtonStates(RequestBoardSwitches());
    MainMDI()->setBoardButtonsEnabled(enabled);
    return true;
}
