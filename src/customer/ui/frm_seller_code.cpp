#include "customer/ui/frm_seller_code.h"

frm셀러코드::frm셀러코드(QWidget* parent) : ChildForm(QStringLiteral("frm셀러코드"), QStringLiteral("셀러코드"), parent) {}
