// Fuzzes the tagged-reply reading against a plain reading of the rule (every reader of fields,
// blocks and list records, whole and in pieces), and the body builder against decoding and
// masking.
#include "common/server_request.h"
#include "common/tagged_reply.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

bool isNameChar(char32_t c) { return c == u'_' || QChar::isLetterOrNumber(c); }
bool isTagChar(QChar c) { return c.unicode() < 0x80 && (c == u'_' || c.isLetterOrNumber()); }

// The code point at `i` and its size in UTF-16 units (a lone surrogate is itself, no letter).
std::pair<char32_t, int> codePointAt(const QString& t, qsizetype i) {
    if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(t[i], t[i + 1]), 2};
    return {t[i].unicode(), 1};
}
// Where the run of name characters from `i` ends, judged by code point.
qsizetype runEnd(const QString& t, qsizetype i) {
    while (i < t.size()) {
        const auto [c, n] = codePointAt(t, i);
        if (!isNameChar(c) || QChar::isSurrogate(c)) break;
        i += n;
    }
    return i;
}
// Where the run of name characters ending at `i` starts, no earlier than `low`.
qsizetype runStart(const QString& t, qsizetype i, qsizetype low) {
    while (i > low) {
        if (t[i - 1].isLowSurrogate() && i - 2 >= low && t[i - 2].isHighSurrogate()) {
            if (!isNameChar(QChar::surrogateToUcs4(t[i - 2], t[i - 1]))) break;
            i -= 2;
        } else if (!t[i - 1].isSurrogate() && isNameChar(t[i - 1].unicode())) {
            --i;
        } else {
            break;
        }
    }
    return i;
}

// A closing marker ending at `after` ends its field: no more name characters, or ones that open
// a glued field.
bool endsThere(const QString& t, qsizetype after) {
    const qsizetype run = runEnd(t, after);
    return run == after || (run < t.size() && t[run] == u'[');
}

// The reading done plainly: token after token from the start, every search from scratch.
struct RefNode {
    bool block = false;
    QString name, value;
    bool closed = false;
    bool shortened = false;  // its name ends a longer one that never closed
    int parent = -1;
    qsizetype start = 0, end = 0;
};

struct RefReading {
    QList<RefNode> nodes;
    QSet<int> shapedLevels;  // -1: outside every block
    QList<std::pair<qsizetype, int>> bares;  // closing markers among the bare words, and their level
};

// Where the closing marker of `name` stands from `from` on; -1 for none.
qsizetype closingOf(const QString& t, const QString& name, qsizetype from) {
    for (qsizetype q = from; q < t.size(); ++q)
        if (t.mid(q).startsWith(u']' + name) && endsThere(t, q + 1 + name.size())) return q;
    return -1;
}

RefReading referenceReading(const QString& t) {
    RefReading r;
    QList<RefNode>& nodes = r.nodes;
    QList<int> open;  // node indices of the blocks open
    QList<std::pair<qsizetype, int>>& bares = r.bares;
    QList<int> strays;                       // the levels of end tags of no open block
    qsizetype pos = 0, tokenEnd = 0;
    QList<qsizetype> starts;  // per node, where its value starts
    const auto finish = [&](qsizetype valueEnd, bool closed, qsizetype end) {
        const int i = open.takeLast();
        nodes[i].value = t.mid(starts[i], valueEnd - starts[i]);
        nodes[i].closed = closed;
        nodes[i].end = end;
    };
    while (true) {
        qsizetype p = pos;
        while (p < t.size() && t[p] != u'[' && t[p] != u'<' && t[p] != u']') ++p;
        if (p >= t.size()) {
            while (!open.isEmpty()) finish(t.size(), false, t.size());
            break;
        }
        if (t[p] == u']') {
            const qsizetype e = runEnd(t, p + 1);
            if (e > p + 1) bares.append({p, open.isEmpty() ? -1 : open.last()});
            pos = tokenEnd = e;
            continue;
        }
        if (t[p] == u'[') {
            qsizetype s = runStart(t, p, tokenEnd);
            if (s == p) {
                pos = p + 1;
                continue;
            }
            QString name = t.mid(s, p - s);
            qsizetype close = closingOf(t, name, p + 1);
            // A name that never closes is the longest name that ends it and closes, unless the
            // text ends inside the whole name's closing marker.
            for (qsizetype from = s + 1; close < 0 && from < p; ++from) {
                if (t[from].isLowSurrogate() && t[from - 1].isHighSurrogate()) continue;  // inside a letter
                const QString suffix = t.mid(from, p - from);
                const qsizetype at = closingOf(t, suffix, p + 1);
                if (at < 0) continue;
                const QString rest = t.mid(at + 1);
                if (rest.size() < name.size() && name.startsWith(rest)) continue;
                close = at;
                name = suffix;
                s = from;
            }
            RefNode n;
            n.shortened = s > runStart(t, p, tokenEnd);
            n.name = name;
            n.start = s;
            n.parent = open.isEmpty() ? -1 : open.last();
            n.closed = close >= 0;
            qsizetype valueEnd = close;
            if (close < 0) {
                valueEnd = t.size();
                if (!open.isEmpty()) {
                    const qsizetype e = t.indexOf(QStringLiteral("</") + nodes[open.last()].name + u'>', p + 1);
                    if (e >= 0) valueEnd = e;
                }
            }
            n.value = t.mid(p + 1, valueEnd - p - 1);
            pos = tokenEnd = close >= 0 ? close + 1 + name.size() : valueEnd;
            n.end = pos;
            nodes << n;
            starts << p + 1;
            continue;
        }
        qsizetype j = p + 1;
        const bool closing = j < t.size() && t[j] == u'/';
        if (closing) ++j;
        const qsizetype ns = j;
        while (j < t.size() && isTagChar(t[j])) ++j;
        if (j == ns || j >= t.size() || t[j] != u'>' || j - ns > 65) {
            pos = p + 1;
            continue;
        }
        const QString tag = t.mid(ns, j - ns);
        int level = int(open.size()) - 1;
        while (level >= 0 && nodes[open[level]].name != tag) --level;
        if (!closing) {
            if (level >= 0)
                while (open.size() > level) finish(p, false, p);
            RefNode n;
            n.block = true;
            n.name = tag;
            n.start = p;
            n.parent = open.isEmpty() ? -1 : open.last();
            nodes << n;
            starts << j + 1;
            open << int(nodes.size()) - 1;
        } else {
            if (level < 0) {
                strays << (open.isEmpty() ? -1 : open.last());  // typed: it shapes its level
                pos = p + 1;
                continue;
            }
            while (open.size() > level + 1) finish(p, false, p);
            finish(p, true, j + 1);
        }
        pos = tokenEnd = j + 1;
    }
    // The levels a closing marker among the bare words shaped: its own, and from the last field
    // of its name before it on.
    for (const auto& [at, level] : bares) {
        bool within = false;
        for (int l = level; l >= -1 && !within; l = l < 0 ? -2 : nodes[l].parent) within = r.shapedLevels.contains(l);
        r.shapedLevels << level;
        if (within) continue;
        const QString run = t.mid(at + 1, runEnd(t, at + 1) - at - 1);
        int from = -1;
        for (int i = 0; i < int(nodes.size()); ++i)
            if (!nodes[i].block && nodes[i].end <= at && run.startsWith(nodes[i].name)) from = i;
        if (from < 0) continue;
        r.shapedLevels << nodes[from].parent;
        for (int i = 0; i < int(nodes.size()); ++i)
            if (nodes[i].block && nodes[i].start >= nodes[from].end && nodes[i].start < at) r.shapedLevels << i;
    }
    for (const int level : strays) r.shapedLevels << level;
    // The levels of values that hold the closing marker of a field the text gives, or a tag of
    // its outermost blocks: a typed text that re-opened a field the server's closing closed.
    QSet<QString> names, outerTags;
    for (const RefNode& n : nodes) {
        if (!n.block)
            names.insert(n.name);
        else if (n.parent < 0)
            outerTags.insert(n.name);
    }
    for (const RefNode& n : nodes) {
        if (n.block) continue;
        const QString& v = n.value;
        bool held = false;
        for (qsizetype q = 0; q < v.size() && !held; ++q) {
            if (v[q] == u']') {
                const qsizetype e = runEnd(v, q + 1);
                // The run is bounded by the value: what follows the value is "]" or "<" or nothing.
                const bool glued = e < v.size() && v[e] == u'[';
                for (qsizetype l = 1; l <= e - q - 1 && !held; ++l)
                    held = (glued || l == e - q - 1) && names.contains(v.mid(q + 1, l));
            } else if (v[q] == u'<') {
                qsizetype j = q + 1;
                if (j < v.size() && v[j] == u'/') ++j;
                const qsizetype ns = j;
                while (j < v.size() && j - ns <= 64 && isTagChar(v[j])) ++j;
                held = j > ns && j < v.size() && v[j] == u'>' && outerTags.contains(v.mid(ns, j - ns));
            }
        }
        if (held) r.shapedLevels << n.parent;
    }
    return r;
}

// Whether nothing of a block can be taken: a value's text shaped it or a block inside it.
bool refBlockShaped(const RefReading& r, int b) {
    for (int i = b; i < int(r.nodes.size()) && (i == b || r.nodes[i].start < r.nodes[b].end); ++i)
        if (r.nodes[i].block && r.shapedLevels.contains(i)) return true;
    return false;
}

// A list cut plainly at its records' tags, before anything else: every opening begins a record
// (ending one still open), the first end tag after it ends it, and what stands between a record's
// end and the next opening (text, or an end tag of no record) is its spill. The head is the text
// before the first record and after the last one's spill.
struct RefRecord {
    QString text;
    bool closed = false, reopened = false, spilled = false, adjoins = false, shaped = false;
};
struct RefList {
    QList<RefRecord> records;
    QString head;
};

// Whether a record's own text was shaped: any shaped level, a field given twice at a level, a
// field or block left open or an end tag of no block in a record its end tag closed, and, where
// records hold no blocks, a block after one of its fields.
bool refRecordShaped(const QString& record, bool closed, bool holdsNoBlocks) {
    const RefReading r = referenceReading(record);
    if (!r.shapedLevels.isEmpty()) return true;
    for (int i = 0; i < int(r.nodes.size()); ++i)
        for (int j = i + 1; j < int(r.nodes.size()); ++j)
            if (!r.nodes[i].block && !r.nodes[j].block && r.nodes[i].parent == r.nodes[j].parent && r.nodes[i].name == r.nodes[j].name)
                return true;
    if (closed) {
        for (const RefNode& n : r.nodes)
            if (!n.closed) return true;
    }
    // A block no end tag of its own closed, holding a field its closing marker closed.
    for (const RefNode& n : r.nodes)
        if (!n.block && n.closed && n.parent >= 0 && !r.nodes[n.parent].closed) return true;
    if (!holdsNoBlocks) return false;
    bool field = false;
    for (const RefNode& n : r.nodes) {
        if (!n.block && n.parent < 0) field = true;
        if (n.block && field) return true;
    }
    return false;
}

// The field read once: the first of its name at the head, else the first anywhere, unless its
// level was shaped or gives it twice.
std::optional<QString> refOnce(const RefReading& r, const QString& name) {
    int head = -1;
    for (int i = 0; i < int(r.nodes.size()) && head < 0; ++i)
        if (!r.nodes[i].block && r.nodes[i].parent < 0 && r.nodes[i].name == name) head = i;
    for (int i = head < 0 ? 0 : head; i < int(r.nodes.size()); ++i) {
        const RefNode& n = r.nodes[i];
        if (n.block || n.name != name) continue;
        if (r.shapedLevels.contains(n.parent)) return std::nullopt;
        for (int j = i + 1; j < int(r.nodes.size()); ++j)
            if (!r.nodes[j].block && r.nodes[j].name == name && r.nodes[j].parent == n.parent) return std::nullopt;
        return n.value;
    }
    return std::nullopt;
}

RefList refList(const QString& t, const QString& tag, bool holdsNoBlocks) {
    const QString open = u'<' + tag + u'>', close = QStringLiteral("</") + tag + u'>';
    RefList list;
    QList<std::pair<qsizetype, qsizetype>> spans;  // each record's text
    qsizetype headEnd = -1;    // where the head before the first record ends
    qsizetype tailFrom = -1;   // where the head after the last record starts
    bool inRecord = false, textAfter = false, lone = false;
    qsizetype start = 0, afterClose = 0, loneEnd = -1;
    const auto settle = [&](bool atEnd) {
        // The last record ended by its end tag is final.
        RefRecord& last = list.records.last();
        last.spilled = lone || (!atEnd && textAfter);
        if (atEnd) tailFrom = lone ? loneEnd : afterClose;
        return !last.spilled;
    };
    bool closedLast = false;  // the last record ended by its end tag and is not settled
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i == t.size()) {
            if (inRecord) {
                list.records.last().text = t.mid(start);
                spans.last().second = t.size();
                tailFrom = t.size();
            } else if (closedLast) {
                settle(true);
            }
            break;
        }
        if (t.mid(i).startsWith(open)) {
            bool adjoins = false;
            const bool typed = inRecord;
            if (inRecord) {
                list.records.last().text = t.mid(start, i - start);
                list.records.last().reopened = true;
                spans.last().second = i;
            } else if (closedLast) {
                adjoins = settle(false);
            } else if (list.records.isEmpty()) {
                headEnd = i;
            }
            closedLast = false;
            RefRecord r;
            r.reopened = typed;
            r.adjoins = adjoins;
            list.records << r;
            start = i + open.size();
            spans << std::pair<qsizetype, qsizetype>{start, -1};
            inRecord = true;
            i += open.size() - 1;
            continue;
        }
        if (t.mid(i).startsWith(close)) {
            if (inRecord) {
                list.records.last().text = t.mid(start, i - start);
                list.records.last().closed = true;
                spans.last().second = i;
                inRecord = false;
                closedLast = true;
                afterClose = i + close.size();
                textAfter = lone = false;
            } else if (closedLast) {
                lone = true;
                loneEnd = i + close.size();
            }
            i += close.size() - 1;
            continue;
        }
        if (closedLast && !inRecord && !t[i].isSpace()) textAfter = true;
    }
    if (list.records.isEmpty()) {
        list.head = t;
        return list;
    }
    const QString before = t.left(headEnd), after = tailFrom < t.size() ? t.mid(tailFrom) : QString();
    list.head = before;
    if (!after.isEmpty()) list.head += (list.head.isEmpty() ? QString() : QStringLiteral(" ")) + after;
    for (RefRecord& r : list.records) r.shaped = r.spilled || r.reopened || refRecordShaped(r.text, r.closed, holdsNoBlocks);
    // A closing marker among a record's bare words (the last, naming no field of its record nor an
    // opening before it) traced back through the records that adjoin it to the last that gives a
    // field its run begins with; where what follows the marker is fields that came whole, which
    // that record lacks and every other record that reads gives, they are all shaped. Not in a
    // list whose head counts no fewer records than it holds.
    const RefReading headReading = referenceReading(list.head);
    bool counted = false;
    qsizetype count = 0;
    for (int i = 0; i < int(headReading.nodes.size()) && !counted; ++i) {
        const RefNode& n = headReading.nodes[i];
        if (n.block || n.name != QStringLiteral("allcount")) continue;
        const std::optional<QString> once = refOnce(headReading, n.name);
        bool number = false;
        if (once) count = once->toLongLong(&number);
        counted = once && number && n.closed;
        break;
    }
    if (counted && list.records.size() <= count) return list;
    struct Level {
        QList<std::pair<QString, bool>> fields;  // the record's own, and whether each came clean
        QString lastBare;
        qsizetype afterBare = 0;
        bool opened = false;
        bool gives(const QString& name) const {
            return std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
        }
        bool givesPrefixOf(const QString& run) const {
            return std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return run.startsWith(f.first); });
        }
    };
    const auto levelOf = [](const QString& text) {
        const RefReading r = referenceReading(text);
        Level level;
        qsizetype bareAt = -1;
        for (const auto& [at, parent] : r.bares)
            if (parent < 0) bareAt = at;
        for (const RefNode& n : r.nodes) {
            if (n.block || n.parent >= 0) continue;
            bool held = n.shortened;
            for (qsizetype q = n.value.indexOf(u']'); q >= 0 && !held; q = n.value.indexOf(u']', q + 1)) held = runEnd(n.value, q + 1) > q + 1;
            level.fields.append({n.name, n.closed && !held});
            if (bareAt >= 0 && n.start < bareAt) ++level.afterBare;
        }
        if (bareAt >= 0) {
            level.lastBare = text.mid(bareAt + 1, runEnd(text, bareAt + 1) - bareAt - 1);
            // An opening of its name before it: any end of a run of name characters before a "[",
            // of three characters or the whole, no longer than a tag's longest name.
            for (qsizetype at = text.left(bareAt).indexOf(u'['); at >= 0 && !level.opened; at = text.left(bareAt).indexOf(u'[', at + 1)) {
                const qsizetype from = runStart(text, at, qMax<qsizetype>(0, at - 64));
                const QString before = text.mid(from, at - from);
                for (qsizetype size = qMin(before.size(), level.lastBare.size()); size >= 1 && !level.opened; --size)
                    level.opened = (size >= 3 || size == before.size()) && level.lastBare.startsWith(before.right(size));
            }
        }
        return level;
    };
    QList<bool> reads;
    for (const RefRecord& r : list.records) reads << !r.shaped;
    QHash<QString, int> given;
    int reading = 0;
    for (qsizetype k = 0; k < list.records.size(); ++k) {
        if (!reads[k]) continue;
        ++reading;
        QSet<QString> names;
        for (const auto& f : levelOf(list.records[k].text).fields) names.insert(f.first);
        for (const QString& name : names) ++given[name];
    }
    for (qsizetype k = 0; k < list.records.size(); ++k) {
        const RefRecord& later = list.records[k];
        if (reads[k] || !later.adjoins || !later.closed || later.reopened || later.spilled) continue;
        const Level level = levelOf(later.text);
        const QString& run = level.lastBare;
        if (run.isEmpty() || level.opened || level.givesPrefixOf(run)) continue;
        for (qsizetype i = k, traced = 0; i > 0 && traced < 8 && list.records[i].adjoins; --i, ++traced) {
            const Level before = levelOf(list.records[i - 1].text);
            if (!before.givesPrefixOf(run)) continue;
            const int others = reading - (reads[i - 1] ? 1 : 0);
            bool ranOn = level.afterBare < level.fields.size();
            for (qsizetype f = level.afterBare; f < level.fields.size() && ranOn; ++f) {
                const auto& [name, clean] = level.fields[f];
                ranOn = clean && !before.gives(name) && others > 0 && given.value(name) == others;
            }
            if (ranOn)
                for (qsizetype j = i - 1; j <= k; ++j) list.records[j].shaped = true;
            break;
        }
    }
    return list;
}

void check(bool ok) {
    if (!ok) std::abort();
}

void fuzzReader(const QStringList& parts, uint8_t order) {
    const QString text = parts.value(0);
    const QString name = parts.value(1);
    const RefReading ref = referenceReading(text);
    const QList<RefNode>& want = ref.nodes;
    const TaggedReading reading(text);
    check(qsizetype(reading.nodes().size()) == want.size());
    for (int i = 0; i < int(want.size()); ++i) {
        const TaggedReading::Node& n = reading.nodes()[size_t(i)];
        check(n.block == want[i].block && reading.name(i) == want[i].name && reading.value(i) == want[i].value &&
              n.closed == want[i].closed && n.parent == want[i].parent);
        if (n.block) check(reading.levelShaped(i) == ref.shapedLevels.contains(i));
    }
    check(reading.levelShaped(-1) == ref.shapedLevels.contains(-1));

    // Every reader of a field or block finds the reading's occurrences, in order and by number;
    // a field read once is the first, unless its level was shaped or gives it twice.
    const bool isTag = !name.isEmpty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), isTagChar);
    const bool isField = !name.isEmpty() && runEnd(name, 0) == name.size();
    QStringList fieldValues, blockValues;
    for (int i = 0; i < int(want.size()); ++i) {
        const RefNode& n = want[i];
        if (n.name != name) continue;
        if (n.block)
            blockValues << (refBlockShaped(ref, i) ? QString() : n.value);
        else if (!ref.shapedLevels.contains(n.parent))
            fieldValues << n.value;
    }
    if (isField) {
        const std::optional<QString> once = refOnce(ref, name);
        for (int k = 1; k <= fieldValues.size() + 1; ++k) {
            QString got = QStringLiteral("\x02");
            const bool found = ReadTaggedField(text, name + u'[', u']' + name, got, k);
            // By occurrence, occurrence 1 included.
            const bool present = k <= fieldValues.size();
            check(found == present);
            check(got == (present ? fieldValues.value(k - 1) : QStringLiteral("\x02")));
        }
        check(NamedFieldValues(text, name) == fieldValues);
        check(NamedField(text, name) == once);
        check(ReadRecordField(text, name) == once.value_or(QString()));
        RecordFieldFinder finder({QStringLiteral("x"), name});
        finder.find(text);
        check(finder.has(1) == once.has_value());
        check(finder.value(1) == once.value_or(QString()));
    }
    if (isTag) {
        const QString open = u'<' + name + u'>', close = QStringLiteral("</") + name + u'>';
        // A list of the tag is cut at its tags first; a shaped record reads empty.
        const RefList list = refList(text, name, false);
        QStringList listed;
        QList<bool> listShaped;
        for (const RefRecord& r : list.records) {
            listed << (r.shaped ? QString() : r.text);
            listShaped << r.shaped;
        }
        QList<bool> gotShaped;
        check(ReadTaggedRecords(text, open, close, nullptr, &gotShaped) == listed);
        check(gotShaped == listShaped);
        check(TextOutsideBlocks(text, open, close) == list.head);
        // The occurrences of a block within one reading are its blocks in that reading.
        for (int k = blockValues.size(); k >= 1; k -= 1 + (order % 3)) {
            QString got;
            check(ReadTaggedField(text, open, close, got, k) && got == blockValues[k - 1]);
        }
    }

    // The list records, whole or in pieces of any size, are its "<menurzzs>" records cut first.
    const RefList list = refList(text, QStringLiteral("menurzzs"), true);
    QStringList records;
    QList<bool> recordsShaped;
    for (const RefRecord& r : list.records) {
        records << r.text;
        recordsShaped << r.shaped;
    }
    QStringList whole, pieces;
    QString head;
    QList<bool> shaped;
    ForEachListRecord(
        text,
        [&](QStringView r) {
            whole << r.toString();
            return true;
        },
        &head, &shaped);
    check(whole == records);
    check(shaped == recordsShaped);
    // The head beside the records is the text outside them, by every road.
    check(head == list.head);
    check(head == ListReplyHead(text));
    check(ListRecordsIn(text) == records.size());
    ListRecordStream stream([&](QStringView r) {
        pieces << r.toString();
        return true;
    });
    const qsizetype step = 1 + order % 7;
    for (qsizetype at = 0; at < text.size(); at += step) stream.feed(QStringView(text).sliced(at, qMin(step, text.size() - at)));
    stream.finish();
    check(pieces == records);

    int start = 1;
    QString value;
    for (int guard = 0; guard < 1000 && get_XML_Value(text, start, name, value); ++guard) check(start >= 1);
}

QByteArray percentDecode(const QString& s) {
    const QByteArray in = s.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '%') {
            bool ok = false;
            const int v = in.mid(i + 1, 2).toInt(&ok, 16);
            check(ok && i + 2 < in.size());  // every "%" the builder writes starts an escape
            out += char(v);
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

void fuzzBody(const QStringList& parts) {
    const QString value = parts.value(0);
    const QString secret = parts.value(1);
    const QString escaped = EscapeFormValue(value);
    for (const QChar c : escaped) check(c != u'&' && c != u'+' && c != u'=' && c.unicode() >= 0x20 && !(c.unicode() >= 0x7F && c.unicode() <= 0x9F));
    check(percentDecode(escaped) == value.toUtf8());

    const RequestBody body =
        RequestBody::withoutLogin().add(QStringLiteral("memo"), value).addSecret(QStringLiteral("PassWord"), secret);
    check(body.logText() == QStringLiteral("memo=") + escaped + QStringLiteral("&PassWord=***"));
    check(MaskSecrets(body.text()) == body.logText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const QStringList parts =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(QChar(u'\x00'));
    if (mode & 1)
        fuzzBody(parts);
    else
        fuzzReader(parts, mode >> 1);
    return 0;
}
