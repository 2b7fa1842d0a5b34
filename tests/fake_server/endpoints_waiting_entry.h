#pragma once
// The waiting entry windows' side of the fake server: the walk-in registered by hand, which
// joins the waiting list ("이미" for a number that is still waiting), and the edit of an
// entry's persons, menu and sharing choice. Tests change the answers with
//     server.withStore([](FakeStore& s) { WaitingEntryFake(s).editAnswer = "실패"; });
#include "fake_server/fake_server.h"

#include <optional>
#include <string>

struct WaitingEntryFakeState {
    // Set: the registration answers this and registers nothing.
    std::optional<std::string> registrationAnswer;
    // Set: the edit answers this and changes nothing.
    std::optional<std::string> editAnswer;
};

WaitingEntryFakeState& WaitingEntryFake(FakeStore& store);
