#include "messaging/ui/frm_message_history.h"

frmNuv문자내역::frmNuv문자내역(QWidget* parent) : ModalForm(QStringLiteral("frmNuv문자내역"), QStringLiteral("문자내역"), parent) {}
