#pragma once
#include <QList>
#include <QString>

// One option group as the option groups dialog shows and edits it, and the group text
// (fields joined by g_MenuSep) it is read from and written back as.

struct OptionRow {
    QString name;
    QString price;  // as typed or received; written through ToNumber
    bool operator==(const OptionRow&) const = default;
};

struct OptionGroupEdit {
    bool required = true;
    QString title;
    QString minimum = QStringLiteral("0");
    QList<OptionRow> options;  // in grid order, empty rows included
    bool operator==(const OptionGroupEdit&) const = default;
};

// The rows a group's grid has: 20, or one per option when more came in, so that none is lost.
inline constexpr int kOptionGridRows = 20;

// The group as the dialog shows it: the empty text gives a required group with minimum "0"
// and no options. An option name holding "</subnum>" shows only what follows the first one.
OptionGroupEdit ReadOptionGroupText(const QString& text);

// The group text the dialog hands back: "" for an empty title (blanks count as a title);
// otherwise the flag ("Y"/"N"), the title, the minimum ("1" for a required group), then each
// row with a name: the name and its price read by ToNumber. The separator typed into a field
// becomes "◇", and "<" / ">" in a title or name become "＜" / "＞", so neither the text's
// fields nor the option markup built from it can break.
QString WriteOptionGroupText(const OptionGroupEdit& group);
