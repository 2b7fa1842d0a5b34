#pragma once
#include "common/server_request.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The picture upload both the menu pictures and the store logo use: one multipart part
// "file" with a fixed boundary, posted once as raw bytes with its true length.

inline const QByteArray kMultipartBoundary = QByteArrayLiteral("---------------------------265001916915724");

// The body: the boundary line, the part's header lines (its disposition with the file
// name, "Content-Type: image/png", "PNG"), an empty line, the file's bytes exactly and the
// closing delimiter.
QByteArray MultipartImageBody(const QString& fileName, const QByteArray& fileBytes);

// Posts the bytes to the address as the part named fileName, once, traced on `channel`
// ("UploadImage() ... " + address + "?" before, without the body, and the reply after).
// `busy` is called with true before the request and false after it.
ServerReply PostImageBytes(const QString& address, const QString& fileName, const QByteArray& bytes,
                           const QString& channel, const std::function<void(bool)>& busy = {});

// The same for a local file: nullopt when the file could not be read (an error line of
// errorObject's UploadImage on the main log; nothing is sent).
std::optional<ServerReply> UploadImageFile(const QString& localPath, const QString& address, const QString& fileName,
                                           const QString& channel, const QString& errorObject,
                                           const std::function<void(bool)>& busy = {});
