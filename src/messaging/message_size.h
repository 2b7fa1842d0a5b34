#pragma once
#include <QString>

// How the message windows measure a text while it is typed. Two measures: the ANSI size
// (bytes in the ANSI code page; a Hangul syllable 2, an ASCII character 1, CR and LF 1 each)
// and the escaped size (the length of UrlEncodeBytes, which is what the vendor's long-message
// limit counts). A text of 91 ANSI bytes or more is a long message; its counter shows the
// escaped size, a short one's the ANSI size.
struct MessageSize {
    int ansiSize = 0;
    int escapedSize = 0;
    bool isLong = false;  // "LMS" when true, "SMS" otherwise

    QString kindText() const { return isLong ? QStringLiteral("LMS") : QStringLiteral("SMS"); }
    // The number the size counter shows.
    int counter() const { return isLong ? escapedSize : ansiSize; }
    // The counter's caption: the number and " Byte".
    QString counterText() const { return QString::number(counter()) + QStringLiteral(" Byte"); }
    // True when a long message's escaped size is above `limit`; a short one never is.
    bool overLimit(int limit) const { return isLong && escapedSize > limit; }
};

// The first ANSI size that makes a long message.
inline constexpr int kLongMessageFrom = 91;

MessageSize MeasureMessage(const QString& text);
