/*
 * Converts login and reply texts to switches, whole numbers and telephone numbers, and formats
 * numbers for display. The switch and number conversions share leadingNumber, which reads as far
 * as the text makes sense and gives 0 when it finds no digit. Nothing here reports an error: an
 * unusable number becomes 0 and an unusable telephone number an empty text.
 */
#include "shell/login_text.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// The leading run of digits, signs and points read as a decimal number.
double leadingNumber(const QString& text) {
    QString run;
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts, so the code limit keeps the run to ASCII.
        if (!(c.isDigit() && c.unicode() < 128) && c != '+' && c != '-' && c != '.') break;
        run += c;
    }
    QString accepted;
    bool digits = false;
    bool point = false;
    // Keeps the longest valid beginning: a sign counts only in first place and only one point is
    // taken, so "12-3" gives 12 and "1.5.2" gives 1.5.
    for (int i = 0; i < run.size(); ++i) {
        const QChar c = run[i];
        if ((c == '+' || c == '-') && i == 0) accepted += c;
        else if (c == '.' && !point) { point = true; accepted += c; }
        else if (c.isDigit()) { digits = true; accepted += c; }
        else break;
    }
    return digits ? accepted.toDouble() : 0.0;
}

double toDbl(const QString& text) {
    const QString lower = text.toLower();
    if (lower == QStringLiteral("true")) return -1;
    if (lower == QStringLiteral("false")) return 0;
    // Commas go first, or "1,200" would stop at 1.
    return leadingNumber(QString(text).remove(','));
}

bool allDigits(const QString& s) {
    for (const QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace

bool LoginToBool(const QString& text) {
    const QString lower = text.toLower();
    if (lower == QStringLiteral("true") || lower == QStringLiteral("yes") || lower == QStringLiteral("t") ||
        lower == QStringLiteral("y"))
        return true;
    return toDbl(text) != 0;
}

int LoginToNumber(const QString& text) {
    const QString lower = text.toLower();
    if (lower == QStringLiteral("true")) return -1;
    // In the default rounding mode halves go to the even neighbour: "2.5" gives 2 and "3.5" gives
    // 4.
    const double d = std::nearbyint(leadingNumber(QString(text).remove(',').trimmed()));
    // Checked before the cast, since converting a double outside the int range is undefined.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(d);
}

QString LoginFormatPhone(const QString& number) {
    QString s = number.trimmed();
    s.remove('-').remove(')');
    if (s.size() < 9) return QString();
    QString area, middle, last;
    if (s.startsWith(QStringLiteral("02"))) {
        area = s.left(2);
        last = s.right(4);
        // The middle is what remains between the two-digit area and the last four: "021234567"
        // becomes "02-123-4567".
        middle = s.mid(2, s.size() - 6);
    } else {
        if (s.size() < 10 || !allDigits(s)) return QString();
        area = s.left(3);
        if (s.size() > 11) {
            middle = s.mid(3, 4);
            last = s.mid(7, 4);
        } else {
            last = s.right(4);
            // Ten digits leave three for the middle, eleven leave four: "0311234567" becomes
            // "031-123-4567".
            middle = s.mid(3, s.size() - 7);
        }
    }
    QString out = area;
    if (!middle.isEmpty()) out += '-' + middle;
    if (!last.isEmpty()) out += '-' + last;
    return out;
}

QString FormatThousands(qint64 n) {
    QLocale c(QLocale::C);
    // The C locale omits group separators by default; resetting the options brings them back, so
    // 1234567 gives "1,234,567".
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(n);
}
