#include "state/board_buttons.h"

#include "state/main_surface.h"

std::array<bool, 4> BoardButtonStates(bool hideUnused, const std::array<bool, 4>& inUse) {
    if (!hideUnused) return {true, true, true, true};
    return inUse;
}

void ApplyBoardButtons(const std::array<bool, 4>& enabled) {
    if (MainWindowSurface* surface = MainSurface()) surface->setBoardButtonsEnabled(enabled);
}
