#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

// Daily log files in the program folder: "yyMMdd" + channel + ".log", one stamped line
// per entry, UTF-8. The writers never fail towards their callers; a failed write shows
// one critical box per file until a write to that file succeeds again (a failed deferred
// entry, see FlushLogs, shows a notice instead: the work that wrote it has moved on).
void WriteLog(const QString& text, const QString& channel = QString(), bool withMemory = false);
void MsgDebug2(const QString& text, const QString& channel = QString(), bool withMemory = false);
// WriteLog of head + text, the two not joined on the caller's thread: a whole server reply
// is copied and encoded by the log's writer thread instead.
void WriteLogJoined(const QString& head, const QString& text, const QString& channel);
// WriteLogJoined for a text that may be very long: when its UTF-8 form is over overBytes and
// keepWhole (when given) does not ask for it whole, the entry holds the text's size, its
// SHA-1 digest and its first keepBytes (cut at a character's end) in its place. The writer
// thread measures, asks and digests, so the caller's thread does not wait for it.
void WriteLogJoinedBounded(const QString& head, const QString& text, const QString& channel, qsizetype overBytes,
                           qsizetype keepBytes, bool (*keepWhole)(const QString& text) = nullptr);
// "[HH:mm:ss.zzz] " + text appended to path (empty path: the day's main log).
bool MsgFileMS(const QString& text, const QString& path);
// The text alone appended to path (empty path: the day's main log).
bool WriteText(const QString& text, const QString& path);
// Waits until every entry handed to the log's writer thread is in its file (entries the
// size of a whole server reply are written there, so the caller does not wait on the disk;
// every file keeps the order of its lines). Call before reading a log file and at exit.
void FlushLogs();
// A debug trace that stays switched off.
void MsgDebug(const QString& text, const QString& channel = QString(), bool withMemory = false);

// Path of the day's file of a channel, e.g. LogFilePath("_PRN").
QString LogFilePath(const QString& channel, const QDateTime& when);
QString LogFilePath(const QString& channel);
// "[HH:mm:ss.zzz]" (with " phys/virt" megabytes before "]" when asked).
QString LogStamp(const QDateTime& when, bool withMemory);
// "phys/virt": each byte count in whole megabytes, the fraction dropped.
QString MemoryFiguresText(qint64 physicalBytes, qint64 virtualBytes);
