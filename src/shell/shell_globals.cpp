#include "shell/shell_globals.h"

ShellGlobals g_Shell;

QString BuildVersionText(int major, int minor, int revision) {
    return QString::number(major) + '.' + QString::number(minor) + QStringLiteral(".0.") + QString::number(revision) +
           QStringLiteral(" #37");
}
