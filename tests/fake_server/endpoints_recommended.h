#pragma once
#include <string>

struct FakeStore;

// The store's one record of recommended menus, as the client last saved it (the title still
// in the client's escape, the item list as "<a>num</a>" elements), and failure switches.
//     server.withStore([](FakeStore& s) { FakeRecommended::of(s).tabletview = "0"; });
struct FakeRecommended {
    std::string yn = "Y";
    std::string title = "추천메뉴";
    std::string tabletview = "1";
    std::string list = "<a>101</a><a>201</a>";
    bool failLoads = false;  // the load answers status 500 with an error page
    bool failSaves = false;  // the save answers status 500 and keeps nothing
    int saves = 0;           // saves kept

    std::string reply() const;
    static FakeRecommended& of(FakeStore& store);
};
