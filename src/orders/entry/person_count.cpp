/*
 * Packs person counts into one tagged text, reads them back by tag and sums them. PersonCount
 * holds only that text, so type, boxes and total are searched out of it anew at each call. The
 * takeout check at the end builds such a value and tests its total.
 */
#include "orders/entry/person_count.h"

#include "common/text_utils.h"

namespace {

const QString kPersonTypeTag = QStringLiteral("persontype");

QString personOpenTag(const QString& tag) { return u'<' + tag + u'>'; }
QString personCloseTag(const QString& tag) { return QStringLiteral("</") + tag + u'>'; }

QString personWrapped(const QString& tag, const QString& value) { return personOpenTag(tag) + value + personCloseTag(tag); }

}  // namespace

void PersonBoxes::fillEmpty() {
    // Pointers let the loop write to the members themselves. A box holding only blanks is not
    // empty and stays as typed.
    for (QString* box : {&total, &men, &women, &adults, &children})
        if (box->isEmpty()) *box = QStringLiteral("0");
}

// Only the boxes of the chosen type go in; an unknown type leaves the text empty, which total()
// counts as 0.
PersonCount PersonCount::fromBoxes(const QString& type, const PersonBoxes& boxes) {
    PersonCount p;
    if (type == u'0')
        p.m_text = personWrapped(kPersonTypeTag, type) + personWrapped(QStringLiteral("totalcount"), boxes.total);
    else if (type == u'1')
        p.m_text = personWrapped(kPersonTypeTag, type) + personWrapped(QStringLiteral("sexmale"), boxes.men) +
                   personWrapped(QStringLiteral("sexfemale"), boxes.women);
    else if (type == u'2')
        p.m_text = personWrapped(kPersonTypeTag, type) + personWrapped(QStringLiteral("big"), boxes.adults) +
                   personWrapped(QStringLiteral("small"), boxes.children);
    return p;
}

PersonCount PersonCount::parse(const QString& text) {
    PersonCount p;
    p.m_text = text;
    return p;
}

QString PersonCount::count(const QString& tag) const {
    const QString open = personOpenTag(tag);
    const qsizetype start = m_text.indexOf(open);
    if (start < 0) return QString();
    const qsizetype from = start + open.size();
    // Searching from behind the opening tag keeps an earlier closing tag from matching, so the
    // length below is never negative.
    const qsizetype end = m_text.indexOf(personCloseTag(tag), from);
    if (end < 0) return QString();
    return m_text.mid(from, end - from);
}

QString PersonCount::type() const { return count(kPersonTypeTag); }

PersonBoxes PersonCount::boxesFor(const QString& type) const {
    PersonBoxes b;
    // The parameter hides the method of the same name, hence "this->".
    if (this->type() != type) return b;
    b.total = count(QStringLiteral("totalcount"));
    b.men = count(QStringLiteral("sexmale"));
    b.women = count(QStringLiteral("sexfemale"));
    b.adults = count(QStringLiteral("big"));
    b.children = count(QStringLiteral("small"));
    return b;
}

double PersonCount::total() const {
    const QString t = type();
    const PersonBoxes b = boxesFor(t);
    if (t == u'0') return ToDbl(b.total);
    // The cast makes the addition run in double, so large counts cannot overflow an integer; "2"
    // and "3" give 5.
    if (t == u'1') return static_cast<double>(ToNumber(b.men)) + ToNumber(b.women);
    if (t == u'2') return static_cast<double>(ToNumber(b.adults)) + ToNumber(b.children);
    return 0;
}

int PersonFrameOf(const QString& type) {
    if (type == u'0') return 0;
    if (type == u'1') return 1;
    if (type == u'2') return 2;
    return -1;
}

bool TakeoutCountsPersons(const QString& where, const QString& personYN) {
    return where == QStringLiteral("매장식사") && personYN == QStringLiteral("Y");
}

TakeoutPersons TakeoutPersonsOf(const QString& where, const QString& personYN, const QString& personType,
                                 const PersonBoxes& boxes) {
    TakeoutPersons out;
    // Leaves the value empty and passes true: such an order needs no persons.
    if (!TakeoutCountsPersons(where, personYN)) return out;
    out.value = PersonCount::fromBoxes(personType, boxes);
    // Zero counts or a type outside 0 to 2 total 0 and do not pass; the value is returned either
    // way.
    out.passes = out.value.total() > 0;
    return out;
}
