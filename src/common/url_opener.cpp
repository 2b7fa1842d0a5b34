#include "common/url_opener.h"

#include "common/reset.h"

#include <QDesktopServices>

namespace {
std::function<void(const QUrl&)> g_opener;
const GlobalReset g_reset("url opener", [] { g_opener = nullptr; });
}  // namespace

void OpenUrl(const QUrl& url) {
    if (g_opener)
        g_opener(url);
    else
        QDesktopServices::openUrl(url);  // a failure to open is not reported
}

void SetUrlOpener(std::function<void(const QUrl&)> opener) { g_opener = std::move(opener); }

QUrl ServerUrlWithPath(const QString& serverUrl, const QString& path) {
    QUrl url(serverUrl);
    url.setPath(url.path() + path);
    return url;
}
