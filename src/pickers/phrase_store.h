#pragma once
#include "common/server_request.h"

#include <QString>
#include <QStringList>

// The requests for one kind's stock phrases: the load ("/program/commentloading.php") and the
// save of the whole list ("/program/commentsave.php"), both traced on "_WinHttp".

struct PhraseLoad {
    // A reply arrived with status 200 and every phrase closed by its end tag. An empty list
    // is then the kind's real list; without it the list is unknown (or cut) and must not be
    // saved back over the store's phrases.
    bool loaded = false;
    QStringList phrases;
};

// routine: the name in the trace lines ("Load_상용구").
PhraseLoad LoadPhrases(const QString& kind, const QString& routine = QStringLiteral("Load_상용구"));

// Sends the kind's whole list; the server keeps it as the kind's new list.
ServerReply SavePhrases(const QString& kind, const QStringList& phrases,
                        const QString& routine = QStringLiteral("Save_상용구"));
