#include "common/shared_read.h"

#include "common/background.h"

#include <QHash>
#include <QMutex>
#include <QWaitCondition>

#include <memory>

namespace {

struct InFlight {
    bool done = false;
    ServerReply reply;
};

struct Reads {
    QMutex lock;
    QWaitCondition came;
    QHash<QString, std::shared_ptr<InFlight>> inFlight;
    int waiting = 0;
};
Reads& reads() {
    static Reads r;
    return r;
}

}  // namespace

ServerReply SharedServerRead(const QString& routine, const QString& path, const RequestBody& body, const QString& channel) {
    // The interface thread never waits on a lane's request: it asks for itself.
    if (OnInterfaceThread()) return ServerPost(routine, path, body, channel);
    const QString key = QString::number(body.session()) + u'|' + path + u'?' + body.text();
    Reads& r = reads();
    std::shared_ptr<InFlight> mine;
    {
        QMutexLocker locked(&r.lock);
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
    }
    const ServerReply reply = ServerPost(routine, path, body, channel);
    {
        const QMutexLocker locked(&r.lock);
        mine->reply = reply;
        mine->done = true;
        r.inFlight.remove(key);
    }
    r.came.wakeAll();
    return reply;
}

int SharedReadsWaiting() {
    const QMutexLocker locked(&reads().lock);
    return reads().waiting;
}
