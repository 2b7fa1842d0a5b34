#include "common/own_values.h"

namespace {

// A character of a field's name, as the reading takes it: ASCII letters, digits and "_", and
// letters and digits beyond.
bool valueNameChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
    return c.isLetterOrNumber();
}

bool tagChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// The text with each marker character turned into its full-width twin: as long as the text, so a
// reply keeps every other character where it stood.
QString plainTwin(const QString& text) {
    QString twin = text;
    for (QChar& c : twin) {
        switch (c.unicode()) {
        case u'[': c = QChar(0xFF3B); break;
        case u']': c = QChar(0xFF3D); break;
        case u'<': c = QChar(0xFF1C); break;
        case u'>': c = QChar(0xFF1E); break;
        default: break;
        }
    }
    return twin;
}

// Whether a field's closing marker "]name" stands at `at` and ends there: no more name
// characters follow, or those that follow open a field glued to it.
bool closesAt(const QString& text, qsizetype at, QStringView name) {
    if (!QStringView(text).sliced(at).startsWith(u']') || !QStringView(text).sliced(at + 1).startsWith(name)) return false;
    qsizetype end = at + 1 + name.size();
    if (end == text.size() || !valueNameChar(text.at(end))) return true;
    while (end < text.size() && valueNameChar(text.at(end))) ++end;
    return end < text.size() && text.at(end) == u'[';
}

// Whether the value that starts at `at` and runs `size` characters is a field's whole value: an
// opening "name[" just before it, its own closing marker just after it. The name is the run of
// name characters before the "[", or its end where the run follows another field's closing.
bool wholeFieldValue(const QString& text, qsizetype at, qsizetype size) {
    if (at < 2 || text.at(at - 1) != u'[') return false;
    const qsizetype open = at - 1;
    qsizetype start = open;
    while (start > 0 && valueNameChar(text.at(start - 1))) --start;
    // A name glued after another field's closing ("]regdatememo[") may be any end of the run.
    const bool glued = start > 0 && text.at(start - 1) == u']';
    for (qsizetype from = start; from < open; ++from) {
        if (closesAt(text, at + size, QStringView(text).sliced(from, open - from))) return true;
        if (!glued) break;
    }
    return false;
}

}  // namespace

bool ValueMayShape(const QString& value) {
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u']' && i + 1 < value.size() && valueNameChar(value.at(i + 1))) return true;
        if (c != u'<') continue;
        qsizetype j = i + 1;
        if (j < value.size() && value.at(j) == u'/') ++j;
        const qsizetype tag = j;
        while (j < value.size() && tagChar(value.at(j))) ++j;
        if (j > tag && j < value.size() && value.at(j) == u'>') return true;
    }
    return false;
}

QStringList ValuesThatMayShape(const QStringList& values) {
    QStringList out;
    for (const QString& v : values)
        if (!v.isEmpty() && ValueMayShape(v) && !out.contains(v)) out.append(v);
    return out;
}

QString WithOwnValuesPlain(const QString& reply, const QStringList& ownValues) {
    QString out = reply;
    for (const QString& value : ownValues) {
        if (value.isEmpty() || !ValueMayShape(value)) continue;
        const QString twin = plainTwin(value);
        for (qsizetype at = out.indexOf(value); at >= 0; at = out.indexOf(value, at + 1)) {
            if (!wholeFieldValue(out, at, value.size())) continue;
            out.replace(at, value.size(), twin);
            at += value.size() - 1;
        }
    }
    return out;
}

QString OwnValuesRestored(const QString& value, const QStringList& ownValues) {
    QString out = value;
    static const QString lineBreak = QStringLiteral("!줄바꿈!");
    for (const QString& own : ownValues) {
        if (own.isEmpty() || !ValueMayShape(own)) continue;
        out.replace(plainTwin(own), own);
        // A value shown with its line breaks put back.
        if (own.contains(lineBreak)) {
            QString shown = own;
            shown.replace(lineBreak, QStringLiteral("\r\n"));
            out.replace(plainTwin(shown), shown);
        }
    }
    return out;
}
