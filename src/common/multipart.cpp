/*
 * Wraps a picture in a one-part multipart body and posts it. UploadImageFile reads the whole file
 * into memory and passes it to PostImageBytes, which builds the body and brackets the request with
 * the busy calls. A file that cannot be read returns before busy is ever called.
 */
#include "common/multipart.h"

#include "common/error_line.h"
#include "common/log.h"

#include <QFile>

QByteArray MultipartImageBody(const QString& fileName, const QByteArray& fileBytes) {
    QByteArray b;
    // The 200 is only room for the text around the image; a longer file name just makes the array
    // grow.
    b.reserve(fileBytes.size() + 200);
    b += "--" + kMultipartBoundary + "\r\n";
    b += "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName.toLatin1() + "\"\r\n";
    b += "Content-Type: image/png\r\n";
    b += "PNG\r\n";
    b += "\r\n";
    b += fileBytes;
    // The CR LF before the dashes belongs to the delimiter, not to the image, so the file's bytes
    // arrive unchanged. The two trailing dashes mark the end of the body.
    b += "\r\n--" + kMultipartBoundary + "--\r\n";
    return b;
}

ServerReply PostImageBytes(const QString& address, const QString& fileName, const QByteArray& bytes,
                           const QString& channel, const std::function<void(bool)>& busy) {
    if (busy) busy(true);
    WriteLog(QStringLiteral("UploadImage() ... ") + address + QLatin1Char('?'), channel);
    const ServerReply reply = PostRawBytes(address, "multipart/form-data; boundary=" + kMultipartBoundary,
                                           MultipartImageBody(fileName, bytes),
                                           "Mozilla/5.0 (Windows NT 5.1; rv:16.0) Gecko/20100101 Firefox/16.0");
    TraceReply(QStringLiteral("UploadImage"), reply.text, channel);
    if (busy) busy(false);
    return reply;
}

std::optional<ServerReply> UploadImageFile(const QString& localPath, const QString& address, const QString& fileName,
                                           const QString& channel, const QString& errorObject,
                                           const std::function<void(bool)>& busy) {
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        LogError(errorObject, QStringLiteral("UploadImage"), 2, 53, file.errorString() + QStringLiteral(" ") + localPath);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll gives no error of its own, and an empty result may be an empty file, so the error
    // state decides. It is taken before close, which can reset it.
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed) {
        LogError(errorObject, QStringLiteral("UploadImage"), 2, 57, file.errorString() + QStringLiteral(" ") + localPath);
        return std::nullopt;
    }
    return PostImageBytes(address, fileName, bytes, channel, busy);
}
