#pragma once
#include <QString>

// A whole number written "#,##0": 1500 -> "1,500"; with zeroAsEmpty, "#,###" (0 gives "").
QString FormatThousands(qint64 value, bool zeroAsEmpty = false);
