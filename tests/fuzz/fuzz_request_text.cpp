// Fuzzes the tagged-reply reader against a plain reading of the rule, and the body
// builder against decoding and masking.
#include "common/server_request.h"
#include "common/tagged_reply.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

bool isNameChar(QChar c) { return c == u'_' || c.isLetterOrNumber(); }

// The field's name when the markers are a field's ([blank]name"[" and "]"name[blank]).
QString fieldName(QString open, QString close) {
    if (open.startsWith(u' ')) open.remove(0, 1);
    if (close.endsWith(u' ')) close.chop(1);
    if (open.size() < 2 || !open.endsWith(u'[') || close != u']' + open.chopped(1)) return {};
    const QString name = open.chopped(1);
    for (const QChar c : name)
        if (!isNameChar(c)) return {};
    return name;
}

// A name at p stands alone: first, after a character that is no name character, or glued to
// the closing marker "]x" of a field x opened before it.
bool standsAlone(const QString& t, qsizetype p) {
    if (p == 0 || !isNameChar(t[p - 1])) return true;
    qsizetype r = p;
    while (r > 0 && isNameChar(t[r - 1])) --r;
    if (r == 0 || t[r - 1] != u']') return false;
    return t.left(r - 1).contains(t.mid(r, p - r) + u'[');
}

// A closing marker ending at `after` ends its field: no more name characters, or ones that open
// a glued field.
bool endsThere(const QString& t, qsizetype after) {
    qsizetype run = after;
    while (run < t.size() && isNameChar(t[run])) ++run;
    return run == after || (run < t.size() && t[run] == u'[');
}

// Where the markers open, by the rule read plainly: every position, from the start.
QList<qsizetype> openings(const QString& text, const QString& open, const QString& name) {
    QList<qsizetype> at;
    for (qsizetype p = 0; p < text.size(); ++p) {
        if (name.isEmpty()) {
            if (text.mid(p).startsWith(open)) {
                at << p;
                p += open.size() - 1;
            }
        } else if (text.mid(p).startsWith(name + u'[') && standsAlone(text, p)) {
            at << p;
        }
    }
    return at;
}

// The rule read from the start for every occurrence: the reference for the reader.
bool referenceRead(const QString& text, const QString& open, const QString& close, int occurrence, QString& value) {
    if (occurrence < 1 || open.isEmpty() || text.isEmpty()) return false;
    const QString name = fieldName(open, close);
    const QList<qsizetype> at = openings(text, open, name);
    if (occurrence > at.size()) return false;
    const qsizetype start = at[occurrence - 1] + (name.isEmpty() ? open.size() : name.size() + 1);
    const qsizetype end = occurrence < at.size() ? at[occurrence] : text.size();
    qsizetype c = -1;
    for (qsizetype p = start; p < end && c < 0; ++p) {
        if (name.isEmpty()) {
            if (!close.isEmpty() && text.mid(p, close.size()) == close && p + close.size() <= end) c = p;
        } else if (text.mid(p).startsWith(u']' + name) && endsThere(text, p + 1 + name.size())) {
            c = p;
        }
    }
    value = text.mid(start, (c < 0 ? end : c) - start);
    return true;
}

int referenceCount(const QString& text, const QString& open, const QString& close) {
    if (open.isEmpty() || text.isEmpty()) return 0;
    return int(openings(text, open, fieldName(open, close)).size());
}

void check(bool ok) {
    if (!ok) std::abort();
}

void fuzzReader(const QStringList& parts, uint8_t order) {
    const QString text = parts.value(0);
    const QString open = parts.value(1);
    const QString close = parts.value(2);
    check(SplitCount(text, open) == QString::number(TaggedCount(text, open)));
    const int count = referenceCount(text, open, close);
    // In order, then in an order picked by the input, then past the end.
    QStringList inOrder;
    for (int i = 1; i <= count + 1; ++i) {
        QString got = QStringLiteral("\x01"), want = QStringLiteral("\x01");
        check(ReadTaggedField(text, open, close, got, i) == referenceRead(text, open, close, i, want));
        check(got == want);
        if (i <= count) inOrder << got;
        // A field of the record read between two records, as list loops do.
        QString field, fieldWant;
        check(ReadTaggedField(got, close, open, field, 1 + (order & 1)) ==
              referenceRead(got, close, open, 1 + (order & 1), fieldWant));
        check(field == fieldWant);
    }
    for (int i = count; i >= 1; i -= 1 + (order % 3)) {
        QString got, want;
        check(ReadTaggedField(text, open, close, got, i) == referenceRead(text, open, close, i, want));
        check(got == want);
    }
    if (!open.isEmpty() && !text.isEmpty()) check(ReadTaggedRecords(text, open, close) == inOrder);

    int start = 1;
    QString value;
    for (int guard = 0; guard < 1000 && get_XML_Value(text, start, close, value); ++guard) check(start >= 1);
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
