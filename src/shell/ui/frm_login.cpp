#include "shell/ui/frm_login.h"

#include <QLabel>
#include <QVBoxLayout>

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("로그인"));
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("로그인"), this);
    layout->addWidget(m_title);
    resize(420, 300);
}

frmLogin* LoginWindow() {
    static frmLogin* w = nullptr;
    if (!w) w = new frmLogin();
    return w;
}
