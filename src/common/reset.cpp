#include "common/reset.h"

#include <utility>
#include <vector>

namespace {
struct Entry {
    const char* name;
    std::function<void()> reset;
};
// Filled from static initialisers of many files: a function-local static is made before
// the first of them runs, whatever their order.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

GlobalReset::GlobalReset(const char* name, std::function<void()> reset) {
    registry().push_back({name, std::move(reset)});
}

void ResetAllGlobals() {
    for (const Entry& e : registry()) e.reset();
}

int RegisteredResetCount() { return static_cast<int>(registry().size()); }
