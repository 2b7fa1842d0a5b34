#include "customer/ui/frm_seller_code.h"

#include "common/ui/window_table.h"

frm셀러코드::frm셀러코드(QWidget* parent) : ChildForm(QStringLiteral("frm셀러코드"), QStringLiteral("셀러코드"), parent) {}

namespace {
const WindowRegistration kSellerCodeWindow(WindowEntryFor<frm셀러코드>(4, QStringLiteral("frm셀러코드"), QStringLiteral("[ 셀러코드 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
