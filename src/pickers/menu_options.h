#pragma once
#include "catalogue/catalogue_tables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The option groups of one menu item as the option dialog shows them, and the order line
// that the count and option dialogs hand back to the picker.

struct MenuOption {
    QString name;   // as the menu table holds it ("◇" for "◈"): what the order line carries
    qint64 price = 0;
    QString shown;  // as the server wrote it: what staff read
};

struct MenuOptionGroup {
    bool shown = false;     // the group has at least one complete option
    QString title;          // as the menu table holds it, for the order line
    QString shownTitle;     // as the server wrote it, for the heading
    QString minimum;        // field 2 as it stands
    bool single = false;    // one choice exactly when the minimum is the text "1"
    QList<MenuOption> options;

    // The heading: "1) title", or "2) title (최소: 3개 선택)" for a minimum of 2 or more.
    QString heading(int groupIndex) const;
    // Check boxes that must be checked before the line can be confirmed (0 for a single choice).
    int requiredChecks() const;
};

// One group text of the menu table (flag◈title◈minimum◈name◈price◈...). A text without a
// complete option, or whose options do not end with a complete pair, gives a hidden group.
// written: the group's elements as the server wrote them (WrittenOptionElements), which the
// shown title and names take.
MenuOptionGroup ParseOptionGroup(const QString& groupText, const QStringList& written = {});

// The five group texts of a menu row (columns 9 to 13), non-empty ones moved to the front;
// written, when given, gets each one's elements as the server wrote them in the same places.
std::array<QString, 5> CompactedGroupTexts(const MenuTable::Row& row, std::array<QStringList, 5>* written = nullptr);
// The number of non-empty group texts.
int UsedGroupCount(const MenuTable::Row& row);

// What is chosen in one group: for a single choice the index of the chosen option, for a
// multiple choice the indexes of the checked options.
struct GroupChoice {
    int chosen = 0;
    QList<int> checked;
};

// The line of an item with its chosen options, and whether it may be confirmed.
struct OptionLine {
    QString line;         // name◈1◈count◈unit◈total then ◈◈title◈name◈price... per group with a choice
    qint64 unitPrice = 0; // the item's price plus the chosen option prices
    qint64 total = 0;
    bool minimumMet = true;
};

// The line of an item: name, count (as shown), base price and the chosen options of the
// shown groups. Amounts are 64-bit, so no count and price overflow.
OptionLine BuildOptionLine(const QString& name, const QString& count, qint64 basePrice,
                           const QList<MenuOptionGroup>& groups, const QList<GroupChoice>& choices);
