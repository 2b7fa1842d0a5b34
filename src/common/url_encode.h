#pragma once
#include <QString>

// Every UTF-8 byte of the text as "%" + two upper-case hex digits, letters and digits
// included: "가" -> "%EA%B0%80", "abc" -> "%61%62%63". The empty text gives "".
QString UrlEncodeUtf8(const QString& text);

// The UTF-16 code units taken as bytes, low byte first, each as "%" + upper-case hex
// without a leading zero: "A" -> "%41%0", "가" -> "%0%AC". The message windows measure
// their texts with it.
QString UrlEncodeBytes(const QString& text);
