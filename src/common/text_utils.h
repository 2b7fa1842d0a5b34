#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Byte widths are real cp949 byte counts: 1 for ASCII, 2 for a Hangul syllable
// or any other character cp949 holds in two bytes, 1 for a character cp949
// cannot hold (it goes out as "?"). Cutting never splits a two-byte character.

int LenMbcs(const QString& text);
// The longest beginning of text that takes at most `bytes` bytes.
QString LeftMbcs(const QString& text, int bytes);
// The longest beginning that fits `width`; one byte short when a two-byte
// character would cross it. A width of 0 or less gives the empty text.
QString CutMbcs(const QString& text, int width);
// Left-aligned column: the cut text, then blanks up to exactly `width` bytes.
QString PadRightB(const QString& text, int width);
// Right-aligned column: blanks, then the cut text.
QString PadLeftB(const QString& text, int width);
// Centred column; an odd number of spare bytes is split half-to-even.
QString CenterB(const QString& text, int width);
// Lines of at most `width` bytes (width 2 or more; a smaller one counts as 2).
// "®" becomes "(R)"; line breaks are ordinary characters here.
QStringList WrapMbcs(const QString& text, int width);

struct PhoneParts {
    QString area;
    QString middle;
    QString last;
    bool operator==(const PhoneParts&) const = default;
};
// Area code, middle and last part, every digit in one of them; all empty when it is not a
// telephone number. Twelve digits and more end in two groups of four ("0507", "1234", "5678").
PhoneParts SplitPhone(const QString& number);
// "02-1234-5678", with the middle part masked as "1**4" when mask is set;
// the empty text for anything that is not a telephone number.
QString FormatPhone(const QString& number, bool mask = false);

// Tolerant conversions of values from server replies, controls and settings.
// None of them fails: anything unreadable gives 0 or false.
bool ToBool(const QVariant& value);
double ToDbl(const QVariant& value);
qint32 ToNumber(const QVariant& value);
// A text of ASCII digits alone read as their value, the `skip` characters among them (a grouping
// comma) passed over: nothing for a text of no digit, of any other character or of more than
// `most` digits (at most 18). The one reader of plain digits: it copies nothing, for readers that
// run over every row of a list, so it stands here where they can inline it.
inline std::optional<qint64> PlainDigits(QStringView text, int most, char16_t skip = 0) {
    qint64 value = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (skip && c == skip) continue;
        if (c < u'0' || c > u'9' || ++digits > most) return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return digits > 0 ? std::optional<qint64>(value) : std::nullopt;
}
double NullToZero(const QVariant& value);
// The number a text begins with: blanks anywhere are skipped, then an optional sign, digits
// with at most one decimal point and an optional exponent (E or D, optional sign, digits).
// Reading stops at the first other character, so "1,500" reads 1; a text that does not begin
// with a number, or one too large, reads 0. For values the program got, never for what staff
// type (ReadTypedNumber).
double LeadingNumber(const QString& text);

// What a number that staff type may be: its range, and how many decimal places it may have
// (0 for the whole numbers of amounts, prices and counts). The default range is what a
// request carries as a 32-bit whole number.
struct TypedNumberRule {
    double min = 0;
    double max = 2147483647;
    int decimals = 0;
    bool operator==(const TypedNumberRule&) const = default;
};
// The one rule for a number staff type into a box or a grid cell: ASCII digits, with commas
// only between groups of three ("3,000"), a decimal part only where the rule allows one, and
// within the rule's range; blanks at both ends are ignored. Anything else ("3OOO", "-5",
// "1e3", "", "１２", a number beyond the range) is nullopt: the caller keeps the previous
// value, says kTypedNumberRefused and sends nothing.
std::optional<double> ReadTypedNumber(const QString& text, const TypedNumberRule& rule = {});
// The number as a request sends it and the box shows it afterwards: the shortest decimal
// text, plain digits and a decimal part only when there is one ("3000", "2.5"), never an
// exponent.
QString TypedNumberText(double value);
inline const QString kTypedNumberRefused = QStringLiteral("숫자만 입력해주세요.");
bool IsNumericOrEmpty(const QVariant& value);

// Whether a clock time as a server writes it ("09:30", "9:30", "24:00") is that hour and minute.
bool ClockTextIs(const QString& text, int hour, int minute);

// The text without its leading and trailing blanks (spaces only; tabs and line breaks stay).
QString TrimSpaces(const QString& text);

QString PadZero(const QString& text, qint16 length);
// Number of non-overlapping occurrences of delimiter, as decimal text.
QString SplitCount(const QString& text, const QString& delimiter);

// True for a text of one or more ASCII digits and nothing else (a number fit for a file name).
bool IsDigitsOnly(const QString& text);
