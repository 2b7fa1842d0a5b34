/*
 * Builds the request that looks a member up by phone and reads the reply into one of four kinds.
 * ReadMemberLookupReply rules out an unreadable reply, then a no-member answer, before it counts
 * the records. Exactly one record fills the member and the coupons; another count fills the list.
 * Two more functions word the member's rates and least points for display.
 */
#include "points/member_lookup.h"

#include "common/member_reply.h"
#include "common/order_identity.h"

namespace {

MemberFields readMember(const MemberReply& reply) {
    const auto f = [&reply](const char16_t* name) { return reply.field(QStringView(name)).value_or(QString()); };
    MemberFields m;
    m.PointUSEYN = f(u"PointUSEYN");
    m.PointUSE = f(u"PointUSE");
    m.nums = f(u"nums");
    m.name = f(u"name");
    m.sex = f(u"sex");
    m.birthday = f(u"birthday");
    m.phone = f(u"phone");
    m.level = f(u"level");
    m.memo = f(u"memo").replace(QStringLiteral("!줄바꿈!"), QStringLiteral("\r\n"));
    m.pointnumbers = f(u"pointnumbers");
    m.pcash = f(u"pcash");
    m.pcard = f(u"pcard");
    m.scashcard = f(u"scashcard");
    m.minscore = f(u"minscore");
    // The order here decides which index of m.sns a flag lands in, so it must match the order
    // given at MemberFields. A missing flag reads as false.
    const char16_t* sns[] = {u"snsi", u"snsf", u"snsb", u"snse"};
    for (size_t i = 0; i < m.sns.size(); ++i) m.sns[i] = f(sns[i]) == QStringLiteral("Y");
    return m;
}

}  // namespace

MemberCouponRow MemberCouponRowOf(const CouponRecord& c) {
    const QString yes = QStringLiteral("Y");
    // Filled by position, so the values must follow the member order of MemberCouponRow. A value
    // whose switch is not "Y" is dropped: savingYN "N" with saving "500" gives an empty saving.
    return MemberCouponRow{c.num,
                           c.couponname,
                           c.inUse() ? QStringLiteral("진행중") : QStringLiteral("진행중지"),
                           c.discountYN == yes ? c.discount : QString(),
                           c.savingYN == yes ? c.saving : QString(),
                           c.giftYN == yes ? c.giftText : QString(),
                           CouponPeriodText(c)};
}

MemberLookupReply ReadMemberLookupReply(const QString& text, const QString& phone) {
    MemberLookupReply r;
    const MemberReply reply(text, phone);
    if (reply.shaped()) {
        r.kind = MemberLookupReply::Kind::Unreadable;
        return r;
    }
    if (reply.answeredNone()) {
        r.kind = MemberLookupReply::Kind::NoMember;
        return r;
    }
    if (reply.memberCount() == 1) {
        r.kind = MemberLookupReply::Kind::OneMember;
        r.member = readMember(reply);
        for (const QString& coupon : reply.coupons()) r.coupons.append(MemberCouponRowOf(CouponRecord::read(coupon)));
        return r;
    }
    // kind still holds its default, MemberList. With no records the loop does not run and the list
    // stays empty.
    for (int k = 0; k < reply.memberCount(); ++k)
        r.members.append({reply.memberField(k, u"nums"), reply.memberField(k, u"name"), reply.memberField(k, u"phone")});
    return r;
}

RequestBody MemberLookupBody(const QString& caller, const QString& phone) {
    RequestBody body;
    body.add(QStringLiteral("textType"), caller).add(QStringLiteral("phonet"), PhoneForLookup(phone));
    return body;
}

QString PointRatesLine(const MemberFields& m) {
    // The rates go in as text, unchecked as numbers: an empty pcash shows as "현금 : % , ".
    return QStringLiteral("현금 : ") + m.pcash + QStringLiteral("% , ") + QStringLiteral("카드 : ") + m.pcard +
           QStringLiteral("% , ") + QStringLiteral("현금영수증 : ") + m.scashcard + QStringLiteral("% ");
}

QString MinimumPointsLine(const MemberFields& m) { return m.minscore + QStringLiteral("포인트이상 사용가능."); }
