#include "printing/ui/frm_printer_settings.h"

#include "common/ui/window_table.h"

frmO프린터설정::frmO프린터설정(QWidget* parent) : ChildForm(QStringLiteral("frmO프린터설정"), QStringLiteral("프린터설정"), parent) {}

namespace {
const WindowRegistration kPrinterSettingsWindow(WindowEntryFor<frmO프린터설정>(7, QStringLiteral("frmO프린터설정"), QStringLiteral("[ 프린터설정 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
