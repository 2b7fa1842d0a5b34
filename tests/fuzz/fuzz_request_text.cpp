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
    int parent = -1;
    qsizetype start = 0, end = 0;
};

struct RefReading {
    QList<RefNode> nodes;
    QSet<int> shapedLevels;  // -1: outside every block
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
    QList<std::pair<qsizetype, int>> bares;  // closing markers among the bare words, and their level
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

// Whether each list record (an order's, which holds no block) holds a block after a field of its
// own, or was ended after one by an opening of its own tag (which begins the next record inside it):
// a value's text opened it.
QList<bool> refRecordStrays(const RefReading& r, const QList<int>& records) {
    QList<bool> out(records.size(), false);
    for (qsizetype k = 0; k < records.size(); ++k) {
        const RefNode& record = r.nodes[records[k]];
        bool field = false;
        for (int i = records[k] + 1; i < int(r.nodes.size()) && r.nodes[i].start < record.end; ++i) {
            if (!r.nodes[i].block)
                field = field || r.nodes[i].parent == records[k];
            else if (field)
                out[k] = true;
        }
        if (field && !record.closed && k + 1 < records.size() && r.nodes[records[k + 1]].start == record.end)
            out[k] = out[k + 1] = true;
    }
    return out;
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
        check(ReadTaggedRecords(text, open, close) == blockValues);
        for (int k = blockValues.size(); k >= 1; k -= 1 + (order % 3)) {
            QString got;
            check(ReadTaggedField(text, open, close, got, k) && got == blockValues[k - 1]);
        }
    }

    // The list records, whole or in pieces of any size, are the reading's "<menurzzs>" blocks.
    QStringList records;
    QList<bool> recordsShaped;
    QList<int> recordNodes;
    QString outside;
    qsizetype outsideFrom = 0;
    for (int i = 0; i < int(want.size()); ++i) {
        const RefNode& n = want[i];
        if (!n.block || n.name != QStringLiteral("menurzzs")) continue;
        records << n.value;
        recordsShaped << refBlockShaped(ref, i);
        recordNodes << i;
        if (n.start > outsideFrom) outside += (outside.isEmpty() ? QString() : QStringLiteral(" ")) + text.mid(outsideFrom, n.start - outsideFrom);
        outsideFrom = n.end;
    }
    if (text.size() > outsideFrom) outside += (outside.isEmpty() ? QString() : QStringLiteral(" ")) + text.mid(outsideFrom);
    if (ref.shapedLevels.contains(-1)) outside.clear();
    const QList<bool> strays = refRecordStrays(ref, recordNodes);
    for (qsizetype k = 0; k < recordsShaped.size(); ++k) recordsShaped[k] = recordsShaped[k] || strays[k];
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
    check(head == outside);
    check(head == ListReplyHead(text));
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
