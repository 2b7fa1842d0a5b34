#include "messaging/ui/frm_message_history.h"

#include "common/ui/window_table.h"

frmNuv문자내역::frmNuv문자내역(QWidget* parent) : ModalForm(QStringLiteral("frmNuv문자내역"), QStringLiteral("문자내역"), parent) {}

namespace {
const WindowRegistration kMessageHistoryWindow(WindowEntryFor<frmNuv문자내역>(-1, QStringLiteral("문자내역"), QStringLiteral("[ 문자내역 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
