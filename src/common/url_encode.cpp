/*
 * Percent-encodes text as hex with no character left bare, from its UTF-8 bytes or its UTF-16
 * units, into a string reserved for the longest result.
 */
#include "common/url_encode.h"

QString UrlEncodeUtf8(const QString& text) {
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7F would otherwise index hex with a negative
        // number.
        const auto b = static_cast<unsigned char>(c);
        out += QLatin1Char('%');
        out += QLatin1Char(hex[b >> 4]);
        out += QLatin1Char(hex[b & 0x0F]);
    }
    return out;
}

QString UrlEncodeBytes(const QString& text) {
    QString out;
    out.reserve(text.size() * 6);
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        out += QLatin1Char('%') + QString::number(u & 0xFF, 16).toUpper();
        out += QLatin1Char('%') + QString::number(u >> 8, 16).toUpper();
    }
    return out;
}
