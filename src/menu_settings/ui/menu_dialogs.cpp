/*
 * Shows a dialog modally through one replaceable global runner, or through exec() while that
 * runner is empty, as it is at the start.
 */
#include "menu_settings/ui/menu_dialogs.h"

#include "common/reset.h"

#include <QDialog>

namespace {

MenuDialogRunner g_menuDialogRunner;
const GlobalReset resetMenuDialogRunner("menu dialog runner", [] { g_menuDialogRunner = nullptr; });

}  // namespace

void SetMenuDialogRunner(MenuDialogRunner runner) { g_menuDialogRunner = std::move(runner); }

void RunMenuDialog(QDialog* dialog) {
    if (g_menuDialogRunner)
        g_menuDialogRunner(dialog);
    else
        dialog->exec();
}
