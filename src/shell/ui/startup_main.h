#pragma once
#include <QStringList>

// The program's entry after the application object exists. Returns false when the
// program is to end at once (a second copy).
bool Main(const QStringList& arguments);
