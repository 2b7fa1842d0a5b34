#pragma once
// The delivery board's side of the fake server: the store's delivery orders, which the
// list "/vbPHP/deliveryorderload.php" filters by period, "before today" and state, and which
// the state change "/Admin/deliverystatechangeYN.php" moves. The store starts with sample
// orders of today in every state; tests add, change and move orders while the client runs with
//     server.withStore([](FakeStore& s) { DeliveryFake(s).orders.push_back({201, "2026-12-13", "대기", {}}); });
// The list's head carries the delivery switch of the function check (LoginFake(s).deliveryYN)
// and the quick-delivery setting. The analysis copy's whole-history request of the same path
// gets the generated history.
#include "fake_server/fake_server.h"

#include <map>
#include <string>
#include <vector>

struct DeliveryFakeOrder {
    long long num = 0;  // as wide as a test needs: a number past what an order number holds too
    std::string day;    // "yyyy-MM-dd"
    std::string state;  // 대기, 수락, 거절, 출발, 완료, 취소, noshow
    // Further record fields as the reply carries them (regdatess, phone, menu, …).
    // A field "num" among them (its value the number) puts the list's number there, among the fields
    // in their order, in place of the first field of the record: a server that writes it later.
    std::map<std::string, std::string> fields;
    // The order the list writes its record's fields in, as far as it names them (the rest after,
    // by name): the vendor's server fixes none.
    std::vector<std::string> listOrder = {};
    // The list writes a blank between the record's fields (the sample's server glues them).
    bool spaced = false;
};

struct DeliveryFakeState {
    // "yyyy-MM-dd"; empty: the machine's date.
    std::string today;
    std::vector<DeliveryFakeOrder> orders;
    bool sampled = false;  // the sample orders were put in
    // "DeliveryQuickSetting" of the list's head; empty: left out.
    std::string quickSetting = "Y";
    // Non-empty: every state change is answered with this and changes nothing.
    std::string stateChangeReply;
    // Non-empty: a refusal (or cancellation) that goes through carries the payment gateway's
    // result with this message in its "<rzz>" block.
    std::string gatewayMessage;
    // The store's "DeliverySetting1" in the detail reply ("Y": departures are offered).
    std::string deliverySetting1 = "Y";
};

// The state, with the sample orders of today when nobody set any.
DeliveryFakeState& DeliveryFake(FakeStore& store);
// Appends an order (a telephone order, say) to the store's delivery orders; an order without
// a number gets the next free one. Returns its number.
int DeliveryFakeAppend(FakeStore& store, DeliveryFakeOrder order);
// The order's state on the server ("" when there is no such order).
std::string DeliveryFakeStateOf(FakeStore& store, int num);
// The order's record in the list's form (num, day, YN, then its fields; ListRecordText).
std::string DeliveryFakeRecord(const DeliveryFakeOrder& o);
// The order's detail as the slips and the detail dialog load it ("/Admin/deliveryorderload.php"):
// its fields as they stand now, with the order and requested times joined as the detail carries
// them, the remaining time in minutes, the store's DeliverySetting1, and an empty deliverytime
// when the order has none; "" when there is no such order.
std::string DeliveryFakeDetail(FakeStore& store, const std::string& num);
