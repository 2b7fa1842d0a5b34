#pragma once
#include <QString>

#include <functional>

// The download of a newer program behind the window frmDataLoad: our own downloader child
// (Debian's wget) fetches the file into the program folder while the file size is watched;
// when nothing arrives the download falls back to an HTTP request of its own. A file with
// the published size (and SHA-256, when published) is handed to the configured launcher.
//
// Settings file, section "Update": DownloadServer (address with scheme; default the vendor
// server's address), Downloader (default "wget"), Launcher (the command that starts a
// downloaded program; none configured means no update can be started here).

// The download server's address with its scheme, from DownloadServer (https unless the
// setting names another scheme), without a final "/".
QString UpdateDownloadBase();

// Limits of the download, in milliseconds; tests shorten them.
struct DataLoadLimits {
    int pollMs = 500;           // file size read
    int lookMs = 250;           // process looks when ending an earlier downloader, HTTP ready state
    int noStartMs = 15000;      // first 10 bytes from the downloader
    int downloadMs = 300000;    // the whole downloader run
    int fallbackMs = 300000;    // the HTTP fallback after its request was sent
    int exitWaitMs = 10000;     // the downloader's exit after the file is complete
};
// The limits every new download starts with; tests shorten them.
DataLoadLimits& DefaultDataLoadLimits();

// What the window shows; every call is redrawn at once.
class DataLoadView {
public:
    virtual ~DataLoadView() = default;
    virtual void SetTitle(const QString& text) = 0;
    virtual void SetDetail(const QString& text) = 0;
    virtual void SetCount(const QString& text) = 0;
    virtual void SetProgress(int value, int maximum) = 0;
};

class DataLoadPatch {
public:
    explicit DataLoadPatch(DataLoadView* view = nullptr);
    DataLoadLimits limits = DefaultDataLoadLimits();

    // The download. False after a failure; true when the file ended with another size or
    // failed its verification (nothing recorded, the next check decides afresh), and true
    // with MustEnd() after the new program was started.
    bool NUV_program_patch();
    // The user chose to end the program: the download stops at its next wait.
    void RequestEnd();
    bool MustEnd() const { return m_mustEnd; }
    // A window closed without ending the program: the download stops, the login goes on.
    void ClearMustEnd() { m_mustEnd = false; }
    // "W" while the downloader fetches, "X" once the HTTP fallback took over.
    QString Kind() const { return m_kind; }

private:
    enum class Outcome { Complete, NoStart, TimedOut, Ended };
    void delay(int ms);
    Outcome watchDownloader(const QString& target);
    Outcome httpFallback(const QString& url, const QString& target);
    bool verified(const QString& target) const;
    bool success(const QString& target);
    bool failure();
    void show(int percent, const QString& how);

    DataLoadView* m_view;
    QString m_kind;
    bool m_mustEnd = false;
    bool m_endRequested = false;
};

// Ends our own downloader child of an earlier download when it still runs.
void EndEarlierDownloader(const std::function<void(int)>& wait, int lookMs);

// Keeps, of the program folder's files matching pattern, only the one whose name sorts last.
bool 패치_파일_삭제(const QString& pattern);
