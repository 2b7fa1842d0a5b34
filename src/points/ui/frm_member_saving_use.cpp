#include "points/ui/frm_member_saving_use.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

frmMemberSavingUSE::frmMemberSavingUSE(QWidget* parent)
    : ModalForm(QStringLiteral("frmMemberSavingUSE"), QStringLiteral("적립/사용"), parent) {
    auto* fields = new QWidget(this);
    auto* form = new QFormLayout(fields);
    Label29 = new QLabel(fields);
    Label29->setObjectName(QStringLiteral("Label29"));
    txt번호 = new QLineEdit(fields);
    txt번호->setObjectName(QStringLiteral("txt번호"));
    txt금액 = new QLineEdit(fields);
    txt금액->setObjectName(QStringLiteral("txt금액"));
    Label27 = new QLabel(fields);
    Label27->setObjectName(QStringLiteral("Label27"));
    form->addRow(QStringLiteral("구분"), Label29);
    form->addRow(QStringLiteral("전화번호"), txt번호);
    form->addRow(QStringLiteral("금액"), txt금액);
    form->addRow(QStringLiteral("회원번호"), Label27);
    layout()->addWidget(fields);
}
