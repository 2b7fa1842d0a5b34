#pragma once
#include "common/server_request.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// The store's seller-code settings, its order link and the QR picture of that link.
// Window-free: the seller-code window shows what these read and sends what these build.

// One member level of the store record.
struct SellerLevel {
    QString num;        // the record's number, by which the save names the level
    QString levelnum;
    QString levelname;
    bool ticked = false;  // codeYN exactly "Y"
};

struct SellerSettings {
    QString qrc;       // the store's seller code
    QString codeInfo;  // lines separated by CR LF
    QString giftInfo;
    bool inUse = false;       // QRCYN exactly "Y"
    bool allMembers = false;  // QRCSet exactly "all"
    QList<SellerLevel> levels;
    // Every field the save sends back came closed by its end marker, and every level record
    // by its end tag: only then may the form be saved back.
    bool whole = false;
};

// The settings of a store-record reply; nullopt unless the reply succeeded ("성공").
std::optional<SellerSettings> ParseSellerSettings(const ServerReply& reply);
std::optional<SellerSettings> ParseSellerSettings(const QString& replyText);

// serverURL + "/" + qrc, and serverURL + "/result/result" + qrc + ".png".
QString SellerOrderLink(const QString& serverURL, const QString& qrc);
QString SellerQrAddress(const QString& serverURL, const QString& qrc);

// One row of the level grid as the save reads it: num and the "선택" cell's text.
struct SellerLevelPick {
    QString num;
    QString check;
};
// The level selection: the rows from the last up to the first, each
// "<numt>" + num + "</numt><check>Y</check>" (check read as a number equals 1) or "...N...".
QString SellerLevelSelection(const QList<SellerLevelPick>& rows);

struct SellerSave {
    bool inUse = false;
    bool allMembers = false;
    QList<SellerLevelPick> rows;  // ignored with allMembers
    QString codeInfo;             // lines separated by CR LF
    QString giftInfo;
};
RequestBody SellerSaveBody(const SellerSave& save);

ServerReply PostSellerSettingsLoad();
ServerReply PostSellerSettingsSave(const SellerSave& save);

// The QR picture as downloaded: the file name it was kept under in the program folder, and
// the picture itself (square, at the server's size).
struct QrPicture {
    QString path;
    QImage image;
};
// Downloads the picture at the address (one GET bounded by the pictures' download limit). Only a status 200 whose body
// decodes as a picture is written, under the address's last segment made safe, in the
// folder; otherwise nothing is written, the error goes to the main log as error 999 of
// `object`'s LoadURLPicture, and the result is nullopt.
std::optional<QrPicture> DownloadQrPicture(const QString& address, const QString& folder, const QString& object);

// The name the save writes: the chosen name, with ".png" added unless it already ends so.
QString QrSavePath(const QString& chosen);
// Writes the picture as a PNG file; false (logged as error of `object`'s 큐알코드_저장) on failure.
bool SaveQrPicture(const QImage& image, const QString& path, const QString& object);
