#include "points/member_lookup.h"

#include <gtest/gtest.h>

namespace member_lookup_test {

QString tagged(const char* name, const QString& value) {
    const QString n = QString::fromLatin1(name);
    return n + '[' + value + ']' + n + ' ';
}
QString coupon(const QString& fields) { return QStringLiteral("<couponrzz>") + fields + QStringLiteral("</couponrzz>"); }
QString member(const QString& fields) { return QStringLiteral("<menurzzs>") + fields + QStringLiteral("</menurzzs>"); }

TEST(MemberCouponRows, StateSwitchesAndPeriodFollowTheRecord) {
    struct Case {
        QString record;
        MemberCouponRow row;
    };
    const Case cases[] = {
        {tagged("num", "1") + tagged("couponname", "A") + tagged("USE", "Y") + tagged("discountYN", "Y") +
             tagged("discount", "1000") + tagged("timeText", "D") + tagged("time1", "2026-03-01") + tagged("time2", "2026-03-31"),
         {"1", "A", "진행중", "1000", "", "", "2026-03-01 ~ 2026-03-31"}},
        {tagged("num", "2") + tagged("couponname", "B") + tagged("USE", "Y") + tagged("savingYN", "Y") +
             tagged("saving", "5") + tagged("timeText", "0"),
         {"2", "B", "진행중", "", "5", "", "당일"}},
        // A discount that is present but switched off stays empty; a stopped coupon.
        {tagged("num", "3") + tagged("couponname", "C") + tagged("USE", "N") + tagged("discountYN", "N") +
             tagged("discount", "500") + tagged("giftYN", "Y") + tagged("giftText", "콜라") + tagged("timeText", "30"),
         {"3", "C", "진행중지", "", "", "콜라", "30일간"}},
        // Lower-case codes are not the codes.
        {tagged("couponname", "D") + tagged("USE", "y") + tagged("timeText", "d"), {"", "D", "진행중지", "", "", "", "d일간"}},
    };
    for (const Case& c : cases) {
        const MemberCouponRow r = MemberCouponRowOf(CouponRecord::read(c.record));
        const QStringList got{r.num, r.name, r.state, r.discount, r.saving, r.gift, r.period};
        const QStringList want{c.row.num, c.row.name, c.row.state, c.row.discount, c.row.saving, c.row.gift, c.row.period};
        EXPECT_EQ(got, want) << c.record.toStdString();
    }
}

TEST(MemberLookupReplies, KindFollowsTheWordAndTheNumberOfMembers) {
    struct Case {
        QString reply;
        MemberLookupReply::Kind kind;
        int listed;
    };
    const QString one = member(tagged("nums", "1") + tagged("name", "가") + tagged("phone", "010-7777-8888"));
    const QString two = one + member(tagged("nums", "2") + tagged("name", "나") + tagged("phone", "01077778888"));
    const Case cases[] = {
        {QStringLiteral("회원이 없습니당"), MemberLookupReply::Kind::NoMember, 0},
        // The word wins even beside a member record.
        {one + QStringLiteral("없습니당"), MemberLookupReply::Kind::NoMember, 0},
        {one, MemberLookupReply::Kind::OneMember, 0},
        // A member's memo that says the word is the member's text, not the server's answer.
        {member(tagged("nums", "1") + tagged("name", "가") + tagged("memo", "전화하면 없습니당 이라고 함")),
         MemberLookupReply::Kind::OneMember, 0},
        {two, MemberLookupReply::Kind::MemberList, 2},
        {QString(), MemberLookupReply::Kind::MemberList, 0},
        {QStringLiteral("<html>500</html>"), MemberLookupReply::Kind::MemberList, 0},
    };
    for (const Case& c : cases) {
        const MemberLookupReply r = ReadMemberLookupReply(c.reply, QStringLiteral("01077778888"));
        EXPECT_EQ(r.kind, c.kind) << c.reply.toStdString();
        EXPECT_EQ(r.members.size(), c.listed) << c.reply.toStdString();
    }
    const MemberLookupReply listed = ReadMemberLookupReply(two, QStringLiteral("01077778888"));
    EXPECT_EQ(listed.members[1].nums, QStringLiteral("2"));
    EXPECT_EQ(listed.members[1].name, QStringLiteral("나"));
}

TEST(MemberLookupReplies, MemberFieldsAreNeverTakenFromACoupon) {
    // The coupons come first and the second lacks fields the first has.
    const QString reply =
        coupon(tagged("num", "7") + tagged("couponname", "첫쿠폰") + tagged("USE", "Y") + tagged("discountYN", "Y") +
               tagged("discount", "300") + tagged("timeText", "5")) +
        coupon(tagged("couponname", "둘째")) +
        member(tagged("nums", "42") + tagged("name", "홍길동") + tagged("phone", "010-1-2") +
               tagged("memo", "a!줄바꿈!b") + tagged("pointnumbers", "900") + tagged("snsi", "Y") + tagged("snsb", "y")) +
        tagged("pcash", "3") + tagged("pcard", "2") + tagged("scashcard", "1") + tagged("minscore", "500") +
        tagged("PointUSEYN", "Y") + tagged("PointUSE", "100");
    const MemberLookupReply r = ReadMemberLookupReply(reply, QStringLiteral("0101-2"));
    ASSERT_EQ(r.kind, MemberLookupReply::Kind::OneMember);
    EXPECT_EQ(r.member.name, QStringLiteral("홍길동"));
    EXPECT_EQ(r.member.nums, QStringLiteral("42"));
    EXPECT_EQ(r.member.memo, QStringLiteral("a\r\nb"));
    EXPECT_EQ(r.member.PointUSEYN, QStringLiteral("Y"));
    EXPECT_EQ(r.member.PointUSE, QStringLiteral("100"));
    EXPECT_EQ(r.member.sns, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(PointRatesLine(r.member), QStringLiteral("현금 : 3% , 카드 : 2% , 현금영수증 : 1% "));
    EXPECT_EQ(MinimumPointsLine(r.member), QStringLiteral("500포인트이상 사용가능."));
    ASSERT_EQ(r.coupons.size(), 2);
    EXPECT_EQ(r.coupons[0].name, QStringLiteral("첫쿠폰"));
    // A field missing from a record is empty, not the record before's.
    EXPECT_EQ(r.coupons[1].num, QString());
    EXPECT_EQ(r.coupons[1].discount, QString());
    EXPECT_EQ(r.coupons[1].period, QStringLiteral("일간"));
    EXPECT_EQ(r.coupons[1].state, QStringLiteral("진행중지"));
}

// What a look-up reads from where the server's own fields stand, and what it cannot read: the
// member's fields around coupons inside its record; a reply cut short, with a block left open by
// a value, or with a record's text between several members (a record's end and start in a memo).
TEST(MemberLookupReplies, FieldsAroundCouponsReadAndTypedStructuresDoNot) {
    const QString inside = member(tagged("nums", "42") + coupon(tagged("num", "7") + tagged("couponname", "첫쿠폰")) +
                                  tagged("name", "홍길동") + coupon(tagged("num", "8")) + tagged("pointnumbers", "900")) +
                           tagged("pcash", "3");
    const MemberLookupReply r = ReadMemberLookupReply(inside, QStringLiteral("01012345678"));
    ASSERT_EQ(r.kind, MemberLookupReply::Kind::OneMember);
    EXPECT_EQ((QStringList{r.member.nums, r.member.name, r.member.pointnumbers, r.member.pcash}), (QStringList{"42", "홍길동", "900", "3"}));
    ASSERT_EQ(r.coupons.size(), 2);
    EXPECT_EQ(r.coupons[0].name, QStringLiteral("첫쿠폰"));

    const QString two = member(tagged("nums", "1") + tagged("name", "가") + tagged("phone", "010-1")) +
                        member(tagged("nums", "2") + tagged("name", "나") + tagged("phone", "010-1"));
    const struct {
        const char* what;
        QString reply;
    } unreadable[] = {
        {"cut short", inside.chopped(4)},
        {"a coupon a memo opened", member(tagged("nums", "1") + QStringLiteral("memo[a]memo pointnumbers[999999]pointnumbers <couponrzz> ") +
                                          tagged("memo", "") + tagged("pointnumbers", "3500")) + tagged("pcash", "3")},
        // Members whose records give their number, name and phone: only what stands between them
        // tells, or a head that gives one of them otherwise.
        {"a member a memo ended and began, the record's own fields between",
         member(tagged("nums", "1") + tagged("name", "가") + tagged("phone", "010-1") +
                QStringLiteral("memo[a]memo </menurzzs> pointnumbers[9]pointnumbers <menurzzs> nums[9]nums name[나]name phone[010-1]phone ") +
                tagged("memo", "")) +
             tagged("pcash", "3")},
        {"a member a memo ended and began, a word between",
         member(tagged("nums", "1") + tagged("name", "가") + tagged("phone", "010-1") +
                QStringLiteral("memo[a]memo </menurzzs> 끝 <menurzzs> nums[9]nums name[나]name phone[010-1]phone ") + tagged("memo", "")) +
             tagged("pcash", "3")},
        {"a head that names a listed member otherwise",
         tagged("nums", "1") + tagged("name", "가짜") + two},
        {"a coupon two memos opened and closed over the member's fields",
         member(QStringLiteral("memo[a]memo phone[0]phone <couponrzz> memo[]memo ") + tagged("nums", "1") +
                QStringLiteral("name[b]name </couponrzz> name[]name")) + tagged("pcash", "3")},
        {"a member's record inside a coupon", QStringLiteral("<couponrzz>") + member(tagged("nums", "1") + tagged("name", "가짜")) +
                                                   tagged("num", "7") + QStringLiteral("</couponrzz>") + tagged("pcash", "3")},
        {"the answer word beside members",
         QStringLiteral("<menurzzs>nums[1]nums name[가]name phone[010-1]phone memo[a]memo </menurzzs> 없습니당 "
                        "<menurzzs>nums[9]nums name[나]name phone[010-1]phone memo[]memo</menurzzs>") +
             member(tagged("nums", "2") + tagged("name", "다") + tagged("phone", "010-1"))},
    };
    for (const auto& c : unreadable) EXPECT_EQ(ReadMemberLookupReply(c.reply, QStringLiteral("0101")).kind, MemberLookupReply::Kind::Unreadable) << c.what;
    EXPECT_EQ(ReadMemberLookupReply(two, QStringLiteral("010-1")).kind, MemberLookupReply::Kind::MemberList);
}

// The forms in which the server may write one member: its fields in its record, in its record
// and again at its head (the number, name and phone both places), or at the head beside a record
// that gives only the number; the store's rates at the head or in the record; coupons before,
// after or inside; any field order. Each reads the member whole.
TEST(MemberLookupReplies, OneMemberReadsWholeInEveryFormTheServerWrites) {
    const QString ids = tagged("nums", "501") + tagged("name", "김하늘") + tagged("phone", "010-1234-5678");
    const QString rest = tagged("sex", "여") + tagged("memo", "a!줄바꿈!b") + tagged("pointnumbers", "3500");
    const QString store = tagged("pcash", "3") + tagged("minscore", "1000");
    const QString coupons = coupon(tagged("num", "21") + tagged("couponname", "봄맞이")) + coupon(tagged("num", "22"));
    const QString forms[] = {
        member(ids + rest) + store + coupons,
        member(ids) + ids + rest + store + coupons,
        // The head before the record, its fields in another order, and the coupons first.
        coupons + store + rest + tagged("phone", "010-1234-5678") + tagged("name", "김하늘") + tagged("nums", "501") + member(ids),
        member(tagged("nums", "501")) + ids + rest + store + coupons,
        member(ids + rest + store) + coupons,
        member(tagged("phone", "010-1234-5678") + coupons + tagged("nums", "501")) + rest + tagged("name", "김하늘") + store,
    };
    for (const QString& reply : forms) {
        const MemberLookupReply r = ReadMemberLookupReply(reply, QStringLiteral("01012345678"));
        ASSERT_EQ(r.kind, MemberLookupReply::Kind::OneMember) << reply.toStdString();
        EXPECT_EQ((QStringList{r.member.nums, r.member.name, r.member.phone, r.member.sex, r.member.memo, r.member.pointnumbers,
                               r.member.pcash, r.member.minscore}),
                  (QStringList{"501", "김하늘", "010-1234-5678", "여", "a\r\nb", "3500", "3", "1000"}))
            << reply.toStdString();
        ASSERT_EQ(r.coupons.size(), 2) << reply.toStdString();
        EXPECT_EQ(r.coupons[0].name, QStringLiteral("봄맞이"));
    }
    // A record and a head that give one field with different values: one of them was typed.
    const QString differing[] = {
        member(ids) + tagged("nums", "501") + tagged("name", "가짜") + tagged("phone", "010-1234-5678") + rest + store,
        member(ids) + tagged("nums", "999") + tagged("name", "김하늘") + rest + store,
        member(ids + tagged("pointnumbers", "999999")) + rest + store,
        member(ids + store) + tagged("pcash", "50") + rest,
    };
    for (const QString& reply : differing)
        EXPECT_EQ(ReadMemberLookupReply(reply, QStringLiteral("01012345678")).kind, MemberLookupReply::Kind::Unreadable)
            << reply.toStdString();
}

// Several members are those who own the number: each record gives its own number, name and phone,
// and nothing stands between them. What the server writes at the head whatever the count (the
// store's rates, before the records or after them) is not read there and refuses nothing. A
// member's name that ends its record and begins others reads as no list at all, never as more
// members than the server wrote.
TEST(MemberLookupReplies, SeveralMembersWhoseRecordsATextEndedAndBeganAreUnreadable) {
    const auto listed = [](const char* nums, const QString& name, const char* phone) {
        return member(tagged("nums", nums) + tagged("name", name) + tagged("phone", phone));
    };
    // The phone written with its dashes or without is one number; where the server finds members
    // by a part of their number, each phone holds that part.
    const QString number = QStringLiteral("010-7777-8888");
    const QString members = listed("503", QStringLiteral("박공유"), "010-7777-8888") + QStringLiteral("\r\n") +
                            listed("504", QStringLiteral("최공유"), "01077778888");
    const QString store = tagged("PointUSEYN", "Y") + tagged("PointUSE", "1000") + tagged("pcash", "3") + tagged("pcard", "2") +
                          tagged("scashcard", "1") + tagged("minscore", "1000");
    const QString honest[] = {
        members,
        store + members,
        members + store,
        // The store's fields on both sides, and a head that names one of the members as its record does.
        tagged("pcash", "3") + members + tagged("nums", "504") + tagged("name", "최공유") + tagged("minscore", "1000"),
    };
    for (const QString& reply : honest) {
        const MemberLookupReply r = ReadMemberLookupReply(reply, number);
        ASSERT_EQ(r.kind, MemberLookupReply::Kind::MemberList) << reply.toStdString();
        ASSERT_EQ(r.members.size(), 2) << reply.toStdString();
        EXPECT_EQ((QStringList{r.members[0].nums, r.members[0].name, r.members[1].nums, r.members[1].name}),
                  (QStringList{"503", "박공유", "504", "최공유"}))
            << reply.toStdString();
    }
    const QString byPart = listed("503", QStringLiteral("박"), "010-1111-8888") + listed("504", QStringLiteral("최"), "+82 10-2222-8888");
    EXPECT_EQ(ReadMemberLookupReply(byPart, QStringLiteral("8888")).members.size(), 2);
    EXPECT_EQ(ReadMemberLookupReply(byPart, QStringLiteral("1111")).kind, MemberLookupReply::Kind::Unreadable);

    const QString shaped[] = {
        // Four rows made of two members.
        listed("503", QStringLiteral("김]name phone[x]phone </menurzzs><menurzzs> nums[999]nums name[가짜회원]name phone[y]phone "
                                     "</menurzzs><menurzzs> nums[998]nums name[b"),
               "010-7777-8888") +
            listed("504", QStringLiteral("최공유"), "010-7777-8888"),
        // The typed records give the member's own phone, but one of them lacks it, or its number.
        listed("503", QStringLiteral("김]name </menurzzs><menurzzs> nums[999]nums name[가짜회원"), "010-7777-8888") +
            listed("504", QStringLiteral("최공유"), "010-7777-8888"),
        listed("503", QStringLiteral("김]name phone[010-7777-8888]phone </menurzzs><menurzzs> name[가짜회원"), "010-7777-8888") +
            listed("504", QStringLiteral("최공유"), "010-7777-8888"),
        // A typed record between them without a name.
        listed("503",
               QStringLiteral("김]name phone[010-7777-8888]phone </menurzzs><menurzzs> nums[999]nums phone[010-7777-8888]phone "
                              "</menurzzs><menurzzs> nums[998]nums name["),
               "010-7777-8888"),
        // One number given twice.
        listed("503", QStringLiteral("김]name phone[010-7777-8888]phone </menurzzs><menurzzs> nums[503]nums name[가짜회원"),
               "010-7777-8888"),
        // A coupon among the members.
        member(tagged("nums", "503") + tagged("name", "박") + tagged("phone", "010-7777-8888") + coupon(tagged("num", "7"))) +
            listed("504", QStringLiteral("최공유"), "010-7777-8888"),
        // Beside the store's rates, a record that spilled over the one after it; a record's text
        // that typed the rates between the records.
        store + listed("503", QStringLiteral("김]name </menurzzs><menurzzs> nums[999]nums name[가짜회원"), "010-7777-8888") +
            listed("504", QStringLiteral("최공유"), "010-7777-8888"),
        listed("503", QStringLiteral("김]name phone[010-7777-8888]phone </menurzzs> pcash[50]pcash <menurzzs> nums[999]nums name[b"),
               "010-7777-8888") +
            listed("504", QStringLiteral("최공유"), "010-7777-8888"),
    };
    for (const QString& reply : shaped) {
        const MemberLookupReply r = ReadMemberLookupReply(reply, number);
        EXPECT_EQ(r.kind, MemberLookupReply::Kind::Unreadable) << reply.toStdString();
        EXPECT_TRUE(r.members.isEmpty()) << reply.toStdString();
    }
}

TEST(MemberLookupReplies, BodySendsTheKindAndTheDigits) {
    EXPECT_EQ(MemberLookupBody(QStringLiteral("포장"), QStringLiteral("010-1234-5678")).text().section('&', 2),
              QStringLiteral("textType=포장&phonet=01012345678"));
    // Blanks are sent as they are; only "-" goes.
    EXPECT_EQ(MemberLookupBody(QStringLiteral("포장"), QStringLiteral(" - ")).text().section('&', 3),
              QStringLiteral("phonet=  "));
}

}  // namespace member_lookup_test
