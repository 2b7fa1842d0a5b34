/*
 * Groups digits in threes, with the sign kept apart.
 */
#include "common/thousands.h"

QString FormatThousands(qint64 value, bool zeroAsEmpty) {
    if (value == 0) return zeroAsEmpty ? QString() : QStringLiteral("0");
    QString digits = QString::number(value < 0 ? -value : value);
    // For 12345, a comma goes in at 2, then i is -1.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}
