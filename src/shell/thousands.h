#pragma once
#include <QString>

// A whole number written "#,##0": 1500 -> "1,500".
QString FormatThousands(qint64 n);
