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

// The rule read from the start for every occurrence: the reference for the reader.
bool referenceRead(const QString& text, const QString& open, const QString& close, int occurrence, QString& value) {
    if (occurrence < 1 || open.isEmpty() || text.isEmpty()) return false;
    qsizetype pos = 0;
    qsizetype at = -1;
    for (int i = 0; i < occurrence; ++i) {
        at = text.indexOf(open, pos);
        if (at < 0) return false;
        pos = at + open.size();
    }
    const qsizetype next = text.indexOf(open, pos);
    const QString piece = text.mid(pos, (next < 0 ? text.size() : next) - pos);
    const qsizetype c = close.isEmpty() ? -1 : piece.indexOf(close);
    value = c < 0 ? piece : piece.left(c);
    return true;
}

void check(bool ok) {
    if (!ok) std::abort();
}

void fuzzReader(const QStringList& parts, uint8_t order) {
    const QString text = parts.value(0);
    const QString open = parts.value(1);
    const QString close = parts.value(2);
    const int count = TaggedCount(text, open);
    check(SplitCount(text, open) == QString::number(count));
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
