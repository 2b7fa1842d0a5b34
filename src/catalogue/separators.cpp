#include "catalogue/separators.h"

#include "shell/shell_globals.h"

QString MenuSep() {
    return g_Shell.g_MenuSep.isEmpty() ? QStringLiteral("◈") : g_Shell.g_MenuSep;
}

QString MenuSubSep() {
    return g_Shell.g_MenuSubSep.isEmpty() ? QStringLiteral("◇") : g_Shell.g_MenuSubSep;
}
