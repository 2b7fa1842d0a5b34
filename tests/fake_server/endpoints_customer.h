#pragma once
// The customer side of the fake server: the customers' messages with the store's answers,
// the seller-code save and the QR picture of the order link. The seller-code settings
// themselves are the store record's (LoginFake(store).sellerCode), which the login reply
// carries. Tests change the state with
//     server.withStore([](FakeStore& s) { CustomerFake(s).refuseAnswer = true; });
#include "fake_server/fake_server.h"

#include <string>
#include <vector>

struct VoiceMessageFake {
    std::string num;
    std::string type;  // "문의합니다", "건의합니다", ...
    std::string title;
    std::string regdate;
    std::string anony = "N";
    std::string name;
    std::string sex;
    std::string phone;
    std::string content;
    bool answered = false;
    std::string comment;  // the answer, "!줄바꿈!" between lines
};

struct CustomerFakeState {
    std::vector<VoiceMessageFake> messages{
        {"3", "문의합니다", "영업시간 문의", "2026-12-01 10:00:00", "N", "김하나", "여", "010-1234-5678",
         "몇 시까지 하나요?!줄바꿈!주말도요", true, "22시까지!줄바꿈!주말도 합니다"},
        {"5", "칭찬합니다", "comment 잘 받았어요", "2026-12-03 12:30:00", "Y", "", "", "", "맛있어요", false, ""},
        {"4", "건의합니다", "주차", "2026-12-02 18:00:00", "N", "최민수", "남", "01099998888", "주차 공간이 좁아요", false, ""},
    };
    // Non-empty: the total the list reports instead of the number of messages listed.
    std::string totalOverride;
    // Non-empty: the whole message reply as it stands.
    std::string messageReply;
    // The answer save answers without "성공".
    bool refuseAnswer = false;
    // The seller-code save answers without "성공".
    bool refuseSellerSave = false;
    // The QR picture answers an HTML error page (status 500).
    bool qrErrorPage = false;
};

CustomerFakeState& CustomerFake(FakeStore& store);
