#include "catalogue/separators.h"

#include "state/program_state.h"

QString MenuSep() {
    return g_Shell.g_MenuSep.isEmpty() ? QStringLiteral("◈") : g_Shell.g_MenuSep;
}

QString MenuSubSep() {
    return g_Shell.g_MenuSubSep.isEmpty() ? QStringLiteral("◇") : g_Shell.g_MenuSubSep;
}

QString CatalogueText(QString text) {
    // Most texts hold no separator: they go as they came, without a copy. The menu load asks
    // for each of some 45 fields of every item.
    static const QString defaultSep = QStringLiteral("◈");
    const QString& sep = g_Shell.g_MenuSep.isEmpty() ? defaultSep : g_Shell.g_MenuSep;
    if (sep.size() == 1 ? !text.contains(sep.front()) : !text.contains(sep)) return text;
    return text.replace(sep, MenuSubSep());
}

bool UsableCatalogueName(QStringView name) {
    const QString sep = MenuSep();
    const QString sub = MenuSubSep();
    if (sep.size() == 1 && sub.size() == 1) {
        // Most names are usable at their first character: no copy is made.
        for (const QChar c : name)
            if (!c.isSpace() && c != sep.front() && c != sub.front()) return true;
        return false;
    }
    QString rest = name.toString();
    rest.remove(sep).remove(sub);
    return !rest.trimmed().isEmpty();
}
