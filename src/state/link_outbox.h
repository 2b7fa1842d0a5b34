#pragma once
#include "state/link_mode.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The hand-offs kept for the next start, as the program folder holds them. LinkOutboxPath lists
// them (UTF-8 JSON, replaced whole, never written through a link). Where that file cannot be
// changed (a read-only file or mount, no permission to replace or remove it), what is left of
// its list is recorded beside it (LinkOutboxLeftPath) with the digest of the bytes it stands
// for: a start reads the record in the file's place, so what went is not sent again. The record
// goes once the file could be changed; a file written after the record (another digest) wins.

struct KeptCommand {
    int channel = 0;
    int32_t command = 0;
    LinkKeep keep;
    QString store;
    QDate day;  // null in a file of the version before, which kept no day
    // Its command was being written when the list was: after a crash nobody can tell whether the
    // partner read it, so it is named to staff, never sent again.
    bool going = false;
};

// What the last run kept, as read.
struct OutboxRead {
    QList<KeptCommand> kept;
    bool damaged = false;  // the file or the record is there but could not be read whole
    QString fault;
    QStringList salvaged;  // of a damaged list: the orders that can still be read from it
};
OutboxRead ReadOutbox();

enum class OutboxWrite {
    Written,         // the kept file holds the list (or is gone, for an empty one)
    RecordedBeside,  // the kept file could not be changed; the record beside it holds the list
    Failed,          // neither could be written (logged)
};
// Replaces what is kept by the list; an empty list removes the file.
OutboxWrite WriteOutbox(const QList<KeptCommand>& kept);
// Runs after each WriteOutbox, once what it wrote is on disk: a crash may come just after any
// of them and leaves the list as written then, so tests take the crash's snapshot there. It
// may read the kept file and the link channels. nullptr: none.
void SetOutboxWatcher(std::function<void()> watcher);

// A damaged list is kept beside, named by the date and time ("LinkOutbox_20261216_073000.json"),
// for whoever looks after the counter PC, with a damaged record ("..._left.json") once the file
// went aside; the list starts anew. The file's new name (the record's, without a file), empty
// when nothing could be moved.
QString SetOutboxAside();
