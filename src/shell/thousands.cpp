/*
 * Formats whole numbers with comma grouping, independent of the user's locale.
 */
#include "shell/thousands.h"

#include <QLocale>

QString FormatThousands(qint64 n) {
    QLocale c(QLocale::C);
    // The C locale omits group separators until its options are reset.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(n);
}
