#include "common/sorting.h"

#include <algorithm>

void QuickSort(QStringList& list, int low, int high) {
    if (low == -2) low = 0;
    if (high == -2) high = static_cast<int>(list.size()) - 1;
    if (low < high) std::sort(list.begin() + low, list.begin() + high + 1);
}
