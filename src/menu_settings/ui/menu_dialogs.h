#pragma once
#include "common/ui/child_form.h"
#include "menu_settings/ui/frm_menu_options.h"
#include "menu_settings/ui/frm_menu_recommended.h"

#include <QString>

#include <array>
#include <functional>

class QDialog;

// The dialogs the menu item editor opens modally have files of their own: the category
// window, the display-order dialogs, option groups, recommended menus and the full list.

// How the editor shows its dialogs modally; tests install a runner that drives the dialog
// and returns when it has closed. nullptr restores exec().
using MenuDialogRunner = std::function<void(QDialog*)>;
void SetMenuDialogRunner(MenuDialogRunner runner);
void RunMenuDialog(QDialog* dialog);
