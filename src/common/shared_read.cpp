#include "common/shared_read.h"

#include "common/background.h"
#include "common/reset.h"

#include <QHash>
#include <QMutex>
#include <QWaitCondition>

#include <map>
#include <memory>

namespace {

struct InFlight {
    bool done = false;
    ServerReply reply;
};

// A whole reply to a request sent at `sent` (a count of the requests sent here and the marks taken).
struct Came {
    quint64 sent = 0;
    ServerReply reply;
};

// How many whole replies are kept for the reads that began before them, and how much text: a list
// read asks for one reply a listed order at most, and a typer's reply may be megabytes.
constexpr qsizetype kKeptReplies = 4096;
constexpr qsizetype kKeptChars = 8 * 1024 * 1024;

struct Reads {
    QMutex lock;
    QWaitCondition came;
    QHash<QString, std::shared_ptr<InFlight>> inFlight;
    QHash<QString, Came> recent;
    std::map<quint64, QString> recentBySent;  // the keys of `recent`, oldest first
    qsizetype recentChars = 0;
    quint64 sent = 0;
    int waiting = 0;
};
Reads& reads() {
    static Reads r;
    return r;
}
const GlobalReset resetSharedReads("shared reads", [] {
    Reads& r = reads();
    const QMutexLocker locked(&r.lock);
    r.recent.clear();
    r.recentBySent.clear();
    r.recentChars = 0;
});

// With the lock held: a whole reply is kept for the reads that began before it was asked for.
void keepRecent(Reads& r, const QString& key, quint64 sent, const ServerReply& reply) {
    if (const auto was = r.recent.constFind(key); was != r.recent.constEnd()) {
        r.recentChars -= was->reply.text.size();
        r.recentBySent.erase(was->sent);
        r.recent.erase(was);
    }
    if (!reply.ok() || reply.text.trimmed().isEmpty() || reply.text.size() > kKeptChars) return;
    r.recent.insert(key, Came{sent, reply});
    r.recentBySent.emplace(sent, key);
    r.recentChars += reply.text.size();
    while (r.recent.size() > kKeptReplies || r.recentChars > kKeptChars) {
        const auto oldest = r.recentBySent.begin();
        const auto it = r.recent.constFind(oldest->second);
        r.recentChars -= it->reply.text.size();
        r.recent.erase(it);
        r.recentBySent.erase(oldest);
    }
}

}  // namespace

ServerReply SharedServerRead(const QString& routine, const QString& path, const RequestBody& body, const QString& channel,
                             quint64 since) {
    // The interface thread never waits on a lane's request: it asks for itself.
    if (OnInterfaceThread()) return ServerPost(routine, path, body, channel);
    const QString key = QString::number(body.session()) + u'|' + path + u'?' + body.text();
    Reads& r = reads();
    std::shared_ptr<InFlight> mine;
    quint64 sent = 0;
    {
        QMutexLocker locked(&r.lock);
        // Another road's whole reply, asked for after this read began.
        if (const auto it = r.recent.constFind(key); since > 0 && it != r.recent.constEnd() && it->sent > since)
            return it->reply;
        if (const auto it = r.inFlight.constFind(key); it != r.inFlight.constEnd()) {
            const std::shared_ptr<InFlight> theirs = *it;
            // The other road's request has its own limits; this wait ends with it, or at a stop.
            ++r.waiting;
            while (!theirs->done && !WorkStopped()) r.came.wait(&r.lock, 20);
            --r.waiting;
            if (theirs->done) return theirs->reply;
            return ServerReply{};
        }
        mine = std::make_shared<InFlight>();
        r.inFlight.insert(key, mine);
        sent = ++r.sent;
    }
    const ServerReply reply = ServerPost(routine, path, body, channel);
    {
        const QMutexLocker locked(&r.lock);
        mine->reply = reply;
        mine->done = true;
        r.inFlight.remove(key);
        keepRecent(r, key, sent, reply);
    }
    r.came.wakeAll();
    return reply;
}

quint64 SharedReadMark() {
    // A mark takes a place in the count of its own, so it is never 0 (asking nothing of the kept).
    const QMutexLocker locked(&reads().lock);
    return ++reads().sent;
}

int SharedReadsWaiting() {
    const QMutexLocker locked(&reads().lock);
    return reads().waiting;
}
