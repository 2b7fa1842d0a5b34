#pragma once
// The reservation board's side of the fake server: the store's reservations, which the list
// filters by period, "before today" and state and counts per state, which the main window's
// poll counts, which the detail request returns one by one and to which the telephone entry's
// registration adds one. Tests change them with
//     server.withStore([](FakeStore& s) { ReservationFake(s).reservations[0].state = "Y"; });
#include "fake_server/fake_server.h"

#include <map>
#include <string>
#include <vector>

struct ReservationFakeRecord {
    long long num = 0;  // as wide as a test needs: a number past what an order number holds too
    std::string day;    // the reserved day, "yyyy-MM-dd"
    std::string state;  // S, Y, N, X, noshow, finish
    bool edited = false;  // counted as editcount and listed under "edits"
    // Further record fields as the reply carries them (regdatess, requestname, table, …).
    // A field "num" among them (its value the number) puts the list's number there, among the fields
    // in their order, in place of the first field of the record: a server that writes it later.
    std::map<std::string, std::string> fields;
    // The fields the list writes first, in this order (FieldsInOrder); the rest by name.
    std::vector<std::string> listOrder = {};
    // The list writes a blank between the record's fields (the sample's server glues them).
    bool spaced = false;
};

struct ReservationFakeState {
    // "yyyy-MM-dd"; empty: the machine's date.
    std::string today;
    std::vector<ReservationFakeRecord> reservations;
    bool sampled = false;  // the sample reservations were put in
    // Non-empty: the registration answers this and registers nothing.
    std::string registrationAnswer;
    int nextNum = 5001;
};

// The state, with the sample reservations (every state, every person type) when nobody set any.
ReservationFakeState& ReservationFake(FakeStore& store);
// The reservation's record in the list's form, or "" for none.
std::string ReservationFakeRecordText(const ReservationFakeState& s, int num);
// Replaces the reservations by `all` of today, the first `waiting` of them waiting ("S"),
// the others accepted: the counts the main window's poll reads.
void SetReservationFakeCounts(FakeStore& store, int waiting, int all);
