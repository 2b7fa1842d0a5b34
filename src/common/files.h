#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QFile;

// Files, folders and processes. Every path may be given in the Windows form
// ("C:\라온판\LINK"); it is mapped to this machine's folders first.

// A text from the server or a customer made safe as one part of a file name: "/" and "\"
// become "-", control characters are dropped and a run of dots becomes one dot, so the
// result never leaves its folder. It may come back empty, or as ".".
QString SafeFileNamePart(const QString& text);

// Copies one file, replacing an existing destination without asking (a destination
// that is a folder receives the file under its own name). 0 when the file was copied.
int ShellCopyFile(const QString& source, const QString& destination, quintptr owner = 0);
bool FolderExists(const QString& path);
bool FileExists(const QString& path);
// Replaces the whole file with text + CR LF in cp949, the encoding the POS program
// reads. An empty path writes "TextWrite.txt" in the program folder. Failures are
// shown in a critical box and give false.
bool TextWrite(const QString& text, const QString& path);
// The same write without a box: "" when the file was written, else the text TextWrite's box
// would show.
QString TextWriteFailure(const QString& text, const QString& path);
// Makes every missing level of the path, at most 12 per call, waiting 500 ms after
// each level made (while window events go on). Failures go to the main log.
void MakeDirectory(const QString& strPathName);
// Writes what the file holds in its buffers through to the disk (flush, then fsync): what
// was written survives a power cut once this returns true.
bool SyncFileToDisk(QFile& file);
// The same for a folder's entries: the names made, renamed or removed in it survive a power cut.
bool SyncFolderToDisk(const QString& folder);
// The lines of a text file that are whole: each ends with LF (a CR before it is dropped), so a
// last line that a crash or a power cut cut off is left out. Read as UTF-8.
QStringList WholeLinesOf(const QByteArray& bytes);
// The file's size in bytes, 0 when it cannot be read.
qint64 GetFileLength(const QString& path);
// The first of this user's processes whose executable is named sExeName (case
// ignored; "wget.exe" also finds "wget"), 0 when none, -1 after an error.
qint64 IsProcessExist(const QString& sExeName);
// Ends one of this user's processes at once; never a process group, never pid <= 0,
// never another user's process. Failures are ignored.
void KillProcess(qint64 processId);

// The wait between the levels of MakeDirectory; tests record it instead of waiting.
// nullptr restores the event-loop wait.
using FolderLevelDelay = std::function<void(int ms)>;
void SetMakeDirectoryDelay(FolderLevelDelay delay);
// What KillProcess does once its checks passed (default: SIGKILL). Tests record it.
// nullptr restores the default.
using ProcessKiller = std::function<void(qint64 pid)>;
void SetProcessKiller(ProcessKiller killer);
