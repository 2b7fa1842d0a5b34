#pragma once
// The order details that the slips load again when they print: "/Admin/TOstateload.php"
// (key TONum) and "/Admin/deliveryorderload.php" (key deliverynum). The store starts with
// the sample orders below; tests add or remove replies with
//     server.withStore([](FakeStore& s) { SlipsFake(s).takeout["55"] = "..."; });
// A takeout order of the board's list (TakeoutFake) answers with its record as it stands,
// state included; an order number that is in neither answers with an empty text, as the server does.
#include "fake_server/fake_server.h"

#include <map>
#include <set>
#include <string>

struct SlipsFakeState {
    std::map<std::string, std::string> takeout;
    std::map<std::string, std::string> delivery;
    // Orders whose detail stalls: a few bytes, then one more byte now and then, for minutes.
    std::set<std::string> stalledTakeout;
    std::set<std::string> stalledDelivery;
    SlipsFakeState();
};

SlipsFakeState& SlipsFake(FakeStore& store);

// The day the sample orders below are written on ("yyyy-MM-dd"). The server's details follow
// its clock as its lists do: it serves every stored detail with this day as its own today.
inline const std::string kSampleSlipDay = "2026-12-13";
// A detail as the server serves it: kSampleSlipDay moved to the server's day, times of day kept.
std::string OnServerDay(const FakeStore& store, std::string detail);
// Sample takeout order 101: two menu lines with options, an empty option block between two
// full ones, a "▷" line, and a memo holding an emoji and an ESC byte.
extern const char* const kSampleTakeoutOrder;
// Sample delivery order 201: a long address that splits, a bank transfer, a request.
extern const char* const kSampleDeliveryOrder;
