#pragma once
#include <QUrl>

#include <functional>

// Hands an address to the desktop's web browser; where none takes it, a box says the page
// cannot be opened. Tests install an opener that records the addresses instead; nullptr
// restores the browser.
void OpenUrl(const QUrl& url);
void SetUrlOpener(std::function<void(const QUrl&)> opener);

// The server's base address with a path appended, built by QUrl so that the appended
// part cannot change the host or add a query.
QUrl ServerUrlWithPath(const QString& serverUrl, const QString& path);
