/*
 * Works out which board buttons are enabled and hands states and captions to the main window's
 * surface, skipping the call while there is none.
 */
#include "state/board_buttons.h"

#include "state/main_surface.h"

std::array<bool, 4> BoardButtonStates(bool hideUnused, const std::array<bool, 4>& inUse) {
    if (!hideUnused) return {true, true, true, true};
    return inUse;
}

void ApplyBoardButtons(const std::array<bool, 4>& enabled) {
    if (MainWindowSurface* surface = MainSurface()) surface->setBoardButtonsEnabled(enabled);
}

void ShowBoardCaption(int board, const QString& caption) {
    if (board < 0 || board > 3) return;
    // Board 2 looks at g_PollCounts[4]; any count but 0 asks for the highlight.
    if (MainWindowSurface* surface = MainSurface())
        surface->setBoardCount(board, caption, g_Timers.g_PollCounts[size_t(board) * 2] != 0);
}
