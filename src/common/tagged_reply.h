#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

#include "common/text_utils.h"

// The server's replies are plain text: a field is  name[value]name , a list is a run of
// blocks such as "<menurzzs>" ... "</menurzzs>". Everything that reads a reply reads it
// by the one rule below.
//
// Reading occurrence k of an opening marker: the text after the k-th occurrence up to
// the next occurrence of the opening marker (or the end) is the piece; the value is the
// piece before the first closing marker in it, or the whole piece when it has none.
// Matching is exact and case-sensitive.
//
// A field is read by its own whole name, wherever it stands: its opening "name[" counts only
// where the name stands alone (at the text's start, after a blank or any other character that
// is no name character, or glued to the end of a field before it, as "]1" + "2["), and its
// closing "]name" only where no more name characters follow (or they open a glued field). So
// "regdate[" inside "deliveryregdate[", "ncount[" inside "personcount[" or a "]regdate" that
// begins "]regdates" is not that field's marker. Name characters are letters (Korean ones too),
// digits and "_". Markers given in a field's shape ("name[" and "]name", a blank before or after
// them allowed, as in " tel[") are read by this rule whichever reader is handed them.
//
// A value is closed when its closing marker ended it. One that ran to the next opening
// marker or to the end of the text was cut (a reply that broke off inside it reads the same
// way): a window that saves back what it loaded asks for closed values only.

// Whether c may stand in a field's name.
bool IsFieldNameChar(QChar c);
// Where field `name`'s first opening at or after `from` starts (the name's first character),
// counting only an opening whose name stands alone and that starts before `to` (-1: the
// text's end); -1 when there is none.
qsizetype FindFieldOpening(QStringView text, QStringView name, qsizetype from = 0, qsizetype to = -1);
// Where field `name`'s first own closing "]name" at or after `from` starts (its "]"), one that
// starts before `to` (-1: the text's end); -1 when there is none.
qsizetype FindFieldClosing(QStringView text, QStringView name, qsizetype from = 0, qsizetype to = -1);

// Walks the text once from left to right: reading n records costs one pass over the text.
class TaggedReader {
public:
    TaggedReader(const QString& text, const QString& openMarker, const QString& closeMarker);
    // Occurrences of the field `name` (name[ ... ]name), one after the other.
    static TaggedReader field(const QString& text, const QString& name);

    // The value of the next occurrence; false (value untouched) when none is left. closed,
    // when given, says whether the closing marker ended the value (false when none is left).
    bool next(QString& value, bool* closed = nullptr);
    // Passes over count occurrences; false when fewer were left.
    bool skip(int count);
    // Occurrences read or passed so far.
    int position() const { return m_consumed; }

private:
    // Where the next opening at or after from starts; -1 for none.
    qsizetype findOpen(qsizetype from) const;

    QString m_text;
    QString m_open;
    QString m_close;
    QString m_field;  // the field's name when the markers are a field's; empty for blocks and tags
    qsizetype m_pos = 0;
    int m_consumed = 0;
};

// Occurrence `occurrence` (1-based) of the opening marker, read by the rule above. On a
// failed read the target keeps what it had, and closed (when given) is false. Reading occurrence 1, 2, 3 ... of the same
// reply in turn continues where the previous read stopped, so a record loop stays linear.
bool ReadTaggedField(const QString& text, const QString& openMarker, const QString& closeMarker, QString& value,
                     int occurrence = 1, bool* closed = nullptr);

// Forgets where this thread's recent reads stopped. Each read position holds its reply's
// text: a routine that read a big reply calls it when done, so the reply goes with it.
void ForgetTaggedReadPositions();

// The field name[ ... ]name by its whole name (the first occurrence).
bool ReadNamedField(const QString& text, const QString& name, QString& value, bool* closed = nullptr);
// The same field as an optional: std::nullopt when the text has none, so a missing field
// can be told from an empty one.
std::optional<QString> NamedField(const QString& text, const QString& name);
// The field only when its closing marker ended it: std::nullopt when it is missing or cut.
std::optional<QString> ClosedNamedField(const QString& text, const QString& name);
// How many times the field opens in the text.
int NamedFieldCount(const QString& text, const QString& name);
// The value of each occurrence of the field, in order.
QStringList NamedFieldValues(const QString& text, const QString& name);

// The text of a reply outside its blocks (openTag ... closeTag, such as a list's "<menurzzs>"
// records), the pieces joined by a blank: where the reply's head fields (its counts and
// switches) stand, before the records, after them or between them. A block runs to its first
// closing tag, or to the next opening tag or the text's end when none comes first. Only the
// text outside is copied.
QString TextOutsideBlocks(const QString& text, QStringView openTag, QStringView closeTag);
// The head of a list reply: its text outside its "<menurzzs>" records.
QString ListReplyHead(const QString& reply);

// Every record of a list in order (inner lists are read the same way from a record's text).
// allClosed, when given, says whether every record ended with its closing tag.
QStringList ReadTaggedRecords(const QString& text, const QString& openTag, const QString& closeTag,
                              bool* allClosed = nullptr);

// Readers of the same rule that look at a reply in place, for lists of thousands of records.

// The field `name` of a record, by the rule above: empty when the record lacks it. closed,
// when given, says whether its closing marker ended it (false for a missing field too).
QString ReadRecordField(QStringView record, QStringView name, bool* closed = nullptr);

// The first opening of each of several fields in a record, found in one walk over its "["
// signs: a search per field would walk the record once for each field, and the menu and the
// analysis copy read dozens of fields of thousands of records. Values by the rule above.
class RecordFieldFinder {
public:
    explicit RecordFieldFinder(const QStringList& names);
    // Its look-up holds views of its own names.
    RecordFieldFinder(const RecordFieldFinder&) = delete;
    RecordFieldFinder& operator=(const RecordFieldFinder&) = delete;
    // Finds the fields of this record (the view must outlive the reads of its values).
    void find(QStringView record);
    bool has(int index) const { return m_start.at(index) >= 0; }
    // The value of field `index` in the record last found; empty when it lacks it. closed,
    // when given, is cleared for a field the record holds that its closing marker did not end.
    QString value(int index, bool* closed = nullptr) const;

private:
    QStringList m_names;
    QHash<QStringView, int> m_byName;
    int m_longest = 0;
    QStringView m_record;
    QList<qsizetype> m_start;  // where each value starts; -1: the record lacks the field
};

// The "<menurzzs>" records of a list reply that arrives in pieces, found exactly as
// ForEachListRecord finds them in the whole text: each record goes to visit as soon as it
// is complete, and only the record being read (with a few characters of a marker that a
// piece cut) is kept between pieces. Once visit answers false the rest is passed over.
class ListRecordStream {
public:
    explicit ListRecordStream(std::function<bool(QStringView)> visit) : m_visit(std::move(visit)) {}
    void feed(QStringView piece);
    // The reply ended: a record still open runs to the end of the text.
    void finish();
    // Records handed to visit so far.
    int records() const { return m_records; }
    // Whether the reply held any text at all.
    bool hadText() const { return m_hadText; }

private:
    // Walks the markers of text from m_scan on; returns where the text still needed starts.
    qsizetype scan(QStringView text);
    void handOver(QStringView record);

    std::function<bool(QStringView)> m_visit;
    QString m_pending;          // the text still needed, when a piece left some
    qsizetype m_scan = 0;       // where the next marker search starts, in that text
    qsizetype m_recordStart = -1;  // where the open record's text starts; -1: none open
    bool m_stopped = false;
    bool m_hadText = false;
    int m_records = 0;
};

// Each "<menurzzs>" record of a list reply in order, without copying it, until visit
// answers false.
void ForEachListRecord(const QString& reply, const std::function<bool(QStringView)>& visit);
// True when every block the text opens ("<name>") is closed as often ("</name>"): a reply
// cut short or garbled fails this, a whole one passes it.
bool TaggedBlocksClose(const QString& text);

// SplitCount (the count as decimal text) is the text utilities' one.
// The number of occurrences of the delimiter (exact, left to right, not overlapping).
int TaggedCount(const QString& text, const QString& delimiter);

// Reads "<tag>value</tag>" from source, searching from `start` (1-based) and ignoring
// letter case. On success value is the text between the tags and start moves just past
// the closing tag; otherwise value is empty, start is unchanged and the result is false.
bool get_XML_Value(const QString& source, int& start, const QString& tag, QString& value);
