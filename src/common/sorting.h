#pragma once
#include <QStringList>

// Sorts in place between low and high (-2 stands for the list's own bound).
void QuickSort(QStringList& list, int low = -2, int high = -2);
