#pragma once
// The pictures of the fake server: the logo check and the picture folders "/menuimag/" and
// "/logoimag/". Tests put pictures in with
//     server.withStore([](FakeStore& s) { PrintingFake(s).pictures["/menuimag/123.png"] = {"bytes"}; });
#include "fake_server/fake_server.h"

#include <map>
#include <string>

struct FakePicture {
    std::string bytes;
    // Sent up to this many bytes, then the download stalls (-1: whole).
    int holdAfterBytes = -1;
};

struct PrintingFakeState {
    // By path; a path that is not here answers 404.
    std::map<std::string, FakePicture> pictures;
    // Non-empty: the logo check's reply as it stands.
    std::string logoReply;
};

PrintingFakeState& PrintingFake(FakeStore& store);
