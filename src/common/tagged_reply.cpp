#include "common/tagged_reply.h"

#include "common/error_line.h"
#include "common/settings_store.h"

#include <QHash>
#include <QStringView>

TaggedReader::TaggedReader(const QString& text, const QString& openMarker, const QString& closeMarker)
    : m_text(text), m_open(openMarker), m_close(closeMarker) {}

bool TaggedReader::skip(int count) {
    if (m_open.isEmpty()) return false;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = m_text.indexOf(m_open, m_pos);
        if (at < 0) {
            m_pos = m_text.size();
            return false;
        }
        m_pos = at + m_open.size();
        ++m_consumed;
    }
    return true;
}

bool TaggedReader::next(QString& value) {
    if (!skip(1)) return false;
    const qsizetype start = m_pos;
    const qsizetype nextOpen = m_text.indexOf(m_open, start);
    const qsizetype end = nextOpen < 0 ? m_text.size() : nextOpen;
    // The closing marker is looked for inside the piece only, so a reply without any
    // closing markers is still read in one pass.
    const QStringView piece = QStringView(m_text).mid(start, end - start);
    const qsizetype close = m_close.isEmpty() ? -1 : piece.indexOf(m_close);
    value = (close < 0 ? piece : piece.left(close)).toString();
    m_pos = end;
    return true;
}

namespace {

// Where recent reads of this thread stopped, so that reading occurrence k + 1 of the same
// reply goes on from there instead of from the start. Several are kept because list loops
// read a record's fields (and its inner list) between two records. Holding a copy of the
// text keeps its buffer alive, so "shared with" can only mean "the same, unchanged reply".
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
thread_local quint64 t_clock = 0;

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
}

bool ReadTaggedField(const QString& text, const QString& openMarker, const QString& closeMarker, QString& value,
                     int occurrence) {
    if (occurrence < 1 || openMarker.isEmpty() || text.isEmpty()) return false;
    Cursor& cursor = cursorFor(text, openMarker, closeMarker, occurrence);
    cursor.used = ++t_clock;
    QString found;
    if (!cursor.reader.skip(occurrence - 1 - cursor.occurrence) || !cursor.reader.next(found)) {
        cursor = Cursor{};
        return false;
    }
    cursor.occurrence = occurrence;
    value = found;
    return true;
}

QStringList ReadTaggedRecords(const QString& text, const QString& openTag, const QString& closeTag) {
    QStringList records;
    TaggedReader reader(text, openTag, closeTag);
    QString record;
    while (reader.next(record)) records.append(record);
    return records;
}

bool TaggedBlocksClose(const QString& text) {
    // Opened minus closed, per block name; a name is what the replies' block tags hold.
    QHash<QStringView, int> open;
    const QStringView all(text);
    const auto isNameChar = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    };
    for (qsizetype at = all.indexOf(u'<'); at >= 0; at = all.indexOf(u'<', at + 1)) {
        const bool closing = at + 1 < all.size() && all.at(at + 1) == u'/';
        const qsizetype nameStart = at + (closing ? 2 : 1);
        qsizetype end = nameStart;
        while (end < all.size() && end - nameStart <= 64 && isNameChar(all.at(end))) ++end;
        if (end == nameStart || end >= all.size() || all.at(end) != u'>') continue;
        open[all.mid(nameStart, end - nameStart)] += closing ? -1 : 1;
    }
    for (const int balance : std::as_const(open))
        if (balance != 0) return false;
    return true;
}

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

bool ReadNamedField(const QString& text, const QString& name, QString& value) {
    return ReadTaggedField(text, name + QLatin1Char('['), QLatin1Char(']') + name, value);
}

std::optional<QString> NamedField(const QString& text, const QString& name) {
    QString value;
    if (!ReadNamedField(text, name, value)) return std::nullopt;
    return value;
}
