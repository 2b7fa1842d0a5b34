#pragma once
// What the partner POS program sees of a hand-off: the command in a channel as the test tool
// kvlinkpartner reads it, and the bytes of a hand-off file against its golden copy.
#include <QByteArray>
#include <QString>

// The command the POS program's side finds in channel `map` ("13 blank").
QString PartnerReads(int map);
// Lets the link commands this program queued go, as its timer sends them when their turns
// come: with a TestClock installed the clock moves a spacing at a time, else the event loop
// runs until the queue is empty (5 s at most).
void LetQueuedLinkCommandsGo();
// A file's bytes ("" when it cannot be read).
QByteArray FileBytes(const QString& path);
// The folder "golden" beside the test source `sourceFile` (pass __FILE__).
QString GoldenFolderOf(const char* sourceFile);
// Compares the bytes with the golden file; a missing file fails, and KV_WRITE_GOLDEN=1 writes
// the missing ones once.
void ExpectHandoffGolden(const QString& goldenFolder, const QString& name, const QByteArray& bytes);
