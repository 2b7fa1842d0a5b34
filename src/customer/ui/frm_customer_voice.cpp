#include "customer/ui/frm_customer_voice.h"

#include "common/ui/window_table.h"

frm고객의소리::frm고객의소리(QWidget* parent) : ModalForm(QStringLiteral("frm고객의소리"), QStringLiteral("고객의소리"), parent) {}

namespace {
const WindowRegistration kCustomerVoiceWindow(WindowEntryFor<frm고객의소리>(10, QStringLiteral("frm고객의소리"), QStringLiteral(""),
                                                       TopButtonColour::Setting));
}  // namespace
