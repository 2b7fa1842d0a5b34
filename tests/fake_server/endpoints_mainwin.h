#pragma once
// The main window's counts on the fake server: the reservation and waiting-list counts
// that its main timer asks for. Tests change them with
//     server.withStore([](FakeStore& s) { MainWindowFake(s).reservationNew = 2; });
// (The message credit is the login's smsPoint.)
#include "fake_server/fake_server.h"

struct MainWindowFakeState {
    int reservationNew = 0;
    int reservationAll = 0;
    int waitingNew = 0;
    int waitingAll = 0;
};

MainWindowFakeState& MainWindowFake(FakeStore& store);
