#include "common/member_reply.h"

#include "common/order_identity.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace {
const QString kMemberTag = QStringLiteral("menurzzs");
const QString kCouponTag = QStringLiteral("couponrzz");

// Members' records at the head; a member's coupons beside its record or inside it.
const ReplyBlocks& memberReplyBlocks() {
    static const ReplyBlocks kind{{{kMemberTag, QString()}, {kCouponTag, QString()}, {kCouponTag, kMemberTag}}, {}};
    return kind;
}

// The names the look-ups read as the member's and the store's: a coupon's own are others.
const char16_t* const kMemberNames[] = {u"PointUSEYN", u"PointUSE", u"nums",      u"name",     u"sex",   u"birthday",
                                        u"phone",      u"level",    u"memo",      u"pointnumbers", u"pcash", u"pcard",
                                        u"scashcard",  u"minscore", u"snsi",      u"snsf",     u"snsb",  u"snse"};

// A phone number's digits however it was written ("+82 10-…" as "010…"); a text that states no
// number readably stands as it is.
QString phoneKey(const QString& phone) {
    const QString digits = ComparablePhone(phone);
    return digits.isEmpty() ? phone.trimmed() : digits;
}
}  // namespace

MemberReply::MemberReply(const QString& reply, const QString& number) : m_reading(TaggedReading::of(reply)) {
    m_shaped = judge(number);
}

int MemberReply::recordField(int record, QStringView name) const { return record < 0 ? -1 : m_reading->fieldIn(record, name); }

int MemberReply::headField(QStringView name) const { return m_head.value(name, -1); }

bool MemberReply::judge(const QString& number) {
    const TaggedReading& reading = *m_reading;
    const std::vector<TaggedReading::Node>& nodes = reading.nodes();
    if (ReplyShaped(reading.text(), memberReplyBlocks()) || !reading.allClosed()) return true;
    m_answeredNone = ReplyHasWord(reading.text(), QStringLiteral("없습니당"));
    for (int i = 0; i < int(nodes.size()); ++i) {
        const TaggedReading::Node& n = nodes[size_t(i)];
        const bool top = n.parent < 0;
        if (!n.block) {
            // The head gives each field once (a level that gives one twice is shaped).
            if (top) m_head.insert(reading.name(i), i);
            continue;
        }
        const QStringView tag = reading.name(i);
        if (tag == kMemberTag) {
            // A member's record inside another block was opened by a value's text.
            if (!top) return true;
            m_members << i;
            continue;
        }
        if (tag == kCouponTag) m_coupons << i;
    }
    if (m_members.size() > 1) return severalShaped(number);
    if (m_members.size() == 1) {
        // A field the record and the head both give is one value written twice.
        if (!recordAgreesWithHead(m_members.first())) return true;
        // A coupon that holds the member's or the store's fields was opened by a value's text over
        // the server's own (and closed by a second one).
        for (const int coupon : std::as_const(m_coupons))
            if (std::any_of(std::begin(kMemberNames), std::end(kMemberNames),
                            [&](const char16_t* name) { return recordField(coupon, QStringView(name)) >= 0; }))
                return true;
    }
    return false;
}

bool MemberReply::severalShaped(const QString& number) const {
    const TaggedReading& reading = *m_reading;
    const std::vector<TaggedReading::Node>& nodes = reading.nodes();
    // The coupons and the answer word belong to one member's answer, or to none: beside several
    // members they disagree with the list.
    if (m_answeredNone || !m_coupons.isEmpty()) return true;
    // The server writes the records one after the other: anything between two of them (a field,
    // a block, a word) is a record's text that ended it and went on. What stands before the
    // records or after them is the head (the store's rates, written whatever the count), which
    // nothing here reads.
    for (qsizetype k = 1; k < m_members.size(); ++k) {
        const TaggedReading::Node& before = nodes[size_t(m_members[k - 1])];
        if (!QStringView(reading.text()).sliced(before.end, nodes[size_t(m_members[k])].start - before.end).trimmed().isEmpty())
            return true;
    }
    // Each member's record gives its own number, name and phone; the members are others, and
    // each phone holds the number looked up (the whole number, or the part of it staff typed).
    // A record a member's text ended and began fails one. A head that gives a member's number
    // gives that member's fields as its record does.
    QSet<QString> numbers;
    const QString lookedUp = phoneKey(number);
    const int headNumber = headField(u"nums");
    for (qsizetype k = 0; k < m_members.size(); ++k) {
        const int record = m_members[k];
        const int nums = recordField(record, u"nums"), name = recordField(record, u"name"), phoneAt = recordField(record, u"phone");
        if (nums < 0 || name < 0 || phoneAt < 0) return true;
        const QString memberNumber = reading.value(nums).toString();
        if (numbers.contains(memberNumber)) return true;
        numbers.insert(memberNumber);
        if (!phoneKey(reading.value(phoneAt).toString()).contains(lookedUp)) return true;
        if (headNumber >= 0 && reading.value(headNumber) == reading.value(nums) && !recordAgreesWithHead(record)) return true;
    }
    return false;
}

bool MemberReply::recordAgreesWithHead(int record) const {
    const std::vector<TaggedReading::Node>& nodes = m_reading->nodes();
    for (int i = nodes[size_t(record)].firstChild; i >= 0; i = nodes[size_t(i)].next) {
        if (nodes[size_t(i)].block) continue;
        const int head = headField(m_reading->name(i));
        if (head >= 0 && m_reading->value(head) != m_reading->value(i)) return false;
    }
    return true;
}

std::optional<QString> MemberReply::field(QStringView name) const {
    int at = headField(name);
    if (at < 0 && !m_members.isEmpty()) at = recordField(m_members.first(), name);
    if (at < 0) return std::nullopt;
    return m_reading->value(at).toString();
}

QString MemberReply::memberField(int member, QStringView name) const {
    const int at = recordField(m_members.value(member, -1), name);
    return at < 0 ? QString() : m_reading->value(at).toString();
}

QStringList MemberReply::coupons() const {
    QStringList out;
    for (const int coupon : m_coupons) out << m_reading->value(coupon).toString();
    return out;
}
