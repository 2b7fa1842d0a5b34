#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// Cutting rules shared by the catalogue's readers of server texts.
namespace catalogue_cut {

// Occurrences of needle in text, left to right without overlaps.
int CountOf(const QString& text, const QString& needle);

// For each occurrence of open, in order: the text after it up to the next occurrence of
// open (or the end), cut before the first close in it (the whole piece when it has none).
QStringList Pieces(const QString& text, const QString& open, const QString& close);

// The text after the first open up to the next close, or to the end when no close follows.
// Nothing when open does not occur.
std::optional<QString> After(const QString& text, const QString& open, const QString& close);

}  // namespace catalogue_cut
