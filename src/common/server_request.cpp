#include "common/server_request.h"

#include "common/background.h"
#include "common/reset.h"
#include "common/cp949.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/setting_key.h"
#include "common/tagged_reply.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QReadWriteLock>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <memory>
#include <utility>

// ---------------------------------------------------------------------------------------
// Server address

QString ConfiguredServerURL() {
    QString url = qEnvironmentVariable("KVORDER_SERVER_URL").trimmed();
    static const TextSetting configured{"Set", "ServerURL"};
    if (url.isEmpty()) url = configured.read().trimmed();
    if (url.isEmpty()) return QString();
    if (!url.contains(QStringLiteral("://"))) url.prepend(QStringLiteral("https://"));
    while (url.endsWith(QLatin1Char('/'))) url.chop(1);
    return url;
}

namespace {
ServerAccountSource& accountSource() {
    static ServerAccountSource source;
    return source;
}
thread_local const ServerAccount* t_heldAccount = nullptr;
}  // namespace

void SetServerAccountSource(ServerAccountSource source) { accountSource() = std::move(source); }

namespace {
struct StoreSessions {
    QMutex lock;
    quint64 current = 1;
    std::shared_ptr<WorkStop> stop = std::make_shared<WorkStop>();
    // What a session that already ended is given.
    std::shared_ptr<WorkStop> ended = [] {
        auto s = std::make_shared<WorkStop>();
        s->request();
        return s;
    }();
};
StoreSessions& storeSessions() {
    static StoreSessions s;
    return s;
}
}  // namespace

quint64 StoreSession() {
    StoreSessions& s = storeSessions();
    const QMutexLocker locked(&s.lock);
    return s.current;
}

void EndStoreSession() {
    StoreSessions& s = storeSessions();
    std::shared_ptr<WorkStop> ended;
    {
        const QMutexLocker locked(&s.lock);
        ++s.current;
        ended = std::exchange(s.stop, std::make_shared<WorkStop>());
    }
    ended->request();
}

bool StoreSessionLive(quint64 session) { return session == 0 || session == StoreSession(); }

std::shared_ptr<WorkStop> StoreSessionStop(quint64 session) {
    if (session == 0) return nullptr;
    StoreSessions& s = storeSessions();
    const QMutexLocker locked(&s.lock);
    return session == s.current ? s.stop : s.ended;
}

namespace {
// Whether the program's end stopped the requests, and the lock that orders that stop after every
// request being written: a sender holds it shared from its check to its bytes' leaving.
std::atomic<bool> g_requestsStopped{false};
QReadWriteLock& requestGate() {
    static QReadWriteLock lock;
    return lock;
}
const GlobalReset resetRequestGate("server request gate", [] { g_requestsStopped = false; });
}  // namespace

void StopServerRequests() {
    const QWriteLocker stopping(&requestGate());
    g_requestsStopped = true;
}

void StopServerRequestsAtSignal() noexcept { g_requestsStopped = true; }


void ReopenServerRequests() { g_requestsStopped = false; }

ServerAccount CurrentServerAccount() {
    if (t_heldAccount) return *t_heldAccount;
    if (!accountSource()) return ServerAccount{};
    ServerAccount account = accountSource()();
    account.session = StoreSession();
    return account;
}

ScopedServerAccount::ScopedServerAccount(const ServerAccount& account) : m_before(t_heldAccount), m_account(account) {
    t_heldAccount = &m_account;
}

ScopedServerAccount::~ScopedServerAccount() { t_heldAccount = m_before; }

// ---------------------------------------------------------------------------------------
// Request body

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void appendPercent(QString& out, const QByteArray& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += QLatin1Char('%');
        out += QLatin1Char(hex[b >> 4]);
        out += QLatin1Char(hex[b & 0x0F]);
    }
}

// PassWord, cancelpw, the verification code "confirm", and any other key that names a
// password ("...pw...", "...pass...").
bool isKnownSecretKey(QStringView key) {
    return key.contains(u"pw", Qt::CaseInsensitive) || key.contains(u"pass", Qt::CaseInsensitive) ||
           key.compare(u"confirm", Qt::CaseInsensitive) == 0;
}

const QString kMask = QStringLiteral("***");

}  // namespace

QString EscapeFormValue(const QString& rawValue) {
    QString out;
    out.reserve(rawValue.size());
    for (qsizetype i = 0; i < rawValue.size(); ++i) {
        const QChar ch = rawValue.at(i);
        const char16_t u = ch.unicode();
        if (u == u'%' || u == u'&' || u == u'+' || u == u'=' || isControl(u)) {
            appendPercent(out, QString(ch).toUtf8());
        } else {
            out += ch;
        }
    }
    return out;
}

QString MaskSecrets(const QString& body) {
    const QStringList pairs = body.split(QLatin1Char('&'));
    QStringList out;
    out.reserve(pairs.size());
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq > 0 && isKnownSecretKey(QStringView(pair).left(eq)))
            out.append(pair.left(eq + 1) + kMask);
        else
            out.append(pair);
    }
    return out.join(QLatin1Char('&'));
}

namespace {
// The session of a body that carries the login pair while no store is logged in.
constexpr quint64 kNoLoginSession = ~quint64(0);
}  // namespace

RequestBody::RequestBody() {
    const ServerAccount account = CurrentServerAccount();
    add(QStringLiteral("ID"), account.loginID);
    addSecret(QStringLiteral("PassWord"), account.loginPW);
    // Without a store logged in (after a logout) the server could only refuse it, and it would
    // speak for no store: it is never sent.
    m_session = account.loginID.isEmpty() ? kNoLoginSession : account.session;
}

RequestBody RequestBody::withoutLogin() {
    RequestBody body;
    body.m_pairs.clear();
    body.m_session = 0;
    return body;
}

RequestBody& RequestBody::add(const QString& key, const QString& rawValue) {
    m_pairs.append({key, EscapeFormValue(rawValue), isKnownSecretKey(key)});
    return *this;
}

RequestBody& RequestBody::add(const QString& key, qint64 number) { return add(key, QString::number(number)); }

RequestBody& RequestBody::addReady(const QString& key, const QString& encodedValue) {
    m_pairs.append({key, encodedValue, isKnownSecretKey(key)});
    return *this;
}

RequestBody& RequestBody::addSecret(const QString& key, const QString& rawValue) {
    m_pairs.append({key, EscapeFormValue(rawValue), true});
    return *this;
}

QString RequestBody::text() const {
    QString out;
    for (const Pair& p : m_pairs) {
        if (!out.isEmpty()) out += QLatin1Char('&');
        out += p.key + QLatin1Char('=') + p.value;
    }
    return out;
}

QString RequestBody::logText() const {
    QString out;
    for (const Pair& p : m_pairs) {
        if (!out.isEmpty()) out += QLatin1Char('&');
        out += p.key + QLatin1Char('=') + (p.secret ? kMask : p.value);
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Transport

namespace {

const QString kChannel = QStringLiteral("_WinHttp");

std::optional<HttpTimeouts>& timeoutOverride() {
    static std::optional<HttpTimeouts> t;
    return t;
}

std::function<void(int)>& failedAttemptHook() {
    static std::function<void(int)> h;
    return h;
}
const GlobalReset resetServerRequest("server_request", [] {
    timeoutOverride().reset();
    failedAttemptHook() = {};
});

// The charset a reply's Content-Type names, in lower case ("" when it names none).
QByteArray replyCharset(const QByteArray& contentType) {
    QByteArray charset;
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset=")) charset = p.mid(8).trimmed().toLower().replace('"', "");
    }
    return charset;
}

bool isCp949Charset(const QByteArray& charset) {
    return charset == "euc-kr" || charset == "cp949" || charset == "ks_c_5601-1987" || charset == "x-windows-949";
}

QString decodeReply(const QByteArray& bytes, const QByteArray& contentType) {
    const QByteArray charset = replyCharset(contentType);
    if (isCp949Charset(charset)) return FromCp949(bytes);
    if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8") {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// Decodes a reply that arrives in pieces as decodeReply decodes it whole: a character cut
// between two pieces is decoded once both halves are there.
class PieceDecoder {
public:
    explicit PieceDecoder(const QByteArray& contentType) {
        const QByteArray charset = replyCharset(contentType);
        m_cp949 = isCp949Charset(charset);
        if (!m_cp949 && !charset.isEmpty() && charset != "utf-8" && charset != "utf8")
            m_decoder = QStringDecoder(charset.constData());
        if (!m_decoder.isValid()) m_decoder = QStringDecoder(QStringDecoder::Utf8);
    }

    QString decode(QByteArrayView bytes) {
        if (!m_cp949) return m_decoder.decode(bytes);
        // A double-byte character starts with a byte of 0x81 or more: a piece that ends on
        // such a first byte keeps it for the next piece.
        QByteArray joined = m_carry + bytes.toByteArray();
        m_carry.clear();
        qsizetype i = 0;
        while (i < joined.size()) i += static_cast<unsigned char>(joined.at(i)) >= 0x81 ? 2 : 1;
        if (i > joined.size()) {
            m_carry = joined.right(1);
            joined.chop(1);
        }
        return FromCp949(joined);
    }

private:
    bool m_cp949 = false;
    QByteArray m_carry;
    QStringDecoder m_decoder;
};

enum class Phase { Connecting, Sending, Receiving };

struct AttemptOutcome {
    bool transportError = false;
    bool noConnection = false;  // the failure happened before any connection was made
    int errorCode = 0;
    QString errorText;
    int statement = 0;  // the step that failed, for the error line's Erl
    bool stopped = false;  // the wait was ended from outside (the program ends, the work was stopped)
};

// Erl of the error line: 4 opening (lookup, connect, handshake), 6 sending, 7 waiting for the reply.
int statementOf(Phase p) { return p == Phase::Connecting ? 4 : p == Phase::Sending ? 6 : 7; }

// An HTTP/1.1 response read incrementally: Content-Length, chunked, or up to the close.
struct ResponseParser {
    QByteArray pending;
    bool headersDone = false;
    bool complete = false;
    bool broken = false;
    int status = 0;
    QByteArray reason;
    QByteArray contentType;
    qint64 length = -1;
    bool chunked = false;
    QByteArray body;
    // A streamed reply: the body goes to the sink piece by piece and is not kept.
    const ReplyPieceSink* sink = nullptr;
    std::optional<PieceDecoder> decoder;
    qint64 received = 0;

    qint64 bodySize() const { return sink ? received : body.size(); }

    void feed(const QByteArray& data) {
        pending += data;
        parse();
    }

    // Takes what the socket holds. A body of known length is read straight into its place,
    // so a reply of megabytes is copied once, not through a fresh buffer per read.
    void feedFrom(QIODevice& device) {
        if (sink && headersDone && !complete && !broken && !chunked && length >= 0 && pending.isEmpty()) {
            const QByteArray piece = device.read(qMax<qint64>(0, length - received));
            take(piece.constData(), piece.size());
            if (received >= length) complete = true;
            return;
        }
        if (!sink && headersDone && !complete && !broken && !chunked && length >= 0 && pending.isEmpty()) {
            const qint64 available = device.bytesAvailable();
            if (available <= 0) return;
            if (body.capacity() < length) body.reserve(length);
            const qsizetype before = body.size();
            body.resize(before + available);
            const qint64 got = device.read(body.data() + before, available);
            body.resize(before + qMax<qint64>(got, 0));
            if (body.size() >= length) {
                body.truncate(length);
                complete = true;
            }
            return;
        }
        feed(device.readAll());
    }

    // The server closed the connection: complete when nothing was still owed.
    bool finishOnClose() {
        if (!headersDone || broken) return false;
        if (!chunked && length < 0) complete = true;
        return complete;
    }

private:
    void parse() {
        while (!headersDone && !broken) {
            const qsizetype end = pending.indexOf("\r\n\r\n");
            if (end < 0) return;
            const QList<QByteArray> lines = pending.left(end).split('\n');
            pending.remove(0, end + 4);
            const QByteArray statusLine = lines.value(0).trimmed();
            const qsizetype sp1 = statusLine.indexOf(' ');
            if (!statusLine.startsWith("HTTP/") || sp1 < 0) {
                broken = true;
                return;
            }
            const qsizetype sp2 = statusLine.indexOf(' ', sp1 + 1);
            bool okNumber = false;
            status = statusLine.mid(sp1 + 1, sp2 < 0 ? -1 : sp2 - sp1 - 1).toInt(&okNumber);
            if (!okNumber) {
                broken = true;
                return;
            }
            reason = sp2 < 0 ? QByteArray() : statusLine.mid(sp2 + 1);
            length = -1;
            chunked = false;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0) continue;
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-type") contentType = value;
                else if (name == "content-length") length = value.toLongLong();
                else if (name == "transfer-encoding") chunked = value.toLower().contains("chunked");
            }
            if (status >= 100 && status < 200) continue;  // an interim answer; the real one follows
            headersDone = true;
            if (status == 204 || status == 304) complete = true;
        }
        if (!headersDone || complete || broken) return;
        if (chunked) {
            // The chunks read so far are taken in one pass; what remains of pending is
            // dropped once at the end, so a reply of many small chunks costs no more than
            // one of a few big ones.
            qsizetype at = 0;
            for (;;) {
                const qsizetype lineEnd = pending.indexOf("\r\n", at);
                if (lineEnd < 0) break;
                QByteArrayView sizeText = QByteArrayView(pending).sliced(at, lineEnd - at);
                const qsizetype semi = sizeText.indexOf(';');
                if (semi >= 0) sizeText.truncate(semi);
                bool okSize = false;
                const qint64 size = sizeText.trimmed().toLongLong(&okSize, 16);
                if (!okSize || size < 0) {
                    broken = true;
                    return;
                }
                if (size == 0) {
                    complete = true;
                    return;
                }
                if (pending.size() < lineEnd + 2 + size + 2) break;
                take(pending.constData() + lineEnd + 2, size);
                at = lineEnd + 2 + size + 2;
            }
            pending.remove(0, at);
            return;
        }
        if (sink) {
            const qsizetype wanted = length >= 0 ? qMin<qint64>(pending.size(), length - received) : pending.size();
            take(pending.constData(), wanted);
            pending.clear();
            if (length >= 0 && received >= length) complete = true;
            return;
        }
        if (length >= 0 && body.capacity() < length) body.reserve(length);
        body += pending;
        pending.clear();
        if (length >= 0 && body.size() >= length) {
            body.truncate(length);
            complete = true;
        }
    }

    // Bytes of the body: kept, or decoded and handed to the sink.
    void take(const char* data, qsizetype size) {
        if (!sink) {
            body.append(data, size);
            return;
        }
        if (size <= 0) return;
        if (!decoder) decoder.emplace(contentType);
        received += size;
        const QString text = decoder->decode(QByteArrayView(data, size));
        (*sink)(text, received, chunked ? -1 : length);
    }
};

// One POST over a socket of its own, waited in a local event loop. The socket is used
// rather than a network access manager because such a manager quietly sends a request
// again when the connection drops before the answer, and a request that may have reached
// the server must never go out twice.
// postHeaders: the header lines of a raw-bytes POST (its type and agent) in place of the
// form's; the length is always the body's own.
AttemptOutcome exchangeOnce(const QString& address, bool get, const QByteArray& body, const HttpTimeouts& t,
                            int deadlineMs, ServerReply& reply, QByteArray& rawBody,
                            const QByteArray& postHeaders = QByteArray(), const ReplyPieceSink* sink = nullptr) {
    AttemptOutcome out;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    const bool tls = scheme == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() || (!tls && scheme != QLatin1String("http"))) {
        out.transportError = true;
        out.errorCode = QAbstractSocket::UnknownSocketError;
        out.errorText = QStringLiteral("Invalid address");
        out.statement = 4;
        return out;
    }
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty()) target = "/";
    if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    QByteArray hostHeader = url.host(QUrl::FullyEncoded).toUtf8();
    if (url.port() > 0) hostHeader += ':' + QByteArray::number(url.port());
    const QByteArray request =
        get ? "GET " + target + " HTTP/1.1\r\nHost: " + hostHeader +
                  "\r\nUser-Agent: Firefox 3.6.4\r\nConnection: close\r\n\r\n"
            : "POST " + target + " HTTP/1.1\r\nHost: " + hostHeader +
                  (postHeaders.isEmpty()
                       ? QByteArray("\r\nContent-Type: application/x-www-form-urlencoded\r\nUser-Agent: Firefox 3.6.4")
                       : "\r\n" + postHeaders) +
                  "\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;

    std::unique_ptr<QTcpSocket> socket(tls ? new QSslSocket : new QTcpSocket);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    Phase phase = Phase::Connecting;
    bool connected = false;
    bool finished = false;
    std::optional<Phase> timedOut;
    std::optional<QAbstractSocket::SocketError> socketError;
    ResponseParser parser;
    parser.sink = sink;
    // A streamed reply is read as fast as its pieces are taken: the server waits meanwhile,
    // and the reply is never held whole in the socket's buffer.
    if (sink) socket->setReadBufferSize(256 * 1024);

    auto finish = [&] {
        finished = true;
        timer.stop();
        loop.quit();
    };
    auto enter = [&](Phase p, int ms) {
        phase = p;
        timer.start(ms);
    };
    // The program's end stops what is not written yet; what is written leaves before the stop
    // returns (requestGate).
    bool stoppedAtQuit = false;
    auto sendRequest = [&] {
        const QReadLocker sending(&requestGate());
        if (g_requestsStopped) {
            stoppedAtQuit = true;
            finish();
            return;
        }
        enter(Phase::Sending, t.sendMs);
        socket->write(request);
        socket->flush();
    };
    QObject::connect(socket.get(), &QAbstractSocket::connected, &loop, [&] {
        connected = true;
        if (!tls) sendRequest();
        else enter(Phase::Sending, t.sendMs);  // the handshake counts as sending
    });
    if (tls) QObject::connect(static_cast<QSslSocket*>(socket.get()), &QSslSocket::encrypted, &loop, sendRequest);
    QObject::connect(socket.get(), &QAbstractSocket::bytesWritten, &loop, [&](qint64) {
        if (phase == Phase::Sending && socket->bytesToWrite() == 0) enter(Phase::Receiving, t.receiveMs);
    });
    QObject::connect(socket.get(), &QAbstractSocket::readyRead, &loop, [&] {
        if (phase != Phase::Receiving) phase = Phase::Receiving;
        timer.start(t.receiveMs);
        parser.feedFrom(*socket);
        if (parser.complete || parser.broken) finish();
    });
    QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        if (finished) return;
        if (e == QAbstractSocket::RemoteHostClosedError) {
            parser.feedFrom(*socket);
            if (parser.finishOnClose()) return finish();
        }
        socketError = e;
        finish();
    });
    QObject::connect(socket.get(), &QAbstractSocket::disconnected, &loop, [&] {
        if (finished) return;
        parser.feedFrom(*socket);
        if (!parser.finishOnClose()) socketError = QAbstractSocket::RemoteHostClosedError;
        finish();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = phase;
        finish();
    });
    // A limit on the whole exchange, so a download that trickles still ends in time.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = phase;
        finish();
    });
    if (deadlineMs > 0) deadline.start(deadlineMs);

    // A stop of the work this thread does ends the wait at once (the program ends, a copy
    // is no longer wanted).
    const StoppableWait stoppable(loop);
    const auto markStopped = [&out] {
        out.transportError = true;
        out.stopped = true;
        out.errorCode = QAbstractSocket::OperationError;
        out.errorText = QStringLiteral("Stopped");
    };
    if (stoppable.stopped() || g_requestsStopped) {
        markStopped();
        out.statement = statementOf(Phase::Connecting);
        return out;
    }
    enter(Phase::Connecting, t.resolveMs + t.connectMs);
    if (tls)
        static_cast<QSslSocket*>(socket.get())->connectToHostEncrypted(url.host(), port);
    else
        socket->connectToHost(url.host(), port);
    if (!finished) loop.exec();
    const bool ended = finished;
    // What the socket reports as it is closed here is no news.
    finished = true;
    const QString socketErrorText = socket->errorString();
    socket->abort();

    reply.connected = reply.connected || (connected && !stoppedAtQuit);
    out.statement = statementOf(timedOut.value_or(phase));
    if (stoppedAtQuit) {
        // Connected, nothing written: nothing reached the server.
        markStopped();
        return out;
    }
    // The loop ended without an outcome: its wait was stopped (or, on the interface thread,
    // the application leaves its loops). The request may have reached the server.
    if (!ended) {
        markStopped();
        return out;
    }
    if (timedOut) {
        out.transportError = true;
        out.errorCode = QAbstractSocket::SocketTimeoutError;
        switch (*timedOut) {
        case Phase::Connecting: out.errorText = QStringLiteral("Connection timed out"); break;
        case Phase::Sending: out.errorText = QStringLiteral("Send timed out"); break;
        case Phase::Receiving: out.errorText = QStringLiteral("Receive timed out"); break;
        }
        out.noConnection = !connected && *timedOut == Phase::Connecting;
        return out;
    }
    if (socketError || !parser.complete) {
        out.transportError = true;
        out.errorCode = socketError ? int(*socketError) : int(QAbstractSocket::UnknownSocketError);
        out.errorText = parser.broken ? QStringLiteral("Invalid reply") : socketErrorText;
        out.noConnection = !connected && socketError &&
                           (*socketError == QAbstractSocket::HostNotFoundError ||
                            *socketError == QAbstractSocket::ConnectionRefusedError);
        return out;
    }
    reply.status = parser.status;
    reply.statusText = QString::fromLatin1(parser.reason);
    reply.bodyBytes = parser.bodySize();
    if (get) rawBody = parser.body;
    else if (!sink) reply.text = decodeReply(parser.body, parser.contentType);
    return out;
}

thread_local int t_exchangeLimitMs = 0;

// One attempt where the caller asked for it. On a worker thread, this thread waits in an
// event loop of its own; when that loop is ended early (the program ends), the worker's
// exchange is ended too, and counts as a failed attempt that may have reached the server.
AttemptOutcome attempt(const QString& address, const QByteArray& bytes, const HttpTimeouts& t, ServerReply& reply,
                       ReplyReading reading, const ReplyPieceSink* sink) {
    QByteArray unused;
    const int limitMs = t_exchangeLimitMs;
    if (reading == ReplyReading::OnThisThread || sink)
        return exchangeOnce(address, false, bytes, t, limitMs, reply, unused, QByteArray(), sink);
    AttemptOutcome outcome;
    ServerReply worked = reply;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { outcome = exchangeOnce(address, false, bytes, t, limitMs, worked, unused); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    const StoppableWait stoppable(loop);
    worker->start();
    if (!stoppable.stopped()) loop.exec();
    if (!worker->isFinished()) {
        worker->exit();
        worker->wait();
    }
    reply = worked;
    return outcome;
}

// session: the store session the body's login belongs to (0: none). A request of a session
// that ended is not sent (nothing reached the server); a reply that comes after its session
// ended is dropped, as a lost one: the request may have reached the server.
ServerReply post(QString routine, QString address, QString body, QString logBody, bool once, quint64 session,
                 ReplyReading reading = ReplyReading::OnThisThread, const ReplyPieceSink* sink = nullptr) {
    ServerReply reply;
    reply.secure = address.startsWith(QStringLiteral("https:"), Qt::CaseInsensitive);
    const HttpTimeouts t = timeoutOverride().value_or(DefaultTimeouts(once));
    const int maxAttempts = once ? 1 : 3;
    const QString head = routine + QStringLiteral(" ... ");
    const QByteArray bytes = body.toUtf8();
    for (;;) {
        if (session == kNoLoginSession) {
            WriteLog(head + QStringLiteral("<로그인 없음> 보내지 않음: ") + address, kChannel);
            return reply;
        }
        if (!StoreSessionLive(session)) {
            WriteLog(head + QStringLiteral("<로그아웃> 보내지 않음: ") + address, kChannel);
            return reply;
        }
        if (g_requestsStopped) {
            WriteLog(head + QStringLiteral("<종료> 보내지 않음: ") + address, kChannel);
            return reply;
        }
        QElapsedTimer clock;
        clock.start();
        ++reply.attempts;
        const AttemptOutcome outcome = attempt(address, bytes, t, reply, reading, sink);
        const QString elapsed = QString::number(clock.elapsed());
        if (!StoreSessionLive(session)) {
            WriteLog(head + QStringLiteral("<로그아웃> 응답 버림: ") + elapsed + QStringLiteral("ms 걸림. ") + address,
                     kChannel);
            ServerReply dropped;
            dropped.secure = reply.secure;
            dropped.attempts = reply.attempts;
            dropped.connected = true;
            reply = dropped;
            return reply;
        }
        if (!outcome.transportError) {
            if (reply.status == 200) {
                WriteLog(head + QStringLiteral("성공: ") + elapsed + QStringLiteral("ms 걸림."), kChannel);
            } else {
                WriteLog(head + QStringLiteral("<실패> (") + QString::number(reply.status) + QStringLiteral("): ") +
                             elapsed + QStringLiteral("ms 걸림. (") + reply.statusText + QStringLiteral(")\r\n") +
                             address + QLatin1Char('?') + logBody,
                         kChannel);
            }
            return reply;
        }
        WriteLog(ErrorLine(QStringLiteral("lib_misc"), routine, outcome.statement, outcome.errorCode, outcome.errorText),
                 kChannel);
        WriteLog(head + QStringLiteral("<실패2>: ") + elapsed + QStringLiteral("ms 걸림. ") + address +
                     (once ? QStringLiteral("?<params>") : QLatin1Char('?') + logBody),
                 kChannel);
        if (failedAttemptHook()) failedAttemptHook()(reply.attempts);
        // Once the request may have reached the server it is not sent again, so nothing
        // is ordered, changed or sent twice; a stopped one is not tried again either.
        if (reply.attempts >= maxAttempts || !outcome.noConnection || outcome.stopped || WorkStopped()) return reply;
        WriteLog(head + QStringLiteral("재시도"), kChannel);
    }
}

}  // namespace

HttpTimeouts DefaultTimeouts(bool once) {
    const int ms = once ? 60000 : 10000;
    return HttpTimeouts{ms, ms, ms, ms};
}

ExchangeLimitScope::ExchangeLimitScope(int ms) : m_previous(t_exchangeLimitMs) { t_exchangeLimitMs = ms; }
ExchangeLimitScope::~ExchangeLimitScope() { t_exchangeLimitMs = m_previous; }

void SetHttpTimeoutsOverride(std::optional<HttpTimeouts> timeouts) { timeoutOverride() = timeouts; }

void SetFailedAttemptHook(std::function<void(int)> hook) { failedAttemptHook() = std::move(hook); }

DownloadReply HttpDownload(QString address, int limitMs) {
    DownloadReply download;
    ServerReply reply;
    const HttpTimeouts t = timeoutOverride().value_or(DefaultTimeouts(false));
    QElapsedTimer clock;
    clock.start();
    const AttemptOutcome outcome = exchangeOnce(address, true, QByteArray(), t, limitMs, reply, download.body);
    download.connected = reply.connected;
    if (outcome.transportError) {
        download.body.clear();
        download.errorText = outcome.errorText;
        WriteLog(ErrorLine(QStringLiteral("lib_misc"), QStringLiteral("HttpDownload"), outcome.statement,
                           outcome.errorCode, outcome.errorText + QStringLiteral(" ") + address),
                 kChannel);
        return download;
    }
    download.status = reply.status;
    WriteLog(QStringLiteral("HttpDownload ... (") + QString::number(reply.status) + QStringLiteral(") ") +
                 QString::number(clock.elapsed()) + QStringLiteral("ms 걸림. ") + address,
             kChannel);
    return download;
}

ServerReply PostRawBytes(QString address, const QByteArray& contentType, const QByteArray& body,
                         const QByteArray& userAgent) {
    ServerReply reply;
    reply.secure = address.startsWith(QStringLiteral("https:"), Qt::CaseInsensitive);
    reply.attempts = 1;
    const HttpTimeouts t = timeoutOverride().value_or(DefaultTimeouts(true));
    QElapsedTimer clock;
    clock.start();
    QByteArray unused;
    const AttemptOutcome outcome = exchangeOnce(address, false, body, t, 0, reply, unused,
                                                "User-Agent: " + userAgent + "\r\nContent-Type: " + contentType);
    const QString head = QStringLiteral("PostRawBytes ... ");
    const QString elapsed = QString::number(clock.elapsed());
    if (outcome.transportError) {
        WriteLog(ErrorLine(QStringLiteral("lib_misc"), QStringLiteral("PostRawBytes"), outcome.statement,
                           outcome.errorCode, outcome.errorText),
                 kChannel);
        WriteLog(head + QStringLiteral("<실패2>: ") + elapsed + QStringLiteral("ms 걸림. ") + address, kChannel);
    } else if (reply.status == 200) {
        WriteLog(head + QStringLiteral("성공: ") + elapsed + QStringLiteral("ms 걸림."), kChannel);
    } else {
        WriteLog(head + QStringLiteral("<실패> (") + QString::number(reply.status) + QStringLiteral("): ") + elapsed +
                     QStringLiteral("ms 걸림. (") + reply.statusText + QStringLiteral(") ") + address,
                 kChannel);
    }
    return reply;
}

ServerReply GetWinHttp(const QString& address, const RequestBody& body, bool) {
    return post(QStringLiteral("GetWinHttp"), address, body.text(), body.logText(), false, body.session());
}

ServerReply GetWinHttp(const QString& address, const RequestBody& body, ReplyReading reading) {
    return post(QStringLiteral("GetWinHttp"), address, body.text(), body.logText(), false, body.session(), reading);
}

ServerReply GetWinHttpStreamed(const QString& address, const RequestBody& body, const ReplyPieceSink& sink) {
    return post(QStringLiteral("GetWinHttp"), address, body.text(), body.logText(), false, body.session(),
                ReplyReading::OnThisThread,
                &sink);
}

ServerReply GetWinHttp(const QString& address, const QString& body, bool) {
    return post(QStringLiteral("GetWinHttp"), address, body, MaskSecrets(body), false, CurrentServerAccount().session);
}

ServerReply GetWinHttpOnce(const QString& address, const RequestBody& body, bool) {
    return post(QStringLiteral("GetWinHttpOnce"), address, body.text(), body.logText(), true, body.session());
}

ServerReply GetWinHttpOnce(const QString& address, const QString& body, bool) {
    return post(QStringLiteral("GetWinHttpOnce"), address, body, MaskSecrets(body), true, CurrentServerAccount().session);
}

// ---------------------------------------------------------------------------------------
// Trace lines

namespace {

QHash<QString, ReplyFingerprint>& previousListReplies() {
    static QHash<QString, ReplyFingerprint> h;
    return h;
}
QMutex& previousRepliesLock() {
    static QMutex m;
    return m;
}
const GlobalReset g_traceReset("reply traces", [] { ResetReplyTraces(); });

}  // namespace

ReplyFingerprint ReplyFingerprint::of(const QString& reply) {
    if (reply.isEmpty()) return {};
    const size_t bytes = static_cast<size_t>(reply.size()) * sizeof(QChar);
    return {reply.size(), quint64(qHashBits(reply.constData(), bytes, 0x5bd1e995u)),
            quint64(qHashBits(reply.constData(), bytes, 0x27d4eb2fu))};
}

void WriteReplyTrace(const QString& head, const QString& reply, const QString& channel) {
    WriteLogJoinedBounded(head, reply, channel, kReplyTraceWholeBytes, kReplyTraceHeadBytes,
                          [](const QString& text) { return !TaggedBlocksClose(text); });
}

void TraceRequest(const QString& routine, const QString& address, const RequestBody& body, const QString& channel) {
    WriteLog(routine + QStringLiteral("() ... ") + address + QLatin1Char('?') + body.logText(), channel);
}

void TraceReply(const QString& routine, const QString& reply, const QString& channel, ReplyTrace mode) {
    const QString head = routine + QStringLiteral("() ... ResponseStr:");
    switch (mode) {
    case ReplyTrace::Omitted:
        WriteLog(routine + QStringLiteral("() ... ResponseStr: 생략."), channel);
        return;
    case ReplyTrace::List:
        if (SameAsPreviousReply(routine, reply, false)) {
            WriteLog(routine + QStringLiteral("() ... ResponseStr: 이전과 같음"), channel);
            return;
        }
        break;
    case ReplyTrace::Full: break;
    }
    WriteReplyTrace(head + QStringLiteral("\r\n"), reply, channel);
}

void ResetReplyTraces() {
    QMutexLocker lock(&previousRepliesLock());
    previousListReplies().clear();
}

bool SameAsPreviousReply(const QString& key, const QString& reply, bool noneMeansEmpty) {
    const ReplyFingerprint now = ReplyFingerprint::of(reply);
    QMutexLocker lock(&previousRepliesLock());
    auto it = previousListReplies().find(key);
    const bool same = it != previousListReplies().end() ? *it == now : noneMeansEmpty && reply.isEmpty();
    if (!same) previousListReplies().insert(key, now);
    return same;
}

ServerReply ServerPost(QString routine, const QString& path, const RequestBody& body, QString channel,
                       ReplyTrace mode) {
    const QString address = CurrentServerAccount().serverURL + path;
    TraceRequest(routine, address, body, channel);
    const ServerReply reply = GetWinHttp(address, body);
    TraceReply(routine, reply.text, channel, mode);
    return reply;
}

QString PollTraced(QString label, const QString& path, const RequestBody& body, QString channel) {
    const QString address = CurrentServerAccount().serverURL + path;
    WriteLog(label + address + QLatin1Char('?') + body.logText(), channel);
    const ServerReply reply = GetWinHttp(address, body, true);
    const QString text = reply.ok() ? reply.text : QString();
    if (SameAsPreviousReply(label, text, true))
        WriteLog(label + QStringLiteral("ResponseStr: 이전과 같음"), channel);
    else
        WriteReplyTrace(label + QStringLiteral("ResponseStr:\r\n"), text, channel);
    return text;
}

WriteOutcome WriteOutcomeOf(const ServerReply& reply, const WriteWords& words) {
    if (!reply.ok()) return reply.outcomeUnknown() ? WriteOutcome::Unknown : WriteOutcome::Refused;
    if (!words.success.isEmpty() && reply.text.contains(words.success)) return WriteOutcome::Done;
    for (const QString& refusal : words.refusals)
        if (!refusal.isEmpty() && reply.text.contains(refusal)) return WriteOutcome::Refused;
    return words.success.isEmpty() ? WriteOutcome::Done : WriteOutcome::Unknown;
}

WriteReply ServerWrite(QString routine, QString path, const RequestBody& body, QString channel, WriteWords words) {
    WriteReply out;
    out.reply = ServerPost(routine, path, body, channel);
    out.outcome = WriteOutcomeOf(out.reply, words);
    return out;
}

QString UnknownWriteText(const QString& command, const QString& reloaded) {
    return command + QStringLiteral(" 결과를 확인하지 못했습니다. ") + reloaded + QStringLiteral(" 다시 불러옵니다.");
}

bool ServerReply::loaded(const QString& word) const { return ok() && ReplyHasWord(text, word); }
