#pragma once
// The login's side of the fake server: the store's profile in the store list, its
// store flag, its service switches, coupons and message credit. Tests change it with
//     server.withStore([](FakeStore& s) { LoginFake(s).menuTitleCustom = "Y"; });
#include "fake_server/fake_server.h"

#include <string>
#include <vector>

// One member level of the store record's seller-code settings.
struct SellerLevelFake {
    std::string num;
    std::string levelnum;
    std::string levelname;
    std::string codeYN;
};

// The seller-code part of the store record: the login reply carries it, and every window
// that saves it (the seller-code window, the store settings) changes this one record.
struct SellerCodeFake {
    std::string qrc = "S1234";
    std::string qrcYN = "Y";
    std::string qrcSet = "select";
    std::string codeInfoText = "셀러코드 안내!줄바꿈!둘째 줄";
    std::string giftInfoText = "혜택 안내";
    std::vector<SellerLevelFake> levels{{"11", "1", "일반", "Y"}, {"12", "2", "실버", "N"}, {"13", "3", "골드", "Y"}};
    // Non-empty: the level records as they stand (for records in another field order).
    std::string levelRecords;
};

struct LoginFakeState {
    // The administrator account the store list and the store flag accept.
    std::string adminId = "admin";
    std::string adminPassword = "plum4xe";
    std::string storeAddress = "서울시 어딘가 1";
    std::string storeTel = "0212345678";
    std::string storeLicense = "123-45-67890";
    std::string memberSrl = "501";
    // Non-empty: the login reply as it stands, whatever the account (a reply of blanks).
    std::string loginReply;
    // Non-empty: the whole store-list reply as it stands.
    std::string storeList;
    std::string menuTitleCustom = "N";

    // Service switches; an empty switch is left out of the reply.
    std::string zzimYN = "Y";
    std::string takeoutYN = "Y";
    std::string waitYN = "Y";
    std::string deliveryYN = "Y";
    std::string buttonHideYN = "N";
    // The waiting board's second switch (app waiting) and the takeout preparation time.
    std::string waitYN2 = "Y";
    std::string toTime = "15";
    // Non-empty: the function-check reply as it stands.
    std::string functionCheckReply;
    // Non-empty: every switch save is answered with this and changes nothing.
    std::string functionEditReply;
    // Non-empty: the function check also carries DeliveryYN (the delivery endpoint keeps deliveryYN).
    std::string checkDeliveryYN;

    // The store links and opening hours that the store settings window edits (the function
    // check carries them; an empty hour field is left out of the reply).
    std::string mapLink = "https://map.example/store/1";
    std::string maplinkb = " buttonnamed[예약하기]buttonnamed buttonlinked[https://book.example/1]buttonlinked "
                           "buttonlinkedYN[Y]buttonlinkedYN";
    std::string opentime = "9";
    std::string closetime = "22";
    std::string opentimeM = "00";
    std::string closetimeM = "30";
    // Non-empty: every save of the links, the hide option and the hours is answered with
    // this and changes nothing.
    std::string storeEditReply;

    // Non-empty: the coupon reply as it stands; otherwise two coupons.
    std::string couponReply;
    std::string smsPoint = "22500";

    SellerCodeFake sellerCode;
};

// The seller-code fields of the store record as the login reply writes them: each level
// record carries "num" before "levelnum".
std::string SellerCodeFields(const SellerCodeFake& s);

LoginFakeState& LoginFake(FakeStore& store);
