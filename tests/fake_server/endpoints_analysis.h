#pragma once
// The customer-analysis lists of the fake server: the two member lists and the order lists
// of the four kinds (asked with day=all, day2=all, noshowt=N, select=all). A generator makes
// `members` members and `ordersPerKind` orders of each kind: every state of the kind,
// adjacent repeats, missing phones, associate and unregistered customers, menu texts with
// prices and delivery addresses; and the statistics window's coupon message. Tests set sizes
// or whole replies with
//     server.withStore([](FakeStore& s) { AnalysisFake(s).ordersPerKind = 500; });
#include "fake_server/fake_server.h"

#include <array>
#include <string>
#include <vector>

struct AnalysisFakeState {
    int members = 0;
    int ordersPerKind = 0;
    // Non-empty: the reply as it stands (members: regular, associate; orders: reservation,
    // takeout, waiting list, delivery).
    std::array<std::string, 2> memberReply;
    std::array<std::string, 4> orderReply;
    // Non-zero: the list answers this status with an empty body.
    std::array<int, 2> memberStatus{};
    std::array<int, 4> orderStatus{};
    // Not negative: the kind's order list stalls after this many bytes of its body (its
    // whole length announced), a download that goes on without end until the server stops.
    std::array<int, 4> orderStallAfterBytes{-1, -1, -1, -1};

    // Generated replies, made once per size.
    std::array<std::string, 2> generatedMembers;
    std::array<std::string, 4> generatedOrders;
    int generatedFor[2] = {-1, -1};

    // "/program/sendCouponSMS.php": the reply, and the coupon messages taken (their raw bodies).
    std::string couponReply = "성공";
    std::vector<std::string> couponMessages;
};

AnalysisFakeState& AnalysisFake(FakeStore& store);
// Makes the generated replies now, so that a timed run does not include their making.
void PrepareAnalysisReplies(FakeStore& store);
// The generated texts themselves (for benchmarks).
std::string AnalysisMemberListText(int members, int list);
std::string AnalysisOrderListText(int kind, int count, int members);
// The analysis's list request of a kind (the four order-list endpoints).
bool IsAnalysisListRequest(const FakeRequest& req);
// The order list of a kind (0 reservation, 1 takeout, 2 waiting list, 3 delivery) for the
// handler of its endpoint.
FakeResponse AnalysisOrderList(const FakeRequest& req, FakeStore& store, int kind);
