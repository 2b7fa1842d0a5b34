#pragma once
#include <QFont>
#include <QSize>
#include <QString>

// The text as a label of that font and size can show it whole or in part: wrapped at word
// boundaries (inside a word only where one word is wider than a line), as many lines as the
// height holds, the last line cut with "…" when the text goes on. Line breaks of the text
// are kept. At least one line is given, however small the box. cut, where given, says whether
// part of the text was left out.
QString FitTextToBox(const QString& text, const QFont& font, const QSize& box, bool* cut = nullptr);
