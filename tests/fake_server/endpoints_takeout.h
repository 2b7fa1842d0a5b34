#pragma once
// The takeout board's side of the fake server: the store's takeout settings and its takeout
// orders, which the list filters by period, "before today" and state. Tests change them with
//     server.withStore([](FakeStore& s) { TakeoutFake(s).orders[0].state = "접수"; });
#include "fake_server/fake_server.h"

#include <map>
#include <string>
#include <vector>

struct TakeoutFakeOrder {
    int num = 0;
    std::string day;    // "yyyy-MM-dd"
    std::string state;  // 대기, 접수, 준비, 픽업, 거절, 취소, noshow, 완료
    // Further record fields as the reply carries them (serialnumber, requestname, menu, …).
    std::map<std::string, std::string> fields;
};

struct TakeoutFakeState {
    std::string personYN = "Y";
    // The store's person type ("0" total, "1" men and women, "2" adults and children).
    std::string personType = "1";
    // "yyyy-MM-dd"; empty: the machine's date.
    std::string today;
    std::vector<TakeoutFakeOrder> orders;
    bool sampled = false;  // the sample orders were put in
};

// The state, with the sample orders of today when nobody set any.
TakeoutFakeState& TakeoutFake(FakeStore& store);
// An order menu in the server's form: lines of (name, count, price), each with option
// groups of (title, options).
struct FakeMenuLine {
    std::string name;
    int count = 1;
    int price = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
};
std::string FakeOrderMenu(const std::vector<FakeMenuLine>& lines);
