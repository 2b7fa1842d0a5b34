#pragma once
#include "common/server_request.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// The store logo, without the window: the chosen picture redrawn as a square PNG on white,
// its upload under the store's name on the server and its deletion there. Locally the
// logo is "logo.png" in the menu picture folder, with "logo_s.png" as uploaded beside it.

constexpr int kLogoSide = 192;

// The file stretched over 192 x 192 pixels on white (transparent parts become white); a
// null image when the file cannot be read as a picture.
QImage DrawLogo(const QString& path);
// The logo as the PNG bytes that are uploaded and stored.
QByteArray LogoPngBytes(const QImage& logo);

// A store number fit for the logo's file name: digits only.
bool IsLogoStoreNumber(const QString& storeNo);
// "logo" + store number + "_1.png".
QString LogoServerName(const QString& storeNo);
QString LocalLogoPath(const QString& folder);        // folder + "logo.png"
QString LocalLogoUploadPath(const QString& folder);  // folder + "logo_s.png"

// Posts the PNG bytes to "/logoimag/index.php", once, traced on "_WinHttp_3".
ServerReply UploadLogo(const QByteArray& png, const QString& storeNo, const std::function<void(bool)>& busy = {});
// Writes the uploaded bytes as "logo_s.png" and "logo.png"; false when either failed.
bool StoreLocalLogo(const QString& folder, const QByteArray& png);
// "/logoimag/deletefile.php" with nums = the store number, traced on "_WinHttp_3" under 로고_삭제.
ServerReply DeleteServerLogo(const QString& storeNo);
// Removes "logo_s.png", then "logo.png", each where it exists.
void RemoveLocalLogo(const QString& folder);
