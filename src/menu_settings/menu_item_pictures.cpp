/*
 * Turns a picked picture into the files an item uses, and moves item pictures between the local
 * folder and the server. PreparePicture yields the scaled image that WritePreparedPicture stores
 * twice; upload, existence check and delete are separate requests built on the shared request
 * helpers. DownloadAllMenuPictures ties the parts together: it takes the store number and rows
 * from g_Shell and g_Catalogue, filters them by category and number, and asks CheckMenuPicture
 * before it fetches a picture. Results come back as values or log lines, and no function here
 * touches a window.
 */
#include "menu_settings/menu_item_pictures.h"

#include "catalogue/catalogue_tables.h"
#include "common/error_line.h"
#include "common/files.h"
#include "common/log.h"
#include "common/multipart.h"
#include "common/paths.h"
#include "common/text_utils.h"
#include "menu_settings/menu_item_fields.h"
#include "menu_settings/menu_item_save.h"
#include "printing/menu_pictures.h"
#include "state/program_state.h"

#include <QFile>
#include <QImageReader>
#include <QSet>

#include <cmath>

namespace {

const QString kPictureEditorObject = QStringLiteral("frm메뉴설정");

// Callers may leave the callback out, and calling an empty std::function throws, so it is tested
// first.
void PictureBusy(const std::function<void(bool)>& busy, bool on) {
    if (busy) busy(on);
}

}  // namespace

// Store numbers and item numbers share the one digit rule of IsItemNumberText, so a change there
// also changes which logos and pictures are fetched.
bool IsNumberName(const QString& text) { return IsItemNumberText(text); }

// With 800 x 601 the factor is 0.5 and the height 300.5 becomes 300; 800 x 603 gives 301.5 and
// becomes 302. A width of zero or less returns early, before the division.
QSize PreparedPictureSize(int width, int height) {
    if (width == 400 || width <= 0) return QSize(width, height);
    const float factor = 400.0f / float(width);
    const float scaled = factor * float(height);
    return QSize(400, int(std::nearbyint(scaled)));
}

QImage PreparePicture(const QString& path) {
    if (path.isEmpty()) return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(false);
    // The size is asked for before the picture is drawn, because the target size depends on it; an
    // invalid size ends the work here.
    const QSize natural = reader.size();
    if (!natural.isValid()) return QImage();
    const QSize size = PreparedPictureSize(natural.width(), natural.height());
    // A very flat picture can round to no height: 4000 x 4 gives 0.4, so 0, and counts as
    // unreadable.
    if (size.width() <= 0 || size.height() <= 0) return QImage();
    int w = size.width();
    int h = size.height();
    PictureError error;
    const QImage picture = LoadPictureGdipSized(path, w, h, Qt::white, &error);
    return error.failed() ? QImage() : picture;
}

bool WritePreparedPicture(const QImage& picture, const QString& folder, const QString& jpegName,
                          const QString& pngName) {
    picSave saver;
    // Both files are tried even when the first fails, so one call can write two error lines, and a
    // false result may still leave one new file behind.
    const PictureError jpeg = saver.SavePicture(picture, JoinPath(folder, jpegName), picSave::Jpeg, 70);
    const PictureError png = saver.SavePicture(picture, JoinPath(folder, pngName), picSave::Png, 100);
    for (const PictureError& e : {jpeg, png})
        if (e.failed()) LogError(kPictureEditorObject, QStringLiteral("SavePicture"), 8, e.number, e.description);
    return !jpeg.failed() && !png.failed();
}

std::optional<ServerReply> UploadMenuPicture(const QString& localPath, const QString& fileName,
                                             const std::function<void(bool)>& busy) {
    return UploadImageFile(localPath, g_Shell.g_ServerURL + QStringLiteral("/menuimag/index.php"), fileName,
                           kMenuEditorChannel, kPictureEditorObject, busy);
}

PictureOnServer CheckMenuPicture(qint32 number, const std::function<void(bool)>& busy) {
    PictureBusy(busy, true);
    const QString address = g_Shell.g_ServerURL + QStringLiteral("/menuexistCheck.php");
    // The check names only the item: no login pair.
    const QString body = QStringLiteral("&menunum=") + QString::number(number);
    WriteLog(QStringLiteral("MenuExistCheck() ... ") + address + QLatin1Char('?') + body, kMenuEditorChannel);
    const ServerReply reply = GetWinHttp(address, body);
    TraceReply(QStringLiteral("MenuExistCheck"), reply.text, kMenuEditorChannel);
    // Released before the reply is judged, so that all the returns below leave the busy state off.
    PictureBusy(busy, false);
    // Unreachable needs both no connection and no status. A failed reply that has either one is
    // Unread, and the difference matters: DownloadAllMenuPictures stops on the first and goes on
    // after the second.
    if (!reply.connected && reply.status == 0) return PictureOnServer::Unreachable;
    if (!reply.ok()) return PictureOnServer::Unread;
    // The word may stand anywhere in the reply; a good reply without it, even an empty one, means
    // No.
    return reply.text.contains(QStringLiteral("있음")) ? PictureOnServer::Yes : PictureOnServer::No;
}

WriteOutcome DeleteServerMenuPicture(const QString& number) {
    RequestBody body;
    body.add(QStringLiteral("nums"), number);
    return ServerWrite(QStringLiteral("이미지_삭제"), QStringLiteral("/menuimag/deletefile.php"), body, kMenuEditorChannel,
                       WriteWords{QString()})
        .outcome;
}

WriteOutcome MenuPictureUploadOutcome(const std::optional<ServerReply>& reply) {
    // No reply at all: the file could not be read, nothing was sent.
    return reply ? WriteOutcomeOf(*reply, WriteWords{QString()}) : WriteOutcome::Refused;
}

// For number 12 these are "12_s.png" and "12.png". Each is looked for by itself, so having only
// one of them, or neither, is no error.
void DeleteLocalMenuPictures(const QString& folder, const QString& number) {
    for (const QString& name : {number + QStringLiteral("_s.png"), number + QStringLiteral(".png")}) {
        const QString path = JoinPath(folder, name);
        if (FileExists(path)) QFile::remove(path);
    }
}

void DownloadAllMenuPictures(const std::function<void(bool)>& busy) {
    const QString store = g_Shell.g_StoreNo;
    const QString server = g_Shell.g_ServerURL;
    // The number is checked before it is converted or becomes part of an address. Whatever happens
    // to the logo, the item loop below still runs.
    if (!IsNumberName(store)) {
        WriteLog(QStringLiteral("매장번호가 올바르지 않아 로고를 받지 않음: ") + store);
    } else if (!LogoExistCheck(ToNumber(store))) {
        WriteLog(QStringLiteral("서버에 로고 없음: ") + store);
    } else {
        const QString logo = server + QStringLiteral("/logoimag/logo") + store + QStringLiteral("_1.png");
        WriteLog((LoadURLMenuImage(logo, true) ? QStringLiteral("서버에서 로고 다운로드 성공: ")
                                               : QStringLiteral("서버에서 로고 다운로드 실패: ")) +
                 logo);
    }

    // Gathered once, before the loop, so the categories looked up stay the same even if the
    // catalogue is reloaded during a request.
    QSet<QString> categories;
    for (const CategoryTable::Row& c : g_Catalogue.g_CategoryTable.rows()) categories.insert(c[CategoryTable::Name]);
    // A copy: a reload inside a wait must not pull the rows from under the loop.
    const QVector<MenuTable::Row> items = g_Catalogue.g_MenuTable.rows();
    for (const MenuTable::Row& item : items) {
        // Categories are known by the names the server wrote.
        const QString& category = MenuTable::Written(item, MenuTable::Category);
        // An item outside the known categories is passed over without a log line, unlike one with
        // a bad number.
        if (!categories.contains(category)) continue;
        const QString number = item[MenuTable::Num];
        WriteLog(category + QStringLiteral("→") + MenuTable::Written(item, MenuTable::Title));
        if (!IsNumberName(number)) {
            WriteLog(QStringLiteral("메뉴번호가 올바르지 않아 이미지를 받지 않음: ") + number);
            continue;
        }
        const PictureOnServer found = CheckMenuPicture(ToNumber(number), busy);
        // Ends the whole run, so a server that is down costs one failed check instead of one for
        // each remaining item.
        if (found == PictureOnServer::Unreachable) {
            WriteLog(QStringLiteral("서버에 연결할 수 없어 이미지 불러오기를 멈춤: ") + number);
            return;
        }
        // An unread answer is logged with the same words as a missing picture, so this line in the
        // log can also mean a status other than 200.
        if (found == PictureOnServer::No || found == PictureOnServer::Unread) {
            WriteLog(QStringLiteral("서버에 이미지 없음: ") + number);
            continue;
        }
        const QString address = server + QStringLiteral("/menuimag/") + number + QStringLiteral(".png");
        // A failed download is only logged; the loop goes on with the next item.
        WriteLog((LoadURLMenuImage(address, false) ? QStringLiteral("서버에서 이미지 다운로드 성공: ")
                                                   : QStringLiteral("서버에서 이미지 다운로드 실패: ")) +
                 address);
    }
}
