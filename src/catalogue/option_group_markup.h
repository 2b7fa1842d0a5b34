#pragma once
#include "catalogue/catalogue_tables.h"

#include <QString>
#include <QStringList>

#include <optional>

// The wire form of one option group (group 1 to 5) in the item requests, built from its
// OptionGroupText (elements joined by g_MenuSep): "<menuaddK>" + "<yn>Y</yn>" + the
// required flag, the title and the minimum as they stand, then each option's name and
// price trimmed, + "</menuaddK>". An empty text is the fixed "<menuaddK>없어</menuaddK>".
// Nothing inside is escaped; the caller escapes the whole markup for the body.
// nullopt when the text has fewer than three elements or its last option has no price.
std::optional<QString> OptionGroupMarkup(int group, const QString& groupText);
// The same from the group's elements; none is the unused group.
std::optional<QString> OptionGroupMarkup(int group, const QStringList& elements);

// The elements of an item's option group (0 to 4) as the server wrote them, where the
// separator swap changed them; none where the condensed column is the server's own text.
QStringList WrittenOptionElements(const MenuTable::Row& row, int group);
// The elements of a group text, each as the server wrote it where `written` holds, at the
// element's place, a text whose swapped form it is. `written` stands beside the group text
// element by element: whoever changes the text (removes, adds or moves options) hands on the
// elements that stand beside the new text, so no element is matched with another's.
QStringList OptionElementsAsWritten(const QString& groupText, const QStringList& written);
// The wire form of a group as a write sends it back: an element of groupText that is the
// swapped form of the server's element at its place (written, from WrittenOptionElements)
// goes as the server wrote it, so a name holding "◈" is not renamed by a save that did not
// change it.
std::optional<QString> OptionGroupMarkupAsWritten(int group, const QString& groupText, const QStringList& written);
