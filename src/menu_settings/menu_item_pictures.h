#pragma once
#include "common/pictures.h"
#include "common/server_request.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

// The editor's pictures without the window: the prepared picture (400 pixels wide on
// white), the multipart upload, the existence check, the delete and the download of all
// pictures. Local names come only from item and store numbers of digits.

// The prepared size of a picture w x h: 400 wide, the height scaled by the single-precision
// factor 400 / w and rounded half to even; a picture 400 wide keeps its size.
QSize PreparedPictureSize(int width, int height);

// The file drawn at its prepared size on white (transparent parts become white); a null
// image when the file cannot be read as a picture.
QImage PreparePicture(const QString& path);

// Writes the prepared picture as JPEG quality 70 under jpegName and as PNG under pngName in
// the folder. False (with the files that could not be written left as they were) on failure.
bool WritePreparedPicture(const QImage& picture, const QString& folder, const QString& jpegName,
                          const QString& pngName);

// Uploads the local file under the part file name to "/menuimag/index.php", once, traced
// on "_WinHttp_3" ("UploadImage() ... " address "?", no body; common/multipart.h). nullopt when the file could
// not be read (an error line names UploadImage; nothing is sent); otherwise the reply.
// `busy` is called with true before the request and false after it.
std::optional<ServerReply> UploadMenuPicture(const QString& localPath, const QString& fileName,
                                             const std::function<void(bool)>& busy = {});

// Whether the server holds the picture of the item: yes, no, no whole answer (another status
// than 200), or no connection could be made.
enum class PictureOnServer { Yes, No, Unread, Unreachable };
PictureOnServer CheckMenuPicture(qint32 number, const std::function<void(bool)>& busy = {});

// Asks the server to delete the item's picture. Its reply names no success word: any whole
// answer but a refusal is done.
WriteOutcome DeleteServerMenuPicture(const QString& number);
// What an upload's reply means (it names no success word either).
WriteOutcome MenuPictureUploadOutcome(const std::optional<ServerReply>& reply);
// Removes number "_s.png" and number ".png" from the folder where they exist.
void DeleteLocalMenuPictures(const QString& folder, const QString& number);

// Downloads the store logo and the picture of every item of a known category into the
// picture folder, one request after another, writing its lines on the main log. Stops at
// the first existence check that could not reach the server.
void DownloadAllMenuPictures(const std::function<void(bool)>& busy = {});

// A text is a store or item number fit for a file name or address: digits only.
bool IsNumberName(const QString& text);
