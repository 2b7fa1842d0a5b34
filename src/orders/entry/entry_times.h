#pragma once
#include <QStringList>

// The minute list of the entry windows: "00분", "10분" … "50분".
QStringList EntryMinuteItems();
