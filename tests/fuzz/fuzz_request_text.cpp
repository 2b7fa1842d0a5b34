// Fuzzes the tagged-reply reading against a plain reading of the rule (every reader of fields,
// blocks and list records, whole and in pieces), and the body builder against decoding and
// masking.
#include "common/server_request.h"
#include "common/tagged_reply.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

bool isNameChar(QChar c) { return c == u'_' || c.isLetterOrNumber(); }
bool isTagChar(QChar c) { return c.unicode() < 0x80 && (c == u'_' || c.isLetterOrNumber()); }

// A closing marker ending at `after` ends its field: no more name characters, or ones that open
// a glued field.
bool endsThere(const QString& t, qsizetype after) {
    qsizetype run = after;
    while (run < t.size() && isNameChar(t[run])) ++run;
    return run == after || (run < t.size() && t[run] == u'[');
}

// The reading done plainly: token after token from the start, every search from scratch.
struct RefNode {
    bool block = false;
    QString name, value;
    bool closed = false;
    int parent = -1;
};

QList<RefNode> referenceReading(const QString& t) {
    QList<RefNode> nodes;
    QList<int> open;  // node indices of the blocks open
    qsizetype pos = 0, tokenEnd = 0;
    QList<qsizetype> starts;  // per node, where its value starts
    const auto finish = [&](qsizetype valueEnd, bool closed) {
        const int i = open.takeLast();
        nodes[i].value = t.mid(starts[i], valueEnd - starts[i]);
        nodes[i].closed = closed;
    };
    while (true) {
        qsizetype p = pos;
        while (p < t.size() && t[p] != u'[' && t[p] != u'<') ++p;
        if (p >= t.size()) {
            while (!open.isEmpty()) finish(t.size(), false);
            return nodes;
        }
        if (t[p] == u'[') {
            qsizetype s = p;
            while (s > tokenEnd && isNameChar(t[s - 1])) --s;
            if (s == p) {
                pos = p + 1;
                continue;
            }
            const QString name = t.mid(s, p - s);
            qsizetype close = -1;
            for (qsizetype q = p + 1; q < t.size() && close < 0; ++q)
                if (t.mid(q).startsWith(u']' + name) && endsThere(t, q + 1 + name.size())) close = q;
            RefNode n;
            n.name = name;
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
            nodes << n;
            starts << p + 1;
            pos = tokenEnd = close >= 0 ? close + 1 + name.size() : valueEnd;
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
                while (open.size() > level) finish(p, false);
            RefNode n;
            n.block = true;
            n.name = tag;
            n.parent = open.isEmpty() ? -1 : open.last();
            nodes << n;
            starts << j + 1;
            open << int(nodes.size()) - 1;
        } else {
            if (level < 0) {
                pos = p + 1;
                continue;
            }
            while (open.size() > level + 1) finish(p, false);
            finish(p, true);
        }
        pos = tokenEnd = j + 1;
    }
}

void check(bool ok) {
    if (!ok) std::abort();
}

void fuzzReader(const QStringList& parts, uint8_t order) {
    const QString text = parts.value(0);
    const QString name = parts.value(1);
    const QList<RefNode> want = referenceReading(text);
    const TaggedReading reading(text);
    check(qsizetype(reading.nodes().size()) == want.size());
    for (int i = 0; i < int(want.size()); ++i) {
        const TaggedReading::Node& n = reading.nodes()[size_t(i)];
        check(n.block == want[i].block && reading.name(i) == want[i].name && reading.value(i) == want[i].value &&
              n.closed == want[i].closed && n.parent == want[i].parent);
    }

    // Every reader of a field or block finds the reading's occurrences, in order and by number.
    const bool isTag = !name.isEmpty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), isTagChar);
    const bool isField = !name.isEmpty() && std::all_of(name.begin(), name.end(), isNameChar);
    QStringList fieldValues, blockValues;
    for (const RefNode& n : want)
        if (n.name == name) (n.block ? blockValues : fieldValues) << n.value;
    if (isField) {
        for (int k = 1; k <= fieldValues.size() + 1; ++k) {
            QString got = QStringLiteral("\x02");
            const bool found = ReadTaggedField(text, name + u'[', u']' + name, got, k);
            check(found == (k <= fieldValues.size()));
            check(got == (found ? fieldValues[k - 1] : QStringLiteral("\x02")));
        }
        check(NamedFieldValues(text, name) == fieldValues);
        check(NamedField(text, name) == (fieldValues.isEmpty() ? std::nullopt : std::optional(fieldValues[0])));
        check(ReadRecordField(text, name) == fieldValues.value(0));
        RecordFieldFinder finder({QStringLiteral("x"), name});
        finder.find(text);
        check(finder.value(1) == fieldValues.value(0));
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
    for (const RefNode& n : want)
        if (n.block && n.name == QStringLiteral("menurzzs")) records << n.value;
    QStringList whole, pieces;
    QString head;
    ForEachListRecord(
        text,
        [&](QStringView r) {
            whole << r.toString();
            return true;
        },
        &head);
    check(whole == records);
    // The head beside the records is the text outside them, by every road.
    check(head == reading.textOutsideBlocks(u"menurzzs"));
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
