#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/text_utils.h"

// The server's replies are plain text: a field is  name[value]name , a list is a run of
// blocks such as "<menurzzs>" ... "</menurzzs>". Everything that reads a reply reads it
// by the one reading below.
//
// A reply is read once, from its start, as a sequence of bare words, fields and block tags.
// A field's value runs from its opening "name[" to its own closing "]name"; nothing inside a
// value is a field, a block or a tag, so text a customer typed ("memo[... totalprice[0]totalprice
// ...]memo") never changes what another field reads. An opening counts only where a token may
// start: at the text's start, after a character that is no name character, or right after the
// closing marker of the field before it (glued, "]1" + "2["). A closing "]name" counts only
// where no more name characters follow (or they open a glued field): "]regdate" that begins
// "]regdates" is not the end of regdate. Name characters are letters (Korean ones too), digits
// and "_", judged by code point (a letter outside the BMP is one character, not two halves). A block is "<tag>" ... "</tag>" (tag: ASCII letters, digits, "_"); the fields inside
// a block are that record's, the fields outside every block the reply's head.
//
// An opening whose whole name never closes is read as the longest name that ends it and does
// close: a word glued before a field ("성공DeliveryQuickSetting[") is a bare word, not part of the
// field's name. A name that closes by itself ("menunum[...]menunum") stays itself. The runs after
// the closing markers are indexed once per reading, where a name is first found never closing:
// a later opening that never closes costs its own name's length, not a pass over the rest of the
// text, and reading stays linear in the text's length whatever its values hold.
//
// A value is closed when its own closing marker ended it. One without is cut: it runs to its
// block's end tag, or to the text's end outside blocks (a reply that broke off inside it reads
// so). A block without its end tag runs to the next opening of its tag at its level, to the
// end of the block around it, or to the text's end, and is cut too.
//
// The server writes each field once at each level (a reply's head, or one record) and never a
// closing marker outside a value. A value that holds its own closing marker ends there, and
// what its writer typed after it is read as fields; the real closing marker then stands among
// the bare words, or a field comes twice. So a level was shaped by a value's text when a
// closing marker ("]name") stands among its bare words, or when it lies between such a marker
// and the last field of that name before it (the value that may have held it). A typed text can
// also end its own value and re-open a field, so that the server's own closing closes it: so a
// level was shaped too where a value holds the closing marker of a field the text gives (a name
// that stands as a field anywhere in it, "]name" by the rule above) or an opening or end tag of
// the text's outermost blocks (its records). Ordinary brackets ("[문앞]", "a]b", "홍길동]") are
// none of these. Nothing is taken from such a level: its fields read as missing, whether read once or by occurrence, and
// a block so shaped reads as empty (it still counts among the blocks). A field a level gives
// twice reads as missing when read once: neither can be told from a customer's. Lists written
// as repeated fields without blocks are read by occurrence (TaggedReader, NamedFieldValues,
// NamedFieldCount), where a field given many times is the list itself.
//
// Each kind of reply has its own blocks at each level: an order's own reply none, or its menu
// lines bare; an order list its records, which hold none. A block tag that a reply's kind does not
// have at that level, standing outside every field value after a field of that level, was typed
// (one before every field, an error page's "<html>", was no value's): a value that ends itself and
// opens a bare tag ("…]memo address[…]address <b> memo[") puts the server's later fields inside a
// block and leaves typed ones at the head, closed or not (a second value can close it). It shapes
// that level, and nothing is read from it (ReplyBlocks, TaggedReading::holdsStrayBlock). No head
// field is read from inside a block.
//
// Markers handed to the readers below in a field's shape ("name[" and "]name", a blank before or
// after them allowed, as in " tel[") or a block's ("<tag>", "</tag>") are read by this reading.

// The blocks a kind of reply has, level by level. A block whose tag is markup (an order's menu
// lines) is read as it stands: what stands inside it is its elements, never judged, and never a
// field (one there was typed: it shapes the reply, TaggedReading::holdsStrayBlock).
struct ReplyBlocks {
    struct Place {
        QString tag;
        QString in;  // the tag of the block it stands in; empty: the reply's head
    };
    QList<Place> places;
    QStringList markup;
    // A reply of one order or one thing: its fields, and an order's menu lines bare.
    static const ReplyBlocks& oneReply();
};

// One reading of a text: its fields and blocks in reading order.
class TaggedReading {
public:
    struct Node {
        int parent = -1;       // the block it stands in; -1: outside every block
        int next = -1;         // the next node of the same parent
        int firstChild = -1;   // blocks: the first node inside
        int start = 0;         // its first character (a field's name, a block's "<")
        int nameStart = 0;
        int nameSize = 0;
        int valueStart = 0;
        int valueEnd = 0;
        int end = 0;           // just after its closing marker (valueEnd when cut)
        bool block = false;
        bool closed = false;   // ended by its own closing marker
        bool shaped = false;   // blocks: a value's text shaped what stands inside (see above)
        bool held = false;     // fields: its value may hold a closing marker ("]" and a name)
        bool shortened = false;  // fields: its opening ends a longer name that never closed
        mutable bool again = false;  // fields: its level gives its name twice (once that level is known)
        mutable qint8 twice = -1;  // blocks: whether a field stands twice inside; -1 not yet known
    };

    // Reads the text (held, shared) in one pass.
    explicit TaggedReading(const QString& text);
    // Reads another text in its place.
    void read(const QString& text);
    // The reading of this thread's recent texts is kept: the many fields of one reply cost one pass.
    static std::shared_ptr<const TaggedReading> of(const QString& text);

    const QString& text() const { return m_text; }
    const std::vector<Node>& nodes() const { return m_nodes; }
    QStringView name(int node) const;
    QStringView value(int node) const;
    // The field `name` at the head, else the first in reading order (in any block); -1 when none.
    int field(QStringView name) const;
    // The first field `name` in reading order, at any level; -1 when none.
    int firstField(QStringView name) const;
    int firstField(QLatin1StringView name) const;
    // The first field `name` directly inside the block `parent` (-1: outside every block); -1
    // when none.
    int fieldIn(int parent, QStringView name) const;
    // The field `name` read once: as field() finds it, or -1 when none, when a value's
    // text shaped its level, or when its level gives it twice (logged once per reading). This is
    // the one rule for a field given twice: every reader of a field once comes here.
    int fieldOnce(QStringView name) const;
    // Whether a field read once came whole: closed by its own marker, at a level no value's
    // text shaped.
    bool whole(int node) const;
    // Whether a value's text shaped the level inside `parent` (-1: outside every block): a
    // closing marker among its bare words, or lying where a value may have run.
    bool levelShaped(int parent) const { return parent < 0 ? m_topShaped : m_nodes[size_t(parent)].shaped; }
    // Whether a value's text shaped the block `node` or a block inside it: nothing of it is taken.
    bool blockShaped(int node) const;
    // Whether some field stands twice directly inside `parent` (-1: outside every block).
    bool levelGivesTwice(int parent) const;
    // Whether the level of the field `node` gives its name twice.
    bool givenTwice(int node) const { return levelGivesTwice(m_nodes[size_t(node)].parent) && m_nodes[size_t(node)].again; }
    // Whether a value's text shaped any level of the text, or some level gives a field twice:
    // such a text is no whole reply of one order or one page.
    bool shaped() const;
    // Whether an opening a value typed, read by the end of its name, took another field's closing
    // marker glued to the next field ("num[" read as "m[", closed by "]memo" + "phone["): a reply of
    // one order or one thing with one is shaped (ReplyShaped asks it). A list's records are judged
    // by their own walk, which holds them to their own fields.
    bool closingTaken() const { return m_closingTaken; }
    // Whether the reading found every field and block closed, and no end tag of a block not open.
    bool allClosed() const { return m_allClosed; }
    // Whether a block stands where the kind has none, after a field of its level (at a level that
    // has no such tag, or inside a block that holds none), or a field stands in the kind's markup.
    // Such a level was shaped by a value's text.
    bool holdsStrayBlock(const ReplyBlocks& kind) const;

private:
    void markShapes(const std::vector<std::pair<int, int>>& bares);
    void markHeld(bool valuesHoldTags);
    void markShortened();
    void markLevel(int block);
    void noteTwice(int node) const;
    template <class Name>
    int firstNamed(Name name) const;

    QString m_text;
    std::vector<Node> m_nodes;
    int m_firstTop = -1;
    bool m_allClosed = true;
    bool m_topShaped = false;
    bool m_anyShaped = false;
    mutable qint8 m_topTwice = -1;
    mutable bool m_loggedTwice = false;
    mutable qint8 m_strayInOne = -1;  // holdsStrayBlock(oneReply()), once known
    bool m_anyBlock = false;
    bool m_openBlockHeld = false;  // a block no end tag of its own closed holds a closed field
    bool m_closingTaken = false;   // closingTaken()
};

// The occurrences of a field or block in reading order: reading n records costs one reading.
// A field at a level a value's text shaped is no occurrence; a block so shaped reads empty.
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
    // The next node matching the markers at or after m_node; -1 for none.
    int findNext() const;
    // Moves past the next matching node and gives it; -1 (and the end) when none is left.
    int advance();

    std::shared_ptr<const TaggedReading> m_reading;  // null for plain markers
    QString m_text;
    QString m_open;
    QString m_close;
    QString m_name;  // the field's name or the block's tag
    bool m_block = false;
    int m_node = 0;
    qsizetype m_pos = 0;
    int m_consumed = 0;
};

// Occurrence `occurrence` (1-based) of the opening marker, read by the rule above: a list read by
// occurrence, the same meaning for every occurrence (occurrence 1 of a field given twice is the
// first of the two). A field meant once is read with ReadNamedField or NamedField. On a failed
// read the target keeps what it had, and closed (when given) is false. Reading occurrence 1, 2,
// 3 ... of the same reply in turn continues where the previous read stopped, so a record loop
// stays linear.
bool ReadTaggedField(const QString& text, const QString& openMarker, const QString& closeMarker, QString& value,
                     int occurrence = 1, bool* closed = nullptr);

// How many characters this thread's readings have looked through in search of closing markers:
// each value its closing ends, a text's rest once where a name first never closes, and an
// opening's own name after that. It grows with the texts' length, whatever they hold.
qint64 TaggedClosingSearchWork();
// How many steps this thread's readings and the look-ups in them have taken: each name or tag a
// set compared, each node a walk for a field or block passed. With TaggedClosingSearchWork it
// grows with the texts' length, whatever they hold: a text of four times the distinct names or
// tags costs about four times the steps, never sixteen. A loop of the readers that looks through
// names, tags or nodes counts its steps here.
qint64 TaggedReadingSteps();
// Counts steps of a reader outside this file that looks through what a text gives (a set of the
// numbers a record types) among this thread's reading steps.
void CountTaggedReadingSteps(qint64 steps);

// Forgets this thread's recent readings. Each holds its reply's text: a routine that read a
// big reply calls it when done, so the reply goes with it.
void ForgetTaggedReadPositions();

// The field name[ ... ]name by its whole name, read once (TaggedReading::fieldOnce): nothing when
// it is missing, its level was shaped or gives it twice.
bool ReadNamedField(const QString& text, const QString& name, QString& value, bool* closed = nullptr);
// The same field as an optional: std::nullopt when the text has none (or gives it twice), so a
// missing field can be told from an empty one.
std::optional<QString> NamedField(const QString& text, const QString& name);
// The field only when its closing marker ended it: std::nullopt when it is missing or cut.
std::optional<QString> ClosedNamedField(const QString& text, const QString& name);
// How many times the field opens in the text.
int NamedFieldCount(const QString& text, const QString& name);
// The value of each occurrence of the field, in order.
QStringList NamedFieldValues(const QString& text, const QString& name);

// The text of a reply outside its blocks (openTag ... closeTag, such as a list's "<menurzzs>"
// records), the pieces joined by a blank: where the reply's head fields (its counts and
// switches) stand, before the records or after them. Text between two records (or after a
// record's end before an end tag that closes nothing) is that record's spill, no head. A block
// runs to its first closing tag, or to the next opening tag or the text's end when none comes
// first. Only the text outside is copied.
QString TextOutsideBlocks(const QString& text, QStringView openTag, QStringView closeTag);
// The head of a list reply: its text outside its "<menurzzs>" records.
QString ListReplyHead(const QString& reply);
// Whether the word stands in the reply's bare words (the text outside every field and block
// tag): a customer's or the store's text in a field never stands in for the server's answer word.
bool ReplyHasWord(const QString& reply, const QString& word);
// Whether the reply holds a block `tag` ("<tag>", anywhere but inside a field's value).
bool ReplyHasBlock(const QString& reply, QStringView tag);
// Whether a value's text shaped a reply of one order or one thing (TaggedReading::shaped, or an
// opening it typed took another field's closing marker, closingTaken), or a block stands where such
// a reply has none (ReplyBlocks::oneReply). A reply of another kind is asked with its kind's blocks.
bool ReplyShaped(const QString& reply);
bool ReplyShaped(const QString& reply, const ReplyBlocks& kind);
// The number of "<menurzzs>" records of a list reply, read as ForEachListRecord reads them.
int ListRecordsIn(const QString& reply);

// Every record of a list in order (inner lists are read the same way from a record's text).
// allClosed, when given, says whether every record ended with its closing tag and no value's
// text shaped the list. A record a value's text shaped (within it, or from a record before it)
// is empty: nothing of it can be taken. shaped, when given, says which records were.
QStringList ReadTaggedRecords(const QString& text, const QString& openTag, const QString& closeTag,
                              bool* allClosed = nullptr, QList<bool>* shaped = nullptr);

// An order's menu text (the value of its menu field) is markup, not a reply: its elements
// ("<mnuname>...</mnuname>") hold names staff and customers typed, and nothing in them is a
// field. Its blocks and elements are read by the plain rule: occurrence k of the opening tag,
// its value up to the first closing tag before the next opening (or that opening, or the end).
// eachClosed, when given, says of each block whether its closing tag ended it.
QStringList ReadMarkupBlocks(const QString& text, const QString& openTag, const QString& closeTag,
                             bool* allClosed = nullptr, QList<bool>* eachClosed = nullptr);
// The first element of the markup ("" when it has none).
QString MarkupElement(const QString& text, const QString& openTag, const QString& closeTag);

// Readers of the same rule that look at a reply in place, for lists of thousands of records.

// The field `name` of a record, read once by the rule above: empty when the record lacks it or
// gives it twice. closed, when given, says whether it came whole (false for a missing field too).
QString ReadRecordField(QStringView record, QStringView name, bool* closed = nullptr);

// The first of each of several fields in a record, found in one reading of it: a reading per
// field would walk the record once for each field, and the menu and the analysis copy read
// dozens of fields of thousands of records.
class RecordFieldFinder {
public:
    explicit RecordFieldFinder(const QStringList& names);
    // Its look-up holds views of its own names.
    RecordFieldFinder(const RecordFieldFinder&) = delete;
    RecordFieldFinder& operator=(const RecordFieldFinder&) = delete;
    // Reads this record (the view must outlive the reads of its values).
    void find(QStringView record);
    // Whether the record holds the field once.
    bool has(int index) const { return m_start.at(index) >= 0; }
    // The value of field `index` in the record last found; empty when it lacks it. closed,
    // when given, is cleared for a field the record holds that did not come whole.
    QString value(int index, bool* closed = nullptr) const;

private:
    QStringList m_names;
    QHash<QStringView, int> m_byName;
    QStringView m_record;
    QList<qsizetype> m_start;  // where each value starts; -1: the record lacks the field
    QList<qsizetype> m_end;
    QList<bool> m_closed;
};

// The "<menurzzs>" records of a list reply that arrives in pieces, found exactly as
// ForEachListRecord finds them in the whole text: each record goes to visit as soon as it
// is complete, and only the record being read (with a few characters of a marker that a
// piece cut) is kept between pieces. Once visit answers false the rest is passed over.
class ListRecordStream {
public:
    explicit ListRecordStream(std::function<bool(QStringView)> visit);
    ~ListRecordStream();
    ListRecordStream(const ListRecordStream&) = delete;
    ListRecordStream& operator=(const ListRecordStream&) = delete;
    void feed(QStringView piece);
    // The reply ended: a record still open runs to the end of the text.
    void finish();
    // Records handed to visit so far.
    int records() const { return m_records; }
    // Whether the reply held any text at all.
    bool hadText() const { return m_hadText; }

private:
    struct Walk;
    friend void ForEachListRecord(const QString& reply, const std::function<bool(QStringView)>& visit, QString* head,
                                  QList<bool>* shaped);
    void read(QStringView text, bool atEnd);
    void handOver(QStringView record);

    std::function<bool(QStringView)> m_visit;
    std::unique_ptr<Walk> m_walk;
    QString m_pending;     // the text still needed
    qsizetype m_base = 0;  // where m_pending starts in the whole reply
    bool m_stopped = false;
    bool m_hadText = false;
    int m_records = 0;
};

// Each "<menurzzs>" record of a list reply in order, without copying it, until visit
// answers false. head, when given, gets the reply's head (ListReplyHead) from the same walk;
// shaped, when given, gets for each record visited whether a value's text shaped it, as
// ReadTaggedRecords says. Such a record is an order's (or a member's): it holds no block of its
// own (an order gives its menu lines inside its menu field), so a block tag standing in it after
// one of its fields shapes it too, and so does its own tag opening there.
void ForEachListRecord(const QString& reply, const std::function<bool(QStringView)>& visit, QString* head = nullptr,
                       QList<bool>* shaped = nullptr);
// True when every field and block the reading finds was closed by its own end marker and no
// end tag stands alone: a reply cut short or garbled fails this, a whole one passes it.
bool TaggedBlocksClose(const QString& text);

// SplitCount (the count as decimal text) is the text utilities' one.
// The number of occurrences of the delimiter (exact, left to right, not overlapping).
int TaggedCount(const QString& text, const QString& delimiter);

// Reads "<tag>value</tag>" from source, searching from `start` (1-based) and ignoring
// letter case. On success value is the text between the tags and start moves just past
// the closing tag; otherwise value is empty, start is unchanged and the result is false.
bool get_XML_Value(const QString& source, int& start, const QString& tag, QString& value);
