/*
 * Supplies the text-specific parts of the sort and search templates, whose string-list overloads
 * forward to them.
 */
#include "common/sorting.h"

#include <QCollator>
#include <QLocale>

namespace sorting_detail {

int SearchCompare(const QString& a, const QString& b) {
    // One collator for the run: building it per comparison is costly.
    static const QCollator collator = [] {
        QCollator c(QLocale::system());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

// " 12 " gives 12; empty, non-numeric or int-overflowing text gives -1.
int CompanionAsWhole(const QString& v) {
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    return ok ? n : -1;
}

}  // namespace sorting_detail

// The explicit <QString> selects the template; without it this overload would call itself
// endlessly.
void QuickSort(QStringList& list, int low, int high) { QuickSort<QString>(list, low, high); }

int BinarySearch(const QStringList& list, const QString& key) { return BinarySearch<QString>(list, key); }
