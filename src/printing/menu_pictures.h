#pragma once
#include <QString>

// The store's logo and menu pictures on the server.

// Whether the server holds the logo of the store numbered logoNumber: its reply contains
// "있음" anywhere. Traced on channel "_WinHttp_3".
bool LogoExistCheck(int logoNumber);
// The same question, with a "no" that can be acted on: Yes as LogoExistCheck, No only for a
// whole answer that says "없음" (and not "있음"); Unanswered for a lost answer, another status
// than 200 or a text with neither word (the web server's warning page).
enum class LogoOnServer { Yes, No, Unanswered };
LogoOnServer CheckStoreLogo(int logoNumber);

// Downloads one picture and stores it in the menu picture folder: as "logo.png" when
// isLogo, otherwise under the last part of the address with every "?" removed, made safe
// as one file name ("", "." and ".." are refused). Only a complete answer with status 200
// is stored, replacing the file whole; otherwise an existing picture stays as it was.
// The download ends within PictureDownloadLimitMs(). True when the picture was stored.
bool LoadURLMenuImage(const QString& address, bool isLogo);

// The file name LoadURLMenuImage stores a (non-logo) address under; empty when refused.
QString MenuImageFileName(const QString& address);

// 10 seconds; tests shorten it. 0 restores the default.
int PictureDownloadLimitMs();
void SetPictureDownloadLimitMs(int ms);
