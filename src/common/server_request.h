#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class WorkStop;

// The one road to the vendor's web server. A caller builds its body with RequestBody,
// and either calls ServerPost (trace, post, trace) or does the steps itself with
// TraceRequest, GetWinHttp and TraceReply. Secrets never reach a log: every line that
// shows a body shows RequestBody::logText() or MaskSecrets() of it.

// ---------------------------------------------------------------------------------------
// Server address

// The configured base address with its scheme, without a final "/": $KVORDER_SERVER_URL,
// else key ServerURL of section Set in Kalvop.cfg (g_Settings), else "" (nothing configured).
// A bare host gets "https://"; an "http://" address is used as it stands. There is no
// fall-back from https to http.
QString ConfiguredServerURL();

// Who the requests speak for: the server's base address and the store's login. The
// program-wide state installs where they come from; each request reads them anew.
struct ServerAccount {
    QString serverURL;
    QString loginID;
    QString loginPW;
    // The store session the login belongs to (StoreSession() when the account was read from
    // the source); 0 for an account of no session, whose requests always go.
    quint64 session = 0;
};
using ServerAccountSource = std::function<ServerAccount()>;
void SetServerAccountSource(ServerAccountSource source);
// The account of this thread's requests: the one a ScopedServerAccount holds on this
// thread, else the source's (read on the interface thread: a worker is handed a copy).
ServerAccount CurrentServerAccount();

// A store session runs from a login to the logout (or the next login) that ends it. Work
// begun for a store belongs to the session of its moment: once that session ended, none of
// its requests is sent, and a reply that arrives after the end is dropped as if lost (the
// request may have reached the server), so nothing acts on it. A background job watches its
// session's stop (StoreSessionStop): its waits end at the logout, as at the program's end.
quint64 StoreSession();
// Ends the session under way and begins the next; safe from any thread.
void EndStoreSession();
// Whether work of that session may still speak to the server: always for 0.
bool StoreSessionLive(quint64 session);
// The stop that the session's end requests (already requested for a session that ended);
// null for 0.
std::shared_ptr<WorkStop> StoreSessionStop(quint64 session);

// The program's end began: from here on no request leaves, whoever asks (the pollers, the
// spool, the boards' loads on their lanes, staff's windows). One whose bytes went out before it
// goes on, and its reply is read as ever; one not yet written is not sent ("<종료> 보내지 않음")
// and ends as a request that reached no server. A request being written when it is called is out
// by the time it returns. Tests open the road again (ReopenServerRequests, and every reset).
void StopServerRequests();
// The same from a termination signal's handler, which may take no lock: a request that passed
// its check just before still goes.
void StopServerRequestsAtSignal() noexcept;
void ReopenServerRequests();

// For one scope, this thread's requests speak for the account given (a background job's
// copy, taken on the interface thread when the job was handed over).
class ScopedServerAccount {
public:
    explicit ScopedServerAccount(const ServerAccount& account);
    ~ScopedServerAccount();
    ScopedServerAccount(const ScopedServerAccount&) = delete;
    ScopedServerAccount& operator=(const ScopedServerAccount&) = delete;

private:
    const ServerAccount* m_before;
    ServerAccount m_account;
};

// ---------------------------------------------------------------------------------------
// Request body

// A form body built from (key, value) pairs. Raw values get exactly "%", "&", "+", "="
// and control characters percent-encoded (UTF-8 bytes); everything else, Korean
// included, goes out unchanged. Ready values (UrlEncodeUtf8 output, menu-text escaping)
// are taken as they stand.
class RequestBody {
public:
    // Starts with "ID=" + g_LoginID + "&PassWord=" + g_LoginPW. Made while no store is logged
    // in (an empty id), it is never sent: the exchange ends as one that reached no server.
    RequestBody();
    // A body without the login pair (the endpoints that depart from the usual frame).
    static RequestBody withoutLogin();

    RequestBody& add(const QString& key, const QString& rawValue);
    RequestBody& add(const QString& key, qint64 number);
    RequestBody& addReady(const QString& key, const QString& encodedValue);
    // A credential: sent like add(), written as "***" in every log line.
    RequestBody& addSecret(const QString& key, const QString& rawValue);

    // The body as sent.
    QString text() const;
    // The body as logged: the values of addSecret keys and of the keys MaskSecrets knows as "***".
    QString logText() const;
    // The store session of the login it carries (0 without the login pair): a body made
    // before a logout is not sent after it, one made without a login never.
    quint64 session() const { return m_session; }

private:
    struct Pair {
        QString key;
        QString value;  // already escaped
        bool secret;
    };
    QList<Pair> m_pairs;
    quint64 m_session = 0;
};

// The encoding of a raw value described above.
QString EscapeFormValue(const QString& rawValue);
// A finished body text with the values of the known secret keys replaced by "***":
// PassWord, cancelpw, the verification code "confirm", and every key holding "pw" or
// "pass" (any letter case).
QString MaskSecrets(const QString& body);

// ---------------------------------------------------------------------------------------
// Transport

struct ServerReply {
    QString text;        // the reply as read (UTF-8 or the Content-Type charset); "" after a transport failure
    int status = 0;      // HTTP status; 0 when no reply arrived
    QString statusText;  // the reason phrase
    bool connected = false;  // a connection was made: the request may have reached the server
    bool secure = false;     // the address was https
    int attempts = 0;
    qint64 bodyBytes = 0;    // the size of the reply's body as it arrived

    // Status 200, and over https not an empty (blank) text.
    bool ok() const { return status == 200 && !(secure && text.trimmed().isEmpty()); }
    // ok() and the success word anywhere in the text (a write's answer).
    bool succeeded(const QString& word = QStringLiteral("성공")) const { return ok() && text.contains(word); }
    // ok() and the success word among the reply's bare words: a load whose fields hold texts
    // the store or its customers typed is answered by the server's word, never by theirs.
    bool loaded(const QString& word = QStringLiteral("성공")) const;
    // The reply was lost or not a whole answer after the request may have reached the
    // server: a write may have been applied. A window reloads what it touched before it
    // lets staff send it again; nothing re-sends it by itself.
    bool outcomeUnknown() const { return !ok() && (connected || status != 0); }
};

// What a write's reply says. Done: a whole reply (status 200) with the success word.
// Refused: a whole reply with one of the refusals its endpoint is known to answer and not the
// success word, or no connection made at all (nothing reached the server). Unknown: anything
// else once the request may have reached the server: the reply lost, a status other than 200,
// or a status-200 reply that holds neither word (a warning page, a cut or empty text), since
// the write may have been applied. Staff are told so, and see the server's truth before they
// can send it again; nothing re-sends a write by itself.
enum class WriteOutcome { Done, Refused, Unknown };

// The words that judge one endpoint's reply: its success word and the refusals it is known to
// answer. The server refuses a write with "실패" (its login check too, "로그인 실패"); an
// endpoint that answers other fixed words names them. An endpoint whose reply names no success
// word (its window reloads and shows the server's truth) has an empty one: every whole reply
// without a refusal is done there.
struct WriteWords {
    QString success = QStringLiteral("성공");
    QStringList refusals = {QStringLiteral("실패")};
};
WriteOutcome WriteOutcomeOf(const ServerReply& reply, const WriteWords& words = {});

// What staff are told of a write whose outcome is unknown: command + " 결과를 확인하지
// 못했습니다. " + what is loaded again, with its particle ("주문 내용을") + " 다시 불러옵니다.".
QString UnknownWriteText(const QString& command, const QString& reloaded);

// What staff are told when a load failed, was cut or was shaped by a value's text: nothing of
// it is shown as the store's or a customer's data.
inline const QString kLoadFailedText = QStringLiteral("불러오기 실패, 잠시후 다시 이용해주세요.");
// What a row or a box shows in place of a record that could not be read.
inline const QString kUnreadText = QStringLiteral("불러오기 실패");

// A write's exchange (ServerPost) with its reply judged.
struct WriteReply {
    ServerReply reply;
    WriteOutcome outcome = WriteOutcome::Refused;
};
WriteReply ServerWrite(QString routine, QString path, const RequestBody& body, QString channel = QString(),
                       WriteWords words = {});

// Posts the body with "Content-Type: application/x-www-form-urlencoded" and
// "User-Agent: Firefox 3.6.4" and waits in a local event loop (timers and window events
// keep running). Up to three attempts, but a new attempt only when no connection was
// made (host lookup failed, connection refused, connect time-out); once the request may
// have reached the server it is sent once. Lines go to channel "_WinHttp". Never throws.
// Every text a request needs after its wait (a trace's routine and channel, the address for
// the next attempt, a write's words) is taken as a copy before it waits: the caller may be a
// window that an unload takes away once the wait ended, and nothing of it is read then.
ServerReply GetWinHttp(const QString& address, const RequestBody& body, bool asynchronous = true);
ServerReply GetWinHttp(const QString& address, const QString& body, bool asynchronous = true);
// Where the exchange runs. A reply of many megabytes (the start-up copy of the analysis
// database) is read and decoded on a thread of its own while this thread keeps its event
// loop running, so no timer or window of this thread waits for the reading. Attempts,
// their log lines and the rule that a request that may have reached the server is sent
// once are the same in both.
enum class ReplyReading { OnThisThread, OnWorkerThread };
ServerReply GetWinHttp(const QString& address, const RequestBody& body, ReplyReading reading);
// A reply too big to be held twice (the start-up copy of the order history): its body is
// decoded as GetWinHttp decodes it and handed to `sink` piece by piece as it arrives, with
// the bytes read so far and the length the server announced (-1 when it announced none);
// it is never kept, so ServerReply::text stays empty. The sink runs on this thread between
// two reads of the socket, and the server waits while it works. Attempts, log lines and
// the rule that a request that may have reached the server is sent once are GetWinHttp's:
// no piece is ever handed over twice. A reply cut short has handed over what came before
// the cut; the reply then says so as any failed exchange does.
using ReplyPieceSink = std::function<void(QStringView piece, qint64 bytesRead, qint64 bytesExpected)>;
ServerReply GetWinHttpStreamed(const QString& address, const RequestBody& body, const ReplyPieceSink& sink);
// One attempt with 60-second time-outs; a transport failure logs "?<params>" for the body.
ServerReply GetWinHttpOnce(const QString& address, const RequestBody& body, bool asynchronous = true);
ServerReply GetWinHttpOnce(const QString& address, const QString& body, bool asynchronous = true);

// A download: one GET of the address, its body as bytes, sent once. The whole exchange
// ends within limitMs (besides the usual time-outs of each step), so a download that
// stalls or trickles returns in time. status 0 and an empty body after a transport
// failure; the body of any status otherwise, for the caller to judge.
struct DownloadReply {
    int status = 0;
    QByteArray body;
    bool connected = false;
    QString errorText;
    bool ok() const { return status == 200; }
};
DownloadReply HttpDownload(QString address, int limitMs);

// A body of raw bytes (a multipart upload) posted once, never sent again whatever
// happened, with the 60-second time-outs of a single attempt; "Content-Length" is the
// body's true length. The reply is read as GetWinHttp reads it. Lines go to "_WinHttp";
// the body is never logged.
ServerReply PostRawBytes(QString address, const QByteArray& contentType, const QByteArray& body,
                         const QByteArray& userAgent);

struct HttpTimeouts {
    int resolveMs;
    int connectMs;
    int sendMs;
    int receiveMs;
};
HttpTimeouts DefaultTimeouts(bool once);
// Tests shorten the waits; std::nullopt restores the defaults.
void SetHttpTimeoutsOverride(std::optional<HttpTimeouts> timeouts);
// While it lives, every exchange that this thread starts ends within ms, however slowly its
// reply trickles in: a reply that stays short of its end counts as a failed attempt.
class ExchangeLimitScope {
public:
    explicit ExchangeLimitScope(int ms);
    ~ExchangeLimitScope();
    ExchangeLimitScope(const ExchangeLimitScope&) = delete;
    ExchangeLimitScope& operator=(const ExchangeLimitScope&) = delete;

private:
    int m_previous;
};

// Called after each failed attempt with its number (1-based), before the next one starts.
void SetFailedAttemptHook(std::function<void(int attempt)> hook);

// ---------------------------------------------------------------------------------------
// Trace lines

enum class ReplyTrace {
    Full,     // the reply text
    List,     // "ResponseStr: 이전과 같음" when equal to this routine's previous reply
    Omitted,  // "ResponseStr: 생략."
};

// routine + "() ... " + address + "?" + body (secrets masked), through WriteLog on channel.
void TraceRequest(const QString& routine, const QString& address, const RequestBody& body,
                  const QString& channel = QString());
// routine + "() ... ResponseStr:" CR LF + reply, or the fixed words of the mode.
void TraceReply(const QString& routine, const QString& reply, const QString& channel = QString(),
                ReplyTrace mode = ReplyTrace::Full);
// head + the reply through WriteLog on channel. A reply over 64 KB (UTF-8) is written as its
// size, its digest and its first 4 KB, so a day of large lists keeps its logs small; one
// whose blocks do not all close (cut short, garbled) is written whole, as a fault report
// needs it.
void WriteReplyTrace(const QString& head, const QString& reply, const QString& channel);
constexpr qsizetype kReplyTraceWholeBytes = 64 * 1024;
constexpr qsizetype kReplyTraceHeadBytes = 4 * 1024;

// What "이전과 같음" keeps of a reply: its length and a digest, never its text. The
// default is the empty reply's.
struct ReplyFingerprint {
    qsizetype length = 0;
    quint64 digest = 0;
    quint64 digest2 = 0;
    static ReplyFingerprint of(const QString& reply);
    bool operator==(const ReplyFingerprint&) const = default;
};

// Forgets the previous list replies.
void ResetReplyTraces();
// Keeps reply as the latest of the routine or poll named by key; true when it equals the
// one kept before (the trace then writes its short line). noneMeansEmpty: before the first
// reply an empty one counts as the same. Safe from any thread.
bool SameAsPreviousReply(const QString& key, const QString& reply, bool noneMeansEmpty);

// A background poll's exchange: label + address + "?" + body (secrets masked), GetWinHttp,
// then label + "ResponseStr:" and the reply, or label + "ResponseStr: 이전과 같음" when it
// equals the previous reply of the same label. The reply's text, "" when the request failed.
QString PollTraced(QString label, const QString& path, const RequestBody& body, QString channel);

// The whole calling order: address g_ServerURL + path, trace, GetWinHttp, trace.
ServerReply ServerPost(QString routine, const QString& path, const RequestBody& body, QString channel = QString(),
                       ReplyTrace mode = ReplyTrace::Full);
