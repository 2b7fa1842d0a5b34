/*
 * Reads the option group texts of a menu row into groups a dialog can show, and builds the order
 * line from what was chosen in them. The data runs from CompactedGroupTexts through
 * ParseOptionGroup to BuildOptionLine, where choices are matched to groups by list position.
 * Titles and names are carried twice, because the order line needs the menu table's spelling and
 * the screen the server's.
 */
#include "pickers/menu_options.h"

#include "catalogue/option_group_markup.h"
#include "catalogue/separators.h"
#include "common/text_utils.h"
#include "pickers/menu_selection.h"

QString MenuOptionGroup::heading(int groupIndex) const {
    const QString head = QString::number(groupIndex + 1) + QStringLiteral(") ") + shownTitle;
    if (ToNumber(minimum) < 2) return head;
    return head + QStringLiteral(" (최소: ") + minimum + QStringLiteral("개 선택)");
}

int MenuOptionGroup::requiredChecks() const { return single ? 0 : std::max(0, ToNumber(minimum)); }

MenuOptionGroup ParseOptionGroup(const QString& groupText, const QStringList& written) {
    MenuOptionGroup g;
    if (groupText.isEmpty()) return g;
    const QStringList parts = groupText.split(MenuSep());
    const QStringList shown = OptionElementsAsWritten(groupText, written);
    g.title = parts.value(1);
    g.shownTitle = shown.value(1);
    g.minimum = parts.value(2);
    g.single = g.minimum == QStringLiteral("1");
    // Flag, title and minimum take three parts, and the rest must be whole name and price pairs: 5
    // parts hold one option, while 6 leave a name without a price and the group stays hidden.
    if (parts.size() <= 4 || (parts.size() - 3) % 2 != 0) return g;
    for (int k = 3; k + 1 < parts.size(); k += 2) g.options.append({parts[k], AmountOf(parts[k + 1]), shown.value(k)});
    g.shown = true;
    return g;
}

std::array<QString, 5> CompactedGroupTexts(const MenuTable::Row& row, std::array<QStringList, 5>* written) {
    std::array<QString, 5> out;
    int n = 0;
    for (int c = MenuTable::Add1; c <= MenuTable::Add5; ++c) {
        if (row[c].isEmpty()) continue;
        // The source is picked by column but stored at the compacted place: with Add1 empty and
        // Add2 filled, group 1 lands in place 0, beside its text.
        if (written) (*written)[n] = WrittenOptionElements(row, c - MenuTable::Add1);
        out[n++] = row[c];
    }
    return out;
}

int UsedGroupCount(const MenuTable::Row& row) {
    int n = 0;
    for (int c = MenuTable::Add1; c <= MenuTable::Add5; ++c)
        if (!row[c].isEmpty()) ++n;
    return n;
}

OptionLine BuildOptionLine(const QString& name, const QString& count, qint64 basePrice,
                           const QList<MenuOptionGroup>& groups, const QList<GroupChoice>& choices) {
    const QString sep = MenuSep();
    OptionLine out;
    out.unitPrice = basePrice;
    QString groupParts;
    for (int i = 0; i < groups.size(); ++i) {
        const MenuOptionGroup& g = groups[i];
        if (!g.shown) continue;
        // A choice list shorter than the groups yields a default GroupChoice, which takes the
        // first option of a single group and checks nothing in the others.
        const GroupChoice choice = choices.value(i);
        QList<int> counted;
        if (g.single) {
            if (choice.chosen >= 0 && choice.chosen < g.options.size()) counted.append(choice.chosen);
        } else {
            // Walking the options instead of the checked list keeps menu order and counts a
            // repeated index once.
            for (int k = 0; k < g.options.size(); ++k)
                if (choice.checked.contains(k)) counted.append(k);
            if (counted.size() < g.requiredChecks()) out.minimumMet = false;
        }
        if (counted.isEmpty()) continue;
        groupParts += sep + sep + g.title;
        for (int k : counted) {
            out.unitPrice += g.options[k].price;
            groupParts += sep + g.options[k].name + sep + QString::number(g.options[k].price);
        }
    }
    // With a base price of 5000, one chosen option at 500 and count "2", the unit price is 5500
    // and the total 11000.
    out.total = AmountOf(count) * out.unitPrice;
    out.line = name + sep + QStringLiteral("1") + sep + count + sep + QString::number(out.unitPrice) + sep +
               QString::number(out.total) + groupParts;
    return out;
}
