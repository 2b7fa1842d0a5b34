#pragma once
#include <QList>
#include <QString>
#include <QStringList>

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
// written: the elements standing beside the text as the server wrote them (the group text
// holds "◇" for each of their "◈"); the group shows the server's spelling, so what staff
// type extends the server's name.
OptionGroupEdit ReadOptionGroupText(const QString& text, const QStringList& written = {});

// What the dialog hands back for a group: its group text, and the elements that stand beside
// it as they go to the server, where they differ from the text's (none otherwise).
struct OptionGroupWrite {
    QString text;
    QStringList written;
};

// The group text: "" for an empty title (blanks count as a title); otherwise the flag
// ("Y"/"N"), the title, the minimum ("1" for a required group), then each row with a name:
// the name and its price read by ToNumber. Every "◈" of a value stands as "◇" in the text,
// so its fields stay apart, and as it is in the written elements. A title or name that staff
// changed from `loaded` (the group as the dialog showed it, row by row) has "<" / ">" made
// "＜" / "＞", so the option markup built from it cannot break; one left as shown goes back
// exactly as it came.
OptionGroupWrite WriteOptionGroup(const OptionGroupEdit& group, const OptionGroupEdit& loaded = {});
// The group text alone.
QString WriteOptionGroupText(const OptionGroupEdit& group);
