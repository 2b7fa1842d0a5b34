#include "catalogue/separators.h"

#include "state/program_state.h"

QString MenuSep() {
    return g_Shell.g_MenuSep.isEmpty() ? QStringLiteral("◈") : g_Shell.g_MenuSep;
}

QString MenuSubSep() {
    return g_Shell.g_MenuSubSep.isEmpty() ? QStringLiteral("◇") : g_Shell.g_MenuSubSep;
}

QString CatalogueText(QString text) {
    // Most texts hold no separator: they go as they came, without a copy.
    const QString sep = MenuSep();
    if (!text.contains(sep)) return text;
    return text.replace(sep, MenuSubSep());
}
