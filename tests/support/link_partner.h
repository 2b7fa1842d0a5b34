#pragma once
// What the partner POS program sees of a hand-off: the command in a channel as the test tool
// kvlinkpartner reads it, and the bytes of a hand-off file against its golden copy.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The command the POS program's side finds in channel `map` ("13 blank"), as a partner process
// of its own reads it.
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

// The POS program as it stands beside this one (kvlinkpartner watch): a program of its own that
// opened both maps before this program starts and holds them however often this program ends
// and starts. It looks at channel 0 only when asked, so it reads as slowly as a test wants.
class WatchingPartner {
public:
    // The maps' names and the link folder whose "ZN.ZZ" it reads for a hand-off.
    bool start(const QString& map0, const QString& map1, const QString& linkFolder);
    // One command ("look", "ask") and its answer line ("take 3 <text>", "see 1", "ok").
    QString ask(const char* command);
    // Looks at channel 0; a hand-off it finds is taken (with its file's text) and marked read.
    void look(QStringList& taken);
    ~WatchingPartner();

private:
    QString line();
    QProcess m_p;
};
