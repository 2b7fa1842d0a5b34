/*
 * Plain substring searches that know no nesting; a missing closing marker yields the remaining
 * text, not a failure.
 */
#include "catalogue/text_cut.h"

namespace catalogue_cut {

int CountOf(const QString& text, const QString& needle) {
    // An empty needle would be found at the same place forever, as the search advances by its
    // size.
    if (needle.isEmpty()) return 0;
    int n = 0;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + needle.size())) ++n;
    return n;
}

QStringList Pieces(const QString& text, const QString& open, const QString& close) {
    QStringList out;
    qsizetype at = text.indexOf(open);
    while (at >= 0) {
        const qsizetype start = at + open.size();
        const qsizetype next = text.indexOf(open, start);
        const qsizetype end = next < 0 ? text.size() : next;
        const qsizetype cut = text.indexOf(close, start);
        // With "[" and "]", "[1[2]" gives "1" and "2": the first close lies beyond the second
        // open.
        out.append(text.mid(start, ((cut >= 0 && cut < end) ? cut : end) - start));
        at = next;
    }
    return out;
}

std::optional<QString> After(const QString& text, const QString& open, const QString& close) {
    const qsizetype at = text.indexOf(open);
    if (at < 0) return std::nullopt;
    const qsizetype start = at + open.size();
    const qsizetype end = text.indexOf(close, start);
    // A later open does not end the value: "[1[2]" gives "1[2".
    return text.mid(start, end < 0 ? -1 : end - start);
}

}  // namespace catalogue_cut
