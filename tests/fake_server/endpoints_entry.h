#pragma once
// The order entry windows' side of the fake server: the member look-up by phone number
// (dashes or not) in the store's one member table (FakeMembers, endpoints_points.h), the
// associate-member registration, which adds to that table, and the takeout telephone order,
// which joins the takeout orders of the list. Tests change the state with
//     server.withStore([](FakeStore& s) { EntryFake(s).orderAnswer = "실패"; });
#include "fake_server/fake_server.h"

#include <string>
#include <vector>

struct EntryFakeMember {
    std::string phone;  // digits only
    std::string name;   // empty for an associate member
    std::string memo;
};

struct EntryFakeState {
    // The registrations of associate members as they were sent, in order.
    std::vector<EntryFakeMember> associates;
    // Non-empty: the takeout registration answers this and registers nothing.
    std::string orderAnswer;
    int nextOrderNum = 2001;
    // The state a telephone order joins the list in; a server may take it as accepted at once ("접수").
    std::string registeredState = "대기";
    // A web order of the same phone (a 콜라, waiting, "웹주문") comes in with the next telephone
    // order, just after it.
    bool webOrderAlongside = false;
    // The member look-up gives the member's memo before the name (the server fixes no order; a
    // memo that holds the reply's markup stands written as typed, where no later reordering of
    // the reply's items reaches it).
    bool lookupMemoFirst = false;
};

EntryFakeState& EntryFake(FakeStore& store);
