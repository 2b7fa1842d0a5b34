/*
 * Runs an HTTP server on the loopback address for the tests. serve() takes each request through
 * one fixed path: record it, settle drops, wait out delays and holds, run the path's handler on
 * the store, rewrite the reply as the switches ask, then send, cut or lose it. One mutex guards
 * the store, the switches and the recorded requests; it is held while a handler runs and given up
 * while a request waits. The text functions between take a reply's body and return a changed copy,
 * or the body itself when it does not fit. Registrars must be added before a FakeServer is built,
 * since its constructor runs them.
 */
#include "fake_server/fake_server.h"

#include "fake_server/endpoints_takeout.h"

#include <QByteArrayView>

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <regex>
#include <set>
#include <chrono>
#include <cstdlib>

namespace {

// Connections are served by as many threads as are busy at once, up to a bound: held and
// trickling replies each keep one, and a quick reply is served by a thread already running
// rather than by one of many idle ones woken cold.
class ElasticTaskQueue : public httplib::TaskQueue {
public:
    explicit ElasticTaskQueue(size_t most) : m_most(most) {}
    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(m_mutex);
        // Queued before the comparison, so the new job counts itself: with two idle threads the
        // third waiting job starts a thread. At the bound the job stays queued until a running
        // thread comes back for it.
        m_jobs.push_back(std::move(fn));
        // Each idle thread takes one job, one woken but not yet running included: a job more than
        // they can take gets a thread of its own.
        if (m_jobs.size() > m_idle && m_threads.size() < m_most)
            m_threads.emplace_back([this] { work(); });
        else
            m_wake.notify_one();
    }
    void shutdown() override {
        {
            // The flag changes under the mutex, so a thread that has just found nothing to do
            // cannot miss the wake-up and sleep on.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // Joined without the mutex, which the threads need to finish their loop.
        for (std::thread& t : m_threads) t.join();
    }

private:
    void work() {
        // The lock is held throughout, except while waiting and while a job runs.
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            --m_idle;
            // Woken with an empty queue means stop. Jobs still queued at shutdown are run first,
            // since the check is on the queue and not on m_stop.
            if (m_jobs.empty()) return;
            std::function<void()> fn = std::move(m_jobs.front());
            m_jobs.pop_front();
            // A job may last as long as a held reply does; without the unlock no other job could
            // be queued or started meanwhile.
            lock.unlock();
            fn();
            lock.lock();
        }
    }

    const size_t m_most;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_stop = false;
};

std::vector<FakeServer::Registrar>& registrars() {
    // Built at first use, so a registration made while another file's statics are initialised
    // finds the list ready, whatever the order of the files.
    static std::vector<FakeServer::Registrar> r;
    return r;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes "+" and "%XX" to bytes. A percent sign without two hex digits after it is kept as text:
// "100%" and "%2" come out unchanged.
std::string formDecode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            // Skips the two digits; the loop's own step skips the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits before decoding, so an encoded "&" or "=" stays inside its value. Only the first "="
// parts name from value, a name without one gets an empty value, and "a=1&&b" gives three fields,
// the middle one with an empty name. Repeated names are all kept, in order.
std::vector<std::pair<std::string, std::string>> parseForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    if (body.empty()) return fields;
    size_t pos = 0;
    for (;;) {
        const size_t amp = body.find('&', pos);
        const std::string pair = body.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        const size_t eq = pair.find('=');
        if (eq == std::string::npos)
            fields.emplace_back(formDecode(pair), std::string());
        else
            fields.emplace_back(formDecode(pair.substr(0, eq)), formDecode(pair.substr(eq + 1)));
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return fields;
}

bool validUtf8(const std::string& s) { return QByteArrayView(s.data(), qsizetype(s.size())).isValidUtf8(); }

// httplib hands a handler no socket; a dropped connection is made by finding our end of
// the client's connection among the open descriptors and shutting it down, so the
// client sees the connection closed without a single byte of reply.
void shutdownConnection(int remotePort, int localPort) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        // Leaves the standard streams alone; the folder's "." and ".." read as 0 and go out here
        // too.
        if (fd <= 2) continue;
        sockaddr_in peer{};
        sockaddr_in self{};
        socklen_t len = sizeof peer;
        // Files, listening sockets and the like have no peer and fail here; only IPv4 connections
        // are compared.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0 || peer.sin_family != AF_INET) continue;
        len = sizeof self;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&self), &len) != 0) continue;
        // Both ports must match: when the client runs in this same process, its own end is among
        // the descriptors too, with the two ports swapped. The socket is shut down and not closed,
        // because the descriptor still belongs to httplib.
        if (ntohs(peer.sin_port) == remotePort && ntohs(self.sin_port) == localPort) {
            ::shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    closedir(dir);
}

}  // namespace

bool FakeRequest::has(const std::string& key) const {
    for (const auto& f : fields)
        if (f.first == key) return true;
    return false;
}

// The first field of that name counts. A missing field and an empty one both read as "", so
// callers that must tell them apart ask has().
std::string FakeRequest::field(const std::string& key) const {
    for (const auto& f : fields)
        if (f.first == key) return f.second;
    return std::string();
}

bool FakeRequest::loginMatches(const FakeStore& store) const {
    // Without has(), a store with an empty id would take a request that carries no login for a
    // match in that part.
    return has("ID") && field("ID") == store.id && field("PassWord") == store.password;
}

int FakeServer::addRegistrar(Registrar r) {
    registrars().push_back(r);
    return int(registrars().size());
}

// Keeps the distance between a sample's time and the moment it was written for. With fixedNow
// 11:55 and the store live since 20:00, a fixed 11:20 becomes 19:25. The result can fall on
// another day than `day`: live since 00:10, a fixed 11:05 becomes 23:20 of the day before.
QDateTime SampleTime(const FakeStore& store, const QDate& day, const QTime& fixed, const QTime& fixedNow) {
    const QDateTime at(day, fixed);
    if (!store.live()) return at;
    return store.liveSince.addSecs(QDateTime(QDate::currentDate(), fixedNow).secsTo(at));
}

QDateTime FakeNow(const FakeStore& store) { return QDateTime::currentDateTime().addSecs(store.clockOffsetSecs); }

QDate SampleToday(const std::string& today) {
    // Takes the machine's date, without the store's clock offset that FakeNow adds. A text that is
    // not in this format gives an invalid date.
    return today.empty() ? QDate::currentDate() : QDate::fromString(QString::fromStdString(today), QStringLiteral("yyyy-MM-dd"));
}

int SampleMinutesUntil(const QDateTime& at) {
    // Whole minutes, rounded down: 119 seconds are 1, and a time already past is 0.
    return static_cast<int>(std::max<qint64>(0, QDateTime::currentDateTime().secsTo(at) / 60));
}

std::string SampleDay(const QDateTime& at) { return at.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }
std::string SampleClock(const QDateTime& at) { return at.time().toString(QStringLiteral("HH:mm")).toStdString(); }

FakeServer::FakeServer() {
    // Runs for each server, so every one gets handlers of its own to go with its own store.
    for (Registrar r : registrars()) r(*this);
}

FakeServer::~FakeServer() { stop(); }

bool FakeServer::start(int port) {
    // Makes start() usable as a restart. Store, switches and recorded requests are members and
    // outlive it.
    stop();
    auto http = std::make_unique<httplib::Server>();
    // One handler takes every path and serve() does the routing, so requests to unknown paths are
    // recorded, delayed and dropped like the rest.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
    http->Post(".*", handler);
    http->Get(".*", handler);
    // One request per connection: dropping or holding a connection then concerns a single request,
    // and no thread sits waiting for a second one.
    http->set_keep_alive_max_count(1);
    // The library's own options share the port (SO_REUSEPORT): a second server would listen
    // beside a running one, and half of the client's requests would reach a store it never saw.
    // Only a port left in TIME_WAIT is taken again.
    http->set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // Held and trickling replies each keep a thread: many of them must not stop the rest.
    http->new_task_queue = [] { return new ElasticTaskQueue(48); };
    // Port 0 lets the system choose; either way `bound` is the real port, or not above 0 when
    // binding failed.
    const int bound = port == 0 ? http->bind_to_any_port("127.0.0.1") : (http->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) return false;
    {
        std::lock_guard lock(m_mutex);
        // The stop() above left the flag set; with it still on, each request would be given up in
        // serve() before its handler.
        m_stopping = false;
    }
    m_port = bound;
    m_http = std::move(http);
    // The thread uses the server through a plain pointer, so m_http may be reset only after this
    // thread was joined, as stop() does.
    m_thread = std::thread([srv = m_http.get()] { srv->listen_after_bind(); });
    // stop() only reaches a server that has entered its accept loop; connections made
    // before then wait in the listen queue.
    while (!m_http->is_running()) std::this_thread::yield();
    return true;
}

// The order matters: first the flag and the wake-up, so that delayed, held and trickling requests
// let go of their threads, then the library's stop, then the join, and last the reset. The lock is
// released before the join because those requests need it to wake. Calling it again, or before
// start(), does nothing harmful.
void FakeServer::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_http) m_http->stop();
    if (m_thread.joinable()) m_thread.join();
    m_http.reset();
}

bool FakeServer::running() const { return m_http && m_http->is_running(); }

QString FakeServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:") + QString::number(m_port); }

// A second handler for the same path replaces the first.
void FakeServer::on(const std::string& path, FakeHandler handler) {
    std::lock_guard lock(m_mutex);
    m_handlers[path] = std::move(handler);
}

// The folder is compared as a plain prefix of the path, so it should end with its slash; an exact
// handler from on() goes first.
void FakeServer::onFolder(const std::string& folder, FakeHandler handler) {
    std::lock_guard lock(m_mutex);
    m_folderHandlers[folder] = std::move(handler);
}

void FakeServer::setDelayMs(int ms) {
    std::lock_guard lock(m_mutex);
    m_delayMs = ms;
}

void FakeServer::setForcedStatus(int status) {
    std::lock_guard lock(m_mutex);
    m_forcedStatus = status;
}

// Counts down with each dropped request. A negative count is not counted down and drops them all
// until it is set again.
void FakeServer::dropConnections(int count) {
    std::lock_guard lock(m_mutex);
    m_drops = count;
}

void FakeServer::setPathDelayMs(const std::string& path, int ms) {
    std::lock_guard lock(m_mutex);
    m_pathDelays[path] = ms;
}

// The first passFirst requests go through, the next holdOnly are held, and later ones go through
// again; a negative holdOnly sets no limit. With passFirst 1 and holdOnly 2, the second and third
// request are held. Waking everyone lets those already held go when `hold` is false.
void FakeServer::holdPath(const std::string& path, bool hold, int passFirst, int holdOnly) {
    std::lock_guard lock(m_mutex);
    m_heldPaths[path] = hold;
    m_heldPasses[path] = passFirst;
    m_heldOnly[path] = holdOnly;
    m_wake.notify_all();
}

// The new set replaces the old one. Held requests look again after the wake-up, and those whose
// value is no longer in the set go on.
void FakeServer::holdValues(const std::string& path, const std::string& field, std::set<std::string> values) {
    std::lock_guard lock(m_mutex);
    m_heldValues[path] = {field, std::move(values)};
    m_wake.notify_all();
}

void FakeServer::answerEmpty(const std::string& path, const std::string& field, std::set<std::string> values) {
    std::lock_guard lock(m_mutex);
    m_emptyValues[path] = {field, std::move(values)};
}

void FakeServer::stallReplies(const std::string& path, bool stall) {
    std::lock_guard lock(m_mutex);
    m_stalledPaths[path] = stall;
    // Marks how many requests were recorded by now, so that one that came in before the switch is
    // not stalled.
    if (stall) m_stalledFrom[path] = m_requests.size();
    m_wake.notify_all();
}

void FakeServer::dropEvery(int n) {
    std::lock_guard lock(m_mutex);
    m_dropEvery = n;
    // Counting starts over: after dropEvery(3) the third, sixth and ninth request from now are
    // dropped, and 0 turns it off.
    m_sinceDrop = 0;
}

void FakeServer::loseReplies(const std::string& path, int count, int status, std::string body) {
    std::lock_guard lock(m_mutex);
    // The handler still runs, so the store keeps the change and the client just does not hear of
    // it. Status 0 closes the connection; any other is sent with `body`. A path has one such
    // entry, shared with the two cut functions below, so the last call replaces the earlier ones.
    m_lostReplies[path] = {count, status, false, {}, {}, 1, std::move(body)};
}

void FakeServer::spareReplies(const std::string& path, int count) {
    std::lock_guard lock(m_mutex);
    // Lets that many replies of the path through before loseReplies or a cut begins to count.
    m_sparedReplies[path] = count;
}

void FakeServer::dropUnheard(const std::string& path, int count) {
    std::lock_guard lock(m_mutex);
    // Unlike loseReplies, the request does not reach its handler, so the store stays as it was. A
    // negative count goes on without end.
    m_unheard[path] = count;
}

void FakeServer::cutReplies(const std::string& path, int count, const std::string& field) {
    std::lock_guard lock(m_mutex);
    m_lostReplies[path] = {count, 0, true, field, {}, 1, {}};
}

void FakeServer::cutRepliesAfter(const std::string& path, int count, const std::string& marker, int occurrence) {
    std::lock_guard lock(m_mutex);
    m_lostReplies[path] = {count, 0, true, {}, marker, occurrence, {}};
}

std::string CutAfterMarker(const std::string& body, const std::string& marker, int occurrence) {
    // A negative occurrence means the last one, a positive one counts from the front, and 0 finds
    // nothing.
    size_t at = occurrence < 0 ? body.rfind(marker) : std::string::npos;
    for (size_t from = 0; occurrence > 0; --occurrence, from = at + 1) {
        at = body.find(marker, from);
        if (at == std::string::npos) break;
    }
    // The marker itself stays in. In "a]x b]x" with marker "]x", occurrence 1 leaves "a]x"; asking
    // for a third returns the whole body.
    return at == std::string::npos ? body : body.substr(0, at + marker.size());
}

// Ends the reply in the middle of a value: "num[1234]num" becomes "num[12". It works on QString,
// so a Korean syllable is kept or cut off whole and the rest stays valid UTF-8.
std::string CutInsideLastField(const std::string& body, const std::string& field) {
    const QString text = QString::fromStdString(body);
    if (!field.empty()) {
        const QString name = QString::fromStdString(field);
        const qsizetype open = text.lastIndexOf(name + u'[');
        // The last opening of the name and the first closing after it; a field missing or not
        // closed leaves the body whole.
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']' + name, open);
        if (close < 0) return body;
        const qsizetype valueStart = open + name.size() + 1;
        return text.left(valueStart + (close - valueStart) / 2).toStdString();
    }
    const auto nameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const auto cutValue = [&text](qsizetype valueStart, qsizetype closeAt) {
        return text.left(valueStart + (closeAt - valueStart) / 2).toStdString();
    };
    // The last "]name" whose "name[" comes before it.
    for (qsizetype at = text.lastIndexOf(u']'); at >= 0; at = at > 0 ? text.lastIndexOf(u']', at - 1) : -1) {
        qsizetype end = at + 1;
        while (end < text.size() && nameChar(text.at(end))) ++end;
        const QString name = text.mid(at + 1, end - at - 1);
        // A bracket with no name behind it is text inside a value, so the search moves on towards
        // the front.
        if (name.isEmpty()) continue;
        // The opening must stand before the closing. With glued fields the name read here can be
        // two names in one, such as "numYN"; it has no opening and is passed over.
        const qsizetype open = text.lastIndexOf(name + u'[', at);
        if (open >= 0) return cutValue(open + name.size() + 1, at);
    }
    // Reached when the reply has no bracketed field at all: the same cut is then made in the last
    // closed tag.
    for (qsizetype at = text.lastIndexOf(QStringLiteral("</")); at >= 0;
         at = at > 0 ? text.lastIndexOf(QStringLiteral("</"), at - 1) : -1) {
        const qsizetype end = text.indexOf(u'>', at);
        if (end < 0) continue;
        const QString open = u'<' + text.mid(at + 2, end - at - 2) + u'>';
        const qsizetype from = text.lastIndexOf(open, at);
        if (from >= 0) return cutValue(from + open.size(), at);
    }
    return body;
}

namespace {

struct ReplyItem {
    std::string name;  // the field's name or the block's tag; empty for what stands between
    std::string text;
};

// ASCII only, byte by byte: the bytes of Korean text do not belong to a name, so a name may follow
// such a word directly.
bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the item starting at `at` ends, and its name; npos when it never closes.
size_t itemEnd(const std::string& body, size_t at, std::string& name) {
    if (body[at] == '<' && at + 1 < body.size() && body[at + 1] != '/') {
        const size_t close = body.find('>', at);
        if (close == std::string::npos) return std::string::npos;
        name = body.substr(at + 1, close - at - 1);
        // Tags of the same name can be nested, so openings and closings are counted and the block
        // ends where the depth is back at 0.
        const std::string open = "<" + name + ">", end = "</" + name + ">";
        int depth = 1;
        for (size_t from = close + 1; depth > 0;) {
            const size_t nextOpen = body.find(open, from), nextEnd = body.find(end, from);
            if (nextEnd == std::string::npos) return std::string::npos;
            // npos is the largest value, so with no further opening this is false and the closing
            // is taken.
            if (nextOpen < nextEnd) {
                ++depth;
                from = nextOpen + open.size();
            } else {
                --depth;
                from = nextEnd + end.size();
            }
            if (depth == 0) return from;
        }
    }
    size_t nameEnd = at;
    while (nameEnd < body.size() && isNameByte(body[nameEnd])) ++nameEnd;
    // Returning the start itself tells "no item here" apart from npos, "an item that does not
    // close".
    if (nameEnd == at || nameEnd >= body.size() || body[nameEnd] != '[') return at;  // not an item
    name = body.substr(at, nameEnd - at);
    const std::string end = "]" + name;
    for (size_t from = nameEnd + 1;;) {
        const size_t found = body.find(end, from);
        if (found == std::string::npos) return std::string::npos;
        const size_t after = found + end.size();
        // More name characters make a longer name, unless they open the next field glued on.
        size_t run = after;
        while (run < body.size() && isNameByte(body[run])) ++run;
        // In "num[5]numYN[1]YN" the letters after the closing run up to a bracket, so they open
        // the next field and num ends. In "num[5]number " they end at a blank, so "]number" was
        // text of the value and the search goes on.
        if (run == after || (run < body.size() && body[run] == '[')) return after;
        from = found + 1;
    }
}

}  // namespace

namespace {

// Whether an item (a block, or a field whose name starts here) starts at `at` inside a word.
bool startsItem(const std::string& body, size_t at) {
    if (body[at] == '<') return at + 1 < body.size() && body[at + 1] != '/';
    // Looks at the byte before, so `at` must be above 0; ReorderReply asks from the second byte of
    // a word on.
    if (!isNameByte(body[at]) || isNameByte(body[at - 1])) return false;
    std::string name;
    const size_t end = itemEnd(body, at, name);
    return end != at && end != std::string::npos;
}

bool isBlockItem(const ReplyItem& item) { return item.text[0] == '<'; }

// Items back to front; a run of blocks of one tag (a list's records, an order's menu lines)
// stays a run in its own order, as the vendor's server sends its lists.
void reverseItems(std::vector<ReplyItem>& items) {
    // Each single item is a run of its own: allcount, scount, record 1, record 2 come out as
    // record 1, record 2, scount, allcount.
    std::vector<std::vector<ReplyItem>> runs;
    for (const ReplyItem& item : items) {
        if (!runs.empty() && isBlockItem(item) && isBlockItem(runs.back().back()) && runs.back().back().name == item.name)
            runs.back().push_back(item);
        else
            runs.push_back({item});
    }
    std::reverse(runs.begin(), runs.end());
    items.clear();
    for (const auto& run : runs) items.insert(items.end(), run.begin(), run.end());
}

// A block with the fields inside it in the same order; a block that holds no field (an order's
// menu line, made of tags) stays as it is.
std::string reorderInside(const ReplyItem& block, const FieldOrder& order) {
    const std::string open = "<" + block.name + ">", close = "</" + block.name + ">";
    // Relies on the text being exactly opening tag, content and closing tag, as itemEnd found it.
    const std::string inner = block.text.substr(open.size(), block.text.size() - open.size() - close.size());
    FieldOrder inside = order;
    // Ends the recursion after one level, so blocks inside a block are moved as wholes.
    inside.insideBlocks = false;
    // Blocks first is an order for the outer level; inside a block the fields keep their own.
    if (inside.kind == FieldOrder::Kind::BlocksFirst) inside.kind = FieldOrder::Kind::Own;
    // A field shows itself by a bracket right after a name character.
    bool holdsField = false;
    for (size_t at = inner.find('['); at != std::string::npos && !holdsField; at = inner.find('[', at + 1))
        holdsField = at > 0 && isNameByte(inner[at - 1]);
    return holdsField ? open + ReorderReply(inner, inside) + close : block.text;
}

}  // namespace

// Cuts the reply into slots, words and items, and puts the items back in a new order while each
// word keeps its slot: "성공 a[1]a b[2]b" reversed is "성공 b[2]b a[1]a". A reply with an item that
// does not close comes back as it was.
std::string ReorderReply(const std::string& body, const FieldOrder& order) {
    // With nothing to change the text is returned byte for byte; the rebuilding below would even
    // out the blanks.
    if (order.kind == FieldOrder::Kind::Own && order.dropped.empty() && !order.insideBlocks) return body;
    size_t first = 0, last = body.size();
    while (first < last && isBlank(body[first])) ++first;
    while (last > first && isBlank(body[last - 1])) --last;
    std::vector<ReplyItem> slots;
    for (size_t at = first; at < last;) {
        std::string name;
        const size_t end = itemEnd(body, at, name);
        if (end == std::string::npos || end > last) return body;
        if (end == at) {  // a word between items, up to a blank or the next item glued on
            size_t wordEnd = at + 1;
            while (wordEnd < last && !isBlank(body[wordEnd]) && !startsItem(body, wordEnd)) ++wordEnd;
            slots.push_back({{}, body.substr(at, wordEnd - at)});
            at = wordEnd;
        } else {
            slots.push_back({name, body.substr(at, end - at)});
            at = end;
        }
        while (at < last && isBlank(body[at])) ++at;
    }
    const auto dropped = [&order](const ReplyItem& item) {
        return std::find(order.dropped.begin(), order.dropped.end(), item.name) != order.dropped.end();
    };
    std::vector<ReplyItem> items;
    for (const ReplyItem& item : slots)
        if (!item.name.empty() && !dropped(item)) items.push_back(item);
    switch (order.kind) {
    case FieldOrder::Kind::Own: break;
    case FieldOrder::Kind::Reversed: reverseItems(items); break;
    case FieldOrder::Kind::BlocksFirst: std::stable_partition(items.begin(), items.end(), isBlockItem); break;
    case FieldOrder::Kind::Moved: {
        std::vector<ReplyItem> moved, others;
        for (const ReplyItem& item : items) (item.name == order.moved ? moved : others).push_back(item);
        // A negative position means the end, and one too large is brought down to it. Items a, b,
        // c with c moved to position 1 give a, c, b. If several items bear the name, they move
        // together.
        const size_t place = order.position < 0 ? others.size() : std::min<size_t>(order.position, others.size());
        others.insert(others.begin() + static_cast<std::ptrdiff_t>(place), moved.begin(), moved.end());
        items = std::move(others);
        break;
    }
    }
    if (order.insideBlocks)
        for (ReplyItem& item : items)
            if (isBlockItem(item)) item.text = reorderInside(item, order);
    std::string out = body.substr(0, first);
    // Walks through `items` in step with the slots. It cannot run past the end, since both lists
    // leave out the same dropped items and the reordering keeps their number.
    size_t next = 0;
    bool any = false;
    for (const ReplyItem& slot : slots) {
        if (!slot.name.empty() && dropped(slot)) continue;
        const std::string& text = slot.name.empty() ? slot.text : items[next++].text;
        // One blank goes between the slots, whatever stood there before; glued items are parted.
        out += (any ? " " : "") + text;
        any = true;
    }
    return out + body.substr(last);
}

// The names in `first` come first, in that order, then the rest by the map's own order. A name the
// map does not hold is passed over.
std::vector<FieldView> FieldsInOrder(const std::map<std::string, std::string>& fields, const std::vector<std::string>& first) {
    std::vector<FieldView> out;
    out.reserve(fields.size());
    for (const std::string& name : first)
        if (const auto it = fields.find(name); it != fields.end()) out.emplace_back(it->first, it->second);
    for (const auto& field : fields)
        if (std::find(first.begin(), first.end(), field.first) == first.end()) out.emplace_back(field.first, field.second);
    return out;
}

// Writes one record, heads before fields unless `order` names a head. With heads num and YN and
// the order names, num, the record runs names, num, YN, then the other fields. A field with a
// head's name replaces the head, so the name is not written twice, and names in leftOut are
// skipped at any place.
std::string ListRecordText(const std::vector<std::pair<std::string, std::string>>& heads,
                           const std::map<std::string, std::string>& fields, const std::vector<std::string>& order,
                           bool spaced, const std::vector<std::string>& leftOut) {
    const auto named = [&order](const std::string& name) { return std::find(order.begin(), order.end(), name) != order.end(); };
    const bool headsNamed = std::any_of(heads.begin(), heads.end(), [&](const auto& h) { return named(h.first); });
    // Written straight into the record: a list of thousands builds every record at each request,
    // and the benchmarks' figures are the program's, not this stand-in's.
    std::string out;
    size_t size = 0;
    // Each item takes its name twice, its value, two brackets and perhaps a blank, hence the 3.
    for (const auto& [name, value] : heads) size += 2 * name.size() + value.size() + 3;
    for (const auto& [name, value] : fields) size += 2 * name.size() + value.size() + 3;
    out.reserve(size);
    const auto add = [&](const std::string& name, const std::string& value) {
        if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) return;
        if (spaced && !out.empty()) out += ' ';
        out.append(name).append(1, '[').append(value).append(1, ']').append(name);
    };
    const auto headValue = [&heads](const std::string& name) -> const std::string* {
        for (const auto& h : heads)
            if (h.first == name) return &h.second;
        return nullptr;
    };
    if (!headsNamed) {
        for (const auto& [name, value] : heads)
            if (!fields.count(name)) add(name, value);
        for (const auto& [name, value] : FieldsInOrder(fields, order)) add(name, value);
    } else {
        // A name found in neither list is skipped; when both hold it, the field's value is
        // written.
        for (const std::string& name : order) {
            if (const auto f = fields.find(name); f != fields.end())
                add(name, f->second);
            else if (const std::string* h = headValue(name))
                add(name, *h);
        }
        for (const auto& [name, value] : heads)
            if (!named(name) && !fields.count(name)) add(name, value);
        for (const auto& [name, value] : fields)
            if (!named(name)) add(name, value);
    }
    return out;
}

// Text a person typed, by field name. The switches that add text to values use this list to choose
// their targets, so a name added here changes what they do in every reply that has it.
const std::vector<std::string> kFreeTextFields = {
    "memo",       "requestname", "name",        "names",       "requestoz",   "address",     "addressPlus", "title",       "titles",
    "content",    "contents",    "toname",      "storename",   "infotext1",   "infotext2",   "customtitletxt",
    "buyerbankt", "pay_customtitle", "couponname", "giftText", "reason",      "MSG",         "msgText",
    "message",    "msg",         "toptext",     "bottomtext",  "SettingText", "smskakaoSettingText"};

namespace {

// The elements of an order's menu text that hold names staff or customers typed.
const char* const kMenuTextElements[] = {"mnuname", "submenu", "field"};

bool isFreeText(const std::string& name) {
    return std::find(kFreeTextFields.begin(), kFreeTextFields.end(), name) != kFreeTextFields.end();
}

// The fields of a clean body in order, with where each value starts and ends, and the block tags
// outside their values.
struct BodyField {
    std::string name;
    // valueStart is the first byte of the value and valueEnd its closing bracket, so equal places
    // mean an empty value.
    size_t valueStart, valueEnd;
    size_t level = 0;  // the block it stands in (BodyLevel), 0 the reply's head
};
struct BodyLevel {
    std::string tag;  // empty for the head
};
// Steps into blocks instead of over them, so the fields of the records are found too. False means
// that a field does not close; the callers then leave the reply alone. The places are offsets into
// this very body and are wrong once something is inserted before them.
bool readBody(const std::string& body, std::vector<BodyField>& fields, std::set<std::string>& tags,
              std::vector<BodyLevel>* levels = nullptr) {
    size_t lastEnd = std::string::npos;  // a field glued to the one before starts there
    // The blocks open at this point, innermost last, with the head at the bottom. Without `levels`
    // nothing is pushed and each field gets level 0.
    std::vector<size_t> open{0};
    if (levels) levels->assign(1, {});
    for (size_t at = 0; at < body.size();) {
        if (body[at] == '<') {
            const size_t close = body.find('>', at);
            if (close != std::string::npos) {
                const bool end = at + 1 < body.size() && body[at + 1] == '/';
                const std::string tag = body.substr(at + (end ? 2 : 1), close - at - (end ? 2 : 1));
                // Anything else in angle brackets is taken for text and passed one byte at a time.
                if (!tag.empty() && std::all_of(tag.begin(), tag.end(), isNameByte)) {
                    tags.insert(tag);
                    // Closes the innermost block without comparing names; the head is not popped.
                    if (levels && end && open.size() > 1) open.pop_back();
                    if (levels && !end) {
                        open.push_back(levels->size());
                        levels->push_back({tag});
                    }
                    at = close + 1;
                    continue;
                }
            }
            ++at;
            continue;
        }
        // A name may start at the beginning of a word or right where the last field ended;
        // otherwise the tail of a longer name would be read as a field.
        if (!isNameByte(body[at]) || (at > 0 && at != lastEnd && isNameByte(body[at - 1]))) {
            ++at;
            continue;
        }
        std::string name;
        const size_t end = itemEnd(body, at, name);
        if (end == std::string::npos) return false;
        if (end == at) {
            ++at;
            continue;
        }
        // In "num[15]num" the value starts at 4, the item ends at 10, and 10 - 3 - 1 puts the
        // value's end at 6.
        fields.push_back({name, at + name.size() + 1, end - name.size() - 1, open.back()});
        // Goes past the whole field, so the tags inside a menu value are not collected as the
        // reply's tags.
        at = lastEnd = end;
    }
    return true;
}

std::string fieldLikeText(const std::vector<BodyField>& fields, const std::set<std::string>& tags,
                          const std::set<std::string>& around) {
    // Only what a reader must take as plain text: openings without their closing, and ordinary
    // brackets. A value that holds a closing marker of the reply's fields or a tag of its
    // records was typed to end itself: those are WithOwnClosingText's and the hostile switches'.
    std::string out = " " + kFieldLikeOpen;
    std::set<std::string> written;
    for (const BodyField& f : fields) {
        // Leaves out the field the text is typed into and writes each other name once, however
        // many records repeat it.
        if (around.count(f.name) || !written.insert(f.name).second) continue;
        out += f.name + "[x ";
    }
    // Written as an empty element, which equals neither the opening nor the closing of the
    // record's tag.
    for (const std::string& tag : tags) out += "<" + tag + "/> ";
    return out + "num[666 [문앞] a]b 카드] 홍길동] [101동] " + kFieldLikeClose;
}

}  // namespace

std::string WithFieldLikeText(const std::string& body, int* values) {
    std::vector<BodyField> fields;
    std::set<std::string> tags;
    if (!readBody(body, fields, tags)) return body;
    // Insertions from the back, so the places found stay where they are.
    std::vector<std::pair<size_t, std::string>> inserts;
    // The names in an order's menu stand inside elements of the menu's value, so there the text
    // goes before the element's closing tag and not at the end of the field.
    for (const BodyField& f : fields) {
        // An empty value stays empty: only text typed gets more.
        if (isFreeText(f.name) && f.valueEnd > f.valueStart) inserts.emplace_back(f.valueEnd, fieldLikeText(fields, tags, {f.name}));
        if (f.name != "menu") continue;
        for (const char* element : kMenuTextElements) {
            // The comparison with the opening tag right before the closing one leaves empty
            // elements empty, by the same rule as for the fields.
            const std::string close = std::string("</") + element + ">";
            const std::string open = std::string("<") + element + ">";
            for (size_t at = body.find(close, f.valueStart); at != std::string::npos && at < f.valueEnd;
                 at = body.find(close, at + 1))
                if (body.compare(at - open.size(), open.size(), open) != 0)
                    inserts.emplace_back(at, fieldLikeText(fields, {}, {"menu"}));
        }
    }
    std::sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string out = body;
    for (const auto& [at, text] : inserts) out.insert(at, text);
    // Added to the caller's number, not set, so that a running total over many replies is
    // possible.
    if (values) *values += int(inserts.size());
    return out;
}

// Makes each typed value end itself: after its text come its own closing marker, a copy of each
// field with a forged value and, for each tag, the end of a record and the start of another. The
// field's real closing stays behind, now without an opening.
std::string WithOwnClosingText(const std::string& body, int* values) {
    std::vector<BodyField> fields;
    std::set<std::string> tags;
    if (!readBody(body, fields, tags)) return body;
    std::string forged;
    std::set<std::string> written;
    for (const BodyField& f : fields) {
        if (!written.insert(f.name).second) continue;
        // The menu gets a forged menu line in its usual form, since a reader would not take plain
        // text there for a menu.
        const std::string value = f.name == "menu" ? FakeOrderMenu({{kForgedMenuName, 9, 77077, {}}}) : kForgedValue;
        forged += " " + f.name + "[" + value + "]" + f.name;
    }
    // Added even when the reply has no records, so that the list's record tag is among the forged
    // ones.
    tags.insert("menurzzs");
    for (const std::string& tag : tags) forged += " </" + tag + "><" + tag + "> num[" + kForgedValue + "]num";
    std::vector<std::pair<size_t, std::string>> inserts;
    for (const BodyField& f : fields)
        if (isFreeText(f.name) && f.valueEnd > f.valueStart) inserts.emplace_back(f.valueEnd, "]" + f.name + forged + " ");
    std::sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string out = body;
    for (const auto& [at, text] : inserts) out.insert(at, text);
    if (values) *values += int(inserts.size());
    return out;
}

namespace {

// The fields of the level that holds the typed value, and which of them is that value; false
// when the body holds no value to type into.
bool hostileLevel(const std::string& body, const HostileText& text, std::vector<BodyField>& level, size_t& typed,
                  std::string& tag) {
    std::vector<BodyField> fields;
    std::set<std::string> tags;
    std::vector<BodyLevel> levels;
    if (!readBody(body, fields, tags, &levels)) return false;
    const auto valueOf = [&body](const BodyField& f) { return body.substr(f.valueStart, f.valueEnd - f.valueStart); };
    // Levels are tried in the order they open, the head first, and the first that fits is taken.
    // `level`, `typed` and `tag` hold a result only when true is returned.
    for (size_t l = 0; l < levels.size(); ++l) {
        level.clear();
        for (const BodyField& f : fields)
            if (f.level == l) level.push_back(f);
        // With a record asked for, only the level whose own num has that value counts.
        if (!text.inRecord.empty() &&
            std::none_of(level.begin(), level.end(), [&](const BodyField& f) { return f.name == "num" && valueOf(f) == text.inRecord; }))
            continue;
        for (typed = 0; typed < level.size(); ++typed) {
            const BodyField& f = level[typed];
            // The first field that is not empty: the one the test named, or else any free text
            // field.
            if ((text.field.empty() ? isFreeText(f.name) : f.name == text.field) && f.valueEnd > f.valueStart) break;
        }
        if (typed == level.size()) continue;
        // The head has no tag of its own, so the list's record tag is used there.
        tag = levels[l].tag.empty() ? "menurzzs" : levels[l].tag;
        return true;
    }
    return false;
}

std::string forgedMenu() { return FakeOrderMenu({{kForgedMenuName, 9, 77077, {}}}); }

// The typed field: the value the test gave (by name, else "*" for any but the menu and the
// number), else the forged line for the menu, else `otherwise`.
std::string typedField(const HostileText& text, const std::string& name, const std::string& otherwise) {
    auto given = text.values.find(name);
    // "*" stands for the fields without a value of their own, but not for menu and num: a general
    // text there would spoil the forged menu and the number.
    if (given == text.values.end() && name != "menu" && name != "num") given = text.values.find("*");
    const std::string value = given != text.values.end() ? given->second : name == "menu" ? forgedMenu() : otherwise;
    return " " + name + "[" + value + "]" + name;
}

}  // namespace

// Lets one typed value close its record and begin others. With a record of num 5, memo "hi" and x
// 1, and the forged number 7, the reader finds that record whole and then a second of num 7, memo
// "hi" and x 1. The real end of the first record serves as the end of the last forged one.
std::string WithForgedRecordText(const std::string& body, const std::string& forgedNumber, const HostileText& text,
                                 int* values) {
    std::vector<BodyField> level;
    size_t typed = 0;
    std::string tag;
    // An empty number means the switch is off; serve() calls this for each reply.
    if (forgedNumber.empty() || !hostileLevel(body, text, level, typed, tag)) return body;
    std::vector<std::string> numbers;
    // Splits at commas: "601,602" makes two records. At the last part `comma` is the length, so
    // `from` goes past it and the loop ends.
    for (size_t from = 0; from <= forgedNumber.size();) {
        const size_t comma = std::min(forgedNumber.find(',', from), forgedNumber.size());
        numbers.push_back(forgedNumber.substr(from, comma - from));
        from = comma + 1;
    }
    // The forged record repeats the real values and differs in its number, unless the test gave
    // values of its own.
    const auto own = [&](const BodyField& f, const std::string& number) {
        return f.name == "num" ? number : body.substr(f.valueStart, f.valueEnd - f.valueStart);
    };
    const BodyField& value = level[typed];
    const std::string valueText = body.substr(value.valueStart, value.valueEnd - value.valueStart);
    std::string out = "]" + value.name;
    // The fields after the typed one are written out here, because the real ones will end up in
    // the last forged record.
    for (size_t i = typed + 1; i < level.size(); ++i) out += typedField(text, level[i].name, own(level[i], numbers[0]));
    for (size_t n = 0; n < numbers.size(); ++n) {
        out += " </" + tag + "><" + tag + ">";
        for (size_t i = 0; i < typed; ++i) out += typedField(text, level[i].name, own(level[i], numbers[n]));
        out += " " + value.name + "[" + valueText;
        // The last record stops inside the typed value: the closing bracket and the fields that
        // follow in the body complete it.
        if (n + 1 == numbers.size()) break;
        // A whole record of its own before the next (a number standing after the value is the
        // next one's: the first stood in the customer's own record).
        out += "]" + value.name;
        for (size_t i = typed + 1; i < level.size(); ++i)
            out += typedField(text, level[i].name, own(level[i], numbers[n + 1]));
    }
    if (values) ++*values;
    return body.substr(0, value.valueEnd) + out + body.substr(value.valueEnd);
}

// Closes the typed value, writes the following fields with forged values and leaves the last one
// open, so the real ones fall into its value. With memo "hi", a 1 and b 2, a reader that takes
// first matches gets a forged a, and a b whose value starts with "]memo a[1]a".
std::string WithReopenedFieldText(const std::string& body, const HostileText& text, int* values) {
    std::vector<BodyField> level;
    size_t typed = 0;
    std::string tag;
    // Needs a field after the typed one; without it there is nothing to leave open.
    if (!hostileLevel(body, text, level, typed, tag) || typed + 1 == level.size()) return body;
    const BodyField& value = level[typed];
    std::string out = "]" + value.name;
    for (size_t i = typed + 1; i + 1 < level.size(); ++i) out += typedField(text, level[i].name, kForgedValue);
    const std::string& last = level.back().name;
    const auto given = text.values.find(last);
    // The last field takes a value given under its own name, else the forged menu or nothing; "*"
    // does not apply here.
    out += " " + last + "[" + (given != text.values.end() ? given->second : last == "menu" ? forgedMenu() : std::string());
    if (values) ++*values;
    return body.substr(0, value.valueEnd) + out + body.substr(value.valueEnd);
}

// Closes the typed value, forges the fields after it and opens a block in which the typed field
// starts again, so the real fields stand inside that block. If a later field is named `closer`,
// its value ends the block; otherwise the block stays open.
std::string WithOpenedBlockText(const std::string& body, const std::string& tag, const HostileText& text,
                                const std::string& closer, int* values) {
    std::vector<BodyField> level;
    size_t typed = 0;
    std::string recordTag;
    if (tag.empty() || !hostileLevel(body, text, level, typed, recordTag)) return body;
    const BodyField& value = level[typed];
    const BodyField* closing = nullptr;
    std::string out = "]" + value.name;
    for (size_t i = typed + 1; i < level.size(); ++i) {
        if (level[i].name == closer && !closing) {
            // The first field of that name is not forged, since its real value is the one that
            // carries the block's end.
            closing = &level[i];
            continue;
        }
        out += typedField(text, level[i].name, kForgedValue);
    }
    out += " <" + tag + "> " + value.name + "[";
    std::string result = body;
    // Inserted before the other text because it stands further back: the earlier place is not
    // moved by it.
    if (closing) result.insert(closing->valueEnd, "]" + closer + " </" + tag + "> " + closer + "[");
    result.insert(value.valueEnd, out);
    if (values) ++*values;
    return result;
}

void FakeServer::setOpenedBlockText(std::string tag, HostileText text, std::string closer) {
    std::lock_guard lock(m_mutex);
    m_openedBlockTag = std::move(tag);
    m_openedBlockText = std::move(text);
    m_openedBlockCloser = std::move(closer);
}

void FakeServer::setForgedRecordText(std::string forgedNumber, HostileText text) {
    std::lock_guard lock(m_mutex);
    m_forgedNumber = std::move(forgedNumber);
    m_forgedRecordText = std::move(text);
}

void FakeServer::setReopenedFieldText(bool on, HostileText text) {
    std::lock_guard lock(m_mutex);
    m_reopenedField = on;
    m_reopenedFieldText = std::move(text);
}

// "성공 num[5]num" becomes "성공num[5]num". It applies when the reply starts with that word, blanks
// follow and a name character comes after them; other replies are returned as they are.
std::string WithGluedAnswerWord(const std::string& body) {
    const std::string word = "성공";
    if (body.compare(0, word.size(), word) != 0) return body;
    size_t after = word.size();
    while (after < body.size() && isBlank(body[after])) ++after;
    if (after == word.size() || after == body.size() || !isNameByte(body[after])) return body;
    return word + body.substr(after);
}

void FakeServer::setOwnClosingText(bool on) {
    std::lock_guard lock(m_mutex);
    m_ownClosingText = on;
}

void FakeServer::setGluedAnswerWord(bool on) {
    std::lock_guard lock(m_mutex);
    m_gluedAnswerWord = on;
}

void FakeServer::setCountsBelowRecords(std::string writing) {
    std::lock_guard lock(m_mutex);
    m_countsBelowRecords = std::move(writing);
}

namespace {
// The counts of a list's head, before its first record, written as `writing` says
// (FakeServer::setCountsBelowRecords).
std::string withCountsBelowRecords(const std::string& body, const std::string& writing) {
    const size_t records = body.find("<menurzzs>");
    if (records == std::string::npos) return body;
    // The group takes a name ending in "count" or "counts", and \1 asks for the same name behind
    // the bracket. So "allcount" and "nscounts" match while "fcount2" does not. Static, because
    // compiling a regex for each reply would be slow.
    static const std::regex count("([A-Za-z]*counts?)\\[([0-9]+)\\]\\1");
    std::string head;
    // Only the head is searched, so a record's own checkcount keeps its value. The iterator refers
    // to this string, which must live as long as the loop.
    const std::string before = body.substr(0, records);
    auto at = before.cbegin();
    for (std::sregex_iterator m(before.cbegin(), before.cend(), count), end; m != end; ++m) {
        head.append(at, before.cbegin() + m->position());
        // "less" takes 1 off and stops at 0; any other writing replaces the number as it is.
        const std::string value = writing == "less" ? std::to_string(std::max(0, std::stoi((*m)[2]) - 1)) : writing;
        head += (*m)[1].str() + "[" + value + "]" + (*m)[1].str();
        at = before.cbegin() + m->position() + m->length();
    }
    head.append(at, before.cend());
    return head + body.substr(records);
}
}  // namespace

void FakeServer::setFieldLikeText(bool on) {
    std::lock_guard lock(m_mutex);
    m_fieldLikeText = on;
}

int FakeServer::fieldLikeValues() const {
    std::lock_guard lock(m_mutex);
    // One total for all the switches that put text into values, since serve() passes them the same
    // counter.
    return m_fieldLikeValues;
}

void FakeServer::setFieldOrder(const std::string& path, FieldOrder order) {
    std::lock_guard lock(m_mutex);
    m_fieldOrders[path] = std::move(order);
}

int FakeServer::reorderedReplies(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_reordered.find(path);
    // Counts replies whose text really changed; a reply that already had the order asked for is
    // not among them.
    return found == m_reordered.end() ? 0 : found->second;
}

std::vector<FakeRequest> FakeServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

FakeRequest FakeServer::lastRequest(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    // Searched from the back, so the latest request wins; with none, an empty request is returned.
    for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it)
        if (it->path == path) return *it;
    return {};
}

int FakeServer::requestCount(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto& r : m_requests)
        if (r.path == path) ++n;
    return n;
}

void FakeServer::clearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
    m_violations.clear();
}

std::vector<std::string> FakeServer::violations() const {
    std::lock_guard lock(m_mutex);
    return m_violations;
}

void FakeServer::changeBeforeNext(const std::string& path, std::function<void(FakeStore&)> change) {
    std::lock_guard lock(m_mutex);
    // Kept for one request: serve() removes it when it runs. A second call before that replaces
    // the first.
    m_changesBefore[path] = std::move(change);
}

void FakeServer::withStore(const std::function<void(FakeStore&)>& fn) {
    std::lock_guard lock(m_mutex);
    // Runs with the mutex held, so no request sees the store half changed. The function must not
    // call methods of this server that lock, or it would wait for itself.
    fn(m_store);
}

void FakeServer::serve(const httplib::Request& req, httplib::Response& res) {
    FakeRequest r;
    r.method = req.method;
    r.path = req.path;
    r.rawBody = req.body;
    r.contentType = req.get_header_value("Content-Type");
    r.userAgent = req.get_header_value("User-Agent");
    r.host = req.get_header_value("Host");
    // Fields come from the body alone; a query string is not read into them.
    r.fields = parseForm(req.body);
    r.contentLength = req.get_header_value("Content-Length");
    for (const auto& [name, file] : req.files) r.files.push_back({name, file.filename, file.content_type, file.content});

    // Held from here through the handler and the rewriting, apart from the waits in between.
    std::unique_lock lock(m_mutex);
    if (!validUtf8(r.rawBody)) m_violations.push_back(r.path + ": body is not UTF-8");
    for (const auto& [key, value] : r.fields)
        if (!validUtf8(value)) m_violations.push_back(r.path + ": field " + key + " is not UTF-8");
    // Recorded before any waiting or dropping, so a test can see that a request has arrived while
    // its reply is still held.
    m_requests.push_back(r);
    if (const auto change = m_changesBefore.find(r.path); change != m_changesBefore.end()) {
        // Moved out and erased before it runs, so it happens once and the iterator is not used
        // afterwards.
        const std::function<void(FakeStore&)> made = std::move(change->second);
        m_changesBefore.erase(change);
        if (made) made(m_store);
    }
    // This request was just added, so the first one after stallReplies already makes the size
    // greater than the mark.
    const bool stalled = m_stalledPaths[r.path] && m_requests.size() > m_stalledFrom[r.path];
    // Whether a request is dropped is settled as it arrives: one still waiting out a delay or a
    // hold when the test goes on must not take the drop the test meant for the next request, as
    // it would whenever a busy machine makes the test slower than the delay.
    bool unheard = false;
    if (const auto it = m_unheard.find(r.path); it != m_unheard.end() && it->second != 0) {
        if (it->second > 0) --it->second;
        unheard = true;
    }
    bool dropped = false;
    if (!unheard) {
        // The count goes up only while dropEvery is on, and requests taken by dropUnheard are not
        // counted. With 3, the remainder is 0 at the third and the sixth.
        const bool dropThisOne = m_dropEvery > 0 && ++m_sinceDrop % m_dropEvery == 0;
        dropped = m_drops != 0 || dropThisOne;
        if (m_drops > 0) --m_drops;
    }

    int delayMs = m_delayMs;
    // The longer of the two delays counts; they are not added.
    if (const auto it = m_pathDelays.find(r.path); it != m_pathDelays.end()) delayMs = std::max(delayMs, it->second);
    if (delayMs > 0) {
        // The lock is given up while waiting: other requests are answered meanwhile.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        m_wake.wait_until(lock, until, [this] { return m_stopping; });
        // The server is stopping, so nothing more is done: the handler does not run and the store
        // stays as it is.
        if (m_stopping) return;
    }
    // Passes are used up first; only then does the limit of held requests begin to count down.
    const bool passes = m_heldPaths[r.path] && m_heldPasses[r.path] > 0;
    if (passes) --m_heldPasses[r.path];
    bool holds = m_heldPaths[r.path] && !passes;
    // The lookup makes a 0 for a path without a hold, which has no effect because `holds` is false
    // then.
    if (int& only = m_heldOnly[r.path]; holds && only >= 0) {
        holds = only > 0;
        if (holds) --only;
    }
    if (holds) m_wake.wait(lock, [this, &r] { return m_stopping || !m_heldPaths[r.path]; });
    // Evaluated again at each wake-up, because holdValues may have replaced the set in the
    // meantime.
    const auto heldValue = [this, &r] {
        const auto it = m_heldValues.find(r.path);
        return it != m_heldValues.end() && it->second.second.count(r.field(it->second.first)) > 0;
    };
    if (heldValue()) m_wake.wait(lock, [this, &heldValue] { return m_stopping || !heldValue(); });
    if (m_stopping) return;
    // Carried out only now, after delay and hold, so the connection closes when the reply would
    // have come. The handler has not run.
    if (unheard || dropped) {
        shutdownConnection(req.remote_port, req.local_port);
        return;
    }
    if (m_forcedStatus != 0) {
        res.status = m_forcedStatus;
        res.set_content("", "text/html; charset=UTF-8");
        return;
    }
    const FakeHandler* handler = nullptr;
    if (const auto it = m_handlers.find(r.path); it != m_handlers.end()) {
        handler = &it->second;
    } else {
        // The loop does not stop at the first match: of several folders that fit, the last one
        // visited serves the path.
        for (const auto& [folder, folderHandler] : m_folderHandlers) {
            if (r.path.compare(0, folder.size(), folder) == 0) handler = &folderHandler;
        }
    }
    if (!handler) {
        res.status = 404;
        res.set_content("Not Found", "text/html; charset=UTF-8");
        return;
    }
    // The mutex is held, so handlers run one at a time and can use the store without a lock of
    // their own. For the same reason a handler must not call this server's locking methods.
    FakeResponse out = (*handler)(r, m_store);
    if (!m_countsBelowRecords.empty()) out.body = withCountsBelowRecords(out.body, m_countsBelowRecords);
    // Comes before the switches that add text: reordering needs fields that close properly, and
    // those switches leave values that no longer do.
    if (const auto order = m_fieldOrders.find(r.path); order != m_fieldOrders.end()) {
        std::string reordered = ReorderReply(out.body, order->second);
        if (reordered != out.body) ++m_reordered[r.path];
        out.body = std::move(reordered);
    }
    if (m_fieldLikeText) out.body = WithFieldLikeText(out.body, &m_fieldLikeValues);
    if (m_ownClosingText) out.body = WithOwnClosingText(out.body, &m_fieldLikeValues);
    out.body = WithForgedRecordText(out.body, m_forgedNumber, m_forgedRecordText, &m_fieldLikeValues);
    if (m_reopenedField) out.body = WithReopenedFieldText(out.body, m_reopenedFieldText, &m_fieldLikeValues);
    out.body = WithOpenedBlockText(out.body, m_openedBlockTag, m_openedBlockText, m_openedBlockCloser, &m_fieldLikeValues);
    // The last change, as it just takes the blank after the answer word away and leaves the fields
    // as they are.
    if (m_gluedAnswerWord) out.body = WithGluedAnswerWord(out.body);
    // Used up by each reply that gets here, even when no loss is set for the path.
    const bool spared = m_sparedReplies[r.path] > 0;
    if (spared) --m_sparedReplies[r.path];
    // The handler has run, so its change stands although the client gets an empty body with status
    // 200. This comes before the lost replies and does not use up their count.
    if (const auto empty = m_emptyValues.find(r.path); empty != m_emptyValues.end() && empty->second.second.count(r.field(empty->second.first))) {
        res.status = 200;
        res.set_content(std::string(), "text/html; charset=UTF-8");
        return;
    }
    if (const auto lost = m_lostReplies.find(r.path); !spared && lost != m_lostReplies.end() && lost->second.count != 0) {
        // A negative count is left alone and so lasts until it is set again.
        if (lost->second.count > 0) --lost->second.count;
        if (lost->second.cut) {
            // A cut reply goes on to the normal sending below with the status of the handler, as a
            // shorter but complete HTTP reply.
            out.body = lost->second.cutAfter.empty()
                           ? CutInsideLastField(out.body, lost->second.cutField)
                           : CutAfterMarker(out.body, lost->second.cutAfter, lost->second.cutOccurrence);
        } else {
            if (lost->second.status == 0) {
                // The store has already changed at this point; the client cannot tell this from a
                // request that did not arrive.
                shutdownConnection(req.remote_port, req.local_port);
                return;
            }
            res.status = lost->second.status;
            res.set_content(lost->second.body, "text/html; charset=UTF-8");
            return;
        }
    }
    res.status = out.status;
    // Chunked replies announce no length. They are sent without the stall and hold handling
    // further down, so chunkSize wins when several are set.
    if (out.chunkSize > 0) {
        res.set_chunked_content_provider(out.contentType, [body = out.body, step = out.chunkSize](
                                                              size_t offset, httplib::DataSink& sink) {
            // 2500 bytes with a step of 1000 go out as 1000, 1000 and 500; the next call finds
            // nothing left and ends the reply.
            if (offset < body.size())
                sink.write(body.data() + offset, std::min(step, body.size() - offset));
            else
                sink.done();
            return true;
        });
        return;
    }
    if (stalled && !out.body.empty()) {
        // Runs after this handler returned, so the server's lock is free between the bytes.
        res.set_content_provider(out.body.size(), out.contentType.c_str(),
                                 [this, path = r.path, body = out.body](size_t offset, size_t, httplib::DataSink& sink) {
                                     std::unique_lock stall(m_mutex);
                                     const auto ended = [&] { return m_stopping || !m_stalledPaths[path]; };
                                     // The first byte goes at once, each further one after a
                                     // second, or sooner when the stall or the server ends.
                                     if (offset > 0) m_wake.wait_for(stall, std::chrono::seconds(1), ended);
                                     // The last byte waits for the stall's end: the reply is never whole before.
                                     if (offset + 1 >= body.size()) m_wake.wait(stall, ended);
                                     if (m_stopping) return false;
                                     // Once the stall is over, all that remains is sent in one
                                     // piece.
                                     const size_t n = m_stalledPaths[path] ? 1 : body.size() - offset;
                                     // Writing to a slow client can block; with the mutex held,
                                     // that would stop every other request.
                                     stall.unlock();
                                     return sink.is_writable() && sink.write(body.data() + offset, n);
                                 });
        return;
    }
    // A negative holdAfterBytes is the ordinary case of a reply sent whole.
    if (out.holdAfterBytes < 0) {
        // Moved, not copied: the analysis replies run to tens of megabytes.
        res.body = std::move(out.body);
        res.set_header("Content-Type", out.contentType);
        return;
    }
    // Runs after this handler returned, so the server's lock is free while it holds.
    const std::string head = out.body.substr(0, size_t(out.holdAfterBytes));
    const int trickleMs = out.trickleMs;
    res.set_content_provider(out.body.size(), out.contentType.c_str(),
                             [this, head, trickleMs, body = out.body](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The provider is called again with the new offset until the
                                 // whole length is sent, so this also finishes a head that was
                                 // sent in parts.
                                 if (offset < head.size()) return sink.write(head.data() + offset, head.size() - offset);
                                 std::unique_lock hold(m_mutex);
                                 // With a trickle the rest follows one byte per interval instead
                                 // of stopping after the head.
                                 if (trickleMs > 0 && offset < body.size()) {
                                     if (m_wake.wait_for(hold, std::chrono::milliseconds(trickleMs), [this] { return m_stopping; }))
                                         return false;
                                     hold.unlock();
                                     return sink.is_writable() && sink.write(body.data() + offset, 1);
                                 }
                                 // Nothing more is sent: the thread stays here until stop(), and
                                 // false then makes the library give up the connection.
                                 m_wake.wait(hold, [this] { return m_stopping; });
                                 return false;
                             });
}
