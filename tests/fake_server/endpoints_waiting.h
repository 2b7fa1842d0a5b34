#pragma once
// The waiting list on the fake server: the store's waiting entries, which the board's list
// filters by period, "before today" and state and counts per state, which the main window's
// poll counts, whose states the bulk change moves, and whose last changes the undo takes
// back one at a time. Tests change them with
//     server.withStore([](FakeStore& s) { WaitingFake(s).entries[0].state = "호출"; });
#include "fake_server/fake_server.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct WaitingFakeEntry {
    int num = 0;
    std::string day;    // the day of registration, "yyyy-MM-dd"
    std::string state;  // 접수, 안내, 호출, 완료, 완료2, 취소, noshow
    // Further record fields as the reply carries them (waitnums, phone, personcount, …).
    std::map<std::string, std::string> fields;
};

struct WaitingFakeState {
    // "yyyy-MM-dd"; empty: the machine's date.
    std::string today;
    std::vector<WaitingFakeEntry> entries;
    bool sampled = false;  // the sample entries were put in
    // Entries whose state change the server refuses ("실패", nothing changes).
    std::set<int> refused;
    // The state changes that the undo can take back, the last one last: (entry, state before).
    std::vector<std::pair<int, std::string>> history;
};

// The state, with the sample entries (every state, every person type) when nobody set any.
WaitingFakeState& WaitingFake(FakeStore& store);
// The entry's record in the list's form, or "" for none.
std::string WaitingFakeRecordText(const WaitingFakeState& s, int num);
// Replaces the entries by `all` of today, the first `fresh` of them registered ("접수"), the
// others called: the counts the main window's poll reads.
void SetWaitingFakeCounts(FakeStore& store, int fresh, int all);
// `count` entries of today made from the samples in turn, numbered from 10000.
void SetWaitingFakeEntries(FakeStore& store, int count);
// The entry of that number, or nullptr.
WaitingFakeEntry* FindWaitingFakeEntry(WaitingFakeState& s, int num);
// A walk-in registered today in state "접수", numbered after every other entry, last in the
// queue, with the record fields given (phone, personcount, Table, menu …).
WaitingFakeEntry& AddWaitingFakeEntry(WaitingFakeState& s, const std::map<std::string, std::string>& fields);
