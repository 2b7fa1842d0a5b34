/*
 * Puts the texts and the low-credit colour worked out by CreditLabelsFor on the main window's
 * labels.
 */
#include "shell/ui/credit_labels.h"

#include "shell/login.h"
#include "shell/ui/frm_main_mdi.h"

#include <QLabel>

void ShowCreditLabels(frmMainMDI* main, int credit) {
    const CreditLabels labels = CreditLabelsFor(credit);
    // One flag colours all three labels, so they change together.
    const QString colour = labels.low ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: rgb(0, 0, 0);");
    for (int i = 0; i < 3; ++i) {
        main->lbl남은문자[static_cast<size_t>(i)]->setText(labels.text[i]);
        main->lbl남은문자[static_cast<size_t>(i)]->setStyleSheet(colour);
    }
}
