#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Loading image files into pictures drawn on a background at a chosen size, and saving
// pictures as image files. Failures come back as the error a caller's handler would see.
struct PictureError {
    qint32 number = 0;  // 0: no error
    QString source;
    QString description;
    bool failed() const { return number != 0; }
};

namespace PictureErrors {
constexpr qint32 LoadFailed = 999;
constexpr qint32 InvalidArgument = 5;
constexpr qint32 NotStarted = static_cast<qint32>(0x80044800u);
constexpr qint32 BitmapFailed = static_cast<qint32>(0x80044848u);
constexpr qint32 StreamFailed = static_cast<qint32>(0x80044850u);
constexpr qint32 SaveFailed = static_cast<qint32>(0x80044858u);
}  // namespace PictureErrors

// Loads the file and draws it, stretched to width x height without keeping its proportions,
// onto the background colour (transparent parts show the background). A width or height
// of -1 means the image's own size; both then hold the size used. On failure the result is
// a null image and `error` holds 999 "Error loading picture " + path.
QImage LoadPictureGdipSized(const QString& path, int& width, int& height, const QColor& background,
                            PictureError* error = nullptr);

// A whole number of pixels from a size in twips, halves to the even number.
QSize PictureSizeFromTwips(double widthTwips, double heightTwips, int twipsPerPixelX, int twipsPerPixelY);
// Width and height rounded to whole pixels, halves to the even number.
QSize PictureSizeFromPixels(double width, double height);

// Writes pictures as GIF (0), JPEG (1, with a quality) or PNG (2).
class picSave {
public:
    enum Format { Gif = 0, Jpeg = 1, Png = 2 };

    // Ready when the image writers for JPEG and PNG are present; otherwise every save
    // reports that the writer failed to start. Tests pass the writer list.
    picSave();
    explicit picSave(const QList<QByteArray>& writerFormats);

    bool started() const { return m_token != 0; }

    // Writes the picture to the file. The file is replaced only when the whole picture was
    // written, so a failed save never leaves an empty or half-written file behind.
    PictureError SavePicture(const QImage& picture, const QString& path, int format, int quality);

private:
    quint32 m_token = 0;
    QList<QByteArray> m_writerFormats;
};
