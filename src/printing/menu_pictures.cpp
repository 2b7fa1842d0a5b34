/*
 * Asks the server whether it holds a store's logo, and downloads pictures into the menu picture
 * folder. The logo question is answered by searching the reply text for two words. A download is
 * named, fetched and written in that order; a failure at one of these steps is logged and returns
 * false, so the folder is touched only once a non-empty body is in hand.
 */
#include "printing/menu_pictures.h"

#include "common/error_line.h"
#include "common/files.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "state/program_state.h"

#include <QSaveFile>

namespace {

const QString kMenuPicturesObject = QStringLiteral("lib_NUV");
constexpr int kDefaultLimitMs = 10000;

int& limitOverride() {
    static int ms = 0;
    return ms;
}
const GlobalReset resetMenuPictures("picture download limit", [] { limitOverride() = 0; });

}  // namespace

// Zero or a negative override falls back to the default: 250 gives 250, -1 gives 10000.
int PictureDownloadLimitMs() { return limitOverride() > 0 ? limitOverride() : kDefaultLimitMs; }
void SetPictureDownloadLimitMs(int ms) { limitOverride() = ms; }

// Unanswered becomes false just as No does, so false alone does not prove the logo is missing.
bool LogoExistCheck(int logoNumber) { return CheckStoreLogo(logoNumber) == LogoOnServer::Yes; }

LogoOnServer CheckStoreLogo(int logoNumber) {
    const QString routine = QStringLiteral("LogoExistCheck");
    const QString channel = QStringLiteral("_WinHttp_3");
    const QString address = g_Shell.g_ServerURL + QStringLiteral("/logoexistCheck.php");
    RequestBody body;
    body.add(QStringLiteral("logonum"), logoNumber);
    TraceRequest(routine, address, body, channel);
    const ServerReply reply = GetWinHttp(address, body);
    TraceReply(routine, reply.text, channel);
    if (!reply.ok()) return LogoOnServer::Unanswered;
    if (reply.text.contains(QStringLiteral("있음"))) return LogoOnServer::Yes;
    return reply.text.contains(QStringLiteral("없음")) ? LogoOnServer::No : LogoOnServer::Unanswered;
}

QString MenuImageFileName(const QString& address) {
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole text; "a/menu.png?3" becomes
    // "menu.png?3" and then "menu.png3".
    QString name = address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
    name.remove(QLatin1Char('?'));
    name = SafeFileNamePart(name);
    if (name.isEmpty() || name == QLatin1String(".")) return QString();
    return name;
}

bool LoadURLMenuImage(const QString& address, bool isLogo) {
    const QString routine = QStringLiteral("LoadURLMenuImage");
    const QString name = isLogo ? QStringLiteral("logo.png") : MenuImageFileName(address);
    if (name.isEmpty() || g_Shell.g_MenuImageFolder.isEmpty()) {
        LogError(kMenuPicturesObject, routine, 3, 52, QStringLiteral("파일 이름이 올바르지 않습니다: ") + address);
        return false;
    }
    const DownloadReply download = HttpDownload(address, PictureDownloadLimitMs());
    // An error page or a broken download never takes the place of a picture.
    if (!download.ok() || download.body.isEmpty()) {
        LogError(kMenuPicturesObject, routine, 2, download.status,
                 (download.errorText.isEmpty() ? QStringLiteral("HTTP ") + QString::number(download.status)
                                               : download.errorText) +
                     QStringLiteral(" ") + address);
        return false;
    }
    QSaveFile file(JoinPath(g_Shell.g_MenuImageFolder, name));
    // QSaveFile writes to a temporary file and replaces the target only in commit(); a short write
    // skips commit(), and the destructor then discards the partial data.
    if (!file.open(QIODevice::WriteOnly) || file.write(download.body) != download.body.size() || !file.commit()) {
        LogError(kMenuPicturesObject, routine, 5, 75, file.errorString() + QStringLiteral(" ") + file.fileName());
        return false;
    }
    return true;
}
