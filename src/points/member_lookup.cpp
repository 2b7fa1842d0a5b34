#include "points/member_lookup.h"

#include "common/tagged_reply.h"

#include <QHash>

#include <algorithm>
#include <iterator>

namespace {
const QString kMemberTag = QStringLiteral("menurzzs");
const QString kCouponTag = QStringLiteral("couponrzz");

// A look-up answers with its members' records and the coupons of one member, beside its record or
// inside it.
const ReplyBlocks& memberLookupBlocks() {
    static const ReplyBlocks kind{{{kMemberTag, QString()}, {kCouponTag, QString()}, {kCouponTag, kMemberTag}}, {}};
    return kind;
}

// The fields of some levels of a reading (the reply's head, one record) read as one: a field
// given twice among them is a value's text (the server writes each once), and so none is read.
class LevelFields {
public:
    LevelFields(const TaggedReading& reading, std::initializer_list<int> levels) : m_reading(reading) {
        const std::vector<TaggedReading::Node>& nodes = reading.nodes();
        for (const int level : levels)
            for (int i = level < 0 ? firstAtTop(reading) : nodes[size_t(level)].firstChild; i >= 0; i = nodes[size_t(i)].next) {
                if (nodes[size_t(i)].block) continue;
                const QStringView name = reading.name(i);
                if (m_at.contains(name))
                    m_twice = true;
                else
                    m_at.insert(name, i);
            }
    }
    // Whether some field stands twice among the levels.
    bool twice() const { return m_twice; }
    bool has(const char* name) const { return m_at.contains(QString::fromLatin1(name)); }
    QString operator[](const char* name) const {
        const int at = m_at.value(QString::fromLatin1(name), -1);
        return at < 0 ? QString() : m_reading.value(at).toString();
    }

private:
    // Nodes stand in reading order: the first is at the top.
    static int firstAtTop(const TaggedReading& reading) { return reading.nodes().empty() ? -1 : 0; }
    const TaggedReading& m_reading;
    QHash<QStringView, int> m_at;
    bool m_twice = false;
};

// The names the look-up reads as the member's and the store's: a coupon's own are others.
const char* const kMemberNames[] = {"PointUSEYN", "PointUSE", "nums",  "name", "sex",  "birthday",  "phone",
                                    "level",      "memo",     "pointnumbers", "pcash", "pcard", "scashcard", "minscore",
                                    "snsi",       "snsf",     "snsb",  "snse"};

MemberFields readMember(const LevelFields& f) {
    MemberFields m;
    m.PointUSEYN = f["PointUSEYN"];
    m.PointUSE = f["PointUSE"];
    m.nums = f["nums"];
    m.name = f["name"];
    m.sex = f["sex"];
    m.birthday = f["birthday"];
    m.phone = f["phone"];
    m.level = f["level"];
    m.memo = f["memo"].replace(QStringLiteral("!줄바꿈!"), QStringLiteral("\r\n"));
    m.pointnumbers = f["pointnumbers"];
    m.pcash = f["pcash"];
    m.pcard = f["pcard"];
    m.scashcard = f["scashcard"];
    m.minscore = f["minscore"];
    const char* sns[] = {"snsi", "snsf", "snsb", "snse"};
    for (size_t i = 0; i < m.sns.size(); ++i) m.sns[i] = f[sns[i]] == QStringLiteral("Y");
    return m;
}

}  // namespace

MemberCouponRow MemberCouponRowOf(const CouponRecord& c) {
    const QString yes = QStringLiteral("Y");
    return MemberCouponRow{c.num,
                           c.couponname,
                           c.inUse() ? QStringLiteral("진행중") : QStringLiteral("진행중지"),
                           c.discountYN == yes ? c.discount : QString(),
                           c.savingYN == yes ? c.saving : QString(),
                           c.giftYN == yes ? c.giftText : QString(),
                           CouponPeriodText(c)};
}

MemberLookupReply ReadMemberLookupReply(const QString& reply) {
    MemberLookupReply r;
    const std::shared_ptr<const TaggedReading> reading = TaggedReading::of(reply);
    const std::vector<TaggedReading::Node>& nodes = reading->nodes();
    // The server closes every field and block it opens and writes no end tag alone: a look-up
    // where one did not close, or a value's text shaped a level, or a block stands where the
    // reply has none, is neither a member, nor a list, nor none. So is one cut short.
    const auto unreadable = [&r] {
        r.kind = MemberLookupReply::Kind::Unreadable;
        return r;
    };
    if (ReplyShaped(reply, memberLookupBlocks()) || !reading->allClosed())
        return unreadable();
    QList<int> members, coupons;  // the records, in reading order
    bool beside = false;          // a field or a coupon beside the members' records
    for (int i = 0; i < int(nodes.size()); ++i) {
        const bool top = nodes[size_t(i)].parent < 0;
        if (!nodes[size_t(i)].block) {
            beside = beside || top;
            continue;
        }
        if (top && reading->name(i) == kMemberTag)
            members << i;
        else
            beside = beside || top;
        if (reading->name(i) == kCouponTag) coupons << i;
    }
    const bool answeredNone = ReplyHasWord(reply, QStringLiteral("없습니당"));
    // The store's rates, the coupons and the answer word belong to one member's answer, or to
    // none: beside several members they were typed, with the records a customer's text ended and
    // began.
    if (members.size() > 1 && (beside || answeredNone)) return unreadable();
    // The answer word, never a member's memo that says it.
    if (answeredNone) {
        r.kind = MemberLookupReply::Kind::NoMember;
        return r;
    }
    if (members.size() == 1) {
        // The member's fields stand in its record, the store's rates beside it (or in it): read
        // as one level, where nothing stands twice. A coupon's fields are its own.
        const LevelFields fields(*reading, {-1, members.first()});
        if (fields.twice()) return unreadable();
        // A coupon that holds the member's or the store's fields was opened by a value's text
        // over the server's own (and closed by a second one).
        for (const int coupon : coupons) {
            const LevelFields couponFields(*reading, {coupon});
            if (std::any_of(std::begin(kMemberNames), std::end(kMemberNames), [&](const char* name) { return couponFields.has(name); }))
                return unreadable();
        }
        r.kind = MemberLookupReply::Kind::OneMember;
        r.member = readMember(fields);
        for (const int coupon : coupons) r.coupons.append(MemberCouponRowOf(CouponRecord::read(reading->value(coupon).toString())));
        return r;
    }
    for (const int member : members) {
        const LevelFields f(*reading, {member});
        r.members.append({f["nums"], f["name"], f["phone"]});
    }
    return r;
}

RequestBody MemberLookupBody(const QString& caller, const QString& phone) {
    RequestBody body;
    body.add(QStringLiteral("textType"), caller).add(QStringLiteral("phonet"), QString(phone).remove(QLatin1Char('-')));
    return body;
}

QString PointRatesLine(const MemberFields& m) {
    return QStringLiteral("현금 : ") + m.pcash + QStringLiteral("% , ") + QStringLiteral("카드 : ") + m.pcard +
           QStringLiteral("% , ") + QStringLiteral("현금영수증 : ") + m.scashcard + QStringLiteral("% ");
}

QString MinimumPointsLine(const MemberFields& m) { return m.minscore + QStringLiteral("포인트이상 사용가능."); }
