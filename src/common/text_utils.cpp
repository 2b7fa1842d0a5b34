#include "common/text_utils.h"

#include "common/cp949.h"

#include <QLocale>
#include <QMetaType>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// cp949 width of each UTF-16 code unit, learnt from the converter on first
// sight: 0 = not asked yet. Slips use a few hundred distinct characters, so the
// converter is asked a few hundred times per run.
std::array<std::atomic<quint8>, 65536> g_widths{};

int unitWidth(char16_t c) {
    if (c < 0x80) return 1;
    std::atomic<quint8>& slot = g_widths[c];
    quint8 w = slot.load(std::memory_order_relaxed);
    if (w == 0) {
        w = static_cast<quint8>(Cp949Length(QString(QChar(c))));
        if (w == 0) w = 1;
        slot.store(w, std::memory_order_relaxed);
    }
    return w;
}

// One character at `i`: its length in UTF-16 units and its byte width. A
// surrogate pair is beyond cp949 and goes out as a single "?".
struct Char {
    int units;
    int bytes;
};

Char charAt(const QString& text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) return {2, 1};
    return {1, unitWidth(c.unicode())};
}

QString blanks(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

// Blanks at both ends only; other white space is part of the value.
QString trimBlanks(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

bool isPlainNumber(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The leading number of a text: optional sign, digits, optional point and
// digits. Reading stops at the first character that does not fit.
double leadingNumber(const QString& s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) ++i;
    qsizetype digits = 0;
    while (i < n && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9') { ++i; ++digits; }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9') { ++i; ++digits; }
    }
    if (digits == 0) return 0;
    // Whole numbers of up to 15 digits are exact in a double: summed here, as the general
    // reader would give them, without its cost (history copies read hundreds of thousands).
    if (digits <= 15 && !QStringView(s).first(i).contains(QLatin1Char('.'))) {
        const bool negative = s.at(0) == QLatin1Char('-');
        double whole = 0;
        for (qsizetype k = (negative || s.at(0) == QLatin1Char('+')) ? 1 : 0; k < i; ++k)
            whole = whole * 10 + (s.at(k).unicode() - '0');
        return negative ? -whole : whole;
    }
    bool ok = false;
    const double v = s.left(i).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Null, flag (true is -1) and number values read alike in every conversion;
// a value without a text form reads as 0. Texts are left to the caller.
std::optional<double> nonTextValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    if (value.metaType().id() == QMetaType::Bool) return value.toBool() ? -1 : 0;
    if (isPlainNumber(value)) {
        const double v = value.toDouble();
        return std::isfinite(v) ? v : 0;
    }
    if (!value.canConvert<QString>()) return 0;
    return std::nullopt;
}

// The shared reader of ToDbl and ToNumber, which differ only in trimming.
double readNumber(const QVariant& value, bool trim) {
    if (const std::optional<double> v = nonTextValue(value)) return *v;
    QString s = value.toString();
    const QString lower = s.toLower();
    if (lower == QLatin1String("true")) return -1;
    if (lower == QLatin1String("false")) return 0;
    s.remove(QLatin1Char(','));
    if (trim) s = trimBlanks(s);
    qsizetype run = 0;
    while (run < s.size()) {
        const char16_t c = s.at(run).unicode();
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) break;
        ++run;
    }
    return leadingNumber(s.left(run));
}

// The standard text-to-number conversion: blanks around, an optional sign,
// digits with optional grouping commas, an optional decimal point with digits,
// an optional exponent. At least one digit.
bool standardNumber(const QString& text, double* out) {
    const QString s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto isDigit = [&](qsizetype k) { return k < n && s.at(k).unicode() >= '0' && s.at(k).unicode() <= '9'; };
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) ++i;
    qsizetype digits = 0;
    while (isDigit(i) || (digits > 0 && i < n && s.at(i) == QLatin1Char(',') && isDigit(i + 1))) {
        if (isDigit(i)) ++digits;
        ++i;
    }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) { ++i; ++digits; }
    }
    if (digits == 0) return false;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        if (k < n && (s.at(k) == QLatin1Char('+') || s.at(k) == QLatin1Char('-'))) ++k;
        if (!isDigit(k)) return false;
        while (isDigit(k)) ++k;
        i = k;
    }
    if (i != n) return false;
    bool ok = false;
    const double v = QString(s).remove(QLatin1Char(',')).toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    if (out) *out = v;
    return true;
}

}  // namespace

int LenMbcs(const QString& text) {
    // Same count as Cp949Length (the code page is stateless), without a converter
    // run per call: slips measure every line several times.
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const Char c = charAt(text, i);
        bytes += c.bytes;
        i += c.units;
    }
    return bytes;
}

QString LeftMbcs(const QString& text, int bytes) { return CutMbcs(text, bytes); }

QString CutMbcs(const QString& text, int width) {
    if (width <= 0) return QString();
    int count = 0;
    int chars = 0;
    qsizetype i = 0;
    while (i < text.size() && chars < width) {
        const Char c = charAt(text, i);
        if (count + c.bytes > width) break;
        count += c.bytes;
        i += c.units;
        ++chars;
        if (count >= width) break;
    }
    return text.left(i);
}

QString PadRightB(const QString& text, int width) {
    const QString cut = CutMbcs(text, width);
    return cut + blanks(width - LenMbcs(cut));
}

QString PadLeftB(const QString& text, int width) {
    const QString cut = CutMbcs(text, width);
    return blanks(width - LenMbcs(cut)) + cut;
}

QString CenterB(const QString& text, int width) {
    const QString cut = CutMbcs(text, width);
    const int spare = qMax(0, width - LenMbcs(cut));
    int before = spare / 2;
    if (spare % 2 == 1 && before % 2 == 1) ++before;  // half rounds to the even number
    return blanks(before) + cut + blanks(spare - before);
}

QStringList WrapMbcs(const QString& text, int width) {
    if (text.isEmpty()) return {};
    if (width < 2) width = 2;
    QString t = text;
    t.replace(QStringLiteral("®"), QStringLiteral("(R)"));
    if (t.size() <= width / 2) return {t};
    QStringList lines;
    qsizetype lineStart = 0;
    int count = 0;
    for (qsizetype i = 0; i < t.size();) {
        const Char c = charAt(t, i);
        if (count + c.bytes > width) {
            // A two-byte character at the last column moves to the next line.
            lines.append(t.mid(lineStart, i - lineStart));
            lineStart = i;
            count = 0;
        }
        count += c.bytes;
        i += c.units;
        if (count >= width) {
            lines.append(t.mid(lineStart, i - lineStart));
            lineStart = i;
            count = 0;
        }
    }
    if (lineStart < t.size()) lines.append(t.mid(lineStart));
    return lines;
}

PhoneParts SplitPhone(const QString& number) {
    // A line end after the number (a store's telephone as its record gives it) is no digit of it.
    QString s = number.trimmed();
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char(')'));
    if (s.size() < 9) return {};
    PhoneParts p;
    if (s.startsWith(QLatin1String("02"))) {
        p.area = QStringLiteral("02");
        p.last = s.right(4);
        p.middle = s.mid(2, s.size() - 6);
        return p;
    }
    if (s.size() < 10 || !IsNumericOrEmpty(s)) return {};
    // Staff call and drivers dial what is shown: no digit is left out, whatever the length. A
    // longer number (a virtual one, 0507-1234-5678) ends in two groups of four and the rest leads.
    const qsizetype area = s.size() > 11 ? s.size() - 8 : 3;
    p.area = s.left(area);
    p.last = s.right(4);
    p.middle = s.mid(area, s.size() - area - 4);
    return p;
}

QString FormatPhone(const QString& number, bool mask) {
    PhoneParts p = SplitPhone(number);
    if (mask && p.middle.size() == 4) p.middle = p.middle.left(1) + QStringLiteral("**") + p.middle.right(1);
    QString out = p.area;
    if (!p.middle.isEmpty()) out += QLatin1Char('-') + p.middle;
    if (!p.last.isEmpty()) out += QLatin1Char('-') + p.last;
    return out;
}

double ToDbl(const QVariant& value) { return readNumber(value, false); }

double LeadingNumber(const QString& text) {
    QByteArray compact;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
        if (c.unicode() > 0x7f) break;
        compact.append(static_cast<char>(c.unicode()));
    }
    qsizetype i = 0;
    const auto isDigit = [&compact](qsizetype at) { return at < compact.size() && compact.at(at) >= '0' && compact.at(at) <= '9'; };
    QByteArray number;
    if (i < compact.size() && (compact.at(i) == '+' || compact.at(i) == '-')) number.append(compact.at(i++));
    bool digits = false, point = false;
    for (; i < compact.size(); ++i) {
        const char c = compact.at(i);
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number.append(c);
    }
    if (!digits) return 0;
    if (i < compact.size() && QByteArrayView("EeDd").contains(compact.at(i))) {
        qsizetype at = i + 1;
        QByteArray exponent("e");
        if (at < compact.size() && (compact.at(at) == '+' || compact.at(at) == '-')) exponent.append(compact.at(at++));
        if (isDigit(at)) {
            while (isDigit(at)) exponent.append(compact.at(at++));
            number.append(exponent);
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

std::optional<double> ReadTypedNumber(const QString& text, const TypedNumberRule& rule) {
    qsizetype start = 0, end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start))) ++start;
    while (end > start && blank(text.at(end - 1))) --end;
    const QStringView t = QStringView(text).sliced(start, end - start);
    const auto digit = [&t](qsizetype at) { return at < t.size() && t.at(at) >= u'0' && t.at(at) <= u'9'; };
    QByteArray plain;
    qsizetype i = 0;
    while (digit(i)) plain.append(char(t.at(i++).unicode()));
    if (plain.isEmpty()) return std::nullopt;
    // Commas only between groups of three, and only after a first group of one to three.
    if (i < t.size() && t.at(i) == u',') {
        if (plain.size() > 3) return std::nullopt;
        while (i < t.size() && t.at(i) == u',') {
            if (!(digit(i + 1) && digit(i + 2) && digit(i + 3)) || digit(i + 4)) return std::nullopt;
            for (qsizetype k = 1; k <= 3; ++k) plain.append(char(t.at(i + k).unicode()));
            i += 4;
        }
    }
    if (i < t.size() && t.at(i) == u'.' && rule.decimals > 0) {
        const qsizetype from = ++i;
        plain.append('.');
        while (digit(i)) plain.append(char(t.at(i++).unicode()));
        if (i == from || i - from > rule.decimals) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < rule.min || value > rule.max) return std::nullopt;
    return value;
}

QString TypedNumberText(double value) {
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

bool ClockTextIs(const QString& text, int hour, int minute) {
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2) return false;
    bool hourOk = false, minuteOk = false;
    const int h = parts[0].toInt(&hourOk), m = parts[1].toInt(&minuteOk);
    return hourOk && minuteOk && h == hour && m == minute;
}

QString TrimSpaces(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' ')) ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(start, end - start);
}

qint32 ToNumber(const QVariant& value) {
    // nearbyint under the default rounding mode rounds a half to the even number.
    const double r = std::nearbyint(readNumber(value, true));
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max()) return 0;
    return static_cast<qint32>(r);
}

bool ToBool(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return false;
    if (value.metaType().id() == QMetaType::Bool) return value.toBool();
    if (!isPlainNumber(value) && value.canConvert<QString>()) {
        const QString lower = value.toString().toLower();
        if (lower == QLatin1String("true") || lower == QLatin1String("yes") || lower == QLatin1String("t") ||
            lower == QLatin1String("y"))
            return true;
    }
    return ToDbl(value) != 0;
}

double NullToZero(const QVariant& value) {
    if (const std::optional<double> v = nonTextValue(value)) return *v;
    double v = 0;
    return standardNumber(value.toString(), &v) ? v : 0;
}

bool IsNumericOrEmpty(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return false;
    if (value.metaType().id() == QMetaType::Bool || isPlainNumber(value)) return true;
    if (!value.canConvert<QString>()) return false;
    const QString s = value.toString();
    return s.isEmpty() || standardNumber(s, nullptr);
}

QString PadZero(const QString& text, qint16 length) {
    if (text.size() >= length) return text;
    return QString(length - text.size(), QLatin1Char('0')) + text;
}

QString SplitCount(const QString& text, const QString& delimiter) {
    if (text.isEmpty() || delimiter.isEmpty()) return QStringLiteral("0");
    int count = 0;
    for (qsizetype at = text.indexOf(delimiter); at >= 0; at = text.indexOf(delimiter, at + delimiter.size())) ++count;
    return QString::number(count);
}

bool IsDigitsOnly(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
