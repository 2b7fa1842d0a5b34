/*
 * File and process helpers built on Qt and Linux system calls: copying, replacing text files,
 * making folders, syncing to disk, and finding or killing processes through /proc. Windows-style
 * paths go through MapWindowsPath first, though the sync functions take theirs as given. Failures
 * come back as a number, false or a message, or go to the log, depending on the function. The
 * folder pause and the killing can be replaced by hooks, which the global reset clears.
 */
#include "common/files.h"

#include "common/reset.h"
#include "common/timing.h"

#include "common/cp949.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A function-local static is built on first use, so it is ready whatever order the static objects
// of the program are constructed in.
FolderLevelDelay& levelDelay() {
    static FolderLevelDelay d;
    return d;
}

ProcessKiller& processKiller() {
    static ProcessKiller k;
    return k;
}

const GlobalReset resetFiles("files", [] {
    levelDelay() = {};
    processKiller() = {};
});

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// The owner of a running process is the owner of its /proc entry.
bool ownedByThisUser(qint64 pid) {
    struct stat st {};
    const QByteArray entry = "/proc/" + QByteArray::number(pid);
    // A process that ended meanwhile has no entry, so the stat fails and it counts as not owned.
    return ::stat(entry.constData(), &st) == 0 && st.st_uid == ::geteuid();
}

// The executable's file name: the link's target, else the kernel's short name.
QString executableName(qint64 pid) {
    const QString base = QStringLiteral("/proc/") + QString::number(pid);
    QString target = QFileInfo(base + QStringLiteral("/exe")).symLinkTarget();
    if (!target.isEmpty()) {
        // The kernel adds this to the link target once the running executable was removed or
        // replaced on disk; left in, it would spoil the name comparison.
        const QString deleted = QStringLiteral(" (deleted)");
        if (target.endsWith(deleted)) target.chop(deleted.size());
        return QFileInfo(target).fileName();
    }
    QFile comm(base + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

}  // namespace

void SetMakeDirectoryDelay(FolderLevelDelay delay) { levelDelay() = std::move(delay); }
void SetProcessKiller(ProcessKiller killer) { processKiller() = std::move(killer); }

int ShellCopyFile(const QString& source, const QString& destination, quintptr /*owner*/) {
    const QString from = MapWindowsPath(source);
    QString to = MapWindowsPath(destination);
    if (!QFileInfo(from).isFile()) return ENOENT;
    // A folder as destination means a copy inside it under the source's own name: "a/x.txt" to the
    // folder "b" becomes "b/x.txt".
    if (QFileInfo(to).isDir()) to = JoinPath(to, QFileInfo(from).fileName());
    // The same file reached by another path needs no copy. A destination that does not exist has
    // an empty canonical path, which never equals that of the existing source.
    if (QFileInfo(to).canonicalFilePath() == QFileInfo(from).canonicalFilePath()) return 0;
    // Copied beside the destination first and renamed over it, so a failed copy
    // never leaves the destination half written or gone.
    const QString temp = to + QStringLiteral(".kvcopy");
    // QFile::copy does not overwrite, so a leftover from an interrupted copy would make this one
    // fail.
    QFile::remove(temp);
    QFile src(from);
    if (!src.copy(temp)) {
        QFile::remove(temp);
        // This is Qt's own file error number, whereas the rename below reports an errno; EIO
        // stands in for 0, which would read as success.
        return static_cast<int>(src.error()) != 0 ? static_cast<int>(src.error()) : EIO;
    }
    // rename() replaces an existing destination in one step, which QFile::rename refuses to do.
    if (std::rename(nativePath(temp).constData(), nativePath(to).constData()) != 0) {
        const int err = errno;
        QFile::remove(temp);
        return err != 0 ? err : EIO;
    }
    return 0;
}

bool FolderExists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(MapWindowsPath(path)).isDir();
}

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(MapWindowsPath(path)).isFile();
}

QString TextWriteFailure(const QString& text, const QString& path) {
    const QString target = path.isEmpty() ? JoinPath(ProgramFolder(), QStringLiteral("TextWrite.txt")) : MapWindowsPath(path);
    // The POS program may read the file at any moment: it sees the old or the new
    // content, never half of it.
    QSaveFile file(target);
    // Where the folder allows no temporary file, Qt then writes straight into the target; the
    // old-or-new promise above holds only without that fallback.
    file.setDirectWriteFallback(true);
    // Records the step reached, for the failure message: 3 opening, 4 writing, 5 committing.
    int erl = 3;
    if (file.open(QIODevice::WriteOnly)) {
        erl = 4;
        QByteArray bytes = ToCp949(text);
        bytes.append("\r\n");
        if (file.write(bytes) == bytes.size()) {
            erl = 5;
            if (file.commit()) return QString();
        }
    }
    // Read before cancelWriting(), whose own system calls could change errno.
    const int err = errno;
    file.cancelWriting();
    if (err == EMFILE || err == ENFILE) return QStringLiteral("파일을 열기 위한 번호를 취득할 수 없슴니다.");
    return QStringLiteral("e)TextWrite[") + QString::number(erl) + QStringLiteral("](") + QString::number(err) +
           QStringLiteral(")") + file.errorString();
}

bool TextWrite(const QString& text, const QString& path) {
    const QString failure = TextWriteFailure(text, path);
    if (failure.isEmpty()) return true;
    MsgBox(failure, MsgIcon::Critical, MsgButtons::Ok);
    return false;
}

void MakeDirectory(const QString& strPathName) {
    QString path = MapWindowsPath(strPathName);
    if (!path.endsWith('/')) path.append('/');
    const auto fail = [&path](int erl, int eno, const QString& description) {
        WriteLog(QStringLiteral("e)lib_File->MakeDirectory(strPathName:=") + path + QStringLiteral(")[") +
                 QString::number(erl) + QStringLiteral("](") + QString::number(eno) + QStringLiteral(")") + description);
    };
    if (path == QLatin1String("/")) return;

    // A network path "//server/share/..." starts below its share; an absolute path
    // below the root; a relative one at its first level.
    qsizetype start = 0;
    if (path.startsWith(QLatin1String("//"))) {
        const qsizetype serverEnd = path.indexOf('/', 2);
        // For "//srv/share/x/" serverEnd is 5 and shareEnd 11, so the first level tested is
        // "//srv/share". A path that names only a server is refused with EINVAL.
        const qsizetype shareEnd = serverEnd < 0 ? -1 : path.indexOf('/', serverEnd + 1);
        if (shareEnd < 0) {
            fail(1, EINVAL, errnoText(EINVAL));
            return;
        }
        start = shareEnd;
    } else if (path.startsWith('/')) {
        start = 1;
    }

    const QString whole = path.left(path.size() - 1);
    int made = 0;
    for (;;) {
        // Asked again on each round, so the loop also ends when the rest of the path has appeared
        // by other means. For "/a/b/" the levels tried are "/a" and then "/a/b".
        if (QFileInfo(whole).isDir()) return;
        const qsizetype slash = path.indexOf('/', start);
        if (slash < 0) return;
        if (!QFileInfo(path.left(slash + 1)).isDir()) {
            const QString level = path.left(slash);
            if (::mkdir(nativePath(level).constData(), 0777) != 0) {
                const int err = errno;
                fail(7, err, errnoText(err));
                return;
            }
            // Tested after the mkdir, so one call makes at most twelve levels: the twelfth finds
            // made at 11 and returns without a pause or a log line, even if deeper levels are
            // still missing.
            if (made > 10) return;
            ++made;
            if (levelDelay()) levelDelay()(500);
            else DelayMs(500);
        }
        start = slash + 1;
    }
}

// flush() hands Qt's buffer to the kernel, and fsync() then forces it to the disk; in the other
// order the buffered bytes would be missed.
bool SyncFileToDisk(QFile& file) { return file.flush() && ::fsync(file.handle()) == 0; }

// Syncing a file does not ensure that its name survives a power cut; a new or renamed file needs
// its folder synced as well.
bool SyncFolderToDisk(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Text after the last newline is left out as an unfinished line: "a\r\nb\nc" gives "a" and "b".
// The test end > from keeps an empty line from looking at the byte before its own start.
QStringList WholeLinesOf(const QByteArray& bytes) {
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; from = end + 1, end = bytes.indexOf('\n', from)) {
        const qsizetype length = end > from && bytes.at(end - 1) == '\r' ? end - 1 - from : end - from;
        lines.append(QString::fromUtf8(bytes.constData() + from, length));
    }
    return lines;
}

// A result of 0 covers an empty file as well as a missing or unreadable one, so it cannot tell
// them apart.
qint64 GetFileLength(const QString& path) {
    if (path.isEmpty()) return 0;
    const QFileInfo info(MapWindowsPath(path));
    return info.isFile() && info.isReadable() ? info.size() : 0;
}

// Gives the lowest matching process id of this user, 0 when none matches and -1 when /proc is
// missing, so only a positive result means found.
qint64 IsProcessExist(const QString& sExeName) {
    const QString wanted = sExeName.toLower();
    // Names given the Windows way ("wget.exe") also find the program without its suffix.
    const QString stem = wanted.endsWith(QLatin1String(".exe")) ? wanted.chopped(4) : QString();
    QDir proc(QStringLiteral("/proc"));
    if (!proc.exists()) {
        WriteLog(QStringLiteral("E)lib_misc->IsProcessExist(sExeName:=") + wanted + QStringLiteral(")[Erl:=2](Eno:=") +
                 QString::number(ENOENT) + QStringLiteral(")") + errnoText(ENOENT));
        return -1;
    }
    QList<qint64> pids;
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (ok && pid > 0) pids.append(pid);
    }
    // Folder entries are ordered as text, with "10" before "9"; the numeric sort makes the lowest
    // id win.
    std::sort(pids.begin(), pids.end());
    for (qint64 pid : pids) {
        if (!ownedByThisUser(pid)) continue;
        const QString name = executableName(pid).toLower();
        if (name.isEmpty()) continue;
        if (name == wanted || (!stem.isEmpty() && name == stem)) return pid;
    }
    return 0;
}

// The upper bound protects the cast to pid_t: a larger number could be cut down to the id of an
// unrelated process.
void KillProcess(qint64 processId) {
    // kill() with 0 or a negative number would reach whole process groups.
    if (processId <= 0 || processId > std::numeric_limits<pid_t>::max()) return;
    // Also returns quietly for a process that has already ended, since its /proc entry is gone.
    if (!ownedByThisUser(processId)) return;
    if (processKiller()) {
        processKiller()(processId);
        return;
    }
    ::kill(static_cast<pid_t>(processId), SIGKILL);
}

// Separators become "-", control characters and line separators vanish, and a run of dots shrinks
// to one: "../a" gives ".-a". Dots are compared with the result so far, so two dots parted only by
// a dropped character merge too. The result can be empty.
QString SafeFileNamePart(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'/' || c == u'\\') {
            safe += u'-';
        } else if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029)) {
            continue;
        } else if (c == u'.' && safe.endsWith(u'.')) {
            continue;
        } else {
            safe += c;
        }
    }
    return safe;
}
