#include "state/main_surface.h"

#include "common/background.h"
#include "common/log.h"
#include "common/reset.h"
#include "state/program_state.h"

MainTimerGlobals g_Timers;

namespace {
MainWindowSurface* g_surface = nullptr;
const GlobalReset resetTimers("g_Timers", [] {
    g_Timers = MainTimerGlobals{};
    g_surface = nullptr;
});
}  // namespace

MainWindowSurface* SetMainWindowSurface(MainWindowSurface* surface) {
    MainWindowSurface* before = g_surface;
    g_surface = surface;
    return before;
}

MainWindowSurface* MainSurface() { return g_surface; }

void ShowNotice(const QString& text) {
    if (!OnInterfaceThread()) {
        ToInterfaceThread([text] { ShowNotice(text); });
        return;
    }
    if (g_surface)
        g_surface->showNotice(text);
    else
        WriteLog(text);
}

QString BoardCountCaption(int board, qint32 newCount, qint32 allCount) {
    return g_Shell.g_TopButton.at(board) + QStringLiteral(" (") + QString::number(newCount) + '/' +
           QString::number(allCount) + ')';
}

void ShowBoardCount(int board, qint32 newCount, qint32 allCount) {
    if (board < 0 || board > 3) return;
    if (!OnInterfaceThread()) {
        ToInterfaceThread([board, newCount, allCount] { ShowBoardCount(board, newCount, allCount); });
        return;
    }
    g_Timers.g_PollCounts[board * 2] = newCount;
    g_Timers.g_PollCounts[board * 2 + 1] = allCount;
    if (g_surface) g_surface->setBoardCount(board, BoardCountCaption(board, newCount, allCount), newCount != 0);
}
