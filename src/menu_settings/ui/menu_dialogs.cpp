#include "menu_settings/ui/menu_dialogs.h"

#include "common/reset.h"

#include <QLayout>
#include <QPushButton>

namespace {

MenuDialogRunner g_menuDialogRunner;
const GlobalReset resetMenuDialogRunner("menu dialog runner", [] { g_menuDialogRunner = nullptr; });

void AddCloseButton(QDialog* dialog) {
    auto* close = new QPushButton(QStringLiteral("닫기"), dialog);
    close->setObjectName(QStringLiteral("lblClose"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    if (dialog->layout()) dialog->layout()->addWidget(close);
}

}  // namespace

frm메뉴설정_대분류::frm메뉴설정_대분류(QWidget* parent)
    : ModalForm(QStringLiteral("frm메뉴설정_대분류"), QStringLiteral("대분류 등록"), parent) {
    AddCloseButton(this);
}

frm메뉴설정_순서변경::frm메뉴설정_순서변경(QWidget* parent)
    : ModalForm(QStringLiteral("frm메뉴설정_순서변경"), QStringLiteral("순서변경"), parent) {
    AddCloseButton(this);
}

void SetMenuDialogRunner(MenuDialogRunner runner) { g_menuDialogRunner = std::move(runner); }

void RunMenuDialog(QDialog* dialog) {
    if (g_menuDialogRunner)
        g_menuDialogRunner(dialog);
    else
        dialog->exec();
}
