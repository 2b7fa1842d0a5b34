#pragma once
#include <QByteArray>
#include <QString>

// The Korean ANSI code page spoken by the printers, the link files and the POS
// program. A character cp949 cannot hold becomes "?" so no slip or file is lost.
QByteArray ToCp949(const QString& text);
QString FromCp949(const QByteArray& bytes);
// Real cp949 byte count: the width a text takes on a receipt.
int Cp949Length(const QString& text);
