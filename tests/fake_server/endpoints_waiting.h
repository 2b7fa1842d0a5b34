#pragma once
// The waiting list on the fake server: the store's waiting entries, which the board's list
// filters by period, "before today" and state and counts per state, which the main window's
// poll counts, whose states the bulk change moves, and whose last changes the undo takes
// back one at a time, which the detail dialogs load one by one ("/Admin/WaittingLoad.php") and
// move through every state. Tests change them with
//     server.withStore([](FakeStore& s) { WaitingFake(s).entries[0].state = "호출"; });
#include "fake_server/fake_server.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct WaitingFakeEntry {
    long long num = 0;  // as wide as a test needs: a number past what an order number holds too
    std::string day;    // the day of registration, "yyyy-MM-dd"
    std::string state;  // 접수, 안내, 호출, 완료, 완료2, 취소, noshow
    // Further record fields as the list reply carries them (waitnums, names, phone, personcount,
    // Table, SelectTables, menu, paytype …); the entry's load names some of them differently
    // (personcounts, CheckTable, SelectTable).
    // A field "num" among them (its value the number) puts the list's number there, among the fields
    // in their order, in place of the first field of the record: a server that writes it later.
    std::map<std::string, std::string> fields;
    // Fields the entry's load leaves out of its reply, by the load's names ("SelectTable", "YN" …).
    std::set<std::string> withheld;
    // The order the list writes the record's fields in, as far as it names them (the rest after,
    // by name), and whether it writes a blank between them (the sample's server glues them).
    std::vector<std::string> listOrder = {};
    bool spaced = false;
};

struct WaitingFakeState {
    // "yyyy-MM-dd"; empty: the machine's date.
    std::string today;
    std::vector<WaitingFakeEntry> entries;
    bool sampled = false;  // the sample entries were put in
    // Entries whose state change the server refuses ("실패", nothing changes).
    std::set<int> refused;
    // When set, every state change is answered with this text and status, and nothing changes.
    bool changeReplyForced = false;
    std::string changeReply;
    int changeStatus = 200;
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
// Appends an entry (an entry of the same number is replaced) and returns it.
WaitingFakeEntry& AddWaitingFakeEntry(FakeStore& store, const WaitingFakeEntry& entry);
// The entry of the number, to read or change; nullptr for none.
WaitingFakeEntry* FindWaitingFakeEntry(FakeStore& store, int num);
// The entry's load reply as the server sends it, its fields then, last, the menu in " menu[…]menu ";
// "" for an unknown number.
std::string WaitingFakeLoadReply(FakeStore& store, int num);
