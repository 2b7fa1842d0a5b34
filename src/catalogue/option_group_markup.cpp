#include "catalogue/option_group_markup.h"

#include "catalogue/separators.h"
#include "common/text_utils.h"

#include <QStringList>

std::optional<QString> OptionGroupMarkup(int group, const QString& groupText) {
    const QString tag = QStringLiteral("menuadd") + QString::number(group);
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    if (groupText.isEmpty()) return open + QStringLiteral("없어") + close;
    // Empty elements count: two separators in a row hold an empty one.
    const QStringList e = groupText.split(MenuSep(), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (e.size() < 3 || e.size() % 2 == 0) return std::nullopt;
    QString m = open + QStringLiteral("<yn>Y</yn><nooption>") + e[0] + QStringLiteral("</nooption><field>") + e[1] +
                QStringLiteral("</field><mincount>") + e[2] + QStringLiteral("</mincount>");
    for (qsizetype i = 3; i + 1 < e.size(); i += 2)
        m += QStringLiteral("<subtitle>") + TrimSpaces(e[i]) + QStringLiteral("</subtitle><subprice>") + TrimSpaces(e[i + 1]) +
             QStringLiteral("</subprice>");
    return m + close;
}
