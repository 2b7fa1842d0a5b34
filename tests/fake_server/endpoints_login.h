#pragma once
// The login's side of the fake server: the store's profile in the store list, its
// store flag, its service switches, coupons and message credit. Tests change it with
//     server.withStore([](FakeStore& s) { LoginFake(s).menuTitleCustom = "Y"; });
#include "fake_server/fake_server.h"

#include <string>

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
    // Non-empty: the function-check reply as it stands.
    std::string functionCheckReply;

    // Non-empty: the coupon reply as it stands; otherwise two coupons.
    std::string couponReply;
    std::string smsPoint = "22500";
};

LoginFakeState& LoginFake(FakeStore& store);
