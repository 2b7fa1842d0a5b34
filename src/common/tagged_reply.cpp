#include "common/tagged_reply.h"

#include "common/error_line.h"
#include "common/settings_store.h"

#include <QHash>
#include <QStringView>

bool IsFieldNameChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
    // Some fields have Korean names ("번호").
    return c.isLetterOrNumber();
}

namespace {

// Whether the name characters just before nameStart are the name of a field closed there,
// glued to the name that starts at nameStart: "...]1" + "2[" (the "1" opened before).
bool gluedToClosing(QStringView text, qsizetype nameStart) {
    qsizetype run = nameStart;
    while (run > 0 && IsFieldNameChar(text[run - 1])) --run;
    if (run == nameStart || run == 0 || text[run - 1] != u']') return false;
    const QString opening = text.sliced(run, nameStart - run).toString() + u'[';
    return run >= 2 && text.first(run - 1).lastIndexOf(opening) >= 0;
}

// Whether a field's name starting at nameStart stands alone.
bool nameStandsAlone(QStringView text, qsizetype nameStart) {
    return nameStart == 0 || !IsFieldNameChar(text[nameStart - 1]) || gluedToClosing(text, nameStart);
}

// Whether what follows a closing marker ending at `after` lets it end its field: no more name
// characters, or name characters that open a glued field.
bool closingEndsThere(QStringView text, qsizetype after) {
    qsizetype run = after;
    while (run < text.size() && IsFieldNameChar(text[run])) ++run;
    return run == after || (run < text.size() && text[run] == u'[');
}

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

// The end of the window a marker that starts before `to` lies in.
qsizetype markerWindow(QStringView text, qsizetype to, qsizetype markerSize) {
    return to < 0 ? text.size() : qMin(text.size(), to + markerSize - 1);
}

}  // namespace

qsizetype FindFieldOpening(QStringView text, QStringView name, qsizetype from, qsizetype to) {
    if (name.isEmpty() || from < 0) return -1;
    const QStringView window = text.first(markerWindow(text, to, name.size() + 1));
    for (qsizetype at = window.indexOf(name, from); at >= 0; at = window.indexOf(name, at + 1)) {
        const qsizetype bracket = at + name.size();
        if (bracket < window.size() && window[bracket] == u'[' && nameStandsAlone(text, at)) return at;
    }
    return -1;
}

qsizetype FindFieldClosing(QStringView text, QStringView name, qsizetype from, qsizetype to) {
    if (name.isEmpty() || from < 0) return -1;
    const QStringView window = text.first(markerWindow(text, to, name.size() + 1));
    for (qsizetype at = window.indexOf(u']', from); at >= 0; at = window.indexOf(u']', at + 1)) {
        if (window.sliced(at + 1).startsWith(name) && closingEndsThere(text, at + 1 + name.size())) return at;
    }
    return -1;
}

TaggedReader::TaggedReader(const QString& text, const QString& openMarker, const QString& closeMarker)
    : m_text(text), m_open(openMarker), m_close(closeMarker), m_field(fieldNameOf(openMarker, closeMarker)) {}

TaggedReader TaggedReader::field(const QString& text, const QString& name) {
    return TaggedReader(text, name + u'[', u']' + name);
}

qsizetype TaggedReader::findOpen(qsizetype from) const {
    if (m_field.isEmpty()) return m_text.indexOf(m_open, from);
    return FindFieldOpening(m_text, m_field, from);
}

bool TaggedReader::skip(int count) {
    if (m_open.isEmpty()) return false;
    const qsizetype openSize = m_field.isEmpty() ? m_open.size() : m_field.size() + 1;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = findOpen(m_pos);
        if (at < 0) {
            m_pos = m_text.size();
            return false;
        }
        m_pos = at + openSize;
        ++m_consumed;
    }
    return true;
}

bool TaggedReader::next(QString& value, bool* closed) {
    if (closed) *closed = false;
    if (!skip(1)) return false;
    const qsizetype start = m_pos;
    const qsizetype nextOpen = findOpen(start);
    const qsizetype end = nextOpen < 0 ? m_text.size() : nextOpen;
    // The closing marker is looked for inside the piece only, so a reply without any
    // closing markers is still read in one pass.
    qsizetype close = -1;
    if (!m_field.isEmpty()) {
        close = FindFieldClosing(m_text, m_field, start, end);
    } else if (!m_close.isEmpty()) {
        close = QStringView(m_text).first(end).indexOf(m_close, start);
    }
    const QStringView piece = QStringView(m_text).sliced(start, (close < 0 ? end : close) - start);
    value = piece.toString();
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

namespace {

// The value of the field whose opening ends at start. It looks only as far as the value
// reaches: the next opening matters only before the closing.
QString fieldValueFrom(QStringView text, QStringView name, qsizetype start, bool& closed) {
    const qsizetype close = FindFieldClosing(text, name, start);
    const qsizetype again = FindFieldOpening(text, name, start, close);
    closed = close >= 0 && again < 0;
    return text.sliced(start, (closed ? close : (again < 0 ? text.size() : again)) - start).toString();
}

}  // namespace

QString ReadRecordField(QStringView record, QStringView name, bool* closed) {
    if (closed) *closed = false;
    const qsizetype at = FindFieldOpening(record, name);
    if (at < 0) return QString();
    bool isClosed = false;
    QString value = fieldValueFrom(record, name, at + name.size() + 1, isClosed);
    if (closed) *closed = isClosed;
    return value;
}

RecordFieldFinder::RecordFieldFinder(const QStringList& names) : m_names(names), m_start(names.size(), -1) {
    for (int i = 0; i < m_names.size(); ++i) {
        m_byName.insert(QStringView(m_names[i]), i);
        m_longest = qMax(m_longest, int(m_names[i].size()));
    }
}

void RecordFieldFinder::find(QStringView record) {
    m_record = record;
    m_start.fill(-1);
    qsizetype missing = m_names.size();
    for (qsizetype at = record.indexOf(u'['); at >= 0 && missing > 0; at = record.indexOf(u'[', at + 1)) {
        qsizetype run = at;
        while (run > 0 && IsFieldNameChar(record[run - 1])) --run;
        if (run == at) continue;
        // The whole run is a name that stands alone; a shorter end of it only when glued to a
        // closing marker before it.
        const bool glued = run > 0 && record[run - 1] == u']';
        for (qsizetype from = run; from < at; from = glued ? from + 1 : at) {
            if (at - from > m_longest) continue;
            const auto found = m_byName.constFind(record.sliced(from, at - from));
            if (found == m_byName.constEnd() || m_start[*found] >= 0) continue;
            if (from > run && !gluedToClosing(record, from)) continue;
            m_start[*found] = at + 1;
            --missing;
        }
    }
}

QString RecordFieldFinder::value(int index, bool* closed) const {
    const qsizetype start = m_start.at(index);
    if (start < 0) return QString();
    bool isClosed = false;
    QString value = fieldValueFrom(m_record, m_names.at(index), start, isClosed);
    if (closed && !isClosed) *closed = false;
    return value;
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

int NamedFieldCount(const QString& text, const QString& name) {
    int count = 0;
    for (qsizetype at = FindFieldOpening(text, name); at >= 0; at = FindFieldOpening(text, name, at + name.size() + 1))
        ++count;
    return count;
}

QStringList NamedFieldValues(const QString& text, const QString& name) {
    QStringList values;
    TaggedReader reader = TaggedReader::field(text, name);
    for (QString value; reader.next(value);) values.append(value);
    return values;
}

QString TextOutsideBlocks(const QString& text, QStringView openTag, QStringView closeTag) {
    const QStringView all(text);
    QString outside;
    const auto keep = [&](qsizetype from, qsizetype to) {
        if (to <= from) return;
        if (!outside.isEmpty()) outside += u' ';
        outside += all.sliced(from, to - from);
    };
    qsizetype pos = 0;
    for (qsizetype open = all.indexOf(openTag); open >= 0; open = all.indexOf(openTag, pos)) {
        keep(pos, open);
        const qsizetype body = open + openTag.size();
        // The closing tag is looked for only up to the next block, so blocks that never
        // close still cost one walk over the text.
        const qsizetype nextOpen = all.indexOf(openTag, body);
        const qsizetype close = all.first(nextOpen < 0 ? all.size() : nextOpen).indexOf(closeTag, body);
        if (close < 0 && nextOpen < 0) return outside;
        pos = close >= 0 ? close + closeTag.size() : nextOpen;
    }
    keep(pos, all.size());
    return outside;
}

QString ListReplyHead(const QString& reply) { return TextOutsideBlocks(reply, u"<menurzzs>", u"</menurzzs>"); }
