#pragma once
#include "common/ui/child_form.h"

#include <QString>

#include <array>
#include <functional>

class QDialog;

// The dialogs the menu item editor opens modally: option groups, the full item list and
// recommended menus (the category window and the item order have windows of their own).
// Each has the public members its opener sets; until their own windows are built they
// show their title and a close button.

// Hands the five option groups back: its save writes them into the editor's groups and sets
// the editor's m_Ret_옵션메뉴_kind to 1; its close leaves both as they were.
class frm메뉴설정_옵션메뉴 : public ModalForm {
public:
    explicit frm메뉴설정_옵션메뉴(QWidget* parent = nullptr);
    bool m_EventPrevent = false;
    std::array<QString, 5> m_OptionMenu;  // m_OptionMenu0 .. m_OptionMenu4
    QString m_FirstT;
};

class frm메뉴설정_전체리스트 : public ModalForm {
public:
    explicit frm메뉴설정_전체리스트(QWidget* parent = nullptr);
};

class frm메뉴설정_추천메뉴 : public ModalForm {
public:
    explicit frm메뉴설정_추천메뉴(QWidget* parent = nullptr);
};

// How the editor shows its dialogs modally; tests install a runner that drives the dialog
// and returns when it has closed. nullptr restores exec().
using MenuDialogRunner = std::function<void(QDialog*)>;
void SetMenuDialogRunner(MenuDialogRunner runner);
void RunMenuDialog(QDialog* dialog);
