#pragma once
#include <QString>

// Conversions the login and its loads need until the shared text utilities are in:
// the same rules as ToBool, ToNumber and FormatPhone (mask off).
bool LoginToBool(const QString& text);
int LoginToNumber(const QString& text);
QString LoginFormatPhone(const QString& number);
// "#,##0"
QString FormatThousands(qint64 n);
