/*
 * Downloads a program update, checks it and starts it through the configured launcher.
 * NUV_program_patch drives the steps: it stops an earlier downloader, starts a new one as a child
 * process, watches the target file grow, and falls back to a request of its own when nothing
 * arrives. The outcome then leads to success, failure or a quiet return. The child process is
 * shared by all patch objects through one static pointer, and the waiting loops look at the end
 * request on every turn.
 */
#include "shell/data_load.h"

#include "common/reset.h"
#include "common/error_line.h"
#include "common/files.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/settings_store.h"
#include "common/sorting.h"
#include "common/timing.h"
#include "shell/update_check.h"
#include "state/program_state.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>

namespace {

const QString kSection = QStringLiteral("Update");

// Our downloader child; it may outlive one window (the next download ends it first).
QPointer<QProcess>& downloader() {
    // The process deletes itself when it finishes; QPointer then turns null, so downloaderRunning
    // never touches a dead object.
    static QPointer<QProcess> p;
    return p;
}

bool downloaderRunning() { return downloader() && downloader()->state() != QProcess::NotRunning; }

void endDownloaderNow() {
    if (!downloaderRunning()) return;
    downloader()->kill();
    // kill does not wait for the process to go, so this gives it up to five seconds to release the
    // file it writes.
    downloader()->waitForFinished(5000);
}

}  // namespace

// The download server's address with its scheme (https unless configured otherwise).
QString UpdateDownloadBase() {
    QString base = g_Settings.ReadValue(kSection, QStringLiteral("DownloadServer"), g_Shell.g_ServerURL).trimmed();
    if (!base.contains(QStringLiteral("://"))) base.prepend(QStringLiteral("https://"));
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    // No slash is left at the end, because NUV_program_patch appends "/cc/" itself.
    return base;
}

namespace {

// The download's failure lines, in the form of its error handler.
void patchErrorLine(int erl, int eno, const QString& description) {
    // erl tells the failing step: 10 for the HTTP fallback, 11 for the hash, 12 for the launcher.
    g_Settings2.WriteLogLine(ErrorLine(QStringLiteral("frmDataLoad"), QStringLiteral("NUV_program_patch"), erl, eno,
                                       description, QStringLiteral("<e>")));
}

// Returns lowercase hex, or an empty string when the file cannot be read, which then fails the
// comparison in verified.
QString sha256Of(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return QString();
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

DataLoadLimits& DefaultDataLoadLimits() {
    static DataLoadLimits limits;
    return limits;
}

namespace {
// Assigns through the reference, so the one shared object gets its initial values back and
// references to it stay valid.
const GlobalReset resetDataLoad("data load", [] { DefaultDataLoadLimits() = DataLoadLimits{}; });
}  // namespace

// Returns after the third look that finds no downloader running. With none at the start that means
// two waits of lookMs; each look that finds one kills it, waits and does not count.
void EndEarlierDownloader(const std::function<void(int)>& wait, int lookMs) {
    int count = 0;
    for (;;) {
        if (downloaderRunning()) {
            endDownloaderNow();
        } else if (++count > 2) {
            break;
        }
        wait(lookMs);
    }
}

DataLoadPatch::DataLoadPatch(DataLoadView* view) : m_view(view) {}

void DataLoadPatch::RequestEnd() {
    // success sets this flag too, so the waiting loops test m_endRequested, which tells a
    // requested end from a finished patch.
    m_mustEnd = true;
    m_endRequested = true;
}

void DataLoadPatch::delay(int ms) {
    // With 0 the pending events are still handled once, so a polling loop does not freeze the
    // window.
    if (ms > 0) DelayMs(ms);
    else QCoreApplication::processEvents();
}

void DataLoadPatch::show(int percent, const QString& how) {
    if (!m_view) return;
    m_view->SetDetail(QString::number(percent) + QStringLiteral("% ... ") + how + QStringLiteral(" 다운로드"));
    m_view->SetProgress(percent, 100);
    QCoreApplication::processEvents();
}

DataLoadPatch::Outcome DataLoadPatch::watchDownloader(const QString& target) {
    const qint64 published = g_Update.g_DownloadSize;
    const qint64 start = TickCountMs();
    for (;;) {
        const qint64 size = GetFileLength(target);
        if (m_view) {
            m_view->SetDetail(FormatThousands(size, false) + QLatin1Char('/') + FormatThousands(published, false) +
                              QStringLiteral(" ... 다운로드"));
            // Capped at the published size, so a longer file cannot push the bar past its maximum.
            m_view->SetProgress(static_cast<int>(std::min<qint64>(size, published)), static_cast<int>(published));
        }
        delay(limits.pollMs);
        // Looked at before the size, so an end requested during the last wait wins over a finished
        // download and nothing is launched.
        if (m_endRequested) return Outcome::Ended;
        // A file longer than published also ends the watch; verified rejects it afterwards, since
        // it wants the exact size.
        if (size >= published) return Outcome::Complete;
        // After noStartMs a file of 9 bytes counts as not started, while one of 10 bytes may go on
        // until downloadMs.
        if (TickCountMs() - start > limits.noStartMs && size < 10) return Outcome::NoStart;
        if (TickCountMs() - start > limits.downloadMs) return Outcome::TimedOut;
    }
}

// Complete means only that the request is over, not that the file is good. After an HTTP error
// nothing is written to the target, and verified finds that out by its size.
DataLoadPatch::Outcome DataLoadPatch::httpFallback(const QString& url, const QString& target) {
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    show(10, QStringLiteral("XmlHttp"));
    const qint64 start = TickCountMs();
    while (!reply->isFinished()) {
        if (m_endRequested || TickCountMs() - start > limits.fallbackMs) {
            reply->abort();
            reply->deleteLater();
            return m_endRequested ? Outcome::Ended : Outcome::TimedOut;
        }
        delay(limits.lookMs);
    }
    show(50, QStringLiteral("XmlHttp"));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    // Only the program itself is kept: an error page never becomes the target file.
    if (status != 200 || reply->error() != QNetworkReply::NoError) {
        patchErrorLine(10, status, url + QStringLiteral(" HTTP ") + QString::number(status));
        return Outcome::Complete;
    }
    show(65, QStringLiteral("XmlHttp"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a broken
    // write leaves no half-written program there.
    QSaveFile out(target);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(body);
        out.commit();
    }
    show(100, QStringLiteral("XmlHttp"));
    return Outcome::Complete;
}

bool DataLoadPatch::verified(const QString& target) const {
    // The cheap size check comes first; without a published hash it is the only one.
    if (GetFileLength(target) != g_Update.g_DownloadSize) return false;
    if (g_Update.g_ServerSha256.isEmpty()) return true;
    if (sha256Of(target).compare(g_Update.g_ServerSha256, Qt::CaseInsensitive) == 0) return true;
    patchErrorLine(11, 0, target + QStringLiteral(" SHA-256 불일치"));
    return false;
}

// Always returns false, so callers can return it directly. The history entry uses m_kind, which
// must be set before, and the records are written before the message box appears.
bool DataLoadPatch::failure() {
    WritePatchIni(QStringLiteral("Version"), g_Update.g_ServerVersion);
    WritePatchIni(QStringLiteral("Result"), QStringLiteral("Failure"));
    NUV_PutPatchHistory(m_kind, QStringLiteral("F"));
    MsgBox(QStringLiteral("프로그램 다운로드에 실패했습니다!"), MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("프로그램 패치"));
    QCoreApplication::processEvents();
    return false;
}

bool DataLoadPatch::success(const QString& target) {
    // The setting may hold arguments of its own: the first part is the program, and the rest go in
    // front of the target.
    const QStringList launcher = QProcess::splitCommand(g_Settings.ReadValue(kSection, QStringLiteral("Launcher")));
    if (launcher.isEmpty()) {
        MsgDebug2(target + QStringLiteral(" 실행할 프로그램이 설정되지 않았습니다."));
        return failure();
    }
    // The new program may read ForceUpgrade.ini as it starts, so the flag is in place
    // first; when the launcher cannot start, the file goes back to what it was.
    const QString forcePath = JoinPath(ProgramFolder(), QStringLiteral("ForceUpgrade.ini"));
    QFile forceFile(forcePath);
    const bool forceExisted = forceFile.exists();
    // Keeps the old bytes so that they can be written back if the launcher does not start.
    const QByteArray forceBefore = forceExisted && forceFile.open(QIODevice::ReadOnly) ? forceFile.readAll() : QByteArray();
    forceFile.close();
    {
        const QString before = g_Settings2.GetFileName();
        // g_Settings2 is shared, so it points at ForceUpgrade.ini for this one write only; without
        // the switch back, later writes would land in that file.
        g_Settings2.SetFileName(forcePath);
        g_Settings2.WriteValue(QStringLiteral("Upgrade"), QStringLiteral("ForceUpgrade"), true);
        g_Settings2.SetFileName(before);
    }
    QStringList arguments = launcher.mid(1);
    arguments << target;
    if (!g_Shell.g_NoForceUpgrade) {
        MsgDebug2(target + QStringLiteral(" 실행 !!!"));
        arguments << QStringLiteral("/a");
    } else {
        MsgDebug2(target + QStringLiteral(" 테스트용 실행 !!!"));
    }
    // Started detached, so the launcher lives on when this program ends.
    if (!QProcess::startDetached(launcher.first(), arguments, ProgramFolder())) {
        // Nothing replaces this program: only the failure is recorded.
        if (!forceExisted) {
            QFile::remove(forcePath);
        } else if (forceFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            forceFile.write(forceBefore);
            forceFile.close();
        }
        patchErrorLine(12, 0, launcher.first() + QStringLiteral(" 실행 실패"));
        return failure();
    }
    WritePatchIni(QStringLiteral("Version"), g_Update.g_ServerVersion);
    WritePatchIni(QStringLiteral("Result"), QStringLiteral("Success"));
    NUV_PutPatchHistory(m_kind, QStringLiteral("T"));
    // Set only once the launcher has started, so a failed start leaves this program running.
    m_mustEnd = true;
    return true;
}

// True does not mean that a patch was started: it is also returned without a published size and
// when the file does not verify. Only success sets m_mustEnd here. False follows an end request or
// a recorded failure.
bool DataLoadPatch::NUV_program_patch() {
    // Without a published size there is nothing to compare the file with.
    if (g_Update.g_DownloadSize <= 0) return true;
    const auto wait = [this](int ms) { delay(ms); };
    EndEarlierDownloader(wait, limits.lookMs);
    const QString target = JoinPath(ProgramFolder(), g_Update.g_UpdateFileName);
    // A leftover file of full size would make watchDownloader report Complete at once.
    if (QFileInfo::exists(target)) QFile::remove(target);
    // The history records the way of the download: "W" for the child process, "X" for the
    // fallback.
    m_kind = QStringLiteral("W");
    const QString url = UpdateDownloadBase() + QStringLiteral("/cc/") + g_Update.g_UpdateFileName;

    // Owned by the application, so it can outlive this object. A child that cannot start emits no
    // finished signal and counts as not running; the target then stays missing and the watch ends
    // in NoStart.
    auto* child = new QProcess(QCoreApplication::instance());
    QObject::connect(child, &QProcess::finished, child, &QObject::deleteLater);
    child->setWorkingDirectory(ProgramFolder());
    child->setStandardOutputFile(QProcess::nullDevice());
    child->setStandardErrorFile(QProcess::nullDevice());
    downloader() = child;
    child->start(g_Settings.ReadValue(kSection, QStringLiteral("Downloader"), QStringLiteral("wget")), {url});
    if (m_view) {
        m_view->SetTitle(QStringLiteral("패치 파일 다운로드 중 (WGET) ..."));
        m_view->SetCount(QString());
    }

    Outcome outcome = watchDownloader(target);
    if (outcome == Outcome::Complete) {
        // The file can reach its full size before the process has closed it, so the exit is
        // awaited before the file is checked.
        if (downloaderRunning()) downloader()->waitForFinished(limits.exitWaitMs);
    } else if (outcome == Outcome::NoStart) {
        // The stalled downloader must be gone before the fallback writes the same target.
        EndEarlierDownloader(wait, limits.lookMs);
        m_kind = QStringLiteral("X");
        if (m_view) m_view->SetTitle(QStringLiteral("패치 파일 다운로드 중 (XmlHttp) ..."));
        outcome = httpFallback(url, target);
    }
    // An end request records no failure and shows no message.
    if (outcome == Outcome::Ended) {
        endDownloaderNow();
        return false;
    }
    if (outcome == Outcome::TimedOut) {
        EndEarlierDownloader(wait, limits.lookMs);
        return failure();
    }
    if (!verified(target)) return true;
    return success(target);
}

bool 패치_파일_삭제(const QString& pattern) {
    const QDir folder(ProgramFolder());
    QStringList names = folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    if (names.size() <= 1) return true;
    // The name that sorts last is kept and the others are deleted, so the order of the names
    // decides which file survives.
    QuickSort(names);
    names.removeLast();
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        // On Windows a read-only file cannot be removed, so write permission is added first.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        QFile::remove(path);
    }
    return true;
}
