#pragma once
#include <map>
#include <string>

struct FakeStore;

// The store's stock phrases: one list per order kind ("포장", "배달", "예약", "웨이팅"), kept as
// the list text the client last sent ("<text>…</text>" records), and the failure switches.
//     server.withStore([](FakeStore& s) { FakePhrases::of(s).lists["포장"] = "<text>a</text>"; });
struct FakePhrases {
    std::map<std::string, std::string> lists;
    bool failLoads = false;  // the load answers status 500 with an error page
    bool failSaves = false;  // the save answers status 500 and keeps nothing

    FakePhrases();
    static FakePhrases& of(FakeStore& store);
};
