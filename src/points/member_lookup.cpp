#include "points/member_lookup.h"

#include "common/tagged_reply.h"

namespace {
const QString kMemberOpen = QStringLiteral("<menurzzs>");
const QString kMemberClose = QStringLiteral("</menurzzs>");
const QString kCouponOpen = QStringLiteral("<couponrzz>");
const QString kCouponClose = QStringLiteral("</couponrzz>");

// A look-up answers with its members' records and the coupons of one member, beside its record or
// inside it.
const ReplyBlocks& memberLookupBlocks() {
    static const ReplyBlocks kind{{{QStringLiteral("menurzzs"), QString()},
                                   {QStringLiteral("couponrzz"), QString()},
                                   {QStringLiteral("couponrzz"), QStringLiteral("menurzzs")}},
                                  {}};
    return kind;
}

QString memberField(const QString& text, const char* name) {
    QString v;
    ReadNamedField(text, QString::fromLatin1(name), v);
    return v;
}

MemberFields readMember(const QString& text) {
    MemberFields m;
    m.PointUSEYN = memberField(text, "PointUSEYN");
    m.PointUSE = memberField(text, "PointUSE");
    m.nums = memberField(text, "nums");
    m.name = memberField(text, "name");
    m.sex = memberField(text, "sex");
    m.birthday = memberField(text, "birthday");
    m.phone = memberField(text, "phone");
    m.level = memberField(text, "level");
    m.memo = memberField(text, "memo").replace(QStringLiteral("!줄바꿈!"), QStringLiteral("\r\n"));
    m.pointnumbers = memberField(text, "pointnumbers");
    m.pcash = memberField(text, "pcash");
    m.pcard = memberField(text, "pcard");
    m.scashcard = memberField(text, "scashcard");
    m.minscore = memberField(text, "minscore");
    const char* sns[] = {"snsi", "snsf", "snsb", "snse"};
    for (size_t i = 0; i < m.sns.size(); ++i) m.sns[i] = memberField(text, sns[i]) == QStringLiteral("Y");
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
    if (ReplyShaped(reply, memberLookupBlocks())) {
        r.kind = MemberLookupReply::Kind::Unreadable;
        return r;
    }
    // The answer word, never a member's memo that says it.
    if (ReplyHasWord(reply, QStringLiteral("없습니당"))) {
        r.kind = MemberLookupReply::Kind::NoMember;
        return r;
    }
    // The member's fields stand outside the coupon records.
    const QString rest = TextOutsideBlocks(reply, kCouponOpen, kCouponClose);
    const QStringList records = ReadTaggedRecords(rest, kMemberOpen, kMemberClose);
    if (records.size() == 1) {
        r.kind = MemberLookupReply::Kind::OneMember;
        r.member = readMember(rest);
        for (const QString& record : ReadTaggedRecords(reply, kCouponOpen, kCouponClose))
            r.coupons.append(MemberCouponRowOf(CouponRecord::read(record)));
        return r;
    }
    for (const QString& record : records)
        r.members.append({memberField(record, "nums"), memberField(record, "name"), memberField(record, "phone")});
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
