#include "shell/ui/top_button_switches.h"

#include "shell/feature_switches.h"
#include "shell/ui/frm_main_mdi.h"

#include <QPushButton>

bool Load_미사용기능_버튼숨기기() {
    const std::array<bool, 4> enabled = BoardButtonStates(RequestBoardSwitches());
    frmMainMDI* main = MainMDI();
    for (int i = 0; i < 4; ++i) main->TopCMD[i]->setEnabled(enabled[i]);
    return true;
}
