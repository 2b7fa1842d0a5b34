#include "menu_settings/option_groups_edit.h"

#include "catalogue/separators.h"
#include "common/text_utils.h"

#include <QStringList>

namespace {

const QString kOptionSubnumEnd = QStringLiteral("</subnum>");

QString OptionWithoutSeparator(QString text) { return text.replace(MenuSep(), MenuSubSep()); }

// Titles and names end up between markup tags on the server.
QString OptionMarkupSafe(const QString& text) {
    QString out = OptionWithoutSeparator(text);
    out.replace(QLatin1Char('<'), QChar(0xFF1C));
    out.replace(QLatin1Char('>'), QChar(0xFF1E));
    return out;
}

}  // namespace

OptionGroupEdit ReadOptionGroupText(const QString& text) {
    OptionGroupEdit g;
    if (text.isEmpty()) return g;
    const QStringList f = text.split(MenuSep(), Qt::KeepEmptyParts);
    g.required = f.value(0) == QStringLiteral("Y");
    g.title = f.value(1);
    g.minimum = f.value(2);
    for (qsizetype i = 3; i < f.size(); i += 2) {
        QString name = f[i];
        const qsizetype cut = name.indexOf(kOptionSubnumEnd);
        if (cut >= 0) name = name.mid(cut + kOptionSubnumEnd.size());
        g.options.append({name, f.value(i + 1)});
    }
    return g;
}

QString WriteOptionGroupText(const OptionGroupEdit& group) {
    if (group.title.isEmpty()) return QString();
    const QString sep = MenuSep();
    QString text = (group.required ? QStringLiteral("Y") : QStringLiteral("N")) + sep + OptionMarkupSafe(group.title) + sep +
                   (group.required ? QStringLiteral("1") : OptionWithoutSeparator(group.minimum));
    for (const OptionRow& row : group.options) {
        if (row.name.isEmpty()) continue;
        text += sep + OptionMarkupSafe(row.name) + sep + QString::number(ToNumber(row.price));
    }
    return text;
}
