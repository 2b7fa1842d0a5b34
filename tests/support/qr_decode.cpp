/*
 * Copies the picture into a packed 8-bit grey buffer, scans it with zbar and collects each
 * symbol's text as UTF-8.
 */
#include "support/qr_decode.h"

#include <zbar.h>

using namespace zbar;

QStringList DecodeQrCodes(const QImage& picture) {
    QStringList texts;
    if (picture.isNull()) return texts;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray bytes;
    bytes.reserve(grey.width() * grey.height());
    // QImage pads scan lines to a multiple of four bytes, while zbar expects rows without gaps: a
    // 5-pixel row takes 8 bytes there, 5 here.
    for (int y = 0; y < grey.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(grey.width()), static_cast<unsigned>(grey.height()));
    // With no cleanup handler zbar only borrows the buffer, so bytes must outlive image.
    zbar_image_set_data(image, bytes.constData(), static_cast<unsigned long>(bytes.size()), nullptr);
    if (zbar_scan_image(scanner, image) > 0)
        for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
            texts.append(QString::fromUtf8(zbar_symbol_get_data(s)));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return texts;
}
