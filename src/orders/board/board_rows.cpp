/*
 * Turns the fields of one order record into the cell texts, colours and amount of a grid row.
 * RecordFields keeps its own copy of the record and answers look-ups by name, the free functions
 * each shape one value, and MarkUnreadRow empties a row whose record could not be read. The free
 * functions work on their arguments alone, so they can be called in any order. A value of unknown
 * form gives an empty text or comes back as it stood, without an error.
 */
#include "orders/board/board_rows.h"

#include "orders/entry/person_count.h"

#include "catalogue/nuv_escape.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"

#include <QHashFunctions>

#include <algorithm>

namespace {
// The text between open and close, searched from the start ("" when either is missing).
QString rowFieldBetween(const QString& text, const QString& open, const QString& close) {
    QString value;
    ReadTaggedField(text, open, close, value);
    return value;
}
}  // namespace

// The seed is a fixed constant, so the hash does not hang on a seed drawn anew for each run.
// Without an argument the text is empty and length becomes 0: the member's default of -1 is
// replaced here.
RecordDigest::RecordDigest(QStringView text)
    : hash(quint64(qHash(text, size_t(0x9E3779B97F4A7C15ULL)))), length(text.size()) {}

// The reading is made from the member, not the parameter. That works because m_record is declared
// before m_reading and so is built first; swapping the two declarations would read a string that
// does not exist yet.
RecordFields::RecordFields(const QString& record) : m_record(record), m_reading(TaggedReading::of(m_record)) {}

QString RecordFields::operator[](const char* name) const {
    // A field first met in a block inside the record stands for it, as the rule reads, but one
    // given twice at a level is neither. Each look-up walks the record's fields once: a record a
    // customer filled with thousands of distinct fields costs the formatter's few names times
    // its length, where gathering its names first cost their number squared.
    const int at = m_reading->firstField(QLatin1StringView(name));
    // A negative index means the record has no such field, so it is tested before the index is
    // used.
    return at < 0 || m_reading->givenTwice(at) ? QString() : m_reading->value(at).toString();
}

const QString& BoardRow::lookStates() const {
    // Gives a row without m_rare something to return a reference to, so that asking does not
    // allocate the block.
    static const QString none;
    return m_rare ? m_rare->lookStates : none;
}

void BoardRow::setLookStates(const QString& states) {
    // Clearing a row that carries nothing allocates nothing. A row that has the block keeps it
    // with an empty text, as its leftNumbers may still be in use.
    if (!m_rare && states.isEmpty()) return;
    if (!m_rare) m_rare = new Rare;
    // Writing through the shared pointer detaches first: a copy of the row made earlier keeps its
    // old text.
    m_rare->lookStates = states;
}

const QStringList& BoardRow::leftNumbers() const {
    static const QStringList none;
    return m_rare ? m_rare->leftNumbers : none;
}

void BoardRow::addLeftNumber(const QString& number) {
    if (!m_rare) m_rare = new Rare;
    m_rare->leftNumbers << number;
}

// Leaves pointer and leftNumbers as they are, since staff are told of such records by number.
void MarkUnreadRow(BoardRow& row, int wordColumn) {
    // Nothing of such a record is the server's for sure, its number included.
    row.unread = true;
    row.needsLook = false;
    row.setLookStates(QString());
    row.settled = false;
    row.amount = 0;
    // Emptied, not removed, so the row keeps its number of columns. It has to come before the word
    // is written, which it would wipe.
    for (QString& cell : row.cells) cell.clear();
    // Columns count from 1: wordColumn 5 writes cells[4]. With 0 or a column past the last cell
    // the row shows no word at all.
    if (wordColumn > 0 && wordColumn <= row.cells.size()) row.cells[wordColumn - 1] = kUnreadText;
    row.fore = StateRowColour(QStringLiteral("취소"));
}

QString RemoveOldYears(const QString& date) {
    QString s = date;
    for (const char* year : {"2019-", "2018-", "2020-", "2021-"}) s.remove(QLatin1String(year));
    return s;
}

QString ShortStateTime(const QString& value) {
    if (value.isEmpty()) return value;
    const qsizetype blank = value.indexOf(u' ');
    if (blank < 0) return value;
    const qsizetype end = value.indexOf(u' ', blank + 1);
    // The time ends at a second blank if there is one, else it takes the rest: "2024-04-22
    // 12:05:33" has its blank at 10, so mid(11, -1) gives "12:05:33".
    const QString time = value.mid(blank + 1, end < 0 ? -1 : end - blank - 1);
    const QStringList parts = time.split(u':');
    if (parts.size() < 2) return value;
    return parts.at(0) + u':' + parts.at(1);
}

// The type chooses which counts are read: type 1 with sexmale 2 and sexfemale 3 gives "남/여: 2/3명".
// A missing type matches no case and gives "".
QString PersonsText(const QString& personCount, const PersonWords& words) {
    const QString type = rowFieldBetween(personCount, QStringLiteral("<persontype>"), QStringLiteral("</persontype>"));
    auto field = [&](const char* tag) {
        const QString t = QString::fromLatin1(tag);
        return rowFieldBetween(personCount, u'<' + t + u'>', QStringLiteral("</") + t + u'>');
    };
    if (type == u'0') return words.total + field("totalcount") + QStringLiteral("명");
    if (type == u'1') return words.sexes + field("sexmale") + u'/' + field("sexfemale") + QStringLiteral("명");
    if (type == u'2') return words.ages + field("big") + u'/' + field("small") + QStringLiteral("명");
    return QString();
}

// Knows the same three types as PersonsText, but reads them through PersonCount::parse and has
// fixed words.
QString PersonsByKindText(const QString& personCount) {
    const PersonCount p = PersonCount::parse(personCount);
    const QString type = p.type();
    const QString persons = QStringLiteral("명");
    if (type == u'0') return QStringLiteral("총 ") + p.count(QStringLiteral("totalcount")) + persons;
    if (type == u'1')
        return QStringLiteral("남 : ") + p.count(QStringLiteral("sexmale")) + QStringLiteral("명, 여: ") +
               p.count(QStringLiteral("sexfemale")) + persons;
    if (type == u'2')
        return QStringLiteral("대 : ") + p.count(QStringLiteral("big")) + QStringLiteral("명, 소: ") +
               p.count(QStringLiteral("small")) + persons;
    return QString();
}

QString PaymentWord(const QString& code, const QString& customTitle) {
    if (!customTitle.isEmpty()) return customTitle;
    static const QStringList words{QStringLiteral("현금"), QStringLiteral("카드"), QStringLiteral("기타"),
                                   QStringLiteral("선결제"), QStringLiteral("이체"), QStringLiteral("간편결제")};
    bool ok = false;
    const int i = code.toInt(&ok);
    // The length test refuses what toInt would take, such as "02" or "+2". Code "2" gives "기타";
    // "6" is past the six words and gives "".
    return (ok && code.size() == 1 && i >= 0 && i < words.size()) ? words.at(i) : QString();
}

// Only the bank text loses "undefined"; what the customer typed is returned unchanged, even if it
// holds that word.
QString PaymentMemo(const QString& customInput, const QString& bankText) {
    if (!customInput.isEmpty()) return customInput;
    QString memo = bankText;
    return memo.remove(QStringLiteral("undefined"));
}

MenuSummary SummariseMenu(const QString& escapedMenu) {
    MenuSummary out;
    // Decoded before the search, because the blocks are looked for by their plain tags.
    const QString menu = NuvDecodeAA(escapedMenu);
    const QStringList lines = ReadMarkupBlocks(menu, QStringLiteral("<menuliner>"), QStringLiteral("</menuliner>"));
    for (const QString& line : lines) {
        const QString name = MarkupElement(line, QStringLiteral("<mnuname>"), QStringLiteral("</mnuname>"));
        const QString count = MarkupElement(line, QStringLiteral("<mnucount>"), QStringLiteral("</mnucount>"));
        QString price = MarkupElement(line, QStringLiteral("<mnuprice>"), QStringLiteral("</mnuprice>"));
        price.remove(u' ').remove(u',');
        // Adds the line's price as given, without multiplying by the count: count 2 with "12,000"
        // adds 12000.
        out.amount += ToNumber(price);
        const QString item = name + QStringLiteral(" x") + count;
        // The blank before each later "▣" is what MenuTip breaks the lines at; changing it here
        // needs the same change there.
        out.text += out.text.isEmpty() ? QStringLiteral("▣") + item : QStringLiteral(" ▣") + item;
        const QStringList groups = ReadMarkupBlocks(line, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"));
        for (const QString& group : groups) {
            const QStringList options =
                ReadMarkupBlocks(group, QStringLiteral("<submenu>"), QStringLiteral("</submenu>"));
            // A group without options has nothing to show: it adds nothing.
            if (options.isEmpty()) continue;
            const QString title = MarkupElement(group, QStringLiteral("<field>"), QStringLiteral("</field>"));
            out.text += QStringLiteral(" ◁") + title + u':' + options.join(QStringLiteral(", ")) + u' ';
        }
    }
    return out;
}

// Words are compared whole, so an unlisted or empty one gives black. MarkUnreadRow takes its grey
// from the "취소" case.
QColor StateRowColour(const QString& stateWord) {
    if (stateWord == QStringLiteral("거절") || stateWord == QStringLiteral("취소") || stateWord == QStringLiteral("noshow"))
        return QColor(119, 119, 119);
    if (stateWord == QStringLiteral("완료")) return QColor(0, 94, 223);
    return QColor(0, 0, 0);
}

// The first item has no blank before its "▣", so the tip does not begin with an empty line.
QString MenuTip(const QString& menuCell) {
    QString tip = menuCell;
    return tip.replace(QStringLiteral(" ▣"), QStringLiteral("\r\n▣"));
}
