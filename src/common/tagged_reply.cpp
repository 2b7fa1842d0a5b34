#include "common/tagged_reply.h"

#include "common/error_line.h"
#include "common/log.h"
#include "common/settings_store.h"

#include <QHash>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

bool IsFieldNameChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
    // Some fields have Korean names ("번호").
    return c.isLetterOrNumber();
}

namespace {

inline bool isTagChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// IsFieldNameChar where the walk needs it, the common case without a call.
inline bool nameChar(QChar c) { return c.unicode() < 0x80 ? isTagChar(c) : c.isLetterOrNumber(); }

// Longer names in angle brackets are no block tags of the replies.
constexpr qsizetype kLongestTag = 64;

// The reading of a text that may come in pieces: the same tokens whether the text is whole or
// arrives a piece at a time. Positions are counted from the whole text's start; `base` is where
// the piece at hand starts in it. A sink hears each field and each block's opening and end:
//   field(nameStart, nameEnd, valueEnd, closed, end), open(tagStart, nameStart, nameEnd, valueStart),
//   close(valueEnd, end, closed); and answers stop() to end the reading early.
class Walker {
public:
    // Reads what the piece holds; stops where a token runs past it (unless atEnd).
    template <class Sink>
    void run(QStringView piece, qsizetype base, bool atEnd, Sink& sink);
    // Where the first character still needed starts (text before it may go).
    qsizetype neededFrom(QStringView piece, qsizetype base) const;

private:
    enum { kNone = -1, kMore = -2 };
    qsizetype findClosing(QStringView piece, qsizetype base, bool atEnd);
    template <class Sink>
    void closeAll(qsizetype at, Sink& sink);

    // A block's tag, held without an allocation of its own: a list opens thousands.
    struct OpenTag {
        char16_t name[kLongestTag + 1];
        qsizetype size;
        QStringView view() const { return QStringView(name, size); }
    };
    QVarLengthArray<OpenTag, 4> m_tags;  // the blocks open, outermost first
    qsizetype m_pos = 0;          // where the search for the next token goes on
    qsizetype m_tokenEnd = 0;     // where the last token ended: a name cannot start before it
    bool m_inField = false;       // a field whose closing marker is still looked for
    qsizetype m_nameStart = 0, m_nameEnd = 0, m_searchFrom = 0;
    // Per name: from where on no closing marker of it stands in the text. The walk goes forward
    // only, so a name that never closes is searched for once, not once per opening.
    QHash<QString, qsizetype> m_noClosingFrom;
    bool m_done = false;
};

qsizetype Walker::findClosing(QStringView piece, qsizetype base, bool atEnd) {
    const qsizetype end = base + piece.size();
    const QStringView name = piece.sliced(m_nameStart - base, m_nameEnd - m_nameStart);
    const qsizetype from = m_searchFrom;
    if (atEnd && !m_noClosingFrom.isEmpty()) {
        const auto none = m_noClosingFrom.constFind(name.toString());
        if (none != m_noClosingFrom.constEnd() && *none <= from) return kNone;
    }
    for (qsizetype at = piece.indexOf(u']', from - base); at >= 0; at = piece.indexOf(u']', at + 1)) {
        const QStringView rest = piece.sliced(at + 1);
        if (!rest.startsWith(name)) {
            // A marker cut by the piece's end: looked at again with the next piece.
            if (!atEnd && name.startsWith(rest)) {
                m_searchFrom = base + at;
                return kMore;
            }
            continue;
        }
        qsizetype run = at + 1 + name.size();
        while (run < piece.size() && nameChar(piece[run])) ++run;
        if (run == piece.size() && !atEnd) {
            m_searchFrom = base + at;
            return kMore;
        }
        if (run == at + 1 + name.size() || (run < piece.size() && piece[run] == u'[')) return base + at;
    }
    if (!atEnd) {
        m_searchFrom = end;
        return kMore;
    }
    m_noClosingFrom.insert(name.toString(), from);
    return kNone;
}

template <class Sink>
void Walker::closeAll(qsizetype at, Sink& sink) {
    while (!m_tags.isEmpty()) {
        m_tags.pop_back();
        sink.close(at, at, false);
    }
}

template <class Sink>
void Walker::run(QStringView piece, qsizetype base, bool atEnd, Sink& sink) {
    const qsizetype end = base + piece.size();
    const auto ch = [&](qsizetype p) { return piece[p - base]; };
    while (!m_done) {
        if (sink.stop()) {
            m_done = true;
            return;
        }
        if (m_inField) {
            const qsizetype close = findClosing(piece, base, atEnd);
            if (close == kMore) return;
            const qsizetype nameSize = m_nameEnd - m_nameStart;
            qsizetype valueEnd = close;
            if (close == kNone) {
                // Cut: it runs to its block's end tag, or to the text's end outside blocks.
                valueEnd = end;
                if (!m_tags.isEmpty()) {
                    const QString endTag = QStringLiteral("</") + m_tags.back().view().toString() + u'>';
                    const qsizetype at = piece.indexOf(endTag, m_nameEnd + 1 - base);
                    if (at >= 0) valueEnd = base + at;
                }
            }
            m_inField = false;
            m_pos = m_tokenEnd = close == kNone ? valueEnd : close + 1 + nameSize;
            sink.field(m_nameStart, m_nameEnd, valueEnd, close != kNone, m_pos);
            continue;
        }
        qsizetype p = m_pos;
        {
            const char16_t* data = reinterpret_cast<const char16_t*>(piece.data());
            qsizetype i = p - base;
            const qsizetype n = piece.size();
            while (i < n && data[i] != u'[' && data[i] != u'<') ++i;
            p = base + i;
        }
        if (p == end) {
            m_pos = end;
            if (atEnd) {
                closeAll(end, sink);
                m_done = true;
            }
            return;
        }
        if (ch(p) == u'[') {
            qsizetype s = p;
            const qsizetype low = qMax(m_tokenEnd, base);
            while (s > low && nameChar(ch(s - 1))) --s;
            if (s == p) {
                m_pos = p + 1;
                continue;
            }
            m_inField = true;
            m_nameStart = s;
            m_nameEnd = p;
            m_searchFrom = p + 1;
            continue;
        }
        // "<": a block tag when a name and ">" follow.
        qsizetype j = p + 1;
        const bool closing = j < end && ch(j) == u'/';
        if (closing) ++j;
        const qsizetype nameStart = j;
        while (j < end && j - nameStart <= kLongestTag && isTagChar(ch(j))) ++j;
        if (j == end && !atEnd) {
            m_pos = p;
            return;
        }
        if (j == nameStart || j == end || ch(j) != u'>') {
            m_pos = p + 1;
            continue;
        }
        const QStringView tag = piece.sliced(nameStart - base, j - nameStart);
        const qsizetype after = j + 1;
        qsizetype level = qsizetype(m_tags.size()) - 1;
        while (level >= 0 && m_tags[level].view() != tag) --level;
        if (!closing) {
            // The next opening of an open block's tag ends that block, and the blocks inside it.
            if (level >= 0)
                while (qsizetype(m_tags.size()) > level) {
                    m_tags.pop_back();
                    sink.close(p, p, false);
                }
            OpenTag open;
            std::copy(tag.utf16(), tag.utf16() + tag.size(), open.name);
            open.size = tag.size();
            m_tags.push_back(open);
            sink.open(p, nameStart, j, after);
        } else {
            if (level < 0) {
                sink.stray();  // an end tag of no open block is text, and a sign of a garbled reply
                m_pos = p + 1;
                continue;
            }
            while (qsizetype(m_tags.size()) > level + 1) {
                m_tags.pop_back();
                sink.close(p, p, false);
            }
            m_tags.pop_back();
            sink.close(p, after, true);
        }
        m_pos = m_tokenEnd = after;
    }
}

qsizetype Walker::neededFrom(QStringView piece, qsizetype base) const {
    if (m_inField) return m_nameStart;
    // A name that the next piece's "[" makes a field's.
    qsizetype from = qMin(m_pos, base + piece.size());
    const qsizetype low = qMax(m_tokenEnd, base);
    while (from > low && nameChar(piece[from - 1 - base])) --from;
    return from;
}

// Builds the nodes of a whole text's reading.
struct NodeSink {
    std::vector<TaggedReading::Node>& nodes;
    int& firstTop;
    bool& allClosed;
    QVarLengthArray<int, 8> opened;  // the blocks open, outermost first
    QVarLengthArray<int, 8> last;    // the last node in each of them; last[0]: at the top level
    NodeSink(std::vector<TaggedReading::Node>& n, int& first, bool& closed) : nodes(n), firstTop(first), allClosed(closed) {
        last.push_back(-1);
    }
    bool stop() const { return false; }
    void stray() { allClosed = false; }
    int add(TaggedReading::Node node) {
        node.parent = opened.isEmpty() ? -1 : opened.back();
        const int index = int(nodes.size());
        nodes.push_back(node);
        int& before = last.back();
        if (before >= 0)
            nodes[size_t(before)].next = index;
        else if (node.parent >= 0)
            nodes[size_t(node.parent)].firstChild = index;
        else
            firstTop = index;
        before = index;
        return index;
    }
    void field(qsizetype nameStart, qsizetype nameEnd, qsizetype valueEnd, bool closed, qsizetype end) {
        TaggedReading::Node n;
        n.closed = closed;
        n.start = n.nameStart = nameStart;
        n.nameSize = nameEnd - nameStart;
        n.valueStart = nameEnd + 1;
        n.valueEnd = valueEnd;
        n.end = end;
        add(n);
        if (!closed) allClosed = false;
    }
    void open(qsizetype tagStart, qsizetype nameStart, qsizetype nameEnd, qsizetype valueStart) {
        TaggedReading::Node n;
        n.block = true;
        n.start = tagStart;
        n.nameStart = nameStart;
        n.nameSize = nameEnd - nameStart;
        n.valueStart = valueStart;
        const int index = add(n);
        opened.push_back(index);
        last.push_back(-1);
    }
    void close(qsizetype valueEnd, qsizetype end, bool closed) {
        TaggedReading::Node& n = nodes[size_t(opened.back())];
        n.valueEnd = valueEnd;
        n.end = end;
        n.closed = closed;
        if (!closed) allClosed = false;
        opened.pop_back();
        last.pop_back();
    }
};

}  // namespace

TaggedReading::TaggedReading(const QString& text) : m_text(text) {
    m_nodes.reserve(size_t(qMin<qsizetype>(text.size() / 12 + 4, 1 << 16)));
    Walker walker;
    NodeSink sink(m_nodes, m_firstTop, m_allClosed);
    walker.run(m_text, 0, true, sink);
}

QStringView TaggedReading::name(int node) const {
    const Node& n = m_nodes[size_t(node)];
    return QStringView(m_text).sliced(n.nameStart, n.nameSize);
}

QStringView TaggedReading::value(int node) const {
    const Node& n = m_nodes[size_t(node)];
    return QStringView(m_text).sliced(n.valueStart, n.valueEnd - n.valueStart);
}

namespace {

// Whether two texts are the same reply: the same buffer, or equal where a text holds none of
// its own (a literal, raw data), whose memory may hold other text later.
bool sameText(const QString& a, const QString& b) {
    return a.constData() == b.constData() && a.size() == b.size() && (a.isSharedWith(b) || a == b);
}

// The last reply said to give a field twice.
thread_local QString t_logged;

// A field given twice at one level: said once per reply.
void logFieldTwice(const QString& text, QStringView name) {
    if (sameText(t_logged, text)) return;
    t_logged = text;
    WriteLog(QStringLiteral("TaggedReply ... 같은 필드가 두 번 있습니다 (앞의 것을 읽습니다): ") + name.toString() +
                 QStringLiteral(" (") + QString::number(text.size()) + QStringLiteral("자)"),
             QStringLiteral("_WinHttp"));
}

}  // namespace

void TaggedReading::noteTwice(int node) const {
    if (m_loggedTwice) return;
    const QStringView field = name(node);
    for (int other = m_nodes[size_t(node)].next; other >= 0; other = m_nodes[size_t(other)].next) {
        if (m_nodes[size_t(other)].block || name(other) != field) continue;
        m_loggedTwice = true;
        logFieldTwice(m_text, field);
        return;
    }
}

int TaggedReading::field(QStringView fieldName) const {
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        const Node& n = m_nodes[size_t(i)];
        if (n.block || n.nameSize != fieldName.size() || name(i) != fieldName) continue;
        noteTwice(i);
        return i;
    }
    return -1;
}

int TaggedReading::childField(int parent, QStringView fieldName) const {
    for (int i = firstIn(parent); i >= 0; i = m_nodes[size_t(i)].next) {
        const Node& n = m_nodes[size_t(i)];
        if (n.block || n.nameSize != fieldName.size() || name(i) != fieldName) continue;
        noteTwice(i);
        return i;
    }
    return -1;
}

QString TaggedReading::textOutsideBlocks(QStringView tag) const {
    const QStringView all(m_text);
    QString outside;
    qsizetype pos = 0;
    const auto keep = [&](qsizetype to) {
        if (to > pos) {
            if (!outside.isEmpty()) outside += u' ';
            outside += all.sliced(pos, to - pos);
        }
    };
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        const Node& n = m_nodes[size_t(i)];
        if (!n.block || n.start < pos || name(i) != tag) continue;
        keep(n.start);
        pos = n.end;
    }
    keep(all.size());
    return outside;
}

QString TaggedReading::bareText() const {
    std::vector<std::pair<qsizetype, qsizetype>> taken;
    taken.reserve(m_nodes.size() * 2);
    for (const Node& n : m_nodes) {
        if (!n.block) {
            taken.emplace_back(n.start, n.end);
            continue;
        }
        taken.emplace_back(n.start, n.valueStart);
        if (n.closed) taken.emplace_back(n.valueEnd, n.end);
    }
    std::sort(taken.begin(), taken.end());
    const QStringView all(m_text);
    QString out;
    qsizetype pos = 0;
    const auto keep = [&](qsizetype to) {
        if (to <= pos) return;
        if (!out.isEmpty()) out += u' ';
        out += all.sliced(pos, to - pos);
    };
    for (const auto& [from, to] : taken) {
        keep(from);
        pos = qMax(pos, to);
    }
    keep(all.size());
    return out;
}

namespace {

// This thread's recent readings: a reply's fields are read one by one by many callers. Holding
// the text keeps its buffer alive, so "shared with" can only mean "the same, unchanged text".
struct CachedReading {
    std::shared_ptr<const TaggedReading> reading;
    quint64 used = 0;
};
constexpr int kReadings = 8;
thread_local CachedReading t_readings[kReadings];
thread_local quint64 t_clock = 0;

void forgetReadings() {
    for (CachedReading& c : t_readings) c = CachedReading{};
}

std::shared_ptr<const TaggedReading> keptReading(const QString& text) {
    for (CachedReading& c : t_readings)
        if (c.reading && sameText(c.reading->text(), text)) {
            c.used = ++t_clock;
            return c.reading;
        }
    return nullptr;
}

}  // namespace

std::shared_ptr<const TaggedReading> TaggedReading::of(const QString& text) {
    CachedReading* oldest = &t_readings[0];
    for (CachedReading& c : t_readings) {
        if (c.reading && sameText(c.reading->text(), text)) {
            c.used = ++t_clock;
            return c.reading;
        }
        if (c.used < oldest->used) oldest = &c;
    }
    oldest->reading = std::make_shared<const TaggedReading>(text);
    oldest->used = ++t_clock;
    return oldest->reading;
}


namespace {

// The field's name when the markers are a field's ([blank]name"[" and "]"name[blank]); empty
// otherwise.
QString fieldNameOf(QStringView open, QStringView close) {
    if (open.startsWith(u' ')) open = open.sliced(1);
    if (close.endsWith(u' ')) close = close.chopped(1);
    if (open.size() < 2 || !open.endsWith(u'[') || close.size() != open.size() || !close.startsWith(u']')) return {};
    const QStringView name = open.chopped(1);
    if (close.sliced(1) != name) return {};
    for (const QChar c : name)
        if (!IsFieldNameChar(c)) return {};
    return name.toString();
}

// The tag when the markers are a block's ("<tag>" and "</tag>"); empty otherwise.
QString blockTagOf(QStringView open, QStringView close) {
    if (open.size() < 3 || !open.startsWith(u'<') || !open.endsWith(u'>')) return {};
    const QStringView tag = open.sliced(1, open.size() - 2);
    if (tag.size() > kLongestTag || close.size() != open.size() + 1 || !close.startsWith(u"</") ||
        close.sliced(2, tag.size()) != tag || !close.endsWith(u'>'))
        return {};
    for (const QChar c : tag)
        if (!isTagChar(c)) return {};
    return tag.toString();
}

}  // namespace

TaggedReader::TaggedReader(const QString& text, const QString& openMarker, const QString& closeMarker)
    : m_text(text), m_open(openMarker), m_close(closeMarker) {
    m_name = fieldNameOf(openMarker, closeMarker);
    if (m_name.isEmpty()) {
        m_name = blockTagOf(openMarker, closeMarker);
        m_block = !m_name.isEmpty();
    }
    if (!m_name.isEmpty()) m_reading = TaggedReading::of(text);
}

TaggedReader TaggedReader::field(const QString& text, const QString& name) {
    return TaggedReader(text, name + u'[', u']' + name);
}

int TaggedReader::findNext() const {
    const std::vector<TaggedReading::Node>& nodes = m_reading->nodes();
    for (int i = m_node; i < int(nodes.size()); ++i) {
        const TaggedReading::Node& n = nodes[size_t(i)];
        if (n.block == m_block && n.nameSize == m_name.size() && m_reading->name(i) == m_name) return i;
    }
    return -1;
}

bool TaggedReader::nextPlain(QString& value, bool* closed) {
    if (m_open.isEmpty()) return false;
    const qsizetype at = m_text.indexOf(m_open, m_pos);
    if (at < 0) {
        m_pos = m_text.size();
        return false;
    }
    ++m_consumed;
    const qsizetype start = at + m_open.size();
    const qsizetype nextOpen = m_text.indexOf(m_open, start);
    const qsizetype end = nextOpen < 0 ? m_text.size() : nextOpen;
    const qsizetype close = m_close.isEmpty() ? -1 : QStringView(m_text).first(end).indexOf(m_close, start);
    value = m_text.mid(start, (close < 0 ? end : close) - start);
    if (closed) *closed = close >= 0;
    m_pos = end;
    return true;
}

bool TaggedReader::skip(int count) {
    for (int i = 0; i < count; ++i) {
        if (!m_reading) {
            QString ignored;
            if (!nextPlain(ignored, nullptr)) return false;
            continue;
        }
        if (advance() < 0) return false;
    }
    return true;
}

int TaggedReader::advance() {
    const int at = findNext();
    if (at < 0) {
        m_node = int(m_reading->nodes().size());
        return -1;
    }
    m_node = at + 1;
    ++m_consumed;
    return at;
}

bool TaggedReader::next(QString& value, bool* closed) {
    if (closed) *closed = false;
    if (!m_reading) return nextPlain(value, closed);
    const int at = advance();
    if (at < 0) return false;
    value = m_reading->value(at).toString();
    if (closed) *closed = m_reading->nodes()[size_t(at)].closed;
    return true;
}

namespace {

// Where recent occurrence reads of this thread stopped, so that reading occurrence k + 1 of the
// same reply goes on from there instead of from the start.
struct Cursor {
    QString text;
    QString open;
    QString close;
    int occurrence = 0;  // the last occurrence read; 0 = free slot
    quint64 used = 0;
    TaggedReader reader{QString(), QString(), QString()};
};

constexpr int kCursors = 8;
thread_local Cursor t_cursors[kCursors];

Cursor& cursorFor(const QString& text, const QString& open, const QString& close, int occurrence) {
    Cursor* oldest = &t_cursors[0];
    for (Cursor& c : t_cursors) {
        if (c.occurrence > 0 && occurrence > c.occurrence && text.isSharedWith(c.text) && text.size() == c.text.size() &&
            open == c.open && close == c.close)
            return c;
        if (c.used < oldest->used) oldest = &c;
    }
    oldest->text = text;
    oldest->open = open;
    oldest->close = close;
    oldest->occurrence = 0;
    oldest->reader = TaggedReader(text, open, close);
    return *oldest;
}

}  // namespace

void ForgetTaggedReadPositions() {
    for (Cursor& c : t_cursors) c = Cursor{};
    forgetReadings();
    t_logged.clear();
}

namespace {

// Texts up to this size are read for their first field or block in a walk that keeps nothing:
// a record's or a value's few fields, read once each, cost no reading to keep.
constexpr qsizetype kSmallText = 4096;

// The first field `name` (or the first block `name`) of a text, and for a field whether the
// same field stands again at its level.
struct FirstSink {
    FirstSink(QStringView t, QStringView n, bool b) : text(t), name(n), block(b) {}
    QStringView text;
    QStringView name;
    bool block = false;
    bool found = false;
    bool twice = false;
    bool closed = false;
    bool done = false;
    qsizetype valueStart = 0, valueEnd = 0;
    QVarLengthArray<int, 8> opened;  // the blocks open, by their number
    int blocks = 0;
    int foundParent = -1;
    int foundDepth = -1;

    int parent() const { return opened.isEmpty() ? -1 : opened.back(); }
    bool stop() const { return done; }
    void stray() {}
    void field(qsizetype nameStart, qsizetype nameEnd, qsizetype end, bool isClosed, qsizetype) {
        if (block || text.sliced(nameStart, nameEnd - nameStart) != name) return;
        if (found) {
            if (parent() == foundParent) twice = done = true;
            return;
        }
        found = true;
        foundParent = parent();
        valueStart = nameEnd + 1;
        valueEnd = end;
        closed = isClosed;
    }
    void open(qsizetype, qsizetype nameStart, qsizetype nameEnd, qsizetype start) {
        if (block && !found && text.sliced(nameStart, nameEnd - nameStart) == name) {
            found = true;
            foundDepth = int(opened.size());
            valueStart = start;
        }
        opened.push_back(blocks++);
    }
    void close(qsizetype end, qsizetype, bool isClosed) {
        const int closing = opened.back();
        opened.pop_back();
        if (block && found && int(opened.size()) == foundDepth) {
            valueEnd = end;
            closed = isClosed;
            done = true;
        }
        // No field after its parent's end is at its level.
        if (!block && found && closing == foundParent) done = true;
    }
};

}  // namespace

bool ReadTaggedField(const QString& text, const QString& openMarker, const QString& closeMarker, QString& value,
                     int occurrence, bool* closed) {
    if (closed) *closed = false;
    if (occurrence < 1 || openMarker.isEmpty() || text.isEmpty()) return false;
    if (occurrence == 1) {
        QString name = fieldNameOf(openMarker, closeMarker);
        const bool block = name.isEmpty();
        if (block) name = blockTagOf(openMarker, closeMarker);
        std::shared_ptr<const TaggedReading> reading = name.isEmpty() ? nullptr : keptReading(text);
        if (block && !name.isEmpty() && !reading && text.size() <= kSmallText) {
            FirstSink sink{text, name, block};
            Walker walker;
            walker.run(text, 0, true, sink);
            if (!sink.found) return false;
            if (sink.twice) logFieldTwice(text, name);
            value = text.sliced(sink.valueStart, sink.valueEnd - sink.valueStart);
            if (closed) *closed = sink.closed;
            return true;
        }
        if (!block) {
            // The first field is the reading's look-up, which also notes a field given twice.
            if (!reading) reading = TaggedReading::of(text);
            const int at = reading->field(name);
            if (at < 0) return false;
            value = reading->value(at).toString();
            if (closed) *closed = reading->nodes()[size_t(at)].closed;
            return true;
        }
    }
    Cursor& cursor = cursorFor(text, openMarker, closeMarker, occurrence);
    cursor.used = ++t_clock;
    QString found;
    if (!cursor.reader.skip(occurrence - 1 - cursor.occurrence) || !cursor.reader.next(found, closed)) {
        cursor = Cursor{};
        return false;
    }
    cursor.occurrence = occurrence;
    value = found;
    return true;
}

QStringList ReadTaggedRecords(const QString& text, const QString& openTag, const QString& closeTag, bool* allClosed) {
    if (allClosed) *allClosed = true;
    const QString tag = blockTagOf(openTag, closeTag);
    if (tag.isEmpty()) {
        // Markers of no block: the plain rule.
        QStringList records;
        TaggedReader reader(text, openTag, closeTag);
        QString record;
        bool closed = true;
        while (reader.next(record, &closed)) {
            records.append(record);
            if (allClosed && !closed) *allClosed = false;
        }
        return records;
    }
    // A walk of its own that keeps no nodes: the lists read so are the big ones (the menu, the
    // boards).
    struct BlockSink {
        QStringView text;
        QStringView tag;
        QStringList records;
        bool allClosed = true;
        int depth = 0;
        int recordDepth = -1;
        qsizetype recordStart = 0;
        bool stop() const { return false; }
        void stray() {}
        void field(qsizetype, qsizetype, qsizetype, bool, qsizetype) {}
        void open(qsizetype, qsizetype nameStart, qsizetype nameEnd, qsizetype valueStart) {
            if (recordDepth < 0 && text.sliced(nameStart, nameEnd - nameStart) == tag) {
                recordDepth = depth;
                recordStart = valueStart;
            }
            ++depth;
        }
        void close(qsizetype valueEnd, qsizetype, bool closed) {
            if (--depth != recordDepth) return;
            recordDepth = -1;
            records.append(text.sliced(recordStart, valueEnd - recordStart).toString());
            if (!closed) allClosed = false;
        }
    } sink{text, tag, {}};
    Walker walker;
    walker.run(text, 0, true, sink);
    if (allClosed) *allClosed = sink.allClosed;
    return sink.records;
}

QStringList ReadMarkupBlocks(const QString& text, const QString& openTag, const QString& closeTag, bool* allClosed) {
    QStringList blocks;
    if (allClosed) *allClosed = true;
    if (openTag.isEmpty()) return blocks;
    const QStringView all(text);
    for (qsizetype at = all.indexOf(openTag); at >= 0;) {
        const qsizetype start = at + openTag.size();
        const qsizetype nextOpen = all.indexOf(openTag, start);
        const qsizetype end = nextOpen < 0 ? all.size() : nextOpen;
        const qsizetype close = closeTag.isEmpty() ? -1 : all.first(end).indexOf(closeTag, start);
        if (close < 0 && allClosed) *allClosed = false;
        blocks.append(all.sliced(start, (close < 0 ? end : close) - start).toString());
        at = nextOpen;
    }
    return blocks;
}

QString MarkupElement(const QString& text, const QString& openTag, const QString& closeTag) {
    const qsizetype at = text.indexOf(openTag);
    if (at < 0 || openTag.isEmpty()) return QString();
    const qsizetype start = at + openTag.size();
    const qsizetype nextOpen = text.indexOf(openTag, start);
    const qsizetype end = nextOpen < 0 ? text.size() : nextOpen;
    const qsizetype close = closeTag.isEmpty() ? -1 : QStringView(text).first(end).indexOf(closeTag, start);
    return text.mid(start, (close < 0 ? end : close) - start);
}

namespace {

// A sink that keeps no nodes: it hears each field and says when to stop.
template <class OnField>
struct FieldSink {
    OnField onField;
    bool done = false;
    bool stop() const { return done; }
    void stray() {}
    void open(qsizetype, qsizetype, qsizetype, qsizetype) {}
    void close(qsizetype, qsizetype, bool) {}
    void field(qsizetype nameStart, qsizetype nameEnd, qsizetype valueEnd, bool closed, qsizetype) {
        done = onField(nameStart, nameEnd, valueEnd, closed);
    }
};

template <class OnField>
void walkFields(QStringView text, OnField onField) {
    Walker walker;
    FieldSink<OnField> sink{std::move(onField)};
    walker.run(text, 0, true, sink);
}

}  // namespace

QString ReadRecordField(QStringView record, QStringView name, bool* closed) {
    if (closed) *closed = false;
    QString value;
    if (name.isEmpty()) return value;
    walkFields(record, [&](qsizetype nameStart, qsizetype nameEnd, qsizetype valueEnd, bool isClosed) {
        if (record.sliced(nameStart, nameEnd - nameStart) != name) return false;
        value = record.sliced(nameEnd + 1, valueEnd - nameEnd - 1).toString();
        if (closed) *closed = isClosed;
        return true;
    });
    return value;
}

RecordFieldFinder::RecordFieldFinder(const QStringList& names)
    : m_names(names), m_start(names.size(), -1), m_end(names.size(), -1), m_closed(names.size(), false) {
    for (int i = 0; i < m_names.size(); ++i) m_byName.insert(QStringView(m_names[i]), i);
}

void RecordFieldFinder::find(QStringView record) {
    m_record = record;
    m_start.fill(-1);
    qsizetype missing = m_byName.size();
    walkFields(record, [&](qsizetype nameStart, qsizetype nameEnd, qsizetype valueEnd, bool closed) {
        const auto found = m_byName.constFind(record.sliced(nameStart, nameEnd - nameStart));
        if (found == m_byName.constEnd() || m_start[*found] >= 0) return false;
        m_start[*found] = nameEnd + 1;
        m_end[*found] = valueEnd;
        m_closed[*found] = closed;
        return --missing == 0;
    });
}

QString RecordFieldFinder::value(int index, bool* closed) const {
    const qsizetype start = m_start.at(index);
    if (start < 0) return QString();
    if (closed && !m_closed.at(index)) *closed = false;
    return m_record.sliced(start, m_end.at(index) - start).toString();
}

// The walk of a list reply that arrives in pieces: hands over each "<menurzzs>" block.
struct ListRecordStream::Walk {
    Walker walker;
    ListRecordStream* stream = nullptr;
    QStringView piece;
    qsizetype base = 0;
    int depth = 0;
    int recordDepth = -1;          // the depth of the record open; -1: none
    qsizetype recordStart = -1;
    // The text outside the records, when asked for (a whole reply read in one piece only).
    QString* head = nullptr;
    qsizetype outsideFrom = 0;

    bool stop() const { return false; }
    void stray() {}
    void field(qsizetype, qsizetype, qsizetype, bool, qsizetype) {}
    void keepOutside(qsizetype to) {
        if (!head || to <= outsideFrom) return;
        if (!head->isEmpty()) *head += u' ';
        *head += piece.sliced(outsideFrom - base, to - outsideFrom);
    }
    void open(qsizetype tagStart, qsizetype nameStart, qsizetype nameEnd, qsizetype valueStart) {
        if (recordDepth < 0 && piece.sliced(nameStart - base, nameEnd - nameStart) == u"menurzzs") {
            recordDepth = depth;
            recordStart = valueStart;
            keepOutside(tagStart);
        }
        ++depth;
    }
    void close(qsizetype valueEnd, qsizetype end, bool) {
        --depth;
        if (depth == recordDepth) {
            recordDepth = -1;
            stream->handOver(piece.sliced(recordStart - base, valueEnd - recordStart));
            recordStart = -1;
            outsideFrom = end;
        }
    }
};

ListRecordStream::ListRecordStream(std::function<bool(QStringView)> visit)
    : m_visit(std::move(visit)), m_walk(std::make_unique<Walk>()) {
    m_walk->stream = this;
}

ListRecordStream::~ListRecordStream() = default;

void ListRecordStream::handOver(QStringView record) {
    ++m_records;
    if (!m_stopped && !m_visit(record)) m_stopped = true;
}

void ListRecordStream::read(QStringView text, bool atEnd) {
    Walk& w = *m_walk;
    w.piece = text;
    w.base = m_base;
    w.walker.run(text, m_base, atEnd, w);
    if (atEnd) {
        m_pending.clear();
        return;
    }
    // Only what the next piece still needs is kept.
    qsizetype keep = w.walker.neededFrom(text, m_base);
    if (w.recordStart >= 0) keep = qMin(keep, w.recordStart);
    if (text.data() == m_pending.constData())
        m_pending.remove(0, keep - m_base);
    else
        m_pending = text.sliced(keep - m_base).toString();
    m_base = keep;
}

void ListRecordStream::feed(QStringView piece) {
    if (piece.isEmpty()) return;
    m_hadText = true;
    if (m_pending.isEmpty()) {
        // Read where it lies.
        read(piece, false);
        return;
    }
    m_pending.append(piece);
    read(m_pending, false);
}

void ListRecordStream::finish() { read(m_pending, true); }

void ForEachListRecord(const QString& reply, const std::function<bool(QStringView)>& visit, QString* head) {
    ListRecordStream records(visit);
    records.m_hadText = !reply.isEmpty();
    if (head) {
        head->clear();
        records.m_walk->head = head;
    }
    records.read(reply, true);
    if (head) records.m_walk->keepOutside(reply.size());
}

bool TaggedBlocksClose(const QString& text) { return TaggedReading::of(text)->allClosed(); }

int TaggedCount(const QString& text, const QString& delimiter) {
    if (text.isEmpty() || delimiter.isEmpty()) return 0;
    int count = 0;
    qsizetype pos = 0;
    while ((pos = text.indexOf(delimiter, pos)) >= 0) {
        ++count;
        pos += delimiter.size();
    }
    return count;
}

bool get_XML_Value(const QString& source, int& start, const QString& tag, QString& value) {
    value.clear();
    if (start < 1) {
        g_Settings2.WriteLogLine(ErrorLine(QStringLiteral("lib_XML"), QStringLiteral("get_XML_Value"), 2, 5,
                                           QStringLiteral("시작 위치가 잘못되었습니다: ") + QString::number(start)));
        return false;
    }
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype at = source.indexOf(open, start - 1, Qt::CaseInsensitive);
    if (at < 0) return false;
    const qsizetype valueStart = at + open.size();
    const qsizetype closeAt = source.indexOf(close, valueStart, Qt::CaseInsensitive);
    if (closeAt < 0) return false;
    value = source.mid(valueStart, closeAt - valueStart);
    start = static_cast<int>(closeAt + close.size()) + 1;
    return true;
}

bool ReadNamedField(const QString& text, const QString& name, QString& value, bool* closed) {
    return ReadTaggedField(text, name + QLatin1Char('['), QLatin1Char(']') + name, value, 1, closed);
}

std::optional<QString> NamedField(const QString& text, const QString& name) {
    QString value;
    if (!ReadNamedField(text, name, value)) return std::nullopt;
    return value;
}

std::optional<QString> ClosedNamedField(const QString& text, const QString& name) {
    QString value;
    bool closed = false;
    if (!ReadNamedField(text, name, value, &closed) || !closed) return std::nullopt;
    return value;
}

int NamedFieldCount(const QString& text, const QString& name) {
    TaggedReader reader = TaggedReader::field(text, name);
    reader.skip(std::numeric_limits<int>::max());
    return reader.position();
}

QStringList NamedFieldValues(const QString& text, const QString& name) {
    QStringList values;
    TaggedReader reader = TaggedReader::field(text, name);
    for (QString value; reader.next(value);) values.append(value);
    return values;
}

QString TextOutsideBlocks(const QString& text, QStringView openTag, QStringView closeTag) {
    const QString tag = blockTagOf(openTag, closeTag);
    if (tag.isEmpty()) return text;
    if (const std::shared_ptr<const TaggedReading> kept = keptReading(text)) return kept->textOutsideBlocks(tag);
    // A walk that keeps only where the blocks lie: a list's head is read beside thousands of
    // records.
    struct OutsideSink {
        QStringView text;
        QStringView tag;
        QString outside;
        qsizetype pos = 0;
        int depth = 0;
        int blockDepth = -1;
        bool stop() const { return false; }
        void stray() {}
        void field(qsizetype, qsizetype, qsizetype, bool, qsizetype) {}
        void keep(qsizetype to) {
            if (to <= pos) return;
            if (!outside.isEmpty()) outside += u' ';
            outside += text.sliced(pos, to - pos);
        }
        void open(qsizetype tagStart, qsizetype nameStart, qsizetype nameEnd, qsizetype) {
            if (blockDepth < 0 && text.sliced(nameStart, nameEnd - nameStart) == tag) {
                keep(tagStart);
                blockDepth = depth;
            }
            ++depth;
        }
        void close(qsizetype, qsizetype end, bool) {
            if (--depth != blockDepth) return;
            blockDepth = -1;
            pos = end;
        }
    } sink{text, tag, {}};
    Walker walker;
    walker.run(text, 0, true, sink);
    sink.keep(text.size());
    return sink.outside;
}

QString ListReplyHead(const QString& reply) { return TextOutsideBlocks(reply, u"<menurzzs>", u"</menurzzs>"); }

bool ReplyHasWord(const QString& reply, const QString& word) {
    if (!reply.contains(word)) return false;  // most replies are settled without a reading
    return TaggedReading::of(reply)->bareText().contains(word);
}

bool ReplyHasBlock(const QString& reply, QStringView tag) {
    const std::shared_ptr<const TaggedReading> reading = TaggedReading::of(reply);
    const std::vector<TaggedReading::Node>& nodes = reading->nodes();
    for (int i = 0; i < int(nodes.size()); ++i)
        if (nodes[size_t(i)].block && reading->name(i) == tag) return true;
    return false;
}

int ListRecordsIn(const QString& reply) {
    int count = 0;
    ForEachListRecord(reply, [&count](QStringView) {
        ++count;
        return true;
    });
    return count;
}
