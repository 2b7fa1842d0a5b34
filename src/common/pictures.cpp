/*
 * Loads image files onto an opaque background, rounds sizes to whole pixels and saves pictures
 * through Qt's image writers. A save passes its checks in a fixed order (writers present,
 * arguments, file opened, format supported, data written), and the first that fails decides the
 * PictureError returned. Success is an error with number 0.
 */
#include "common/pictures.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace {

// The status numbers of the image writer that a failed save reports.
constexpr int kStatusGenericError = 1;
constexpr int kStatusUnknownImageFormat = 13;

// In the default rounding mode nearbyint takes ties to the even number: 2.5 gives 2, 3.5 gives 4.
int roundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

PictureError makeError(qint32 number, const QString& source, const QString& description) {
    return PictureError{number, source, description};
}

}  // namespace

QImage LoadPictureGdipSized(const QString& path, int& width, int& height, const QColor& background,
                            PictureError* error) {
    QImageReader reader(path);
    // A stored orientation tag is ignored, so width and height are those of the pixels as the file
    // holds them.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = makeError(PictureErrors::LoadFailed, QStringLiteral("GDI+ Module"),
                               QStringLiteral("Error loading picture ") + path);
        return QImage();
    }
    // Clears what an earlier call may have left in the caller's error.
    if (error) *error = PictureError{};
    // One -1 replaces both sizes: -1 x 50 for a 200 x 100 image draws at 200 x 100.
    if (width == -1 || height == -1) {
        width = image.width();
        height = image.height();
    }
    // A null image from here carries error number 0, so a caller has to test the image as well as
    // the error.
    if (width <= 0 || height <= 0) return QImage();

    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(background.rgb());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(0, 0, width, height), image);
    painter.end();
    return picture;
}

QSize PictureSizeFromTwips(double widthTwips, double heightTwips, int twipsPerPixelX, int twipsPerPixelY) {
    // The QSize returned here is invalid (-1 x -1). Otherwise the division is in doubles: 1000
    // twips at 15 per pixel is 66.67, giving 67.
    if (twipsPerPixelX <= 0 || twipsPerPixelY <= 0) return QSize();
    return QSize(roundHalfEven(widthTwips / twipsPerPixelX), roundHalfEven(heightTwips / twipsPerPixelY));
}

QSize PictureSizeFromPixels(double width, double height) {
    return QSize(roundHalfEven(width), roundHalfEven(height));
}

picSave::picSave() : picSave(QImageWriter::supportedImageFormats()) {}

picSave::picSave(const QList<QByteArray>& writerFormats) : m_writerFormats(writerFormats) {
    // The later lookups compare bytes exactly, so "PNG" has to become "png" first.
    for (QByteArray& f : m_writerFormats) f = f.toLower();
    const bool ready = m_writerFormats.contains("jpeg") || m_writerFormats.contains("jpg");
    // GIF does not count towards readiness; a missing GIF writer shows only when a GIF is saved.
    m_token = (ready && m_writerFormats.contains("png")) ? 1u : 0u;
}

PictureError picSave::SavePicture(const QImage& picture, const QString& path, int format, int quality) {
    const QString source = QStringLiteral("picSave");
    if (m_token == 0) return makeError(PictureErrors::NotStarted, source, QStringLiteral("GDI+ failed to start"));
    // Quality has to be 1 to 100 for GIF and PNG too, though only JPEG uses it.
    if (picture.isNull() || format < Gif || format > Png || quality < 1 || quality > 100)
        return makeError(PictureErrors::InvalidArgument, QString(), QStringLiteral("Invalid procedure call or argument"));

    const QByteArray writerFormat = format == Gif ? QByteArrayLiteral("gif")
                                    : format == Jpeg ? QByteArrayLiteral("jpeg")
                                                     : QByteArrayLiteral("png");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The file error's enum value, negated: QFileDevice::OpenError (5) reads as -5.
        const int code = -static_cast<int>(file.error());
        return makeError(PictureErrors::StreamFailed, source,
                         QStringLiteral("SHCreateStreamOnFile error ") + QString::number(code));
    }
    if (!m_writerFormats.contains(writerFormat)) {
        file.cancelWriting();
        return makeError(PictureErrors::SaveFailed, source,
                         QStringLiteral("GdipSaveImageToStream error ") + QString::number(kStatusUnknownImageFormat));
    }
    QImageWriter writer(&file, writerFormat);
    if (format == Jpeg) writer.setQuality(quality);
    // The commit runs only after a complete write, and it is what replaces the target file.
    if (!writer.write(picture) || !file.commit()) {
        file.cancelWriting();
        return makeError(PictureErrors::SaveFailed, source,
                         QStringLiteral("GdipSaveImageToStream error ") + QString::number(kStatusGenericError));
    }
    return PictureError{};
}
