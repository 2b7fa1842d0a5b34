#pragma once
#include <map>
#include <string>

struct FakeStore;

// The pickers' area of the fake store: what "/shop/menuloading3.php" answers instead of the
// offered menus built from the catalogue, per order kind (tests of broken or large replies).
struct FakePickers {
    std::map<std::string, std::string> offeredReplyOverride;
};
FakePickers& PickersOf(FakeStore& store);

// The offered-menu reply for an order kind, built from the store's catalogue: every category
// but "분류없음" in the catalogue's order, each with the items that the kind offers.
std::string OfferedMenuReply(FakeStore& store, const std::string& kind);
