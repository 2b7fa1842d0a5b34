#include "common/url_opener.h"

#include "common/message_box.h"
#include "common/reset.h"

#include <QDesktopServices>

namespace {
std::function<void(const QUrl&)> g_opener;
const GlobalReset g_reset("url opener", [] { g_opener = nullptr; });
}  // namespace

void OpenUrl(const QUrl& url) {
    if (g_opener) {
        g_opener(url);
        return;
    }
    // Without a browser nothing at all would happen: staff are told, with the address to
    // open elsewhere.
    if (!QDesktopServices::openUrl(url))
        MsgBox(QStringLiteral("페이지를 열 수 없습니다.\n") + url.toString(), MsgIcon::Exclamation);
}

void SetUrlOpener(std::function<void(const QUrl&)> opener) { g_opener = std::move(opener); }

QUrl ServerUrlWithPath(const QString& serverUrl, const QString& path) {
    QUrl url(serverUrl);
    url.setPath(url.path() + path);
    return url;
}
