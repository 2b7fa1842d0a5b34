#include "messaging/ui/frm_instant_message.h"

#include "common/ui/window_table.h"

frm즉시문자::frm즉시문자(QWidget* parent) : ModalForm(QStringLiteral("frm즉시문자"), QStringLiteral("즉시문자"), parent) {}

namespace {
const WindowRegistration kInstantMessageWindow(WindowEntryFor<frm즉시문자>(9, QStringLiteral("frm즉시문자"), QStringLiteral(""),
                                                       TopButtonColour::Board));
}  // namespace
