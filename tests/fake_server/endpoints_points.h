#pragma once
#include <string>
#include <vector>

struct FakeStore;

// The store's members for the look-up by phone number ("/program/SearchMember1Detail6.php").
// A number that one member owns gives that member with the store's point rates and the
// member's coupons; a number that several own gives the list of them; any other number
// gives the "없습니당" reply.
//
// The verification code, per member: "/program/SendComfirmNumber.php" (by numt) makes a
// code and answers "성공", or "있음" when the member has one already;
// "/program/SendComfirmNumberRefresh.php" (by phonet) makes a new one and answers "성공".
//
// The payment "/program/SavingUSECouponCash.php" (by numt), checked in this order: points
// used without the member's code give "문자열틀림" (the reply also says the saving is
// "미완료"); points under minscore "최소포인트부족"; a coupon the member does not hold in use
// "쿠폰모잘람", more points than held "포인트모잘람", both with the member's points and
// coupons as they stand; else the points are taken, the coupon used, the saving added at the
// rate of the paytype on the total less the points, the code spent, and the reply is "완료"
// with msgText (the store's msgText switch off: "완료" alone).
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
    std::string code;           // the verification code sent last; "" when none is pending
    bool couponsInside = false; // the reply gives the coupons inside the member's record, among its fields
};

// How a one-member reply gives the member's fields: all in its record, the store's rates at the
// head; the number, name and phone in its record and every field of the member again at the head,
// after it (the vendor's own server writes so); or the number alone in its record and the rest at
// the head. A list of members gives each member's number, name and phone in its record (every
// field in the first form).
enum class FakeMemberForm { InRecord, RecordAndHead, AtHead };

// The store's one member table: the points dialog and the order entries' look-up read it,
// the associate-member registration adds to it. A memo keeps its line breaks as "!줄바꿈!".
struct FakeMembers {
    // 010-1234-5678: 김단골 with four coupons (dates, same day, 30 days, stopped);
    // 010-5555-6666: 이쿠폰, whose reply lists its coupon first; 010-7777-8888: two members.
    std::vector<FakeMember> members;
    std::string pcash = "3", pcard = "2", scashcard = "1", minscore = "1000";
    std::string PointUSEYN = "Y", PointUSE = "1000";
    FakeMemberForm form = FakeMemberForm::RecordAndHead;
    bool msgText = true;   // the completion reply carries msgText
    int codesMade = 0;     // codes made so far (the next one is 482910 + codesMade)
    int paymentsSettled = 0;  // payments that saved or used points

    FakeMembers();
    static FakeMembers& of(FakeStore& store);
};

// A memo's "!줄바꿈!" as the line breaks the order entries' look-up sends.
std::string FakeMemberMemoLines(const std::string& memo);
// A member's phone as the store finds it by a look-up's number: its digits, a country code 82
// standing for the 0 it replaces ("+82 10-1234-5678" is 01012345678). The store writes the phone
// as it keeps it; a look-up that sends it otherwise (with blanks, "+82") finds nobody.
std::string FakeMemberPhoneKey(const std::string& phone);
// An associate member (no name, no points) of the number, with the memo typed (its line breaks
// kept as "!줄바꿈!"); a number that is already a member stays as it is.
void AddFakeAssociateMember(FakeStore& store, const std::string& phoneDigits, const std::string& memo);
