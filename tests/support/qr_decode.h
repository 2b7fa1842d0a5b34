#pragma once
#include <QImage>
#include <QStringList>

// Reads the QR codes in a picture with zbar: the text of each symbol found (none when the
// picture holds no readable code).
QStringList DecodeQrCodes(const QImage& picture);
