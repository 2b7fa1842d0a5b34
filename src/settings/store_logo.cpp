/*
 * Redraws a chosen picture as the store's square logo, encodes it as PNG, and keeps or removes it
 * on the server and in a local folder. The image from DrawLogo goes through LogoPngBytes, and the
 * same bytes can serve both UploadLogo and StoreLocalLogo. Failures come back as a null image, an
 * empty array, false or the server's reply.
 */
#include "settings/store_logo.h"

#include "common/files.h"
#include "common/multipart.h"
#include "common/paths.h"
#include "common/pictures.h"
#include "common/text_utils.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

QImage DrawLogo(const QString& path) {
    if (path.isEmpty() || !FileExists(path)) return QImage();
    int w = kLogoSide, h = kLogoSide;
    PictureError error;
    const QImage picture = LoadPictureGdipSized(path, w, h, Qt::white, &error);
    if (error.failed() || picture.isNull()) return QImage();
    // RGB32 carries no alpha, so the PNG made from it is opaque.
    return picture.convertToFormat(QImage::Format_RGB32);
}

QByteArray LogoPngBytes(const QImage& logo) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode returns an empty array, so half-written bytes are not handed on.
    if (!logo.save(&buffer, "PNG")) return QByteArray();
    return bytes;
}

bool IsLogoStoreNumber(const QString& storeNo) { return IsDigitsOnly(storeNo); }

QString LogoServerName(const QString& storeNo) { return QStringLiteral("logo") + storeNo + QStringLiteral("_1.png"); }
QString LocalLogoPath(const QString& folder) { return JoinPath(folder, QStringLiteral("logo.png")); }
QString LocalLogoUploadPath(const QString& folder) { return JoinPath(folder, QStringLiteral("logo_s.png")); }

ServerReply UploadLogo(const QByteArray& png, const QString& storeNo, const std::function<void(bool)>& busy) {
    return PostImageBytes(CurrentServerAccount().serverURL + QStringLiteral("/logoimag/index.php"), LogoServerName(storeNo),
                          png, QStringLiteral("_WinHttp_3"), busy);
}

bool StoreLocalLogo(const QString& folder, const QByteArray& png) {
    bool ok = true;
    for (const QString& path : {LocalLogoUploadPath(folder), LocalLogoPath(folder)}) {
        QSaveFile f(path);
        // ok stands last so that the second file is still tried after the first fails. QSaveFile
        // replaces the target only on commit(), so a failed write leaves the previous logo file in
        // place.
        ok = f.open(QIODevice::WriteOnly) && f.write(png) == png.size() && f.commit() && ok;
    }
    return ok;
}

ServerReply DeleteServerLogo(const QString& storeNo) {
    RequestBody body;
    body.add(QStringLiteral("nums"), storeNo);
    return ServerPost(QStringLiteral("로고_삭제"), QStringLiteral("/logoimag/deletefile.php"), body,
                      QStringLiteral("_WinHttp_3"));
}

void RemoveLocalLogo(const QString& folder) {
    for (const QString& path : {LocalLogoUploadPath(folder), LocalLogoPath(folder)})
        if (FileExists(path)) QFile::remove(path);
}
