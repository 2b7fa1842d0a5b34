/*
 * Turns records of the server's list replies into member rows and order rows, and holds the table
 * of the four order kinds that says which fields and states count. Member rows are read first and
 * indexed by BuildPhoneIndex; an OrderRecordReader then looks up each order's member in that index
 * by its phone number without dashes. A reader carries the previous order's number from one record
 * to the next, so its records must be given in the order of the list. Visit days, menu amounts and
 * delivery regions are worked out from the raw field text by the helpers here.
 */
#include "analysis/analysis_records.h"

#include "catalogue/nuv_escape.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"

namespace {

// A field of one record by the reply rule, by its whole name. It looks only as far as the
// value reaches: a copy of the history walks millions of fields.
class RecordField {
public:
    explicit RecordField(const QString& name) : m_name(name) {}
    QString in(QStringView record) const { return ReadRecordField(record, m_name); }

private:
    QString m_name;
};

// Member and order phones both pass through here, so "02-12-34" and "021234" meet under one key.
QString phoneWithoutDashes(QString text) {
    text.remove(QLatin1Char('-'));
    return text;
}

// Reads at most maxDigits digits from `at` and leaves `at` on the first character not taken, also
// when it returns false for too few. With at most 9 digits the value fits an int.
bool readDateDigits(QStringView text, qsizetype& at, int minDigits, int maxDigits, int& value) {
    value = 0;
    int digits = 0;
    // isDigit() also accepts the digits of other scripts, for which subtracting '0' would give a
    // wrong value; the bound of 128 keeps to ASCII.
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128 && digits < maxDigits) {
        value = value * 10 + (text[at].unicode() - '0');
        ++at;
        ++digits;
    }
    return digits >= minDigits;
}

// "yyyy-MM-dd", as QDate::toString writes it for the years a visit day can have (1 to 9999),
// without its format parser: every copied order is written so.
QString isoDay(const QDate& day) {
    const int parts[3] = {day.year(), day.month(), day.day()};
    // Exactly 4 + 1 + 2 + 1 + 2 characters without a terminator, so the length is passed on below;
    // a year of five digits would lose its first.
    char16_t text[10];
    int at = 0;
    for (int p = 0; p < 3; ++p) {
        if (p) text[at++] = u'-';
        // Picks the digits from the highest down, zeros included: month 3 gives 3 / 10 % 10 = 0,
        // then 3 / 1 % 10 = 3, so "03".
        for (int d = p ? 10 : 1000; d >= 1; d /= 10) text[at++] = char16_t(u'0' + parts[p] / d % 10);
    }
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

bool containsAsciiDigit(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= '0' && c.unicode() <= '9') return true;
    return false;
}

bool endsInDistrictWord(const QString& word) {
    return word.endsWith(QStringLiteral("동")) || word.endsWith(QStringLiteral("읍")) ||
           word.endsWith(QStringLiteral("면"));
}

}  // namespace

// A kind's position must equal its index: loaders pick the kind by position, and its results are
// stored by index.
const std::array<AnalysisKind, 4>& AnalysisKinds() {
    static const std::array<AnalysisKind, 4> kinds{{
        {0, "Load_예약_전체", "/vbPHP/zzimorderload.php", "예약", "regdatess", nullptr, {"Y", "finish"}, false, false},
        {1, "Load_포장_전체", "/vbPHP/toorderload.php", "포장", "day", nullptr, {"접수", "완료"}, true, false},
        {2, "Load_웨이팅_전체", "/vbPHP/waittingorderload.php", "웨이팅", "regdate", nullptr, {"호출", "완료"}, false,
         false},
        {3, "Load_배달_전체", "/vbPHP/deliveryorderload.php", "배달", "regdates", "regdates1", {"수락", "완료"}, true,
         true},
    }};
    return kinds;
}

// Gives the row's position, or -1 when no member has the phone. The case is folded as
// BuildPhoneIndex folds its keys; the two must stay alike.
int MemberDirectory::find(const QString& phoneWithoutDashes) const {
    return byPhone.value(phoneWithoutDashes.toCaseFolded(), -1);
}

namespace {
struct MemberFields {
    RecordField num{QStringLiteral("num")}, name{QStringLiteral("name")}, level{QStringLiteral("level")},
        phone{QStringLiteral("phone")}, sex{QStringLiteral("sex")}, age{QStringLiteral("age")},
        memo{QStringLiteral("memo")};
};

MemberRow readMemberFields(QStringView record, const RecordField& birthday, const QString& kind) {
    // Built once and shared by all records, so the field names are not made anew for each member.
    static const MemberFields f;
    // The values are matched to MemberRow by position, so their order must follow its declaration.
    return {f.num.in(record), f.name.in(record), f.level.in(record), phoneWithoutDashes(f.phone.in(record)),
            f.sex.in(record), f.age.in(record), birthday.in(record), f.memo.in(record), kind};
}
}  // namespace

MemberRow ReadMemberRecord(QStringView record, const QString& birthdayField, const QString& kind) {
    return readMemberFields(record, RecordField(birthdayField), kind);
}

QList<MemberRow> ReadMemberRecords(const QString& reply, const QString& birthdayField, const QString& kind) {
    const RecordField birthday(birthdayField);
    QList<MemberRow> rows;
    ForEachListRecord(reply, [&](QStringView record) {
        rows.append(readMemberFields(record, birthday, kind));
        return true;
    });
    return rows;
}

// Rebuilds the three lookups from the rows; it must run again after rows are added, removed or
// moved, because they hold row positions. When two members share a phone, byPhone gives the later
// row.
void BuildPhoneIndex(MemberDirectory& directory) {
    directory.phoneIndex.clear();
    directory.phoneIndex.reserve(directory.rows.size());
    directory.byPhone.clear();
    directory.byPhone.reserve(directory.rows.size());
    directory.numbers.clear();
    directory.numbers.reserve(directory.rows.size());
    for (int k = 0; k < directory.rows.size(); ++k) {
        directory.phoneIndex.append({directory.rows.at(k).phone, k});
        directory.byPhone.insert(directory.rows.at(k).phone.toCaseFolded(), k);
        // Parallel to the rows: entry k is the number of row k, converted once here instead of for
        // each order.
        directory.numbers.append(ToNumber(directory.rows.at(k).num));
    }
    QuickSort2D(directory.phoneIndex);
}

// Gives the day of a text such as "2024-3-5" or "2024.03.05 14:07:30.5", and an invalid date for
// anything else. The time is dropped but must still be well formed: "2024-03-05 14" is refused for
// its missing minutes.
QDate ParseVisitDay(const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    qsizetype at = 0;
    int year = 0, month = 0, day = 0;
    if (!readDateDigits(t, at, 4, 4, year)) return {};
    if (at >= t.size()) return {};
    const QChar sep = t[at];
    if (sep != QLatin1Char('-') && sep != QLatin1Char('/') && sep != QLatin1Char('.')) return {};
    ++at;
    // Both separators must be the same sign, so "2024-03/05" is refused.
    if (!readDateDigits(t, at, 1, 2, month) || at >= t.size() || t[at] != sep) return {};
    ++at;
    if (!readDateDigits(t, at, 1, 2, day)) return {};
    const QDate date(year, month, day);
    // Refuses days that don't exist, such as February 30, and the year 0, which keeps the year
    // within the four digits isoDay writes.
    if (!date.isValid()) return {};
    if (at == t.size()) return date;
    // A time of day after blanks (or a "T"): hours and minutes, seconds and their fraction optional.
    if (!t[at].isSpace() && t[at] != QLatin1Char('T')) return {};
    while (at < t.size() && (t[at].isSpace() || t[at] == QLatin1Char('T'))) ++at;
    int hour = 0, minute = 0, second = 0;
    if (!readDateDigits(t, at, 1, 2, hour) || at >= t.size() || t[at] != QLatin1Char(':')) return {};
    ++at;
    if (!readDateDigits(t, at, 2, 2, minute)) return {};
    if (at < t.size() && t[at] == QLatin1Char(':')) {
        ++at;
        if (!readDateDigits(t, at, 2, 2, second)) return {};
        if (at < t.size() && t[at] == QLatin1Char('.')) {
            ++at;
            int fraction = 0;
            if (!readDateDigits(t, at, 1, 9, fraction)) return {};
        }
    }
    // Text left over after the time refuses the whole value, as does an hour of 24 or a second of
    // 60.
    if (at != t.size() || hour > 23 || minute > 59 || second > 59) return {};
    return date;
}

// Adds the price of each menu line: "12,000" and "3,500" give 15500. A menu without lines gives 0.
qint64 OrderAmount(const QString& menuField) {
    static const QString open = QStringLiteral("<menuliner>");
    static const QString close = QStringLiteral("</menuliner>");
    static const QString priceOpen = QStringLiteral("<mnuprice>");
    static const QString priceClose = QStringLiteral("</mnuprice>");
    qint64 sum = 0;
    for (const QString& line : ReadMarkupBlocks(NuvDecodeAA(menuField), open, close)) {
        QString price = MarkupElement(line, priceOpen, priceClose);
        price.remove(QLatin1Char(' '));
        price.remove(QLatin1Char(','));
        sum += ToNumber(price);
    }
    return sum;
}

// Splits an address into three regions by where its first numbered word stands. The result is true
// even when the regions stay empty, as they do for fewer than three words.
bool Get배달지역(const QString& address, QString& region1, QString& region2, QString& region3) {
    region1.clear();
    region2.clear();
    region3.clear();
    const QString trimmed = address.trimmed();
    const QStringList words = trimmed.isEmpty() ? QStringList() : trimmed.split(QLatin1Char(' '));
    int p = 0;  // 1-based position of the first word with a number of 1 or more
    for (int i = 0; i < words.size(); ++i) {
        // A word without a digit reads as 0 (or -1 for "true"): no need to ask the reader.
        if (!containsAsciiDigit(words.at(i))) continue;
        if (ToNumber(words.at(i)) >= 1) {
            p = i + 1;
            break;
        }
    }
    // Three words before the number are the regions as they stand: "서울 강남구 역삼동 123" has p = 4.
    if (p == 4) {
        region1 = words.at(0);
        region2 = words.at(1);
        region3 = words.at(2);
    } else if (p >= 5) {
        if (endsInDistrictWord(words.at(2))) {
            region1 = words.at(0);
            region2 = words.at(1);
            region3 = words.at(2);
        } else if (endsInDistrictWord(words.at(3))) {
            // "경기 성남시 분당구 정자동 178" has p = 5 and its third word is no district word, but the
            // fourth is: the regions become "경기", "성남시 분당구" and "정자동".
            region1 = words.at(0);
            region2 = words.at(1) + QLatin1Char(' ') + words.at(2);
            region3 = words.at(3);
        }
    }
    // No case above applied: the number comes too early or is missing, or neither the third nor
    // the fourth word is a district word. The first three words are taken.
    if (region1.isEmpty() && words.size() >= 3) {
        region1 = words.at(0);
        region2 = words.at(1);
        region3 = words.at(2);
    }
    return true;
}

namespace {
// The fields an order record is read for, in the order of OrderRecordReader's Field.
QStringList orderRecordFields(const AnalysisKind& kind) {
    // A kind without a fallback date keeps that place with an empty name, so the later fields stay
    // at their positions.
    return {QString::fromUtf8(kind.dateField),
            kind.dateFallback ? QString::fromUtf8(kind.dateFallback) : QString(),
            QStringLiteral("YN"),
            QStringLiteral("num"),
            QStringLiteral("phone"),
            QStringLiteral("requestname"),
            QStringLiteral("menu"),
            QStringLiteral("address"),
            QStringLiteral("addressPlus")};
}
}  // namespace

OrderRecordReader::OrderRecordReader(const AnalysisKind& kind, const MemberDirectory& members)
    : m_kind(kind), m_members(members), m_fields(orderRecordFields(kind)) {
    m_kept[0] = QString::fromUtf8(kind.kept[0]);
    m_kept[1] = QString::fromUtf8(kind.kept[1]);
}

// Answers for the record last given to m_fields.find().
QString OrderRecordReader::field(Field which) const { return m_fields.value(which); }

// Gives the row of one order, or nothing when its state is not kept, its number repeats the record
// before it, or its day can't be read.
std::optional<AnalysisRow> OrderRecordReader::read(QStringView record) {
    // Each field's first opening, in one walk over the record's "[" signs: a search per field
    // would walk the record once for every field, and a history copy reads hundreds of
    // thousands.
    m_fields.find(record);
    QString dayText = field(Date);
    // The fallback serves only an empty date; one that is filled but unreadable drops the order
    // below.
    if (dayText.isEmpty()) dayText = field(DateFallback);
    const QString state = field(State);
    const QString number = field(Num);
    const bool candidate = (state == m_kept[0] || state == m_kept[1]) && number != m_previousNum;
    // Set before any return, so a skipped record counts as the previous one too: kept orders
    // numbered 7, 7, 8, 7 give rows for 7, 8 and 7.
    m_previousNum = number;
    if (!candidate) return std::nullopt;
    const QDate day = ParseVisitDay(dayText);
    if (!day.isValid()) return std::nullopt;

    AnalysisRow row;
    const QString phoneNumber = phoneWithoutDashes(field(Phone));
    row.num = number;
    row.day = isoDay(day);
    // Without a phone the order's own number is the key, so such orders don't all share one empty
    // key.
    row.phoneKey = phoneNumber.isEmpty() ? number : phoneNumber;
    const int member = m_members.find(phoneNumber);
    // The upper bound guards against an index made for a longer list of rows.
    if (member < 0 || member >= m_members.rows.size()) {
        row.name = field(RequestName);
        row.level = QStringLiteral("(미)");
        row.kind = QStringLiteral("미등록");
    } else {
        const MemberRow& m = m_members.rows.at(member);
        // A regular member's name and grade come from the directory; another member keeps the name
        // given with the order and gets a fixed grade. The remaining details come from the
        // directory for both.
        const bool regular = m.kind == QStringLiteral("정회원");
        row.memberNum = member < m_members.numbers.size() ? m_members.numbers.at(member) : ToNumber(m.num);
        row.name = regular ? m.name : field(RequestName);
        row.level = regular ? m.level : QStringLiteral("(준)");
        row.sex = m.sex;
        row.age = m.age;
        row.birthday = m.birthday;
        row.memo = m.memo;
        row.kind = m.kind;
    }
    if (m_kind.amount) row.amount = OrderAmount(field(Menu));
    if (m_kind.regions)
        Get배달지역(field(Address) + QLatin1Char(' ') + field(AddressPlus), row.regions[0],
                    row.regions[1], row.regions[2]);
    return row;
}

int ListRecordCount(const QString& reply) { return ListRecordsIn(reply); }
