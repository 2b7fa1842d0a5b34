#include "common/order_identity.h"

#include "common/tagged_reply.h"
#include "common/text_utils.h"

#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>

namespace {

// Each road's words, earliest step first; a step may be written as the server's word or as a
// board shows it.
const QList<QStringList>& roadSteps(OrderRoad road) {
    static const QList<QStringList> takeout{{QStringLiteral("대기")},
                                            {QStringLiteral("접수")},
                                            {QStringLiteral("준비")},
                                            {QStringLiteral("픽업")},
                                            {QStringLiteral("완료")}};
    static const QList<QStringList> delivery{
        {QStringLiteral("대기")}, {QStringLiteral("수락")}, {QStringLiteral("출발")}, {QStringLiteral("완료")}};
    static const QList<QStringList> reservation{{QStringLiteral("S"), QStringLiteral("대기")},
                                                {QStringLiteral("Y"), QStringLiteral("확정")},
                                                {QStringLiteral("finish"), QStringLiteral("완료")}};
    static const QList<QStringList> waiting{{QStringLiteral("접수")},
                                            {QStringLiteral("안내")},
                                            {QStringLiteral("호출")},
                                            {QStringLiteral("완료"), QStringLiteral("입장완료")},
                                            {QStringLiteral("완료2"), QStringLiteral("계산완료")}};
    switch (road) {
    case OrderRoad::Takeout: return takeout;
    case OrderRoad::Delivery: return delivery;
    case OrderRoad::Reservation: return reservation;
    case OrderRoad::Waiting: return waiting;
    }
    return takeout;
}

bool allDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool sameNumber(const QString& a, const QString& b) {
    const QString x = a.trimmed(), y = b.trimmed();
    if (x.isEmpty() || y.isEmpty()) return true;
    if (allDigits(x) && allDigits(y)) {
        const auto significant = [](const QString& n) {
            qsizetype i = 0;
            while (i + 1 < n.size() && n.at(i) == u'0') ++i;
            return n.mid(i);
        };
        return significant(x) == significant(y);
    }
    return x == y;
}

std::optional<int> numberIn(const QString& text, int least, int most) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < least || n > most) return std::nullopt;
    return n;
}

}  // namespace

std::optional<int> OrderRoadStep(OrderRoad road, const QString& state) {
    const QString word = state.trimmed();
    const QList<QStringList>& steps = roadSteps(road);
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (steps.at(i).contains(word)) return int(i);
    return std::nullopt;
}

bool LeftOrderRoad(OrderRoad road, const QString& state) {
    const QString word = state.trimmed();
    if (word.compare(QStringLiteral("noshow"), Qt::CaseInsensitive) == 0 || word.startsWith(QStringLiteral("취소")) ||
        word == QStringLiteral("거절"))
        return true;
    // A reservation's codes and the word its board shows for a no-show.
    return road == OrderRoad::Reservation &&
           (word == QStringLiteral("N") || word == QStringLiteral("X") || word == QStringLiteral("NS"));
}

bool OrderIsOver(OrderRoad road, const QString& state) {
    if (LeftOrderRoad(road, state)) return true;
    const std::optional<int> step = OrderRoadStep(road, state);
    if (!step) return false;
    const QList<QStringList>& steps = roadSteps(road);
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (steps.at(i).contains(QStringLiteral("완료"))) return *step >= i;
    return false;
}

OrderStateMove OrderStateAgainstStep(OrderRoad road, std::optional<int> rowStep, const QString& ownState) {
    if (ownState.trimmed().isEmpty()) return OrderStateMove::Same;
    if (LeftOrderRoad(road, ownState)) return OrderStateMove::Left;
    const std::optional<int> own = OrderRoadStep(road, ownState);
    if (!rowStep) return OrderStateMove::Same;
    if (!own) return OrderStateMove::Unknown;
    if (*own == *rowStep) return OrderStateMove::Same;
    return *own > *rowStep ? OrderStateMove::Later : OrderStateMove::Earlier;
}

OrderStateMove OrderStateAgainst(OrderRoad road, const QString& rowState, const QString& ownState) {
    const QString row = rowState.trimmed(), own = ownState.trimmed();
    if (own.isEmpty() || own == row) return OrderStateMove::Same;
    if (row.isEmpty()) return OrderStateAgainstStep(road, std::nullopt, own);
    const std::optional<int> rowStep = OrderRoadStep(road, row);
    // A row that stands on no step of the road takes only its own word.
    if (!rowStep) return LeftOrderRoad(road, own) ? OrderStateMove::Left : OrderStateMove::Unknown;
    return OrderStateAgainstStep(road, rowStep, own);
}

namespace {
// A counter's order stands as its slip number behind a prefix ("000--0042").
bool counterPrefixed(const QString& phone) { return phone.size() > 5 && phone.mid(3, 2) == QStringLiteral("--"); }
}  // namespace

QString ComparablePhone(const QString& text) {
    QString phone = text.trimmed();
    const bool counter = counterPrefixed(phone);
    if (counter) phone = phone.mid(5);
    QString digits;
    bool plus = false;
    for (const QChar c : phone) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'+' && digits.isEmpty() && !plus)
            plus = true;
        else if (!c.isSpace() && c != u'-' && c != u'.' && c != u'(' && c != u')')
            return QString();
    }
    // Numbers here begin with 0: a leading 82 is the country code, written before the number
    // without its 0 (or, now and then, with it in brackets).
    if (!counter && digits.startsWith(QStringLiteral("82")) && (plus || digits.size() >= 10)) {
        const QString rest = digits.mid(2);
        digits = rest.startsWith(u'0') ? rest : u'0' + rest;
    }
    return digits;
}

QString ShownPhone(const QString& text) {
    const QString shown = FormatPhone(ComparablePhone(text), false);
    if (!shown.isEmpty()) return shown;
    const QString formatted = FormatPhone(text, false);
    // A number typed with a letter among its digits ("01O-1717-1717") names the customer only as
    // it was typed; a text without digits names no number.
    const bool letters = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
    const bool digits = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return formatted.isEmpty() && letters && digits ? text.trimmed() : formatted;
}

QString PhoneForLookup(const QString& text) {
    const QString digits = counterPrefixed(text.trimmed()) ? QString() : ComparablePhone(text);
    return digits.isEmpty() ? QString(text).remove(u'-') : digits;
}

bool SamePhoneWhereStated(const QString& a, const QString& b) {
    const QString x = ComparablePhone(a), y = ComparablePhone(b);
    return x.isEmpty() || y.isEmpty() || x == y;
}

StatedMoment ReadStatedMoment(const QString& text) {
    // A day: month and day, a year of four digits before them or none; "-", "/" or "." between
    // them, blanks allowed after each ("2026. 12. 13.").
    static const QRegularExpression day(
        QStringLiteral("(?<![0-9])(?:[0-9]{4}\\s*[-/.]\\s*)?([0-9]{1,2})\\s*[-/.]\\s*([0-9]{1,2})(?![0-9])"));
    // A time of day, with or without seconds, in 24 hours or in 12 with its half of the day
    // before it (or, as "PM", after it).
    static const QRegularExpression clock(QStringLiteral(
        "(?:(오전|오후|AM|PM|am|pm)\\s*)?(?<![0-9])([0-9]{1,2}):([0-9]{2})(?::[0-9]{2})?(?![0-9])(?:\\s*(AM|PM|am|pm)(?![A-Za-z]))?"));
    StatedMoment m;
    if (const QRegularExpressionMatch d = day.match(text); d.hasMatch()) {
        const std::optional<int> month = numberIn(d.captured(1), 1, 12), dayOf = numberIn(d.captured(2), 1, 31);
        if (month && dayOf) {
            m.month = month;
            m.day = dayOf;
        }
    }
    if (const QRegularExpressionMatch c = clock.match(text); c.hasMatch()) {
        QString half = c.captured(1).isEmpty() ? c.captured(4) : c.captured(1);
        half = half.toUpper();
        const bool morning = half == QStringLiteral("오전") || half == QStringLiteral("AM");
        const bool afternoon = half == QStringLiteral("오후") || half == QStringLiteral("PM");
        std::optional<int> hour = numberIn(c.captured(2), (morning || afternoon) ? 1 : 0, (morning || afternoon) ? 12 : 23);
        const std::optional<int> minute = numberIn(c.captured(3), 0, 59);
        if (hour && afternoon && *hour < 12) *hour += 12;
        if (hour && morning && *hour == 12) *hour = 0;
        if (hour && minute) {
            m.hour = hour;
            m.minute = minute;
        }
    }
    return m;
}

bool SameMomentWhereStated(const QString& a, const QString& b) {
    const StatedMoment x = ReadStatedMoment(a), y = ReadStatedMoment(b);
    if (x.hasDay() && y.hasDay() && (*x.month != *y.month || *x.day != *y.day)) return false;
    if (x.hasClock() && y.hasClock() && (*x.hour != *y.hour || *x.minute != *y.minute)) return false;
    return true;
}

bool OrderFactsWitnessed(const OrderFacts& row, const OrderFacts& own) {
    if (!ComparablePhone(row.phone).isEmpty() && !ComparablePhone(own.phone).isEmpty()) return true;
    const StatedMoment x = ReadStatedMoment(row.time), y = ReadStatedMoment(own.time);
    return (x.hasDay() && y.hasDay()) || (x.hasClock() && y.hasClock());
}

OrderFactsCheck CheckOrderFacts(OrderRoad road, const OrderFacts& row, const OrderFacts& own, OrderPointer pointer) {
    OrderFactsCheck check;
    check.state = OrderStateAgainst(road, row.state, own.state);
    if (!sameNumber(row.number, own.number))
        check.differs = QStringLiteral("주문번호 ") + own.number;
    else if (!SamePhoneWhereStated(row.phone, own.phone))
        check.differs = QStringLiteral("연락처");
    else if (!SameMomentWhereStated(row.time, own.time))
        check.differs = QStringLiteral("주문시각 ") + own.time;
    else if (pointer == OrderPointer::Record && !OrderFactsWitnessed(row, own))
        check.differs = QStringLiteral("연락처와 주문시각 없음");
    check.sameOrder = check.differs.isEmpty();
    if (check.sameOrder && !check.onRoad()) check.differs = QStringLiteral("상태 ") + own.state;
    return check;
}

namespace {
// A character of a field's name.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
}  // namespace

bool NameStartsAt(QStringView text, qsizetype at) {
    const auto nameChar = [&text](qsizetype i) { return isNameChar(text.at(i)); };
    qsizetype name = at;
    while (name > 0 && nameChar(name - 1)) --name;
    return name == at || (name > 0 && text.at(name - 1) == u']');
}

namespace {
// The most digits an order number has: the number type's largest, 2147483647, has ten.
constexpr qsizetype kOrderNumberDigits = 10;
}  // namespace

std::optional<qint32> OrderNumberValue(QStringView n) {
    if (n.isEmpty() || n.front() == u'0') return std::nullopt;
    const std::optional<qint64> value = PlainDigits(n, int(kOrderNumberDigits));
    if (!value || *value > std::numeric_limits<qint32>::max()) return std::nullopt;
    return qint32(*value);
}

namespace {

// Each "num[…]num" the text holds whose value is a number in its one form, in order.
template <class Visit>
void forEachTypedNumber(QStringView text, Visit&& visit) {
    for (qsizetype at = text.indexOf(u"num["); at >= 0; at = text.indexOf(u"num[", at + 1)) {
        if (!NameStartsAt(text, at)) continue;
        const qsizetype from = at + 4;
        qsizetype end = from;
        // One digit past the most a number has: a longer run is no number, not its first digits.
        while (end < text.size() && end - from <= kOrderNumberDigits && text.at(end).isDigit()) ++end;
        if (!text.sliced(end).startsWith(u"]num") || !IsOrderNumber(text.sliced(from, end - from))) continue;
        visit(text.sliced(from, end - from));
    }
}
}  // namespace

QString StatedOrderNumber(QStringView numField) {
    return IsOrderNumber(numField) ? numField.toString() : QString();
}

QString RecordOrderNumber(QStringView record, bool shaped) {
    if (!shaped) return StatedOrderNumber(ReadRecordField(record, u"num"));
    const QStringList numbers = RecordOrderNumbers(record);
    return numbers.size() == 1 ? numbers.front() : QString();
}

namespace {
// The numbers a text types, told apart in a set whose every hash and comparison is a step of the
// reading (TaggedReadingSteps): a customer may type thousands, and each costs a look-up, not a
// pass over those before it.
struct TypedNumberHash {
    size_t operator()(QStringView n) const {
        CountTaggedReadingSteps(1);
        return qHash(n);
    }
};
struct SameTypedNumber {
    bool operator()(QStringView a, QStringView b) const {
        CountTaggedReadingSteps(1);
        return a == b;
    }
};
using TypedNumberSet = std::unordered_set<QStringView, TypedNumberHash, SameTypedNumber>;
}  // namespace

QStringList RecordOrderNumbers(QStringView record) {
    QStringList numbers;
    TypedNumberSet seen;
    forEachTypedNumber(record, [&numbers, &seen](QStringView n) {
        if (seen.insert(n).second) numbers << n.toString();
    });
    return numbers;
}

namespace {
// Where a record gives a number: the names of the fields either side of its "num[…]num" (the
// closing one before it, the opening one after it), "" at the record's edge (its own text's, or a
// record tag in what spilled after it), "?" for other text.
struct NumberPlace {
    QStringView before, after;
    int alike(const NumberPlace& o) const { return int(before == o.before) + int(after == o.after); }
};
NumberPlace numberPlaceIn(QStringView text, QStringView value) {
    const auto nameChar = [&text](qsizetype i) { return isNameChar(text.at(i)); };
    static const QString other = QStringLiteral("?");
    NumberPlace place{other, other};
    qsizetype p = qsizetype(value.data() - text.data()) - 4;  // "num["
    while (p > 0 && text.at(p - 1).isSpace()) --p;
    qsizetype q = p;
    while (q > 0 && nameChar(q - 1)) --q;
    const QStringView ahead = text.first(p);
    if ((q == 0 && q == p) || (q == p && (ahead.endsWith(u"<menurzzs>") || ahead.endsWith(u"</menurzzs>"))))
        place.before = QStringView();
    else if (q > 0 && q < p && text.at(q - 1) == u']')
        place.before = text.sliced(q, p - q);
    p = qsizetype(value.data() - text.data()) + value.size() + 4;  // "]num"
    while (p < text.size() && text.at(p).isSpace()) ++p;
    q = p;
    while (q < text.size() && nameChar(q)) ++q;
    const QStringView behind = text.sliced(p);
    if (behind.isEmpty() || behind.startsWith(u"</menurzzs>") || behind.startsWith(u"<menurzzs>"))
        place.after = QStringView();
    else if (q > p && q < text.size() && text.at(q) == u'[')
        place.after = text.sliced(p, q - p);
    return place;
}

const NumberPlace kRecordEdge{QStringView(), QStringView()};

// A shaped record that gives several numbers keeps those another record of the list gives too
// (each of them an order of the list, its load that record's as well) and, of the rest, only the
// one in the place the server writes a record's number (where the records of one number all show
// it, or else at the record's edge): a customer who types a thousand numbers into a memo is weighed
// by one own load, and the typer's own number is the one kept. Only a place every such record
// shares, and at least two of them, is the server's: a piece a typed record tag cut off a
// customer's record gives one number too, typed where its customer chose, and a customer may type
// more such pieces than the list has orders, so no count of them can teach the reader where the
// server writes. Where they disagree, the record keeps every number it gives, each weighed by its
// own reply (or named where it is not loaded), and the typer's own is among
// them. (So does a list whose every record gives several numbers or one another record gives,
// with the typer's number at neither edge.)
void keepListedOrOwnNumbers(std::vector<ListedNumbers>& out, const QList<QStringView>& records,
                            const std::vector<QStringView>& spans) {
    if (std::none_of(out.begin(), out.end(), [](const ListedNumbers& n) { return !n.several.isEmpty(); })) return;
    QHash<QString, int> givers;
    givers.reserve(qsizetype(out.size()));
    for (const ListedNumbers& n : out) {
        if (!n.number.isEmpty()) ++givers[n.number];
        for (const QString& m : n.several) ++givers[m];
    }
    // The place the records that give one number no other record gives share, and how many do.
    std::optional<NumberPlace> shared;
    int sharedBy = 0;
    bool disagree = false;
    for (qsizetype i = 0; i < records.size() && !disagree; ++i) {
        const ListedNumbers& n = out[size_t(i)];
        if (n.number.isEmpty() || givers.value(n.number) > 1) continue;
        const QStringView text = spans[size_t(i)].isNull() ? records[i] : spans[size_t(i)];
        std::optional<NumberPlace> own;
        forEachTypedNumber(text, [&](QStringView v) {
            if (!own && v == n.number) own = numberPlaceIn(text, v);
        });
        if (!own) continue;
        if (shared && shared->alike(*own) < 2) disagree = true;
        shared = own;
        ++sharedBy;
    }
    if (disagree) return;
    const bool serverPlace = sharedBy >= 2;
    const NumberPlace& place = serverPlace ? *shared : kRecordEdge;
    for (size_t i = 0; i < out.size(); ++i) {
        ListedNumbers& n = out[i];
        if (n.several.isEmpty()) continue;
        // Each number no other record gives, by how like that place its likest place is.
        QHash<QString, int> likeness;
        int best = -1;
        forEachTypedNumber(spans[i], [&](QStringView v) {
            const QString number = v.toString();
            if (givers.value(number) > 1) return;
            const int alike = numberPlaceIn(spans[i], v).alike(place);
            int& likest = likeness[number];
            likest = qMax(likest, alike);
            best = qMax(best, alike);
        });
        // No record shows the server's place, and none stands at the record's edge: nothing tells
        // the typer's own number from those typed, and each is weighed.
        if (!serverPlace && best < 1) continue;
        QStringList kept;
        for (const QString& m : n.several)
            if (givers.value(m) > 1 || likeness.value(m, -1) == best) kept << m;
        if (kept.size() == 1) {
            n.number = kept.front();
            n.several.clear();
        } else {
            n.several = kept;
        }
    }
}

// Whether "]" + name at `at` in the text is that field's closing marker: no more name characters
// follow it, or those that do open a field glued to it.
bool closingAt(QStringView text, qsizetype at, QStringView name) {
    qsizetype q = at + 1 + name.size();
    if (q >= text.size() || !isNameChar(text.at(q))) return true;
    while (q < text.size() && isNameChar(text.at(q))) ++q;
    return q < text.size() && text.at(q) == u'[';
}

// The first closing marker of the field `name` in the text from `from`; -1 where none.
qsizetype closingOf(QStringView text, QStringView name, qsizetype from) {
    for (qsizetype at = text.indexOf(u']', from); at >= 0; at = text.indexOf(u']', at + 1))
        if (text.sliced(at + 1).startsWith(name) && closingAt(text, at, name)) return at;
    return -1;
}

// A record's fields walked as the reading takes them: each opening "name[" and its value up to its
// own closing marker; `field` gets each closed field's name, `bare` the text between them. Gives
// the name of the field whose value no closing ends (it runs to the record's end: its record tag
// came before its closing, typed), else an empty view. One pass over the record.
template <class Field, class Bare>
QStringView walkFields(QStringView record, Field&& field, Bare&& bare) {
    qsizetype at = 0;
    while (true) {
        const qsizetype open = record.indexOf(u'[', at);
        if (open < 0) {
            bare(at, record.sliced(at));
            return {};
        }
        qsizetype start = open;
        while (start > at && isNameChar(record.at(start - 1))) --start;
        if (start == open) {
            bare(at, record.sliced(at, open + 1 - at));
            at = open + 1;
            continue;
        }
        bare(at, record.sliced(at, open - at));
        const QStringView name = record.sliced(start, open - start);
        const qsizetype close = closingOf(record, name, open + 1);
        if (close < 0) return name;
        field(name);
        at = close + 1 + name.size();
    }
}

// What the pieces of a split record are told by.
struct RecordShape {
    QStringView first, last;  // the names of its first and last closed fields
    QStringView open;         // the field it leaves open at its end (walkFields)
};
RecordShape recordShape(QStringView record) {
    RecordShape shape;
    shape.open = walkFields(
        record,
        [&shape](QStringView name) {
            if (shape.first.isNull()) shape.first = name;
            shape.last = name;
        },
        [](qsizetype, QStringView) {});
    return shape;
}

// Whether the record holds the closing marker of `name` outside every value it opens itself: the
// rest of a value a record before it left open.
bool closesOpenedBefore(QStringView record, QStringView name) {
    bool closes = false;
    walkFields(
        record, [](QStringView) {},
        [&](qsizetype at, QStringView bare) {
            for (qsizetype c = bare.indexOf(u']'); !closes && c >= 0; c = bare.indexOf(u']', c + 1))
                closes = bare.sliced(c + 1).startsWith(name) && closingAt(record, at + c, name);
        });
    return closes;
}

// The records between the pieces of a record a typed record tag split (ListedNumbers::enclosed).
// A customer splits their record in one of three ways. Their value runs on over the typed records:
// a record leaves a value open at its end and a later one closes it outside its own fields. They
// end their value, type the records and open the field again, which the server's closing closes:
// a record ends with a field that a later one begins with. Or they end their value and type the
// records, and the server's closing stands alone after them: a record ends with a field whose
// closing marker a later one holds outside its own fields. The two pieces give no other field alike
// (the server writes each field once in a record: they are one record's head and tail), the head
// is the nearest record before the tail that ends with that field, and only whole records stand
// between them (none a value's text shaped, each with a number, none left open); a span not closed
// encloses nothing. Only a list with a record a value's text shaped or one without a number is
// walked: an honest list has neither. Linear in the list.
void markEnclosed(QStringView list, std::vector<ListedNumbers>& out, const QList<QStringView>& records, const QList<bool>& shaped) {
    if (!shaped.contains(true) && std::none_of(out.begin(), out.end(), [](const ListedNumbers& n) { return n.fragment; })) return;
    std::vector<RecordShape> shapes(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) shapes[size_t(i)] = recordShape(records[i]);
    const auto whole = [&](qsizetype i) { return !shaped.value(i) && !out[size_t(i)].fragment && shapes[size_t(i)].open.isNull(); };
    // How many records before each are not whole: the records between two are whole when it moved
    // by none.
    std::vector<qsizetype> notWholeBefore(size_t(records.size()) + 1, 0);
    for (qsizetype i = 0; i < records.size(); ++i) notWholeBefore[size_t(i) + 1] = notWholeBefore[size_t(i)] + (whole(i) ? 0 : 1);
    const auto allWholeBetween = [&](qsizetype i, qsizetype j) { return notWholeBefore[size_t(j)] == notWholeBefore[size_t(i) + 1]; };
    const auto enclose = [&](qsizetype i, qsizetype j) {
        for (qsizetype k = i + 1; k < j; ++k) out[size_t(k)].enclosed = true;
    };
    // What spilled after a record up to the next one: a typed end tag leaves the rest of its
    // customer's record there.
    const auto spillCloses = [&](qsizetype k, QStringView open) {
        return RecordWithSpill(list, records, k).sliced(records[k].size()).indexOf(u']' + open.toString()) >= 0;
    };
    // A value left open, closed by a later record, or in what spilled after a whole one (the value
    // never closed by its customer, ended with a typed record's end tag: that record is typed too).
    for (qsizetype i = 0; i + 1 < records.size(); ++i) {
        const QStringView open = shapes[size_t(i)].open;
        if (open.isNull()) continue;
        qsizetype j = i + 1;
        while (j < records.size() && whole(j) && !spillCloses(j, open)) ++j;
        if (j >= records.size()) continue;
        if (closesOpenedBefore(records[j], open))
            enclose(i, j);
        else if (spillCloses(j, open))
            enclose(i, j + 1);
    }
    // A value ended and opened again: the names each record gives, read once where a pair needs them.
    std::vector<std::optional<QSet<QStringView>>> names(size_t(records.size()));
    const auto namesOf = [&](qsizetype i) -> const QSet<QStringView>& {
        std::optional<QSet<QStringView>>& n = names[size_t(i)];
        if (!n) {
            n.emplace();
            walkFields(records[i], [&n](QStringView name) { n->insert(name); }, [](qsizetype, QStringView) {});
        }
        return *n;
    };
    const auto onlyAlike = [&](qsizetype i, qsizetype j, QStringView name) {
        const QSet<QStringView>& a = namesOf(i);
        const QSet<QStringView>& b = namesOf(j);
        const QSet<QStringView>& fewer = a.size() <= b.size() ? a : b;
        const QSet<QStringView>& more = a.size() <= b.size() ? b : a;
        for (const QStringView n : fewer)
            if (n != name && more.contains(n)) return false;
        return true;
    };
    // The nearest record before each that ends with a field (or leaves it open), by the field.
    QHash<QStringView, qsizetype> lastEndingWith;
    // The piece after: it begins with that field again, or holds its closing marker outside its
    // own fields (the server's, after a value its customer ended). A name glued to the next
    // field's is found by its longest start that some record ends with.
    constexpr qsizetype kLongestName = 32;
    for (qsizetype j = 0; j < records.size(); ++j) {
        const RecordShape& shape = shapes[size_t(j)];
        qsizetype head = -1;
        const auto tryPair = [&](QStringView name) {
            const auto i = lastEndingWith.constFind(name);
            if (i == lastEndingWith.constEnd() || *i + 1 >= j || !allWholeBetween(*i, j) || !onlyAlike(*i, j, name)) return false;
            head = *i;
            enclose(*i, j);
            lastEndingWith.erase(i);
            return true;
        };
        bool paired = !shape.first.isNull() && tryPair(shape.first);
        // A tail that begins with the field the head ended with looks like a whole copy of a record
        // that begins so too: where the whole records after it begin so as well and give no other
        // field the head gives, any of them may be the tail (the others typed copies), and only the
        // typer's own reply tells which.
        if (paired) {
            qsizetype last = j;
            while (last + 1 < records.size() && whole(last + 1) && shapes[size_t(last + 1)].first == shape.first &&
                   onlyAlike(head, last + 1, shape.first))
                ++last;
            for (qsizetype k = j; last > j && k <= last; ++k) out[size_t(k)].maybeTail = true;
        }
        if (!paired && !whole(j) && !lastEndingWith.isEmpty())
            walkFields(
                records[j], [](QStringView) {},
                [&](qsizetype at, QStringView bare) {
                    for (qsizetype c = bare.indexOf(u']'); !paired && c >= 0; c = bare.indexOf(u']', c + 1)) {
                        qsizetype end = c + 1;
                        while (end < bare.size() && end - c - 1 < kLongestName && isNameChar(bare.at(end))) ++end;
                        for (qsizetype size = end - c - 1; !paired && size > 0; --size) {
                            const QStringView name = bare.sliced(c + 1, size);
                            paired = lastEndingWith.contains(name) && closingAt(records[j], at + c, name) && tryPair(name);
                        }
                    }
                });
        if (!shape.open.isNull())
            lastEndingWith.insert(shape.open, j);
        else if (!shape.last.isNull())
            lastEndingWith.insert(shape.last, j);
    }
}
}  // namespace

QStringView RecordWithSpill(QStringView list, const QList<QStringView>& records, qsizetype i) {
    static const QString open = QStringLiteral("<menurzzs>"), close = QStringLiteral("</menurzzs>");
    const QStringView record = records[i];
    if (list.isNull() || record.isNull()) return record;
    const qsizetype from = record.data() - list.data(), end = from + record.size();
    const qsizetype to = i + 1 < records.size() ? records[i + 1].data() - list.data() - open.size() : list.lastIndexOf(close);
    if (to <= end) return record;
    QStringView between = list.sliced(end, to - end).trimmed();
    if (between.startsWith(close)) between = between.sliced(close.size()).trimmed();
    return between.isEmpty() ? record : list.sliced(from, to - from);
}

std::vector<ListedNumbers> ListRecordNumbers(QStringView list, const QList<QStringView>& records, const QList<bool>& shaped,
                                             const std::function<bool(qsizetype, ListedNumbers&)>& stated) {
    static const QString open = QStringLiteral("<menurzzs>");
    std::vector<ListedNumbers> out(size_t(records.size()));
    const auto offset = [&list](QStringView v) { return qsizetype(v.data() - list.data()); };
    bool anyNumber = false;
    std::vector<QStringView> spans(size_t(records.size()));  // a shaped record's text and spill
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QStringView r = records[i];
        ListedNumbers& n = out[size_t(i)];
        if (!shaped.value(i)) {
            if (!stated || !stated(i, n)) n.number = RecordOrderNumber(r, false);
        } else {
            spans[size_t(i)] = RecordWithSpill(list, records, i);
            const QStringList numbers = RecordOrderNumbers(spans[size_t(i)]);
            if (numbers.size() == 1)
                n.number = numbers.front();
            else if (numbers.size() > 1)
                n.several = numbers;
        }
        anyNumber = anyNumber || !n.number.isEmpty() || !n.several.isEmpty();
    }
    keepListedOrOwnNumbers(out, records, spans);
    for (ListedNumbers& n : out) n.fragment = anyNumber && n.number.isEmpty() && n.several.isEmpty();
    markEnclosed(list, out, records, shaped);
    // A fragment joins the record next to it that a typed opening cut it from: nothing but that
    // opening stands between them.
    const auto cutFrom = [&](qsizetype before) {
        return offset(records[before + 1]) - offset(records[before]) - records[before].size() == open.size();
    };
    for (qsizetype i = 0; i < records.size(); ++i) {
        ListedNumbers& n = out[size_t(i)];
        n.whole = records[i];
        if (n.fragment || !shaped.value(i)) continue;
        qsizetype first = i, last = i;
        while (first > 0 && out[size_t(first - 1)].fragment && cutFrom(first - 1)) --first;
        while (last + 1 < records.size() && out[size_t(last + 1)].fragment && cutFrom(last)) ++last;
        const qsizetype from = offset(records[first]);
        n.whole = list.sliced(from, offset(records[last]) + records[last].size() - from);
    }
    return out;
}

QStringView TypedRecordsSpan(QStringView reply) {
    static const QString open = QStringLiteral("<menurzzs>"), close = QStringLiteral("</menurzzs>");
    const qsizetype firstOpen = reply.indexOf(open), firstClose = reply.indexOf(close);
    if (firstOpen < 0 && firstClose < 0) return {};
    qsizetype from = firstOpen < 0 ? firstClose : firstClose < 0 ? firstOpen : std::min(firstOpen, firstClose);
    const qsizetype lastOpen = reply.lastIndexOf(open), lastClose = reply.lastIndexOf(close);
    qsizetype to = std::max(lastOpen < 0 ? 0 : lastOpen + open.size(), lastClose < 0 ? 0 : lastClose + close.size());
    // The whole value the typing stands in, from its opening to its closing: only that customer's
    // value in the list holds it (the list may name the field otherwise than the reply).
    const qsizetype opening = reply.first(from).lastIndexOf(u'['), closing = reply.indexOf(u']', to);
    if (opening < 0 || closing < 0) return {};
    return reply.sliced(opening + 1, closing - opening - 1);
}

namespace {
// Every place a pattern stands in a text, overlapping ones included, in one pass over each
// (Knuth-Morris-Pratt): a customer's text may be made to slow a matcher that skips ahead.
template <typename Found>
void forEachPlace(QStringView text, QStringView pattern, Found found) {
    const qsizetype m = pattern.size();
    if (m == 0 || m > text.size()) return;
    std::vector<qsizetype> border(size_t(m), 0);
    for (qsizetype i = 1, k = 0; i < m; ++i) {
        while (k > 0 && pattern[i] != pattern[k]) k = border[size_t(k - 1)];
        if (pattern[i] == pattern[k]) ++k;
        border[size_t(i)] = k;
    }
    for (qsizetype i = 0, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != pattern[k]) k = border[size_t(k - 1)];
        if (text[i] == pattern[k]) ++k;
        if (k == m) {
            found(i - m + 1);
            k = border[size_t(k - 1)];
        }
    }
}
}  // namespace

HeldRecords RecordsHeldBy(QStringView list, const QList<QStringView>& records, QStringView span,
                          const std::vector<qsizetype>& own) {
    static const QString open = QStringLiteral("<menurzzs>"), close = QStringLiteral("</menurzzs>");
    HeldRecords out;
    std::vector<qsizetype>& held = out.held;
    if (span.isEmpty() || own.empty() || records.isEmpty()) return out;
    const auto offset = [&list](QStringView v) { return qsizetype(v.data() - list.data()); };
    std::vector<bool> isOwn(size_t(records.size()), false);
    for (const qsizetype i : own)
        if (i >= 0 && i < records.size()) isOwn[size_t(i)] = true;
    // The record whose reach holds a place of the list: its text and what a typed end tag left after
    // it up to the next record (the typer's number may stand there, its value never closed by the
    // customer); -1 before the first record.
    const auto reachOf = [&](qsizetype at) {
        const auto after = std::upper_bound(records.cbegin(), records.cend(), at,
                                            [&](qsizetype o, QStringView r) { return o < offset(r); });
        return qsizetype(after - records.cbegin()) - 1;
    };
    const auto ownAt = [&](qsizetype r) { return r >= 0 && isOwn[size_t(r)]; };
    // The typing is the customer's whole value: it begins in the typer's record (its number before
    // the value) or ends there (its number written after the value).
    forEachPlace(list, span, [&](qsizetype at) {
        const qsizetype end = at + span.size();
        if (at == 0 || end >= list.size() || list.at(at - 1) != u'[' || list.at(end) != u']') return;
        qsizetype begins = reachOf(at), ends = reachOf(end);
        if (!ownAt(begins) && !ownAt(ends)) return;
        // The records of the number the text begins and ends in are pieces of the typer's own
        // record, whatever a typed record in them gives besides. A typed record the text holds
        // whole, with no more than the value's closing after it, is held like the others.
        if (!ownAt(begins)) begins = -1;
        if (!ownAt(ends)) ends = -1;
        for (const qsizetype r : {begins, ends})
            if (r >= 0) out.typers.push_back(r);
        const auto first = std::lower_bound(records.cbegin(), records.cend(), at + open.size(),
                                            [&](QStringView r, qsizetype o) { return offset(r) < o; });
        for (auto r = first; r != records.cend() && offset(*r) + r->size() + close.size() <= end; ++r) {
            const qsizetype i = qsizetype(r - records.cbegin());
            if (i != begins && i != ends) held.push_back(i);
        }
    });
    for (std::vector<qsizetype>* of : {&out.held, &out.typers}) {
        std::sort(of->begin(), of->end());
        of->erase(std::unique(of->begin(), of->end()), of->end());
    }
    return out;
}
