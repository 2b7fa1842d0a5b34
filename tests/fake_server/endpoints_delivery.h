#pragma once
// The delivery board's side of the fake server: the store's delivery orders, which the
// list "/vbPHP/deliveryorderload.php" filters by period, "before today" and state. Tests add
// and move orders while the client runs with
//     server.withStore([](FakeStore& s) { DeliveryFake(s).orders.push_back({201, "2026-12-13", "대기", {}}); });
// The analysis copy's whole-history request of the same path gets the generated history.
#include "fake_server/fake_server.h"

#include <map>
#include <string>
#include <vector>

struct DeliveryFakeOrder {
    int num = 0;
    std::string day;    // "yyyy-MM-dd"
    std::string state;  // 대기, 수락, 출발, 완료, 취소
    // Further record fields as the reply carries them (regdatess, requestname, …).
    std::map<std::string, std::string> fields;
};

struct DeliveryFakeState {
    // "yyyy-MM-dd"; empty: the machine's date.
    std::string today;
    std::vector<DeliveryFakeOrder> orders;
};

DeliveryFakeState& DeliveryFake(FakeStore& store);
