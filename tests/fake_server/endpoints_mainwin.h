#pragma once
// The main window's counts on the fake server: the waiting-list counts that its main timer
// asks for. Tests change them with
//     server.withStore([](FakeStore& s) { MainWindowFake(s).waitingNew = 2; });
// (The reservation counts are those of the reservations, SetReservationFakeCounts.)
// (The message credit is the login's smsPoint.)
#include "fake_server/fake_server.h"

struct MainWindowFakeState {
    int waitingNew = 0;
    int waitingAll = 0;
};

MainWindowFakeState& MainWindowFake(FakeStore& store);
