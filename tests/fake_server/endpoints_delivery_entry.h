#pragma once
// The delivery telephone order's side of the fake server: the store's delivery settings
// ("/vbPHP/DeliveryLoad.php", from the record the settings page edits), the address search
// over a small address table ("/vbPHP/searchAddressp.php", substring match on either
// address) and the registration
// ("/vbPHP/deliveryorder.php"), which joins the delivery orders of the board's list. Tests
// change the state with
//     server.withStore([](FakeStore& s) { DeliveryEntryFake(s).orderAnswer = "실패"; });
#include "fake_server/fake_server.h"

#include <string>
#include <utility>
#include <vector>

struct DeliveryEntryFakeAddress {
    std::string address1;  // parcel-number address
    std::string address2;  // road-name address
    std::string dong;
    std::string xcode;
    std::string ycode;
};

struct DeliveryEntryFakeState {
    // Non-empty: the settings request answers this. Otherwise it answers from the store's
    // delivery settings (FakeDeliverySettings, endpoints_settings.h).
    std::string settingsAnswer;

    std::vector<DeliveryEntryFakeAddress> addresses{
        {"서울 강남구 역삼동 823", "서울 강남구 테헤란로 201", "역삼동", "127.0366", "37.5006"},
        {"서울 강남구 역삼동 737", "서울 강남구 논현로 508", "역삼동", "127.0331", "37.5000"},
        {"서울 강남구 삼성동 159", "서울 강남구 테헤란로 521", "삼성동", "127.0588", "37.5087"},
        {"서울 마포구 서교동 12-3", "서울 마포구 양화로 45", "서교동", "126.9215", "37.5536"}};
    // Non-empty: every address search answers this.
    std::string searchAnswer;
    // Non-empty: the registration answers this and registers nothing.
    std::string orderAnswer;
    // The state a telephone order joins the list in; a server may take it as accepted at once ("수락").
    std::string registeredState = "대기";
    // The requested time a telephone order's record states ("regdatess3") is the server's own
    // reckoning (the time it took the order), not the time sent; "deliverytime" holds that as sent.
    bool ownRequestedTime = false;
};

DeliveryEntryFakeState& DeliveryEntryFake(FakeStore& store);
