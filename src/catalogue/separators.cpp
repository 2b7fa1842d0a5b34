#include "catalogue/separators.h"

#include "state/program_state.h"

QString MenuSep() {
    return g_Shell.g_MenuSep.isEmpty() ? QStringLiteral("◈") : g_Shell.g_MenuSep;
}

QString MenuSubSep() {
    return g_Shell.g_MenuSubSep.isEmpty() ? QStringLiteral("◇") : g_Shell.g_MenuSubSep;
}
