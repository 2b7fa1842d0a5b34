#include "analysis/analysis_records.h"

#include "catalogue/nuv_escape.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"

namespace {

const QString kAnalysisRecordMarker = QStringLiteral("<menurzzs>");

// A field of one record by the reply rule (the text after "name[" up to the next "]name",
// or up to the next "name[" or the end when that comes first), with its two markers made
// once. It looks only as far as the value reaches: a copy of the history walks millions
// of fields.
class RecordField {
public:
    explicit RecordField(const QString& name)
        : m_open(name + QLatin1Char('[')), m_close(QLatin1Char(']') + name) {}
    QString in(QStringView record) const { return ReadRecordField(record, m_open, m_close); }

private:
    QString m_open;
    QString m_close;
};

QString phoneWithoutDashes(QString text) {
    text.remove(QLatin1Char('-'));
    return text;
}

bool readDateDigits(QStringView text, qsizetype& at, int minDigits, int maxDigits, int& value) {
    value = 0;
    int digits = 0;
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128 && digits < maxDigits) {
        value = value * 10 + (text[at].unicode() - '0');
        ++at;
        ++digits;
    }
    return digits >= minDigits;
}

bool endsInDistrictWord(const QString& word) {
    return word.endsWith(QStringLiteral("동")) || word.endsWith(QStringLiteral("읍")) ||
           word.endsWith(QStringLiteral("면"));
}

}  // namespace

QString ReadRecordField(QStringView record, QStringView open, QStringView close) {
    const qsizetype at = record.indexOf(open);
    if (at < 0) return QString();
    const qsizetype start = at + open.size();
    const qsizetype end = record.indexOf(close, start);
    const QStringView value = end < 0 ? record.mid(start) : record.mid(start, end - start);
    const qsizetype again = value.indexOf(open);
    return (again < 0 ? value : value.left(again)).toString();
}

void ForEachListRecord(const QString& reply, const std::function<bool(QStringView)>& visit) {
    static const QString open = QStringLiteral("<menurzzs>");
    static const QString close = QStringLiteral("</menurzzs>");
    const QStringView text(reply);
    qsizetype at = text.indexOf(open);
    while (at >= 0) {
        const qsizetype start = at + open.size();
        const qsizetype next = text.indexOf(open, start);
        const QStringView piece = text.mid(start, (next < 0 ? text.size() : next) - start);
        const qsizetype closing = piece.indexOf(close);
        if (!visit(closing < 0 ? piece : piece.left(closing))) return;
        at = next;
    }
}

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

int MemberDirectory::find(const QString& phoneWithoutDashes) const {
    return byPhone.value(phoneWithoutDashes.toCaseFolded(), -1);
}

QList<MemberRow> ReadMemberRecords(const QString& reply, const QString& birthdayField, const QString& kind) {
    static const RecordField num(QStringLiteral("num")), name(QStringLiteral("name")), level(QStringLiteral("level")),
        phone(QStringLiteral("phone")), sex(QStringLiteral("sex")), age(QStringLiteral("age")),
        memo(QStringLiteral("memo"));
    const RecordField birthday(birthdayField);
    QList<MemberRow> rows;
    ForEachListRecord(reply, [&](QStringView record) {
        rows.append({num.in(record), name.in(record), level.in(record), phoneWithoutDashes(phone.in(record)),
                     sex.in(record), age.in(record), birthday.in(record), memo.in(record), kind});
        return true;
    });
    return rows;
}

void BuildPhoneIndex(MemberDirectory& directory) {
    directory.phoneIndex.clear();
    directory.phoneIndex.reserve(directory.rows.size());
    directory.byPhone.clear();
    directory.byPhone.reserve(directory.rows.size());
    for (int k = 0; k < directory.rows.size(); ++k) {
        directory.phoneIndex.append({directory.rows.at(k).phone, k});
        directory.byPhone.insert(directory.rows.at(k).phone.toCaseFolded(), k);
    }
    QuickSort2D(directory.phoneIndex);
}

QDate ParseVisitDay(const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    qsizetype at = 0;
    int year = 0, month = 0, day = 0;
    if (!readDateDigits(t, at, 4, 4, year)) return {};
    if (at >= t.size()) return {};
    const QChar sep = t[at];
    if (sep != QLatin1Char('-') && sep != QLatin1Char('/') && sep != QLatin1Char('.')) return {};
    ++at;
    if (!readDateDigits(t, at, 1, 2, month) || at >= t.size() || t[at] != sep) return {};
    ++at;
    if (!readDateDigits(t, at, 1, 2, day)) return {};
    const QDate date(year, month, day);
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
    if (at != t.size() || hour > 23 || minute > 59 || second > 59) return {};
    return date;
}

qint64 OrderAmount(const QString& menuField) {
    static const QString open = QStringLiteral("<menuliner>");
    static const QString close = QStringLiteral("</menuliner>");
    static const QString priceOpen = QStringLiteral("<mnuprice>");
    static const QString priceClose = QStringLiteral("</mnuprice>");
    const QString menu = NuvDecodeAA(menuField);
    qint64 sum = 0;
    qsizetype at = menu.indexOf(open);
    while (at >= 0) {
        const qsizetype start = at + open.size();
        const qsizetype nextLine = menu.indexOf(open, start);
        qsizetype end = nextLine < 0 ? menu.size() : nextLine;
        const qsizetype closing = menu.indexOf(close, start);
        if (closing >= 0 && closing < end) end = closing;
        const QStringView line = QStringView(menu).mid(start, end - start);
        const qsizetype p = line.indexOf(priceOpen);
        if (p >= 0) {
            const qsizetype from = p + priceOpen.size();
            const qsizetype q = line.indexOf(priceClose, from);
            QString price = (q < 0 ? line.mid(from) : line.mid(from, q - from)).toString();
            price.remove(QLatin1Char(' '));
            price.remove(QLatin1Char(','));
            sum += ToNumber(price);
        }
        at = nextLine;
    }
    return sum;
}

bool Get배달지역(const QString& address, QString& region1, QString& region2, QString& region3) {
    region1.clear();
    region2.clear();
    region3.clear();
    const QString trimmed = address.trimmed();
    const QStringList words = trimmed.isEmpty() ? QStringList() : trimmed.split(QLatin1Char(' '));
    int p = 0;  // 1-based position of the first word with a number of 1 or more
    for (int i = 0; i < words.size(); ++i) {
        if (ToNumber(words.at(i)) >= 1) {
            p = i + 1;
            break;
        }
    }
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
            region1 = words.at(0);
            region2 = words.at(1) + QLatin1Char(' ') + words.at(2);
            region3 = words.at(3);
        }
    }
    if (region1.isEmpty() && words.size() >= 3) {
        region1 = words.at(0);
        region2 = words.at(1);
        region3 = words.at(2);
    }
    return true;
}

OrderRecordReader::OrderRecordReader(const AnalysisKind& kind, const MemberDirectory& members)
    : m_kind(kind), m_members(members) {
    const QString date = QString::fromUtf8(kind.dateField);
    m_dateOpen = date + QLatin1Char('[');
    m_dateClose = QLatin1Char(']') + date;
    if (kind.dateFallback) {
        const QString fallback = QString::fromUtf8(kind.dateFallback);
        m_fallbackOpen = fallback + QLatin1Char('[');
        m_fallbackClose = QLatin1Char(']') + fallback;
    }
    m_kept[0] = QString::fromUtf8(kind.kept[0]);
    m_kept[1] = QString::fromUtf8(kind.kept[1]);
}

std::optional<AnalysisRow> OrderRecordReader::read(QStringView record) {
    static const RecordField yn(QStringLiteral("YN")), num(QStringLiteral("num")), phone(QStringLiteral("phone")),
        requestName(QStringLiteral("requestname")), menu(QStringLiteral("menu")), address(QStringLiteral("address")),
        addressPlus(QStringLiteral("addressPlus"));
    QString dayText = ReadRecordField(record, m_dateOpen, m_dateClose);
    if (dayText.isEmpty() && !m_fallbackOpen.isEmpty()) dayText = ReadRecordField(record, m_fallbackOpen, m_fallbackClose);
    const QString state = yn.in(record);
    const QString number = num.in(record);
    const bool candidate = (state == m_kept[0] || state == m_kept[1]) && number != m_previousNum;
    m_previousNum = number;
    if (!candidate) return std::nullopt;
    const QDate day = ParseVisitDay(dayText);
    if (!day.isValid()) return std::nullopt;

    AnalysisRow row;
    const QString phoneNumber = phoneWithoutDashes(phone.in(record));
    row.num = number;
    row.day = day.toString(QStringLiteral("yyyy-MM-dd"));
    row.phoneKey = phoneNumber.isEmpty() ? number : phoneNumber;
    const int member = m_members.find(phoneNumber);
    if (member < 0 || member >= m_members.rows.size()) {
        row.name = requestName.in(record);
        row.level = QStringLiteral("(미)");
        row.kind = QStringLiteral("미등록");
    } else {
        const MemberRow& m = m_members.rows.at(member);
        const bool regular = m.kind == QStringLiteral("정회원");
        row.memberNum = ToNumber(m.num);
        row.name = regular ? m.name : requestName.in(record);
        row.level = regular ? m.level : QStringLiteral("(준)");
        row.sex = m.sex;
        row.age = m.age;
        row.birthday = m.birthday;
        row.memo = m.memo;
        row.kind = m.kind;
    }
    if (m_kind.amount) row.amount = OrderAmount(menu.in(record));
    if (m_kind.regions)
        Get배달지역(address.in(record) + QLatin1Char(' ') + addressPlus.in(record), row.regions[0], row.regions[1],
                    row.regions[2]);
    return row;
}

int ListRecordCount(const QString& reply) { return TaggedCount(reply, kAnalysisRecordMarker); }
