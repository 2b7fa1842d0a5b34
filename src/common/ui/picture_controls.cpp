/*
 * Loads an image file and puts it into a label. The public functions differ only in the size they
 * hand to loadInto, which replaces the label's picture only after the load succeeded.
 */
#include "common/ui/picture_controls.h"

#include "common/screen_metrics.h"

#include <QLabel>
#include <QPixmap>

namespace {

PictureError loadInto(const QString& path, QLabel* control, QSize size) {
    int width = size.width();
    int height = size.height();
    PictureError error;
    const QImage picture = LoadPictureGdipSized(path, width, height, Qt::white, &error);
    if (error.failed()) return error;
    if (control) control->setPixmap(QPixmap::fromImage(picture));
    return error;
}

}  // namespace

PictureError LoadPictureGdipFitTwips(const QString& path, QLabel* control) {
    // Without a control this stays -1 by -1, the image's own size, and the file is still read so
    // its error is reported.
    QSize size;
    if (control) {
        const int tppX = g_Screen.g_TwipsPerPixelX;
        const int tppY = g_Screen.g_TwipsPerPixelY;
        // At 15 twips per pixel a control 100 pixels wide goes in as 1500 twips.
        size = PictureSizeFromTwips(double(control->width()) * tppX, double(control->height()) * tppY, tppX, tppY);
    }
    return loadInto(path, control, size);
}

PictureError LoadPictureGdip(const QString& path, QLabel* control) {
    return loadInto(path, control, QSize(-1, -1));
}

PictureError LoadPictureGdipFit(const QString& path, QLabel* control) {
    const QSize size = control ? PictureSizeFromPixels(control->width(), control->height()) : QSize();
    return loadInto(path, control, size);
}

PictureError LoadPictureGdipBox(const QString& path, QLabel* box, bool fit) {
    return fit ? LoadPictureGdipFit(path, box) : LoadPictureGdip(path, box);
}
