#include "analysis/ui/frm_stats.h"

frm통계::frm통계(QWidget* parent) : ModalForm(QStringLiteral("frm통계"), QStringLiteral("통계"), parent) {}
