/*
 * Answers the waiting-list request with two counts from the state, or hands it to the analysis
 * area when it asks for the order history.
 */
#include "fake_server/endpoints_mainwin.h"

#include "fake_server/endpoints_analysis.h"

#include <string>

MainWindowFakeState& MainWindowFake(FakeStore& store) { return store.area<MainWindowFakeState>("mainwin"); }

namespace {
// With fresh 2 and all 5 the reply reads "성공 scount[2]scount allcount[5]allcount".
FakeResponse counts(const FakeRequest& req, const FakeStore& store, int fresh, int all) {
    if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
    return FakeResponse::text("성공 scount[" + std::to_string(fresh) + "]scount allcount[" + std::to_string(all) +
                              "]allcount");
}
}  // namespace

KVFAKE_ENDPOINTS(mainwin) {
    // The same list answers the analysis's whole-history request. (The reservation counts
    // come from the reservations themselves: endpoints_reservation.cpp.)
    server.on("/vbPHP/waittingorderload.php", [](const FakeRequest& req, FakeStore& store) {
        // Tested first because both requests share this path; past this point each request gets
        // counts, never a list.
        if (IsAnalysisListRequest(req)) return AnalysisOrderList(req, store, 2);
        const MainWindowFakeState& s = MainWindowFake(store);
        return counts(req, store, s.waitingNew, s.waitingAll);
    });
}
