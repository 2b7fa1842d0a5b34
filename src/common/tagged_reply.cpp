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

bool TaggedReader::next(QString& value, bool* closed) {
    if (closed) *closed = false;
    if (!skip(1)) return false;
    const qsizetype start = m_pos;
    const qsizetype nextOpen = m_text.indexOf(m_open, start);
    const qsizetype end = nextOpen < 0 ? m_text.size() : nextOpen;
    // The closing marker is looked for inside the piece only, so a reply without any
    // closing markers is still read in one pass.
    const QStringView piece = QStringView(m_text).mid(start, end - start);
    const qsizetype close = m_close.isEmpty() ? -1 : piece.indexOf(m_close);
    value = (close < 0 ? piece : piece.left(close)).toString();
    if (closed) *closed = close >= 0;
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
                     int occurrence, bool* closed) {
    if (closed) *closed = false;
    if (occurrence < 1 || openMarker.isEmpty() || text.isEmpty()) return false;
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
    QStringList records;
    TaggedReader reader(text, openTag, closeTag);
    QString record;
    bool closed = true;
    if (allClosed) *allClosed = true;
    while (reader.next(record, &closed)) {
        records.append(record);
        if (allClosed && !closed) *allClosed = false;
    }
    return records;
}

QString ReadRecordField(QStringView record, QStringView open, QStringView close, bool* closed) {
    if (closed) *closed = false;
    const qsizetype at = record.indexOf(open);
    if (at < 0) return QString();
    const qsizetype start = at + open.size();
    const qsizetype end = record.indexOf(close, start);
    const QStringView value = end < 0 ? record.mid(start) : record.mid(start, end - start);
    const qsizetype again = value.indexOf(open);
    if (closed) *closed = end >= 0 && again < 0;
    return (again < 0 ? value : value.left(again)).toString();
}

void ListRecordStream::handOver(QStringView record) {
    ++m_records;
    if (!m_stopped && !m_visit(record)) m_stopped = true;
}

qsizetype ListRecordStream::scan(QStringView text) {
    // "menurzzs>" ends both markers: one search finds the next opening or closing one, so
    // each character of a reply of megabytes is looked at once.
    static constexpr QStringView tail = u"menurzzs>";
    qsizetype pos = m_scan;
    for (qsizetype t = text.indexOf(tail, pos); t >= 0; t = text.indexOf(tail, pos)) {
        const qsizetype end = t + tail.size();
        const bool closing = t >= 2 && text[t - 2] == u'<' && text[t - 1] == u'/';
        const bool opening = !closing && t >= 1 && text[t - 1] == u'<';
        if (opening) {
            // The next opening ends a record that had no closing marker.
            if (m_recordStart >= 0) handOver(text.sliced(m_recordStart, t - 1 - m_recordStart));
            m_recordStart = end;
        } else if (closing && m_recordStart >= 0) {
            // The first closing ends the record; later ones before the next opening are text.
            handOver(text.sliced(m_recordStart, t - 2 - m_recordStart));
            m_recordStart = -1;
        }
        pos = opening || closing ? end : t + 1;
    }
    // A marker the piece cut may start in its last characters: they are looked at again
    // with the next piece, with the two before them that tell an opening from a closing.
    m_scan = qMax(pos, text.size() - tail.size() + 1);
    qsizetype keep = qMax<qsizetype>(0, m_scan - 2);
    if (m_recordStart >= 0) keep = qMin(keep, m_recordStart);
    m_scan -= keep;
    if (m_recordStart >= 0) m_recordStart -= keep;
    return keep;
}

void ListRecordStream::feed(QStringView piece) {
    if (piece.isEmpty()) return;
    m_hadText = true;
    if (m_pending.isEmpty()) {
        // Read where it lies; only what the next piece still needs is copied.
        const qsizetype keep = scan(piece);
        m_pending = piece.sliced(keep).toString();
        return;
    }
    m_pending.append(piece);
    m_pending.remove(0, scan(m_pending));
}

void ListRecordStream::finish() {
    if (m_recordStart >= 0) handOver(QStringView(m_pending).sliced(m_recordStart));
    m_recordStart = -1;
    m_pending.clear();
    m_scan = 0;
}

void ForEachListRecord(const QString& reply, const std::function<bool(QStringView)>& visit) {
    ListRecordStream records(visit);
    records.feed(reply);
    records.finish();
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
