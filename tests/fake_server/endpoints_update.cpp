// The download server of the program updates.
#include "fake_server/endpoints_update.h"

#include "fake_server/fake_server.h"

// The state sits in the store's "update" area, which the endpoint below reads at each request.
FakeUpdateFiles& FakeUpdateFiles::of(FakeStore& store) { return store.area<FakeUpdateFiles>("update"); }

KVFAKE_ENDPOINTS(update) {
    server.on("/cc/NuvaeOrder_Last.EXE", [](const FakeRequest& req, FakeStore& store) {
        const FakeUpdateFiles& files = FakeUpdateFiles::of(store);
        FakeResponse r;
        r.contentType = "application/octet-stream";
        r.body = files.program;
        switch (files.mode) {
        case FakeUpdateFiles::Mode::Normal:
            break;
        case FakeUpdateFiles::Mode::SlowStart:
            // rfind from position 0 can match at the start alone, so this is a prefix test.
            if (req.userAgent.rfind("Wget", 0) == 0) r.holdAfterBytes = 0;
            break;
        case FakeUpdateFiles::Mode::Stall:
            // The length announced is still the whole body's, so the client can tell that the
            // download is unfinished.
            r.holdAfterBytes = 100;
            break;
        case FakeUpdateFiles::Mode::WrongSize:
            r.body += "1234567";
            break;
        }
        return r;
    });
}
