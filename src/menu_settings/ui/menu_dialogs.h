#pragma once
#include "common/ui/child_form.h"
#include "menu_settings/ui/frm_menu_options.h"
#include "menu_settings/ui/frm_menu_recommended.h"

#include <QString>

#include <array>
#include <functional>

class QDialog;

// The dialogs the menu item editor opens modally: categories and item order here; option
// groups, recommended menus and the full item list have files of their own. Each has the
// public members its opener sets; until their own windows are built they show their title
// and a close button.

class frm메뉴설정_대분류 : public ModalForm {
public:
    explicit frm메뉴설정_대분류(QWidget* parent = nullptr);
};

class frm메뉴설정_순서변경 : public ModalForm {
public:
    explicit frm메뉴설정_순서변경(QWidget* parent = nullptr);
    QString m_분류;  // the category whose items are put in order
};

// How the editor shows its dialogs modally; tests install a runner that drives the dialog
// and returns when it has closed. nullptr restores exec().
using MenuDialogRunner = std::function<void(QDialog*)>;
void SetMenuDialogRunner(MenuDialogRunner runner);
void RunMenuDialog(QDialog* dialog);
