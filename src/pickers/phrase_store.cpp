#include "pickers/phrase_store.h"

#include "pickers/phrase_list.h"

namespace {
const QString kChannel = QStringLiteral("_WinHttp");
}  // namespace

PhraseLoad LoadPhrases(const QString& kind, const QString& routine) {
    RequestBody body;
    body.add(QStringLiteral("selectText"), kind);
    const ServerReply reply = ServerPost(routine, QStringLiteral("/program/commentloading.php"), body, kChannel);
    PhraseLoad load;
    if (!reply.ok()) return load;
    // A list cut short would go back without what it lost: shown, but never saved back.
    load.phrases = ReadPhraseList(reply.text, &load.loaded);
    return load;
}

ServerReply SavePhrases(const QString& kind, const QStringList& phrases, const QString& routine) {
    RequestBody body;
    // The shared builder percent-encodes "&", "+", "=" and "%" in the list text, so every
    // phrase arrives as typed.
    body.add(QStringLiteral("selectText"), kind).add(QStringLiteral("commentText"), WritePhraseList(phrases));
    return ServerPost(routine, QStringLiteral("/program/commentsave.php"), body, kChannel);
}
