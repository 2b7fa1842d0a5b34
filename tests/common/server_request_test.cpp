/*
 * Drives the form-posting calls (GetWinHttp, GetWinHttpOnce, GetWinHttpStreamed and ServerPost)
 * against a local fake server and compares three views of each exchange: the reply handed back,
 * the requests the server recorded and the lines left in the log files. The fixture puts a login
 * and the server's address into the global g_Shell, which the calls under test read, so a case
 * changes g_Shell before it sends. Failures are staged with a port that refuses, replies held past
 * the receive time-out and connections dropped without an answer. Further cases check the
 * escaping, the trace lines, the server address setting and the fake server itself. The last table
 * judges replies built by hand and needs no server.
 */
#include "common/server_request.h"
#include "support/ended_background.h"
#include "support/qstring_printer.h"
#include "common/tagged_reply.h"
#include "common/url_encode.h"
#include "fake_server/fake_server.h"
#include "state/program_state.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server_request_test {

// Readable failure output for Qt texts.

// A port of this machine that refuses connections for as long as it is held: a socket bound to
// it that never listens. A port only found free and released could be taken meanwhile by a
// server of a test running beside this one, which would then answer.
class RefusingPort {
public:
    // The address is zeroed, so its port is 0 and bind lets the system choose a free one;
    // getsockname then reads back which. If any step fails, m_port stays 0.
    RefusingPort() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~RefusingPort() { release(); }
    // A copy would hold the same descriptor and close it a second time, by when the number may
    // belong to another socket.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return m_port; }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:") + QString::number(m_port) + path; }
    // Lets the port go, for a server of the test to take it.
    void release() {
        if (m_fd >= 0) ::close(m_fd);
        // Marks the socket as gone, so the destructor closes nothing after an explicit release.
        // m_port is left alone: port() and url() still name the port once it is free.
        m_fd = -1;
    }

private:
    int m_fd;
    int m_port = 0;
};

// Fixture with a fresh fake server for each test. The base class is set up first and torn down
// last, so everything here runs inside its lifetime.
class ServerRequestTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        // g_Shell is global and outlives the fixture object, so it starts from its defaults here
        // and goes back to them in TearDown.
        g_Shell = ShellGlobals{};
        g_Shell.g_LoginID = QStringLiteral("store1");
        g_Shell.g_LoginPW = QStringLiteral("pw");
        ResetReplyTraces();
        waitForReplies(true);
        // baseUrl() is read after the start, once the server has its port. If the start fails, the
        // assertion leaves SetUp and the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(server.start());
        g_Shell.g_ServerURL = server.baseUrl();
    }
    void TearDown() override {
        // Comes first, while the server still runs and g_Shell still holds the login and address
        // that unfinished work may be using.
        EndBackgroundWork();
        server.stop();
        SetHttpTimeoutsOverride(std::nullopt);
        // A hook may hold references to locals of the test body, as in FailedConnectThenSuccess;
        // left in place it would point at objects that no longer exist.
        SetFailedAttemptHook(nullptr);
        g_Shell = ShellGlobals{};
        TempProgramFolder::TearDown();
    }
    // The entries of the "_WinHttp" log reduced to their kinds, in order.
    QStringList transportLines() const {
        QStringList kinds;
        const QStringList lines = readAll(QFileInfo(LogFilePath(QStringLiteral("_WinHttp"))).fileName()).split("\r\n");
        // An entry can span several lines, and those without a known mark, such as the address
        // below a failure, are passed over. A single refused attempt thus comes out as "error",
        // "fail2". The first mark also matches GetWinHttpOnce, whose name begins the same way.
        for (const QString& line : lines) {
            if (line.contains(QStringLiteral("e)lib_misc->GetWinHttp"))) kinds << "error";
            else if (line.contains(QStringLiteral("<실패2>"))) kinds << "fail2";
            else if (line.contains(QStringLiteral("<실패>"))) kinds << "fail";
            else if (line.contains(QStringLiteral("재시도"))) kinds << "retry";
            else if (line.contains(QStringLiteral("성공"))) kinds << "ok";
        }
        return kinds;
    }
    // Ordinary replies get waits no busy machine outlasts. A case that wants the receive
    // time-out asks for a short one, and the server holds its reply until the request has given
    // up (replyHeld): a reply merely delayed could beat a client that a busy machine stalls.
    static void waitForReplies(bool patiently) {
        // The two sets differ in the last value alone, the receive time-out: 400 in place of
        // 10000. Connecting and sending keep their long waits, so a short set can't turn a slow
        // connect into the failure under test.
        SetHttpTimeoutsOverride(patiently ? HttpTimeouts{10000, 10000, 10000, 10000} : HttpTimeouts{10000, 10000, 10000, 400});
    }
    // Runs `request` with the replies of `path` held back while it waits (when `held`), and lets
    // them go once it has ended and the server has its request (which a busy machine may have
    // read only after the client gave up).
    template <class Request>
    auto replyHeld(const char* path, bool held, Request request) {
        // Counted before the request goes out, so the wait below looks for one more than whatever
        // earlier requests left on this path.
        const int before = server.requestCount(path);
        if (held) server.holdPath(path, true);
        // The time-outs stay as set here after the return: a call with `held` leaves the short
        // receive wait in force until the next waitForReplies.
        waitForReplies(!held);
        auto result = request();
        if (held) {
            // The bound keeps a request that never arrives from hanging the test; the hold is then
            // lifted anyway and the caller's own count check reports the failure.
            const QDeadlineTimer bound(30000);
            while (server.requestCount(path) == before && !bound.hasExpired()) QThread::msleep(1);
            server.holdPath(path, false);
        }
        return result;
    }
    QString winHttpLog() const { return readAll(QFileInfo(LogFilePath(QStringLiteral("_WinHttp"))).fileName()); }

    FakeServer server;
};

TEST_F(ServerRequestTest, ReservedCharactersInValuesArriveIntact) {
    // Holds each character that has a meaning in a form body (&, +, %, =) besides a blank and a
    // Korean letter, so the login pair is shown to be escaped like any other value.
    g_Shell.g_LoginPW = QStringLiteral("a&b+c%d=e f가");
    const QString memo = QStringLiteral("1+1=2 & 100% 맛\r\n둘째줄\t끝");
    RequestBody body;
    body.add(QStringLiteral("memo"), memo).add(QStringLiteral("qty"), 3);
    // addReady takes a value that is already encoded and puts it in as it stands. Escaped once
    // more, its % signs would become %25 and the server would decode the field to "%EC..." text
    // instead of the Korean words.
    body.addReady(QStringLiteral("msg"), UrlEncodeUtf8(QStringLiteral("안녕 & %")));

    const ServerReply reply = ServerPost(QStringLiteral("Save_메모"), QStringLiteral("/test/echo.php"), body);

    EXPECT_TRUE(reply.succeeded());
    EXPECT_EQ(reply.status, 200);
    const auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    const FakeRequest& r = reqs[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(r.userAgent, "Firefox 3.6.4");
    // ID, PassWord, memo, qty and msg. The password and the memo hold one & each; sent unescaped,
    // each would split off another field and make seven.
    ASSERT_EQ(r.fields.size(), 5u);
    EXPECT_EQ(r.fields[0].first, "ID");
    EXPECT_EQ(r.fields[1].first, "PassWord");
    EXPECT_EQ(r.qfield("ID"), g_Shell.g_LoginID);
    EXPECT_EQ(r.qfield("PassWord"), g_Shell.g_LoginPW);
    EXPECT_EQ(r.qfield("memo"), memo);
    EXPECT_EQ(r.field("qty"), "3");
    EXPECT_EQ(r.qfield("msg"), QStringLiteral("안녕 & %"));
    // Korean and blanks go out as they stand.
    EXPECT_NE(r.rawBody.find("맛"), std::string::npos);
    EXPECT_TRUE(server.violations().empty());
    // The echo returns the raw body between its marks, so this ties text() to the bytes on the
    // wire: the login pair in front, then the fields in the order they were added.
    EXPECT_EQ(reply.text, QStringLiteral("성공 body[") + body.text() + QStringLiteral("]body"));
}

TEST_F(ServerRequestTest, BodyWithoutLoginAndEscapingTable) {
    EXPECT_EQ(RequestBody::withoutLogin().add("menunum", "12").text(), QStringLiteral("menunum=12"));
    struct Case {
        const char* raw;
        const char* escaped;
    } cases[] = {
        {"abc 가나", "abc 가나"}, {"%", "%25"}, {"&", "%26"}, {"+", "%2B"}, {"=", "%3D"},
        {"\r\n", "%0D%0A"},       {"\x7f", "%7F"}, {"a/b?c#d", "a/b?c#d"},
    };
    // Just the characters that would break a form body are escaped: %, &, +, = and control
    // characters. Blanks, Korean and /, ? and # pass unchanged.
    for (const Case& c : cases) EXPECT_EQ(EscapeFormValue(QString::fromUtf8(c.raw)), QString::fromUtf8(c.escaped)) << c.raw;
    // Unlike EscapeFormValue this encodes every byte of the UTF-8 form, plain letters included: 가
    // is EA B0 80, and "abc" becomes %61%62%63.
    EXPECT_EQ(UrlEncodeUtf8(QStringLiteral("가")), QStringLiteral("%EA%B0%80"));
    EXPECT_EQ(UrlEncodeUtf8(QStringLiteral("abc")), QStringLiteral("%61%62%63"));
    EXPECT_EQ(UrlEncodeUtf8(QStringLiteral("\r\n")), QStringLiteral("%0D%0A"));
    EXPECT_EQ(UrlEncodeUtf8(QString()), QString());
    // UrlEncodeBytes works on the two bytes of each UTF-16 unit, low byte first, and writes hex
    // without a leading zero. "A" is 0041, giving 41 and 0; 가 is AC00, giving 0 and AC. The
    // odd-looking %0 is therefore the expected form.
    EXPECT_EQ(UrlEncodeBytes(QStringLiteral("A")), QStringLiteral("%41%0"));
    EXPECT_EQ(UrlEncodeBytes(QStringLiteral("가")), QStringLiteral("%0%AC"));
    EXPECT_EQ(UrlEncodeBytes(QString()), QString());
}

// Without a store logged in (after a logout) no body that carries the login pair is sent, on
// any road; the login's own request, which carries the typed id in a body of its own, still goes.
TEST_F(ServerRequestTest, NoBodyCarryingTheLoginGoesWithoutOne) {
    g_Shell.g_LoginID.clear();
    g_Shell.g_LoginPW.clear();
    const QString address = server.baseUrl() + QStringLiteral("/test/echo.php");
    const RequestBody body = RequestBody().add(QStringLiteral("day"), QStringLiteral("all"));
    // A logged-out body still has both login fields, with empty values. It differs from a
    // withoutLogin() body, which has no such fields, and that difference decides below which one
    // may go out.
    EXPECT_EQ(body.text(), QStringLiteral("ID=&PassWord=&day=all"));
    QStringList pieces;
    const ServerReply replies[] = {
        GetWinHttp(address, body),
        GetWinHttp(address, body, ReplyReading::OnWorkerThread),
        GetWinHttpOnce(address, body),
        GetWinHttpStreamed(address, body, [&pieces](QStringView piece, qint64, qint64) { pieces << piece.toString(); }),
        ServerPost(QStringLiteral("Load_test"), QStringLiteral("/test/echo.php"), RequestBody()),
    };
    for (const ServerReply& reply : replies) {
        EXPECT_EQ(reply.status, 0);
        EXPECT_FALSE(reply.connected);
        // Nothing left this machine, so a write sent this way is known not to have been applied;
        // the caller need not treat it as possibly done.
        EXPECT_FALSE(reply.outcomeUnknown());
    }
    EXPECT_TRUE(pieces.isEmpty());
    EXPECT_TRUE(server.requests().empty());
    // One line for each of the five calls above: a request held back for want of a login is logged
    // once and not tried again.
    EXPECT_EQ(winHttpLog().count(QStringLiteral("<로그인 없음> 보내지 않음: ") + address), 5);

    // The pair is added by hand to a body made without a login, so it goes out although g_Shell
    // has none. Were it refused as well, nobody could log in again after a logout.
    const ServerReply login = GetWinHttp(address, RequestBody::withoutLogin()
                                                      .add(QStringLiteral("ID"), QStringLiteral("store1"))
                                                      .add(QStringLiteral("PassWord"), QStringLiteral("pw")));
    EXPECT_EQ(login.status, 200);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].field("ID"), "store1");
    g_Shell.g_LoginID = QStringLiteral("store1");
    g_Shell.g_LoginPW = QStringLiteral("pw");
    EXPECT_EQ(GetWinHttp(address, RequestBody()).status, 200);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ServerRequestTest, UnreachableServerMakesThreeAttempts) {
    // Must live until the request has ended: its destructor closes the socket, and another program
    // could then take the port and answer.
    const RefusingPort refusing;
    const QString address = refusing.url(QStringLiteral("/test/echo.php"));
    const ServerReply reply = GetWinHttp(address, RequestBody());
    EXPECT_EQ(reply.text, QString());
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(reply.attempts, 3);
    EXPECT_FALSE(reply.connected);
    // Each of the three attempts leaves "error" and "fail2", and a "retry" stands between two
    // attempts but not after the last: 3 x 2 + 2 = 8 entries.
    EXPECT_EQ(transportLines(),
              (QStringList{"error", "fail2", "retry", "error", "fail2", "retry", "error", "fail2"}));
    EXPECT_TRUE(winHttpLog().contains(QStringLiteral("GetWinHttp ... <실패2>: ")));
    // The socket's own description, in the language the program runs in.
    EXPECT_TRUE(winHttpLog().contains(QStringLiteral("]e)lib_misc->GetWinHttp[Erl:=4, Eno:=0]\r\n   ") +
                                      QCoreApplication::translate("QNativeSocketEngine", "Connection refused")));
    EXPECT_TRUE(winHttpLog().contains(QStringLiteral("]GetWinHttp ... 재시도\r\n")));
}

TEST_F(ServerRequestTest, OnceOnUnreachableServerHidesTheBody) {
    const RefusingPort refusing;
    const QString address = refusing.url(QStringLiteral("/test/echo.php"));
    const ServerReply reply = GetWinHttpOnce(address, RequestBody().add("text", "쿠폰문자"));
    EXPECT_EQ(reply.text, QString());
    EXPECT_EQ(reply.attempts, 1);
    // One attempt and no "retry". The address is logged with "?<params>" in place of the body, so
    // the message text stays out of the log altogether, where GetWinHttp would write the body with
    // its secrets masked.
    EXPECT_EQ(transportLines(), (QStringList{"error", "fail2"}));
    EXPECT_TRUE(winHttpLog().contains(QStringLiteral("e)lib_misc->GetWinHttpOnce[")));
    EXPECT_TRUE(winHttpLog().contains(address + QStringLiteral("?<params>")));
    EXPECT_FALSE(winHttpLog().contains(QStringLiteral("쿠폰문자")));
}

TEST_F(ServerRequestTest, FailedConnectThenSuccess) {
    // The server from SetUp is stopped so that it can be started again on the refusing port.
    server.stop();
    RefusingPort refusing;
    const int port = refusing.port();
    // Runs after an attempt has failed and before the next one, which makes the change from
    // refusing to answering certain without any timing. The port has to be released first, or the
    // server could not bind to it. The second attempt then finds the server listening.
    SetFailedAttemptHook([&](int attempt) {
        if (attempt == 1) {
            refusing.release();
            ASSERT_TRUE(server.start(port));
        }
    });
    const ServerReply reply =
        GetWinHttp(QStringLiteral("http://127.0.0.1:%1/test/echo.php").arg(port), RequestBody().add("k", "v"));
    EXPECT_TRUE(reply.succeeded());
    EXPECT_EQ(reply.attempts, 2);
    EXPECT_EQ(transportLines(), (QStringList{"error", "fail2", "retry", "ok"}));
    EXPECT_EQ(server.requestCount("/test/echo.php"), 1);
}

TEST_F(ServerRequestTest, StatusOtherThan200IsKeptAndNotRetried) {
    const ServerReply reply =
        GetWinHttp(server.baseUrl() + "/test/status.php", RequestBody().add("status", "404"));
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.statusText, QStringLiteral("Not Found"));
    EXPECT_EQ(reply.text, QStringLiteral("status[404]status"));
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.attempts, 1);
    EXPECT_EQ(server.requestCount("/test/status.php"), 1);
    // "fail" stands for an answer with a status other than 200, "fail2" for no answer at all.
    // Having an answer, the request reached the server and is not repeated.
    EXPECT_EQ(transportLines(), QStringList{"fail"});
    EXPECT_TRUE(winHttpLog().contains(QStringLiteral("GetWinHttp ... <실패> (404): ")));
    EXPECT_TRUE(winHttpLog().contains(QStringLiteral("ms 걸림. (Not Found)\r\n") + server.baseUrl() +
                                      QStringLiteral("/test/status.php?ID=store1&PassWord=***&status=404")));
}

// Once the request may have reached the server it is never sent again.
TEST_F(ServerRequestTest, ConnectedFailuresAreSentOnce) {
    struct Case {
        const char* name;
        bool held;
        int drops;
    } cases[] = {{"reply later than the receive time-out", true, 0}, {"connection closed without a reply", false, 1}};
    for (const Case& c : cases) {
        // Both cases use the same path, so the count starts again from zero for the check of
        // exactly one request.
        server.clearRequests();
        server.dropConnections(c.drops);
        const ServerReply reply = replyHeld("/test/echo.php", c.held, [&] {
            return GetWinHttp(server.baseUrl() + "/test/echo.php", RequestBody().add("order", "1"));
        });
        EXPECT_EQ(reply.text, QString()) << c.name;
        EXPECT_EQ(reply.status, 0) << c.name;
        // This is what separates these failures from a refused connection, which also gives status
        // 0 and an empty text but is tried three times. Sending an order again that the server may
        // have taken could book it twice.
        EXPECT_TRUE(reply.connected) << c.name;
        EXPECT_EQ(reply.attempts, 1) << c.name;
        EXPECT_FALSE(reply.succeeded()) << c.name;
        EXPECT_EQ(server.requestCount("/test/echo.php"), 1) << c.name;
    }
}

// Read on a worker thread, a request gives the same reply and the same log lines as read
// on this thread, and is sent exactly as often: once when it may have reached the server.
TEST_F(ServerRequestTest, AReplyReadOnAWorkerThreadIsTheSame) {
    // 7 letters repeated 300 times are 2,100 characters, or 6,300 bytes in UTF-8, for the chunked
    // replies.
    const QString longText = QStringLiteral("가나다라마바사").repeated(300);
    const struct Case {
        const char* name;
        const char* path;  // "" for a port nothing listens on
        const char* key;
        QString value;
        bool held;  // the reply held back past the receive time-out
        int drops;
    } cases[] = {
        {"plain reply", "/test/echo.php", "text", QStringLiteral("한글"), false, 0},
        {"euc-kr reply", "/test/charset.php", "charset", QStringLiteral("euc-kr"), false, 0},
        {"chunked reply", "/test/chunked.php", "text", longText, false, 0},
        {"status 404", "/test/status.php", "status", QStringLiteral("404"), false, 0},
        {"connection refused", "", "text", QString(), false, 0},
        {"reply later than the receive time-out", "/test/echo.php", "order", QStringLiteral("1"), true, 0},
        {"connection closed without a reply", "/test/echo.php", "order", QStringLiteral("1"), false, 1},
    };
    const RefusingPort refusing;
    const QString refused = refusing.url(QStringLiteral("/test/echo.php"));
    for (const Case& c : cases) {
        // Index 0 holds the run read on this thread and index 1 the run on a worker; the first is
        // the yardstick for the worker and for the streamed run further down.
        ServerReply replies[2];
        QStringList lines[2];
        int sent[2] = {0, 0};
        for (const ReplyReading reading : {ReplyReading::OnThisThread, ReplyReading::OnWorkerThread}) {
            const int i = reading == ReplyReading::OnThisThread ? 0 : 1;
            // Each run starts with no log and no recorded requests, so lines and counts belong to
            // it alone.
            QFile::remove(LogFilePath(QStringLiteral("_WinHttp")));
            server.clearRequests();
            server.dropConnections(c.drops);
            const QString address = *c.path ? server.baseUrl() + QString::fromLatin1(c.path) : refused;
            // For the refused case the path is "" and nothing is held, so replyHeld merely sets
            // the long waits and runs the request.
            replies[i] = replyHeld(c.path, c.held, [&] {
                return GetWinHttp(address, RequestBody().add(QString::fromLatin1(c.key), c.value), reading);
            });
            lines[i] = transportLines();
            sent[i] = *c.path ? server.requestCount(c.path) : 0;
        }
        EXPECT_EQ(replies[1].text, replies[0].text) << c.name;
        // Success is expected just for the cases answered with 200: not the refused, held, dropped
        // or 404 ones. The std::string makes this a comparison of text; two char pointers would
        // compare addresses.
        EXPECT_EQ(replies[1].ok(), *c.path && !c.held && c.drops == 0 && c.key != std::string("status")) << c.name;
        EXPECT_EQ(replies[1].status, replies[0].status) << c.name;
        EXPECT_EQ(replies[1].statusText, replies[0].statusText) << c.name;
        EXPECT_EQ(replies[1].connected, replies[0].connected) << c.name;
        EXPECT_EQ(replies[1].attempts, replies[0].attempts) << c.name;
        EXPECT_EQ(replies[1].bodyBytes, replies[0].bodyBytes) << c.name;
        EXPECT_EQ(lines[1], lines[0]) << c.name;
        EXPECT_EQ(sent[1], sent[0]) << c.name;
        // Equal counts alone would also pass if both ways sent twice. The refused case gives 0,
        // the others 1.
        EXPECT_LE(sent[1], 1) << c.name;
        // A streamed reply: the same exchange, its text handed over in pieces and not kept.
        QFile::remove(LogFilePath(QStringLiteral("_WinHttp")));
        server.clearRequests();
        server.dropConnections(c.drops);
        const QString address = *c.path ? server.baseUrl() + QString::fromLatin1(c.path) : refused;
        QString pieces;
        qint64 lastRead = 0;
        const ServerReply streamed = replyHeld(c.path, c.held, [&] {
            return GetWinHttpStreamed(address, RequestBody().add(QString::fromLatin1(c.key), c.value),
                                      [&](QStringView piece, qint64 read, qint64) {
                                          pieces += piece;
                                          // The second argument is a running total of what has
                                          // been read, so it has to grow with every piece,
                                          // starting above 0.
                                          EXPECT_GT(read, lastRead);
                                          lastRead = read;
                                      });
        });
        EXPECT_TRUE(streamed.text.isEmpty()) << c.name;
        // Holds for the failures too: a 404 page is handed over in pieces like any reply, and
        // where no reply came both sides are empty.
        EXPECT_EQ(pieces, replies[0].text) << c.name;
        EXPECT_EQ(streamed.status, replies[0].status) << c.name;
        EXPECT_EQ(streamed.attempts, replies[0].attempts) << c.name;
        EXPECT_EQ(streamed.bodyBytes, replies[0].bodyBytes) << c.name;
        EXPECT_EQ(transportLines(), lines[0]) << c.name;
        EXPECT_EQ(*c.path ? server.requestCount(c.path) : 0, sent[0]) << c.name;
    }
    // A double-byte character cut between two pieces is read whole.
    for (const char* chunk : {"1", "3"}) {
        QString pieces;
        // In EUC-KR 한글 is the four bytes C7 D1 B1 DB. Pieces of one byte cut both characters;
        // pieces of three leave B1 at the end of the first and DB alone in the second. The decoder
        // therefore has to carry half a character over to the next piece.
        GetWinHttpStreamed(server.baseUrl() + "/test/charset.php",
                           RequestBody().add("charset", "euc-kr").add("chunk", QString::fromLatin1(chunk)),
                           [&](QStringView piece, qint64, qint64) { pieces += piece; });
        EXPECT_EQ(pieces, QStringLiteral("한글")) << chunk;
    }
    waitForReplies(true);
    EXPECT_EQ(GetWinHttp(server.baseUrl() + "/test/chunked.php", RequestBody().add("text", longText),
                         ReplyReading::OnWorkerThread)
                  .text,
              QStringLiteral("성공 ") + longText);
    EXPECT_EQ(GetWinHttp(refused, RequestBody(), ReplyReading::OnWorkerThread).attempts, 3);
}

TEST_F(ServerRequestTest, NoSecretReachesAnyLog) {
    // The & inside the password checks that masking covers the whole value and does not end at a
    // separator within it.
    g_Shell.g_LoginPW = QStringLiteral("Sekr1t&pw");
    RequestBody body;
    // The first two values go in through plain add(), so hiding them can't depend on the caller
    // having marked them; the third is marked with addSecret().
    body.add(QStringLiteral("cancelpw"), QStringLiteral("Kancel77"))
        .add(QStringLiteral("confirm"), QStringLiteral("Kode4321"))
        .addSecret(QStringLiteral("adminpw"), QStringLiteral("Adm1nPw"));
    EXPECT_TRUE(
        ServerPost(QStringLiteral("Save_취소"), QStringLiteral("/test/status.php"), body, QStringLiteral("_WinHttp_2")).ok());
    // Works on a copy, because add() changes the body it is called on and the later requests use
    // the original again.
    ServerPost(QStringLiteral("Save_취소"), QStringLiteral("/test/status.php"), RequestBody(body).add("status", "500"));
    GetWinHttp(server.baseUrl() + "/test/status.php", body.text() + "&status=404");  // a plain-text body is masked too
    // With the server gone the next request can't connect, which brings the third kind of log
    // entry, "<실패2>", into the search.
    server.stop();
    GetWinHttp(server.baseUrl() + "/test/echo.php", body);

    QString all;
    // Reads every file below the test's folder instead of the known log names, so a secret written
    // to an unexpected log is found as well.
    QDirIterator it(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        all += QString::fromUtf8(f.readAll());
    }
    // These three show that the successful, refused and unconnected requests were all logged;
    // without them the search for secrets could pass on empty files.
    EXPECT_TRUE(all.contains(QStringLiteral("Save_취소() ... ")));
    EXPECT_TRUE(all.contains(QStringLiteral("<실패>")));
    EXPECT_TRUE(all.contains(QStringLiteral("<실패2>")));
    // Looks for "Sekr1t" without the rest of the password, since the & may be written as %26 and
    // the full text would then not match.
    for (const char* secret : {"Sekr1t", "Kancel77", "Kode4321", "Adm1nPw"}) EXPECT_FALSE(all.contains(secret)) << secret;
    EXPECT_TRUE(all.contains(QStringLiteral("PassWord=***&cancelpw=***&confirm=***&adminpw=***")));
}

TEST_F(ServerRequestTest, TraceLines) {
    const QString ch = QStringLiteral("_WinHttp_1");
    TraceRequest(QStringLiteral("Load_건수"), QStringLiteral("https://h/p.php"), RequestBody().add("a", "1"), ch);
    // The second of these replies equals the one before it under the same name and shrinks to the
    // "이전과 같음" line; the third differs and is written out again.
    TraceReply(QStringLiteral("Load_건수"), QStringLiteral("<rzz>1</rzz>"), ch, ReplyTrace::List);
    TraceReply(QStringLiteral("Load_건수"), QStringLiteral("<rzz>1</rzz>"), ch, ReplyTrace::List);
    TraceReply(QStringLiteral("Load_건수"), QStringLiteral("<rzz>2</rzz>"), ch, ReplyTrace::List);
    TraceReply(QStringLiteral("Load_매장"), QStringLiteral("store[x]store"), ch, ReplyTrace::Omitted);
    QStringList lines = readAll(QFileInfo(LogFilePath(ch)).fileName()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Cuts the changing prefix up to the first ']'. A line without one, such as the reply's own,
    // gives indexOf -1, so mid(0) keeps it whole.
    for (QString& l : lines) l = l.mid(l.indexOf(']') + 1);
    EXPECT_EQ(lines, (QStringList{"Load_건수() ... https://h/p.php?ID=store1&PassWord=***&a=1",
                                  "Load_건수() ... ResponseStr:", "<rzz>1</rzz>",
                                  "Load_건수() ... ResponseStr: 이전과 같음", "Load_건수() ... ResponseStr:",
                                  "<rzz>2</rzz>", "Load_매장() ... ResponseStr: 생략."}));
}

// A list reply of `records` blocks of about 1.2 KB each; cut short, its last block stays open.
QString bigListReply(int records, bool cutShort = false) {
    // The store's notice first: 4,096 bytes end inside one of its three-byte characters.
    QString text = QStringLiteral("note[") + QStringLiteral("가").repeated(1400) +
                   QStringLiteral("]note 성공 scount[3]scount allcount[%1]allcount ").arg(records);
    // Each memo holds "<3", a '<' that opens no tag. A check for matching tags has to pass over
    // it, or the plain big reply would count as broken and be written whole.
    for (int i = 0; i < records; ++i)
        text += QStringLiteral("<menurzzs> num[%1]num  YN[접수]YN  memo[%2]memo </menurzzs>\r\n")
                    .arg(i)
                    .arg(QStringLiteral("덜 맵게 <3 ").repeated(60));
    // The 20 characters are the line end (2), the closing tag (11), a blank, "]memo" (5) and the
    // last character of the memo, so both the block and its last field stay open.
    if (cutShort) text.chop(20);
    return text;
}

// Replies over 64 KB are written as their size, digest and first 4 KB (cut at a character's
// end); small ones, and big ones that are cut short, whole. "이전과 같음" still tells a
// reply from one of the same length.
TEST_F(ServerRequestTest, LongRepliesAreWrittenBoundedUnlessTheyFailToRead) {
    struct Case {
        const char* name;
        QString reply;
        bool whole;
    };
    // 20 records come to about 22,000 bytes and 200 to about 184,000, well to either side of the
    // 64 KB limit. The extra closing tag is the other way for tags not to pair; such a reply is
    // kept in full, as its text is needed to find out what went wrong.
    const Case cases[] = {
        {"small", bigListReply(20), true},
        {"big", bigListReply(200), false},
        {"big, cut short", bigListReply(200, true), true},
        {"big, an extra closing tag", bigListReply(200) + QStringLiteral("</menurzzs>"), true},
    };
    const QString ch = QStringLiteral("_WinHttp_2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(LogFilePath(ch));
        TraceReply(QStringLiteral("Load_검색"), c.reply, ch);
        FlushLogs();
        QFile f(LogFilePath(ch));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray log = f.readAll();
        const QByteArray utf8 = c.reply.toUtf8();
        const QByteArray head = "]Load_검색() ... ResponseStr:\r\n";
        ASSERT_TRUE(log.contains(head));
        // Takes everything after the heading to the end of the file, so the comparisons below also
        // fail if anything further is written.
        const QByteArray written = log.mid(log.indexOf(head) + head.size());
        if (c.whole) {
            EXPECT_EQ(written, utf8 + "\r\n");
            continue;
        }
        // Makes sure the sample really is over the limit, should the constant or the sample
        // change.
        ASSERT_GT(utf8.size(), kReplyTraceWholeBytes);
        // Steps back from the limit while the byte there is a UTF-8 continuation byte (10xxxxxx).
        // The notice's letters start at byte 5 and take three bytes each, so with a head of 4,096
        // bytes one begins at 4,094 and the cut lands there, two bytes earlier.
        qsizetype cut = kReplyTraceHeadBytes;
        while ((static_cast<uchar>(utf8.at(cut)) & 0xC0) == 0x80) --cut;
        // If the limit fell between two characters, the cut would not move and the rule would go
        // untested; the sample's notice is sized to prevent that.
        ASSERT_LT(cut, kReplyTraceHeadBytes);
        // Size and digest are those of the whole reply in UTF-8, not of the part written, so two
        // long replies with the same beginning can still be told apart in the log.
        const QByteArray expected =
            QStringLiteral("(전체 %1바이트, SHA-1 %2, 앞 %3바이트만 기록)\r\n")
                .arg(utf8.size())
                .arg(QString::fromLatin1(QCryptographicHash::hash(utf8, QCryptographicHash::Sha1).toHex()))
                .arg(cut)
                .toUtf8() +
            utf8.left(cut) + "\r\n";
        EXPECT_EQ(written, expected);
    }

    // The same big reply twice is short; one of the same length with one character changed is not.
    QFile::remove(LogFilePath(ch));
    QString changed = bigListReply(200);
    // The last 19 characters close the field, the tag and the line, so the 40th from the end lies
    // inside the last memo. The tags still pair and the first 4 KB are the same; the change shows
    // only if the whole reply is compared.
    changed[changed.size() - 40] = u'X';
    for (const QString& reply : {bigListReply(200), bigListReply(200), changed})
        TraceReply(QStringLiteral("Load_목록"), reply, ch, ReplyTrace::List);
    const QString log = readAll(QFileInfo(LogFilePath(ch)).fileName());
    EXPECT_EQ(log.count(QStringLiteral("Load_목록() ... ResponseStr: 이전과 같음")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Load_목록() ... ResponseStr:\r\n(전체 ")), 2);
    // Allows each of the three entries its head and 1 KB for the heading and the size line. One
    // reply written whole would go far beyond this.
    EXPECT_LT(QFileInfo(LogFilePath(ch)).size(), 3 * (kReplyTraceHeadBytes + 1024));
}

TEST_F(ServerRequestTest, ReplyCharsetAndSuccessRules) {
    EXPECT_EQ(GetWinHttp(server.baseUrl() + "/test/charset.php", RequestBody().add("charset", "euc-kr")).text,
              QStringLiteral("한글"));
    EXPECT_EQ(GetWinHttp(server.baseUrl() + "/test/charset.php", RequestBody()).text, QStringLiteral("한글"));
    const QString longText = QStringLiteral("가나다라마바사").repeated(300);
    EXPECT_EQ(GetWinHttp(server.baseUrl() + "/test/chunked.php", RequestBody().add("text", longText)).text,
              QStringLiteral("성공 ") + longText);

    // Built by hand to try the rules without a server: the success word may stand anywhere in the
    // text, but does not help when the status is not 200.
    ServerReply r;
    r.status = 200;
    r.text = QStringLiteral("저장성공입니다");
    EXPECT_TRUE(r.succeeded());
    r.status = 500;
    EXPECT_FALSE(r.succeeded());
    r.status = 200;
    // Blanks alone count as an empty reply.
    r.text = QStringLiteral("  ");
    r.secure = true;
    EXPECT_FALSE(r.ok());  // an empty https reply is a failed request
}

TEST_F(ServerRequestTest, ServerAddressComesFromConfiguration) {
    struct Case {
        const char* configured;
        const char* expected;
    } cases[] = {{"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
                 {"order.example.test", "https://order.example.test"},
                 {"https://order.example.test", "https://order.example.test"},
                 {"", ""}};
    for (const Case& c : cases) {
        // The cases in turn: a trailing slash is dropped, a bare host name gets https, a full
        // address stays as it is, and an empty setting gives an empty address, replacing the one
        // left by the case before.
        qputenv("KVORDER_SERVER_URL", c.configured);
        ApplyConfiguredServerURL();
        EXPECT_EQ(g_Shell.g_ServerURL, QString::fromUtf8(c.expected)) << c.configured;
    }
    // The environment belongs to the whole process and TearDown does not restore it, so the
    // variable would otherwise reach later tests.
    qunsetenv("KVORDER_SERVER_URL");
}

// The fake server records a body that is not UTF-8 (here cp949) as a violation.
TEST_F(ServerRequestTest, FakeServerFlagsBodiesThatAreNotUtf8) {
    // The request is written by hand on a socket, because the bytes have to go out as they are,
    // without the client's UTF-8 encoding.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(server.port()));
    ASSERT_TRUE(socket.waitForConnected(30000));
    const QByteArray body = "ID=store1&memo=\xC7\xD1\xB1\xDB";
    socket.write("POST /test/echo.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                 "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // The request asks for "Connection: close", so the disconnect tells that the server has
    // finished with it and its violations can be read.
    ASSERT_TRUE(socket.waitForDisconnected(30000));
    EXPECT_EQ(server.violations().size(), 2u);  // the body and the field
    // Has to clear the recorded violations too: the check at the end expects none after a proper
    // request.
    server.clearRequests();
    GetWinHttp(server.baseUrl() + "/test/echo.php", RequestBody().add("memo", QStringLiteral("한글")));
    EXPECT_TRUE(server.violations().empty());
}

// A drop goes to the next request to arrive. One that arrived before it and still waits (a delay,
// a hold) is answered however late the test asks for the drop, as a slow test on a busy machine
// asks it after a delay ran out.
TEST_F(ServerRequestTest, FakeServerDropsTheNextRequestToArriveNotOneThatWaited) {
    server.holdPath("/test/echo.php", true);
    QTcpSocket waited;
    waited.connectToHost(QHostAddress::LocalHost, quint16(server.port()));
    ASSERT_TRUE(waited.waitForConnected(30000));
    waited.write("POST /test/echo.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                 "Content-Length: 7\r\nConnection: close\r\n\r\norder=1");
    ASSERT_TRUE(waited.waitForBytesWritten(30000));
    const QDeadlineTimer bound(30000);
    while (server.requestCount("/test/echo.php") == 0 && !bound.hasExpired()) QThread::msleep(1);
    // The drop may be asked for only once the first request is known to have arrived; asked
    // earlier, it would hit that request instead of the next.
    ASSERT_EQ(server.requestCount("/test/echo.php"), 1);
    server.dropConnections(1);
    server.holdPath("/test/echo.php", false);
    ASSERT_TRUE(waited.waitForDisconnected(30000));
    EXPECT_TRUE(waited.readAll().startsWith("HTTP/1.1 200"));

    const ServerReply next = GetWinHttp(server.baseUrl() + "/test/echo.php", RequestBody().add("order", "2"));
    EXPECT_TRUE(next.connected);
    // Connected but without a status: the drop was still waiting and took this second request. It
    // counts as received, so the client does not send it again and the server's total is two.
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.attempts, 1);
    EXPECT_EQ(server.requestCount("/test/echo.php"), 2);
}

TEST(WriteOutcomeOfAReply, DoneOnlyWithTheWordRefusedOnlyWhenKnownOtherwiseUnknown) {
    // The connection and status are judged before the words: not connected is Refused, and a
    // connected reply with a status other than 200 is Unknown even if its text says 성공. Empty
    // braces for `words` take the defaults, under which 성공 means Done and 실패 Refused. An
    // endpoint's own words replace these, so 실패 then becomes Unknown.
    const struct {
        const char* text;
        int status;
        bool connected;
        WriteWords words;
        WriteOutcome outcome;
    } cases[] = {
        {"성공", 200, true, {}, WriteOutcome::Done},
        {"수정 성공", 200, true, {}, WriteOutcome::Done},
        {"실패 주문 없음", 200, true, {}, WriteOutcome::Refused},
        {"로그인 실패", 200, true, {}, WriteOutcome::Refused},
        // A page that is no answer of the endpoint: the write may have been applied.
        {"<b>Warning</b>: mysqli_connect()", 200, true, {}, WriteOutcome::Unknown},
        {"", 200, true, {}, WriteOutcome::Unknown},
        {"성공", 500, true, {}, WriteOutcome::Unknown},
        {"", 0, true, {}, WriteOutcome::Unknown},   // the reply lost after the request went out
        {"", 0, false, {}, WriteOutcome::Refused},  // nothing reached the server
        // An endpoint's own words.
        {"완료", 200, true, {QStringLiteral("완료"), {QStringLiteral("문자열틀림")}}, WriteOutcome::Done},
        {"문자열틀림", 200, true, {QStringLiteral("완료"), {QStringLiteral("문자열틀림")}}, WriteOutcome::Refused},
        {"실패", 200, true, {QStringLiteral("완료"), {QStringLiteral("문자열틀림")}}, WriteOutcome::Unknown},
        // No success word named: any whole reply but a refusal is done.
        {"<b>Warning</b>", 200, true, {QString(), {QStringLiteral("목록없음")}}, WriteOutcome::Done},
        {"목록없음", 200, true, {QString(), {QStringLiteral("목록없음")}}, WriteOutcome::Refused},
        {"", 0, true, {QString(), {QStringLiteral("목록없음")}}, WriteOutcome::Unknown},
    };
    for (const auto& c : cases) {
        ServerReply reply;
        reply.text = QString::fromUtf8(c.text);
        reply.status = c.status;
        reply.connected = c.connected;
        EXPECT_EQ(WriteOutcomeOf(reply, c.words), c.outcome) << c.text << " " << c.status;
    }
}

}  // namespace server_request_test
