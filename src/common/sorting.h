#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <type_traits>
#include <utility>

// In-place quick sort and first-match binary search over plain lists and over
// tables of (key, companion) records.
//
// The partition is the classic middle-pivot, two-scan exchange. It is not stable,
// and callers that sort records with equal keys get exactly the order this scheme
// produces, so it must not be swapped for a library sort.
//
// Sorting compares texts by their UTF-16 code units (case-sensitive, upper-case
// Latin before lower-case) and numbers by value. Searching compares texts
// case-insensitively under the system locale's collation; for the digit-only
// texts that are both sorted and searched the two orders agree.

// A table record: field 0 is the key, field 1 travels with it.
template <class K, class V>
struct SortRecord {
    K key;
    V value;
    bool operator==(const SortRecord&) const = default;
};

namespace sorting_detail {

// Resolves -2 to the list's own bound and keeps the range inside the list.
inline bool ResolveRange(qsizetype size, int& low, int& high) {
    if (low == -2) low = 0;
    if (high == -2) high = static_cast<int>(size) - 1;
    if (low < 0) low = 0;
    if (high > static_cast<int>(size) - 1) high = static_cast<int>(size) - 1;
    return low < high;
}

template <class T, class KeyOf>
void QuickSortRange(QList<T>& list, int low, int high, KeyOf keyOf) {
    if (low >= high) return;
    // Truncating division: the middle of a range starting at a negative bound
    // leans towards zero, as the index arithmetic of the callers expects.
    const int mid = (low + high) / 2;
    const auto pivot = keyOf(list[mid]);
    int i = low;
    int j = high;
    for (;;) {
        while (keyOf(list[i]) < pivot) ++i;
        while (pivot < keyOf(list[j])) --j;
        if (i > j) break;
        std::swap(list[i], list[j]);
        ++i;
        --j;
        if (i > j) break;
    }
    QuickSortRange(list, low, j, keyOf);
    QuickSortRange(list, i, high, keyOf);
}

// <0, 0, >0 for the search order: numbers by value, texts by the locale's
// case-insensitive collation.
int SearchCompare(const QString& a, const QString& b);
template <class T>
    requires std::is_arithmetic_v<T>
int SearchCompare(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <class T, class Key, class KeyOf>
int FirstNotLess(const QList<T>& list, const Key& key, KeyOf keyOf) {
    if (list.isEmpty()) return -1;
    int lo = 0;
    int hi = static_cast<int>(list.size()) - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (SearchCompare(key, keyOf(list[mid])) > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return SearchCompare(keyOf(list[lo]), key) == 0 ? lo : -1;
}

// Field 1 read as a whole number. A text that is not one cannot be a row
// number; it reads as "not found" rather than breaking the caller's loop.
inline int CompanionAsWhole(int v) { return v; }
int CompanionAsWhole(const QString& v);

}  // namespace sorting_detail

// Sorts in place between low and high (-2 stands for the list's own bound).
template <class T>
void QuickSort(QList<T>& list, int low = -2, int high = -2) {
    if (!sorting_detail::ResolveRange(list.size(), low, high)) return;
    sorting_detail::QuickSortRange(list, low, high, [](const T& v) -> const T& { return v; });
}
void QuickSort(QStringList& list, int low = -2, int high = -2);

// Sorts the records by field 0; field 1 moves with its key.
template <class K, class V>
void QuickSort2D(QList<SortRecord<K, V>>& table, int low = -2, int high = -2) {
    if (!sorting_detail::ResolveRange(table.size(), low, high)) return;
    sorting_detail::QuickSortRange(table, low, high,
                                   [](const SortRecord<K, V>& r) -> const K& { return r.key; });
}

// Index of the first element equal to key in an ascending list, or -1.
template <class T>
int BinarySearch(const QList<T>& list, const T& key) {
    return sorting_detail::FirstNotLess(list, key, [](const T& v) -> const T& { return v; });
}
int BinarySearch(const QStringList& list, const QString& key);

// Field 1 of the first record whose key equals key, as a whole number, or -1.
template <class K, class V>
int BinarySearch2D(const QList<SortRecord<K, V>>& table, const K& key) {
    const int at = sorting_detail::FirstNotLess(table, key,
                                                [](const SortRecord<K, V>& r) -> const K& { return r.key; });
    return at < 0 ? -1 : sorting_detail::CompanionAsWhole(table[at].value);
}
