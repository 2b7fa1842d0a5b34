#include "messaging/ui/frm_instant_message.h"

frm즉시문자::frm즉시문자(QWidget* parent) : ModalForm(QStringLiteral("frm즉시문자"), QStringLiteral("즉시문자"), parent) {}
