#pragma once
// The fake vendor web server: plain HTTP on 127.0.0.1, on a thread of its own, holding
// one store's state in memory and answering with tagged replies.
//
// Each area adds its endpoints in a file of its own, tests/fake_server/endpoints_<area>.cpp:
//
//     #include "fake_server/fake_server.h"
//     KVFAKE_ENDPOINTS(takeout) {
//         server.on("/Admin/TOstateload.php", [](const FakeRequest& req, FakeStore& store) {
//             if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
//             return FakeResponse::text("성공");
//         });
//     }
//
// KVFAKE_ENDPOINTS registers the block at program start; every FakeServer runs all
// registered blocks when it is made, so a test gets every area's endpoints. Area state
// that does not fit FakeStore's common fields lives in store.area<MyState>("takeout").
// Handlers run on the server thread, one at a time, holding the server's lock; tests
// read and change the store through withStore().
//
// Switches for tests: a delay before answering, a forced status, dropped connections
// (closed after the request is read, without any reply), replies lost or cut short after
// the handler ran, and the request log (path,
// decoded fields, raw body). A body or field that is not valid UTF-8 is recorded as a
// violation; tests check violations() is empty.
#include <QDateTime>
#include <QString>

#include <any>
#include <condition_variable>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

struct FakeStore {
    std::string id = "sample";
    std::string password = "sample";
    std::string storeNo = "1";
    std::string storeName = "샘플매장";
    // The sample's clock. A test's store stands still: its sample orders keep the times of day
    // they were written with, on the machine's date, and every reply reads the same. The store
    // of `kvfakeserver --sample` runs on the machine's clock from liveSince, its start: its
    // orders were placed in the hours before, and their minutes move (see SampleTime).
    QDateTime liveSince;
    bool live() const { return liveSince.isValid(); }
    // How far the server's own clock is off the machine's, in seconds: the stamps it puts on
    // what it registers now (see FakeNow).
    int clockOffsetSecs = 0;

    // State of one area, created empty on first use.
    template <class T>
    T& area(const std::string& name) {
        std::any& slot = m_areas[name];
        if (!slot.has_value()) slot = T{};
        return std::any_cast<T&>(slot);
    }

private:
    std::map<std::string, std::any> m_areas;
};

// When a sample record happened or is due. A test's store puts it at `fixed` on `day` (the
// area's today, or a day after it); a live store puts it as far from its start as that is from
// `fixedNow` on the machine's today, the moment the record's area was written for.
QDateTime SampleTime(const FakeStore& store, const QDate& day, const QTime& fixed, const QTime& fixedNow);
// The server's clock: the machine's, off by the store's clockOffsetSecs.
QDateTime FakeNow(const FakeStore& store);
// An area's today ("yyyy-MM-dd", "" for the machine's) as a date.
QDate SampleToday(const std::string& today);
// Whole minutes from the machine's clock to `at` (0 once it has passed).
int SampleMinutesUntil(const QDateTime& at);
// "yyyy-MM-dd" and "HH:mm" of a sample time, as the lists send them.
std::string SampleDay(const QDateTime& at);
std::string SampleClock(const QDateTime& at);

struct FakeRequest {
    std::string method;
    std::string path;
    std::string rawBody;
    std::string contentType;
    std::string userAgent;
    std::string host;  // the Host header: how the client addressed this server
    // Form fields in body order, percent-decoded ("+" read as a blank, as the real server does).
    std::vector<std::pair<std::string, std::string>> fields;
    // The Content-Length header as it came ("" when none).
    std::string contentLength;
    // The files of a multipart body (its raw body is not kept).
    struct File {
        std::string name, filename, contentType, content;
    };
    std::vector<File> files;

    bool has(const std::string& key) const;
    // The first value of the key, "" when absent.
    std::string field(const std::string& key) const;
    QString qfield(const std::string& key) const { return QString::fromStdString(field(key)); }
    // ID and PassWord of the body are the store's.
    bool loginMatches(const FakeStore& store) const;
};

struct FakeResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/html; charset=UTF-8";
    // Sent in chunks of this many bytes with chunked transfer encoding (0: one piece with a length).
    size_t chunkSize = 0;
    // A download that stalls: the first holdAfterBytes bytes of the body go out (with the
    // whole body's length announced), then the connection is held, sending nothing more,
    // until the server stops. -1 sends the whole body.
    int holdAfterBytes = -1;
    // With holdAfterBytes: in place of the hold, one more byte every trickleMs, so no
    // reader's quiet-time limit ever ends the exchange; it ends when the reader goes away.
    int trickleMs = 0;

    static FakeResponse text(std::string body, int status = 200) {
        FakeResponse r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
};

// A status-200 answer that is no answer of the endpoint: the web server's warning page.
inline const std::string kUnreadableReply =
    "<br />\n<b>Warning</b>:  mysqli_connect(): (HY000/2002): Connection refused in <b>/var/www/html/db.php</b> on "
    "line <b>12</b><br />\n";

using FakeHandler = std::function<FakeResponse(const FakeRequest&, FakeStore&)>;

// The body cut halfway into the value of its last name[...]name field (or, with none, of its
// last <tag>...</tag> element); with a field name, of that field's last occurrence. The body
// unchanged when it has no such field.
std::string CutInsideLastField(const std::string& body, const std::string& field = {});
// The body up to and with occurrence `occurrence` (1-based, -1 the last) of marker; unchanged
// when it has no such occurrence.
std::string CutAfterMarker(const std::string& body, const std::string& marker, int occurrence);

// Another order of a reply's top-level items, to show that a reader needs no order of its
// own: the vendor's server fixes none. The items are the fields (name[...]name) and blocks
// (<tag>...</tag>) outside any other; whatever else stands between them (a leading word, say, or
// an escaped line break glued to a block) keeps its place, and the items are joined by one
// blank. A run of blocks of one tag (a list's records, an order's menu lines) keeps its own
// order: that order is the list's. A reply that is not made of whole items (one already cut)
// goes out unchanged.
struct FieldOrder {
    enum class Kind {
        Own,          // as the handler made it
        Reversed,     // the items back to front
        BlocksFirst,  // the blocks (a list's records) first, then the fields
        Moved,        // the items named `moved` (fields or blocks of that tag), together, at `position`
    };
    Kind kind = Kind::Own;
    std::string moved;
    int position = 0;  // 0 first, -1 last, else before item `position` of the others
    std::vector<std::string> dropped;  // fields or blocks left out
    // The fields inside each top-level block that holds fields (a list's records) in the same
    // order too (blocks first: as they stand); the blocks inside stay where they are.
    bool insideBlocks = false;
};
std::string ReorderReply(const std::string& body, const FieldOrder& order);

// The fields of a record in the order `first` names (those it holds), then the rest by name: views
// of `fields`, which a list of thousands of records would otherwise copy at every request.
using FieldView = std::pair<const std::string&, const std::string&>;
std::vector<FieldView> FieldsInOrder(const std::map<std::string, std::string>& fields, const std::vector<std::string>& first);
// A list record's text: its head items (the number, the day, the state: what the server writes
// first) and then its fields (FieldsInOrder), glued as the server writes them or, `spaced`, with a
// blank between them. A head item the fields hold too stands where they put it; an `order` that
// names a head item ("num", "YN") puts every item it names in its order first, then the heads it
// leaves out, then the other fields by name. `leftOut`: fields the list never writes.
std::string ListRecordText(const std::vector<std::pair<std::string, std::string>>& heads,
                           const std::map<std::string, std::string>& fields, const std::vector<std::string>& order,
                           bool spaced, const std::vector<std::string>& leftOut = {});

// Text a customer could type that looks like the reply's own markup and must read as plain text,
// put at the end of every free-text value of the body (kFreeTextFields, and the menu and option
// names inside an order's menu field): a bare opening "name[x" for each field the body holds
// (but the value's own), "<tag/>" for its blocks and ordinary brackets ("[문앞] a]b 카드]"),
// between kFieldLikeOpen and kFieldLikeClose so a test can take it out of what a window shows.
// (A closing marker of the reply's fields or a tag of its records in a value shapes its level:
// WithOwnClosingText and the hostile switches below type those.) The body unchanged when it
// holds no such value (or is not made of whole fields); `values` counts the values changed.
inline const std::string kFieldLikeOpen = "#{";
inline const std::string kFieldLikeClose = "}#";
extern const std::vector<std::string> kFreeTextFields;
std::string WithFieldLikeText(const std::string& body, int* values = nullptr);

// What a hostile customer types to end a value early: at the end of every free-text value of
// the body (kFreeTextFields, at any level), the value's own closing marker, then every field the
// body holds with a forged value (kForgedValue; the menu a forged line, kForgedMenuName) and
// "</tag><tag> num[<forged>]num" for its blocks. The server's own closing marker follows, as it
// always does. `values` counts the values changed.
inline const std::string kForgedValue = "7707707";
inline const std::string kForgedMenuName = "가짜메뉴";
std::string WithOwnClosingText(const std::string& body, int* values = nullptr);
// What a customer types to make the server's own closing marker close a field of its choice.
// The typed text goes at the end of one free-text value per reply: `field` (empty: the first
// non-empty kFreeTextFields value) of the level (the reply's head or one record block) whose
// "num" is `inRecord` (empty: the first level holding such a value).
struct HostileText {
    // Typed values by field name ("*": every field not named but the menu and "num"). A field
    // not named takes the level's own value (the forged record of WithForgedRecordText) or
    // kForgedValue (the forged fields of WithReopenedFieldText); the menu field takes a forged
    // line (kForgedMenuName x9).
    std::map<std::string, std::string> values;
    std::string inRecord;
    std::string field;
};
// A whole forged record: the value's own closing marker, the rest of its level typed, the end
// and start of a record block (`</tag><tag>`, the level's own tag, "menurzzs" at the head), the
// fields that stand before the value with "num" set to `forgedNumber`, and the value's field
// re-opened with the value's own text: "…]memo <rest> </menurzzs><menurzzs> <before> memo[…",
// which the server's own "]memo" closes. In a list every field then stands once in each
// record and the forged record carries another order's number; in an order's own reply the
// block's tags stand bare. Several numbers separated by commas type a whole record in each, one
// after the other. `values` counts the values changed (0 or 1).
std::string WithForgedRecordText(const std::string& body, const std::string& forgedNumber, const HostileText& text = {},
                                 int* values = nullptr);
// The value's own closing marker, forged values for the fields between it and the last field
// of its level, and that last field re-opened ("…]name pay[3]pay pay_custominput["), so the
// server's closing of the last field closes what the customer opened and the real fields
// between stand inside that value. A value that is its level's last field gets nothing.
std::string WithReopenedFieldText(const std::string& body, const HostileText& text = {}, int* values = nullptr);
// The value's own closing marker, forged values for the fields after it on its level, a bare
// opening of `tag` and the value's field re-opened ("…]memo address[…]address <b> memo["): the
// server's own closing closes it, nothing is given twice at the level, and the real fields after
// the value stand inside a block the reply's kind does not have, which nothing closes. With
// `closer` (a later field of the level, not typed over), that field's value closes the block and
// re-opens itself ("…]closer </b> closer["), so every block and field closes.
std::string WithOpenedBlockText(const std::string& body, const std::string& tag, const HostileText& text = {},
                                const std::string& closer = {}, int* values = nullptr);
// The body with its answer word glued to the field after it: "성공 a[1]a" -> "성공a[1]a".
std::string WithGluedAnswerWord(const std::string& body);

class FakeServer {
public:
    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // Listens on 127.0.0.1:port (0: any free port). False when the port cannot be bound.
    bool start(int port = 0);
    void stop();
    bool running() const;
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>", the value for g_ServerURL.
    QString baseUrl() const;

    // Adds or replaces the handler of a path (POST and GET).
    void on(const std::string& path, FakeHandler handler);
    // Adds or replaces the handler of every path under a folder ("/menuimag/"), for the
    // paths that have no handler of their own.
    void onFolder(const std::string& folder, FakeHandler handler);

    // Switches.
    void setDelayMs(int ms);
    // Every answer gets this status and an empty body (0: off).
    void setForcedStatus(int status);
    // The next `count` requests to arrive are read and logged, then closed without a reply (-1: all).
    void dropConnections(int count);
    // Requests to this path wait this long before they are answered (0: no wait of its own).
    void setPathDelayMs(const std::string& path, int ms);
    // Every n-th request from now on is read and logged, then closed without a reply (0: off).
    void dropEvery(int n);
    // Requests to this path are logged and then held, unanswered, until the path is let go
    // (a delay that the test ends when its own clock says so). With `passFirst` the next
    // that many requests to the path still go through: the hold starts after them. With
    // `holdOnly` (not -1) only that many are held; later ones go through while they wait.
    void holdPath(const std::string& path, bool hold, int passFirst = 0, int holdOnly = -1);
    // Requests to this path whose `field` holds one of `values` are logged and then held, unanswered,
    // until another call leaves their value out (an empty set lets every one go).
    void holdValues(const std::string& path, const std::string& field, std::set<std::string> values);
    // Requests to this path whose `field` holds one of `values` are handled as usual, then answered
    // with status 200 and an empty body, as a server that holds no such order answers (an empty set
    // ends it).
    void answerEmpty(const std::string& path, const std::string& field, std::set<std::string> values);
    // Replies to requests of this path that arrive from now on, handled as usual, stay on their
    // way while the path stalls: one byte goes each second, so no reader's quiet-time limit ends
    // the exchange however long the test takes (a held request meets the reader's limit), and the
    // rest goes once the stall ends.
    void stallReplies(const std::string& path, bool stall);
    // The next `count` requests to this path are handled as usual (a write is applied),
    // then their reply is lost: the connection is closed without a byte of answer, or with
    // status other than 0 the answer is that status with `body` (-1: all; 0: off). Status 200
    // with kUnreadableReply is the server's warning page in place of its answer.
    void loseReplies(const std::string& path, int count, int status = 0, std::string body = {});
    // The next `count` requests to this path are logged and then closed without a reply
    // before they are handled: nothing is applied, as a request lost on its way in (-1: all;
    // 0: off).
    void dropUnheard(const std::string& path, int count);
    // The next `count` replies of this path are handled as usual, then cut inside their last
    // field (or the last occurrence of the field named): the body ends halfway into its value,
    // before its end marker, as a transfer that broke off (-1: all; 0: off).
    void cutReplies(const std::string& path, int count, const std::string& field = {});
    // The same with the reply broken off just after occurrence `occurrence` (1-based, -1 the
    // last) of `marker`, which stays; a reply without it goes out whole.
    void cutRepliesAfter(const std::string& path, int count, const std::string& marker, int occurrence = 1);
    // The next `count` requests to this path are answered as usual whatever loseReplies,
    // cutReplies or cutRepliesAfter armed: those apply to the requests after them (a load that
    // comes before the one a test means to break, such as a board's check of a row before the
    // detail window it opens loads the order).
    void spareReplies(const std::string& path, int count);
    // The next request to this path, heard or not, finds this change made to the store just
    // before it arrived: what another device did between the client's last read and its request
    // (a web order of the same phone coming in just before a telephone registration).
    void changeBeforeNext(const std::string& path, std::function<void(FakeStore&)> change);

    // Every reply of this path from now on has its items in this order (FieldOrder{}: its own);
    // a cut or loss applies to the reordered reply.
    void setFieldOrder(const std::string& path, FieldOrder order);
    // Replies of this path that went out in another order than their handler's.
    int reorderedReplies(const std::string& path) const;
    // Every reply from now on has field-like text in its free-text values (WithFieldLikeText),
    // after any other order of its items and before any cut.
    void setFieldLikeText(bool on);
    // Free-text values that went out with field-like text so far.
    int fieldLikeValues() const;
    // Every reply from now on has its free-text values end early (WithOwnClosingText), after any
    // other order of its items and before any cut; the count as fieldLikeValues().
    void setOwnClosingText(bool on);
    // Every reply from now on has a forged record typed into one free-text value
    // (WithForgedRecordText) in the number `forgedNumber` (empty: off), after any other order of
    // its items and before any cut; the count as fieldLikeValues().
    void setForgedRecordText(std::string forgedNumber, HostileText text = {});
    // Every reply from now on has one free-text value re-open its level's last field
    // (WithReopenedFieldText), after any other order and before any cut.
    void setReopenedFieldText(bool on, HostileText text = {});
    // WithOpenedBlockText on every reply; an empty tag: off.
    void setOpenedBlockText(std::string tag, HostileText text = {}, std::string closer = {});
    // Every reply from now on has its answer word glued to its first field (WithGluedAnswerWord).
    void setGluedAnswerWord(bool on);
    // Every list reply from now on counts fewer orders than it lists, as a server may: each count
    // of its head ("allcount", "scount", ...) written as `writing` ("0", " 5 ") or, for "less", one
    // less than the server counted; empty: off.
    void setCountsBelowRecords(std::string writing);

    // Request log and checks.
    std::vector<FakeRequest> requests() const;
    // The last request to the path (an empty one when there was none).
    FakeRequest lastRequest(const std::string& path) const;
    int requestCount(const std::string& path) const;
    void clearRequests();
    std::vector<std::string> violations() const;

    void withStore(const std::function<void(FakeStore&)>& fn);

    // Registration used by KVFAKE_ENDPOINTS.
    using Registrar = void (*)(FakeServer&);
    static int addRegistrar(Registrar r);

private:
    void serve(const httplib::Request& req, httplib::Response& res);

    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    FakeStore m_store;
    std::map<std::string, FakeHandler> m_handlers;
    std::map<std::string, FakeHandler> m_folderHandlers;
    std::vector<FakeRequest> m_requests;
    std::vector<std::string> m_violations;
    int m_delayMs = 0;
    int m_forcedStatus = 0;
    int m_drops = 0;
    std::map<std::string, int> m_pathDelays;
    std::map<std::string, bool> m_heldPaths;
    std::map<std::string, int> m_heldPasses;
    std::map<std::string, int> m_heldOnly;
    std::map<std::string, std::pair<std::string, std::set<std::string>>> m_heldValues;
    std::map<std::string, std::pair<std::string, std::set<std::string>>> m_emptyValues;
    std::map<std::string, bool> m_stalledPaths;
    std::map<std::string, size_t> m_stalledFrom;  // the first request (of m_requests) a stall takes
    int m_dropEvery = 0;
    int m_sinceDrop = 0;
    struct LostReplies {
        int count = 0;
        int status = 0;
        bool cut = false;  // cut inside a field instead of lost
        std::string cutField;  // that field; empty: the last one
        std::string cutAfter;  // or just after this marker's occurrence cutOccurrence
        int cutOccurrence = 1;
        std::string body;
    };
    std::map<std::string, LostReplies> m_lostReplies;
    std::map<std::string, int> m_sparedReplies;
    std::map<std::string, std::function<void(FakeStore&)>> m_changesBefore;
    std::map<std::string, int> m_unheard;
    std::map<std::string, FieldOrder> m_fieldOrders;
    std::map<std::string, int> m_reordered;
    bool m_fieldLikeText = false;
    bool m_ownClosingText = false;
    bool m_gluedAnswerWord = false;
    std::string m_countsBelowRecords;
    std::string m_forgedNumber;
    HostileText m_forgedRecordText;
    bool m_reopenedField = false;
    HostileText m_reopenedFieldText;
    std::string m_openedBlockTag;
    HostileText m_openedBlockText;
    std::string m_openedBlockCloser;
    int m_fieldLikeValues = 0;
};

#define KVFAKE_ENDPOINTS(area)                                                                   \
    static void kvfake_register_##area(FakeServer& server);                                      \
    [[maybe_unused]] static const int kvfake_registered_##area = FakeServer::addRegistrar(&kvfake_register_##area); \
    static void kvfake_register_##area(FakeServer& server)
