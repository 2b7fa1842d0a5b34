#include "printing/ui/frm_printer_settings.h"

frmO프린터설정::frmO프린터설정(QWidget* parent) : ChildForm(QStringLiteral("frmO프린터설정"), QStringLiteral("프린터설정"), parent) {}
