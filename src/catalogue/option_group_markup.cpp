/*
 * Builds the tagged text of one option group from a flat list: flag, title, minimum, then a name
 * and a price per option. A group text is split into that list first. On the as-written path,
 * elements that differ from the server's text only by the separator swap are restored before the
 * same builder runs.
 */
#include "catalogue/option_group_markup.h"

#include "catalogue/menu_loader.h"
#include "catalogue/separators.h"
#include "common/text_utils.h"

namespace {

QStringList GroupTextElements(const QString& groupText) {
    // Empty elements count: two separators in a row hold an empty one.
    if (groupText.isEmpty()) return {};
    return groupText.split(MenuSep(), Qt::KeepEmptyParts, Qt::CaseSensitive);
}

}  // namespace

std::optional<QString> OptionGroupMarkup(int group, const QStringList& e) {
    const QString tag = QStringLiteral("menuadd") + QString::number(group);
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    if (e.isEmpty()) return open + QStringLiteral("없어") + close;
    // Three elements are a group without options and five hold one option; four or six leave a
    // name without its price.
    if (e.size() < 3 || e.size() % 2 == 0) return std::nullopt;
    QString m = open + QStringLiteral("<yn>Y</yn><nooption>") + e[0] + QStringLiteral("</nooption><field>") + e[1] +
                QStringLiteral("</field><mincount>") + e[2] + QStringLiteral("</mincount>");
    for (qsizetype i = 3; i + 1 < e.size(); i += 2)
        m += QStringLiteral("<subtitle>") + TrimSpaces(e[i]) + QStringLiteral("</subtitle><subprice>") + TrimSpaces(e[i + 1]) +
             QStringLiteral("</subprice>");
    return m + close;
}

std::optional<QString> OptionGroupMarkup(int group, const QString& groupText) {
    return OptionGroupMarkup(group, GroupTextElements(groupText));
}

QStringList WrittenOptionElements(const MenuTable::Row& row, int group) {
    // Counts groups from 0, while the tag number in OptionGroupMarkup is used as given. The five
    // written columns must stay consecutive.
    const QString& markup = row[MenuTable::WrittenAdd1 + group];
    return markup.isEmpty() ? QStringList() : OptionGroupElements(markup);
}

QStringList OptionElementsAsWritten(const QString& groupText, const QStringList& written) {
    QStringList e = GroupTextElements(groupText);
    // With "A◈B" written, an unchanged "A◇B" goes back as "A◈B", while an edited "C" stays "C".
    // Elements past the end of written are left alone.
    for (qsizetype i = 0; i < e.size() && i < written.size(); ++i)
        if (e[i] != written[i] && CatalogueText(written[i]) == e[i]) e[i] = written[i];
    return e;
}

std::optional<QString> OptionGroupMarkupAsWritten(int group, const QString& groupText, const QStringList& written) {
    return OptionGroupMarkup(group, OptionElementsAsWritten(groupText, written));
}
