#pragma once
#include <string>
#include <vector>

struct FakeStore;

// The store's members for the look-up by phone number ("/program/SearchMember1Detail6.php").
// A number that one member owns gives that member with the store's point rates and the
// member's coupons; a number that several own gives the list of them; any other number
// gives the "없습니당" reply.
//     server.withStore([](FakeStore& s) { FakeMembers::of(s).members[0].memo = "a"; });
struct FakeMemberCoupon {
    std::string num, couponname, USE = "Y";
    std::string discountYN = "N", discount, savingYN = "N", saving, giftYN = "N", giftText;
    std::string timeText = "30", time1, time2;
};

struct FakeMember {
    std::string nums, name, sex, birthday, phone, level, memo, pointnumbers;
    std::string snsi = "N", snsf = "N", snsb = "N", snse = "N";
    std::vector<FakeMemberCoupon> coupons;
    bool couponsFirst = false;  // the reply lists the coupons before the member's fields
};

struct FakeMembers {
    // 010-1234-5678: 김회원 with four coupons (dates, same day, 30 days, stopped);
    // 010-5555-6666: 이쿠폰, whose reply lists its coupon first; 010-7777-8888: two members.
    std::vector<FakeMember> members;
    std::string pcash = "3", pcard = "2", scashcard = "1", minscore = "1000";
    std::string PointUSEYN = "Y", PointUSE = "1000";

    FakeMembers();
    static FakeMembers& of(FakeStore& store);
};
