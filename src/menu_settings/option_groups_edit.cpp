#include "menu_settings/option_groups_edit.h"

#include "catalogue/option_group_markup.h"
#include "catalogue/separators.h"
#include "common/text_utils.h"

#include <QStringList>

namespace {

const QString kOptionSubnumEnd = QStringLiteral("</subnum>");

// Titles and names end up between markup tags on the server.
QString OptionMarkupSafe(QString text) {
    text.replace(QLatin1Char('<'), QChar(0xFF1C));
    text.replace(QLatin1Char('>'), QChar(0xFF1E));
    return text;
}

// A title or name as it goes to the server: as loaded where staff left it, otherwise as typed
// with the markup characters replaced.
QString OptionWireText(const QString& text, const QString& loaded) {
    return text == loaded ? text : OptionMarkupSafe(text);
}

}  // namespace

OptionGroupEdit ReadOptionGroupText(const QString& text, const QStringList& written) {
    OptionGroupEdit g;
    if (text.isEmpty()) return g;
    const QStringList f = OptionElementsAsWritten(text, written);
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

OptionGroupWrite WriteOptionGroup(const OptionGroupEdit& group, const OptionGroupEdit& loaded) {
    OptionGroupWrite out;
    if (group.title.isEmpty()) return out;
    QStringList wire;
    wire << (group.required ? QStringLiteral("Y") : QStringLiteral("N")) << OptionWireText(group.title, loaded.title)
         << (group.required ? QStringLiteral("1") : group.minimum);
    // A grid row is one option for as long as the dialog is open: rows never move, so the row
    // is what tells whether staff changed an option's name, whatever rows around it emptied.
    for (qsizetype i = 0; i < group.options.size(); ++i) {
        const OptionRow& row = group.options[i];
        if (row.name.isEmpty()) continue;
        wire << OptionWireText(row.name, loaded.options.value(i).name) << QString::number(ToNumber(row.price));
    }
    // The group text holds "◇" for every "◈" of a value, so its fields stay apart; the
    // elements beside it keep what goes to the server.
    QStringList condensed;
    condensed.reserve(wire.size());
    for (const QString& element : wire) condensed << CatalogueText(element);
    out.text = condensed.join(MenuSep());
    if (condensed != wire) out.written = std::move(wire);
    return out;
}

QString WriteOptionGroupText(const OptionGroupEdit& group) { return WriteOptionGroup(group).text; }
