// The order entries' member look-up by phone, read as every member look-up is read: the forms in
// which the server may write a member, and what leaves a reply unread.
#include "orders/entry/member_requests.h"

#include "fake_server/endpoints_points.h"
#include "support/fake_server_folder.h"

#include <gtest/gtest.h>

namespace member_requests_test {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(MemberRequestsReading, EveryFormTheServerWritesNamesTheMember) {
    const char* const forms[] = {
        // The fields alone, in either order.
        "성공 name[김단골]name memo[매운맛]memo phone[01012345678]phone",
        "성공 memo[매운맛]memo name[김단골]name",
        // The member's record with its number, name and phone, and the fields again at the head.
        ("<menurzzs> nums[501]nums name[김단골]name phone[010-1234-5678]phone </menurzzs> nums[501]nums name[김단골]name "
         "phone[010-1234-5678]phone memo[매운맛]memo"),
        // The record after the head; the fields in the record alone; the coupons beside it or in it.
        "name[김단골]name memo[매운맛]memo <menurzzs>name[김단골]name</menurzzs>",
        "<menurzzs> nums[501]nums name[김단골]name memo[매운맛]memo </menurzzs>",
        "<couponrzz>num[7]num couponname[봄맞이]couponname</couponrzz><menurzzs>name[김단골]name</menurzzs> memo[매운맛]memo",
        "<menurzzs>name[김단골]name<couponrzz>num[7]num</couponrzz> memo[매운맛]memo</menurzzs>",
    };
    for (const char* form : forms) {
        const MemberLookup m = ReadMemberLookup(u(form));
        EXPECT_FALSE(m.unread) << form;
        EXPECT_TRUE(m.found) << form;
        EXPECT_EQ(m.name, u("김단골")) << form;
        EXPECT_EQ(m.memo, u("매운맛")) << form;
        EXPECT_TRUE(m.memoGiven) << form;
    }
    // A memo without a name: no member, but the memo was given (the reservation detail shows it).
    const MemberLookup memoOnly = ReadMemberLookup(u("memo[창가]memo"));
    EXPECT_FALSE(memoOnly.found);
    EXPECT_TRUE(memoOnly.memoGiven);
    EXPECT_EQ(memoOnly.memo, u("창가"));
    EXPECT_FALSE(ReadMemberLookup(u("없음")).memoGiven);
}

// A reply whose block or field was left open, or with an end tag alone, was not read whole (the
// server closes all it opens): neither a member nor none. So is one whose record and head disagree.
TEST(MemberRequestsReading, ABlockOrFieldLeftOpenOrARecordDisagreeingWithTheHeadIsUnread) {
    const char* const unread[] = {
        "성공 name[김단골]name memo[a]memo <couponrzz>",
        "성공 name[김단골]name memo[a]memo <couponrzz>num[7",
        "성공 <menurzzs> name[김단골]name </menurzzs> memo[a]memo <menurzzs>",
        "성공 name[김단골]name memo[a",
        "성공 name[김단골]name memo[a]memo </couponrzz>",
        "성공 name[김단골]name memo[a]memo </menurzzs>",
        "<menurzzs> name[가짜]name </menurzzs> name[김단골]name memo[a]memo",
        "<menurzzs> name[김단골]name memo[b]memo </menurzzs> name[김단골]name memo[a]memo",
    };
    for (const char* reply : unread) {
        const MemberLookup m = ReadMemberLookup(u(reply));
        EXPECT_TRUE(m.unread) << reply;
        EXPECT_FALSE(m.found) << reply;
        EXPECT_FALSE(m.memoGiven) << reply;
    }
}

class MemberRequestsServer : public FakeServerFolder {};

// The member of the number in each form the server may write it, with a memo over two lines: the
// same name and memo, the lines as the look-up gives them.
TEST_F(MemberRequestsServer, EachFormOfTheMemberLooksUpTheSame) {
    for (const FakeMemberForm form : {FakeMemberForm::InRecord, FakeMemberForm::RecordAndHead, FakeMemberForm::AtHead}) {
        SCOPED_TRACE(int(form));
        server.withStore([form](FakeStore& s) { FakeMembers::of(s).form = form; });
        const MemberLookup m = LookUpMember(u("010-1234-5678"));
        EXPECT_FALSE(m.unread);
        EXPECT_TRUE(m.found);
        EXPECT_EQ(m.name, u("김단골"));
        EXPECT_EQ(m.memo, u("단골\r\n매운맛 싫어함"));
        EXPECT_FALSE(LookUpMember(u("010-0000-0000")).found);
    }
}

}  // namespace member_requests_test
