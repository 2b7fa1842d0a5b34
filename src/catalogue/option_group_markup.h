#pragma once
#include <QString>

#include <optional>

// The wire form of one option group (group 1 to 5) in the item requests, built from its
// OptionGroupText (elements joined by g_MenuSep): "<menuaddK>" + "<yn>Y</yn>" + the
// required flag, the title and the minimum as they stand, then each option's name and
// price trimmed, + "</menuaddK>". An empty text is the fixed "<menuaddK>없어</menuaddK>".
// Nothing inside is escaped; the caller escapes the whole markup for the body.
// nullopt when the text has fewer than three elements or its last option has no price.
std::optional<QString> OptionGroupMarkup(int group, const QString& groupText);
