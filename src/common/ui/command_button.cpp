/*
 * Runs a button's command with the button disabled meanwhile, so a second press cannot start it
 * again.
 */
#include "common/ui/command_button.h"

#include "common/log.h"
#include "common/ui/write_road.h"

#include <QPointer>
#include <QPushButton>

void RunCommandButton(QPushButton* button, int index, const std::function<void()>& command) {
    WriteLog(QStringLiteral("CMD_Click Start CMD(%1).Enabled := %2")
                 .arg(index)
                 .arg(button->isEnabled() ? QStringLiteral("True") : QStringLiteral("False")));
    if (!button->isEnabled()) return;
    QPointer<QPushButton> guard(button);
    button->setEnabled(false);
    WriteLog(QStringLiteral("CMD_Click NextStep"));
    command();
    // The guard is null if the command deleted the button; one that CommandHeld reports stays
    // disabled.
    if (guard && !CommandHeld(guard)) guard->setEnabled(true);
}
