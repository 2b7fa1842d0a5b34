/*
 * Loads and saves the store's order-code settings and fetches and stores the code's picture. A
 * loaded reply becomes a SellerSettings with its member levels, and a SellerSave becomes the body
 * that is posted back. Both directions use the line-break marker of the customer messages. The
 * picture functions stand apart from the settings: they log their own failures and report them by
 * an empty or false result.
 */
#include "customer/seller_code.h"

#include "common/error_line.h"
#include "common/log.h"
#include "common/numbered_post.h"
#include "common/paths.h"
#include "common/pictures.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/url_encode.h"
#include "customer/customer_voice.h"
#include "printing/menu_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QSaveFile>

namespace {

const QString kSellerChannel = QStringLiteral("_WinHttp");

// closed, when given, learns whether the field's end was found; callers leave it out for fields
// whose cut does not count against the whole.
QString sellerField(const QString& record, const QString& name, bool* closed = nullptr) {
    QString value;
    ReadNamedField(record, name, value, closed);
    return value;
}

}  // namespace

std::optional<SellerSettings> ParseSellerSettings(const ServerReply& reply) {
    // Stops a reply that did not load before its text is searched for the success word.
    if (!reply.loaded()) return std::nullopt;
    return ParseSellerSettings(reply.text);
}

std::optional<SellerSettings> ParseSellerSettings(const QString& replyText) {
    // The answer word, never the store's texts that hold it.
    if (!ReplyHasWord(replyText, QStringLiteral("성공"))) return std::nullopt;
    SellerSettings s;
    // Slots 0 to 3 belong to the fields read from the head and slot 4 to the list of level
    // records. QRC has no slot, so its end is not checked.
    bool closed[5] = {};
    // The store's fields stand outside the level records, wherever they stand.
    const QString head = ListReplyHead(replyText);
    s.qrc = sellerField(head, QStringLiteral("QRC"));
    s.codeInfo = FromServerLines(sellerField(head, QStringLiteral("CodeInfoText"), &closed[0]));
    s.giftInfo = FromServerLines(sellerField(head, QStringLiteral("GiftInfoText"), &closed[1]));
    s.inUse = sellerField(head, QStringLiteral("QRCYN"), &closed[2]) == QStringLiteral("Y");
    s.allMembers = sellerField(head, QStringLiteral("QRCSet"), &closed[3]) == QStringLiteral("all");
    const QStringList records =
        ReadTaggedRecords(replyText, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"), &closed[4]);
    // A reply cut short still gives settings, but with whole false. That matters because a missing
    // QRCYN or codeYN reads as a plain "no" above and below. Each level must also have its num and
    // codeYN closed; levelnum and levelname are not counted.
    s.whole = closed[0] && closed[1] && closed[2] && closed[3] && closed[4];
    for (const QString& record : records) {
        SellerLevel level;
        bool numClosed = false, tickClosed = false;
        level.num = sellerField(record, QStringLiteral("num"), &numClosed);
        level.levelnum = sellerField(record, QStringLiteral("levelnum"));
        level.levelname = sellerField(record, QStringLiteral("levelname"));
        level.ticked = sellerField(record, QStringLiteral("codeYN"), &tickClosed) == QStringLiteral("Y");
        s.whole = s.whole && numClosed && tickClosed;
        s.levels.append(level);
    }
    return s;
}

// The slash is always added, so a serverURL that ends in one would give two.
QString SellerOrderLink(const QString& serverURL, const QString& qrc) { return serverURL + QLatin1Char('/') + qrc; }

QString SellerQrAddress(const QString& serverURL, const QString& qrc) {
    return serverURL + QStringLiteral("/result/result") + qrc + QStringLiteral(".png");
}

QString SellerLevelSelection(const QList<SellerLevelPick>& rows) {
    QString text;
    // Rows go out last to first. Row 1 ticked and row 2 not gives
    // <numt>2</numt><check>N</check><numt>1</numt><check>Y</check>. No rows give an empty text.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        text += QStringLiteral("<numt>") + rows[i].num + QStringLiteral("</numt>");
        text += ToNumber(rows[i].check) == 1 ? QStringLiteral("<check>Y</check>") : QStringLiteral("<check>N</check>");
    }
    return text;
}

RequestBody SellerSaveBody(const SellerSave& save) {
    // With all members chosen the level rows are left out and sendText goes empty. In the two info
    // texts the line breaks become markers before the encoding; the other way round CR LF would
    // already be %0D%0A and ToServerLines would find nothing to replace.
    RequestBody body;
    body.add(QStringLiteral("QRCYN"), save.inUse ? QStringLiteral("Y") : QStringLiteral("N"))
        .add(QStringLiteral("QRCSet"), save.allMembers ? QStringLiteral("all") : QStringLiteral("select"))
        .add(QStringLiteral("sendText"), save.allMembers ? QString() : SellerLevelSelection(save.rows))
        .addReady(QStringLiteral("CodeInfoText"), UrlEncodeUtf8(ToServerLines(save.codeInfo)))
        .addReady(QStringLiteral("GiftInfoText"), UrlEncodeUtf8(ToServerLines(save.giftInfo)));
    return body;
}

ServerReply PostSellerSettingsLoad() {
    return ServerPostNumbered(QStringLiteral("Load_설정(1)"), QStringLiteral("/program/logins.php"), RequestBody(),
                              kSellerChannel);
}

ServerReply PostSellerSettingsSave(const SellerSave& save) {
    return ServerPostNumbered(QStringLiteral("Save_설정(1)"), QStringLiteral("/program/BusinessSettingEdit.php"),
                              SellerSaveBody(save), kSellerChannel);
}

std::optional<QrPicture> DownloadQrPicture(const QString& address, const QString& folder, const QString& object) {
    const QString routine = QStringLiteral("LoadURLPicture");
    const QString name = MenuImageFileName(address);
    const QString path = JoinPath(folder, name);
    // Logs the failure and gives the empty result in one step. The number passed tells where it
    // stopped: 2 for a missing name or folder, 3 for the download, 4 for decoding, 5 for writing
    // the file.
    const auto fail = [&](int erl, const QString& why) {
        LogError(object, routine, erl, PictureErrors::LoadFailed,
                 QStringLiteral("Error loading picture ") + path + QStringLiteral(" (") + why + QStringLiteral(")"));
        return std::nullopt;
    };
    if (name.isEmpty() || folder.isEmpty()) return fail(2, QStringLiteral("파일 이름: ") + address);
    const DownloadReply download = HttpDownload(address, PictureDownloadLimitMs());
    if (!download.ok())
        return fail(3, download.errorText.isEmpty() ? QStringLiteral("HTTP ") + QString::number(download.status)
                                                    : download.errorText);
    QBuffer buffer;
    buffer.setData(download.body);
    QImageReader reader(&buffer);
    // Decoding comes before the file is touched, so a body that is no picture, such as an error
    // page, does not replace one stored earlier.
    QImage image = reader.read();
    if (image.isNull()) return fail(4, reader.errorString());
    // QSaveFile puts the new content in place only at commit, so a failed or short write leaves an
    // earlier file as it was. The bytes written are those downloaded, not the image encoded again.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(download.body) != download.body.size() || !file.commit())
        return fail(5, file.errorString());
    return QrPicture{path, image};
}

QString QrSavePath(const QString& chosen) {
    // "code" becomes "code.png" and "code.PNG" stays, but "code.jpg" becomes "code.jpg.png":
    // another extension is kept as part of the name.
    if (chosen.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return chosen;
    return chosen + QStringLiteral(".png");
}

bool SaveQrPicture(const QImage& image, const QString& path, const QString& object) {
    const PictureError error = picSave().SavePicture(image, path, picSave::Png, 100);
    // The error's number and text go only to the log; the caller learns no more than that the save
    // failed.
    if (!error.failed()) return true;
    LogError(object, QStringLiteral("큐알코드_저장"), 4, error.number, error.description);
    return false;
}
