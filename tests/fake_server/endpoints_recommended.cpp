// The recommended menus: "/Admin/recommendMenuLoading.php" and "/Admin/recommendMenuEdit.php".
#include "fake_server/endpoints_recommended.h"

#include "fake_server/fake_server.h"

// Writes each value as "name[value]name" with one blank between the fields; the values go in as
// they stand, so the title comes back in the form in which it was saved.
std::string FakeRecommended::reply() const {
    return "RecommendMenuYN[" + yn + "]RecommendMenuYN recommendTitle[" + title + "]recommendTitle tabletview[" + tabletview +
           "]tabletview recommendMenuTXT[" + list + "]recommendMenuTXT";
}

FakeRecommended& FakeRecommended::of(FakeStore& store) { return store.area<FakeRecommended>("recommended"); }

namespace {
// Shared by the load and the save: an HTML body with status 500, holding neither the fields of a
// load nor the "성공" of a save.
FakeResponse recommendedErrorPage() {
    return FakeResponse::text("<html><body>500 Internal Server Error</body></html>", 500);
}
}  // namespace

KVFAKE_ENDPOINTS(recommended) {
    server.on("/Admin/recommendMenuLoading.php", [](const FakeRequest& req, FakeStore& store) {
        FakeRecommended& r = FakeRecommended::of(store);
        // The switch is looked at before the login, so a failing load gives the error page even to
        // a request with a wrong login.
        if (r.failLoads) return recommendedErrorPage();
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(r.reply());
    });
    // Keeps the four values as they arrived (the body's own decoding only).
    server.on("/Admin/recommendMenuEdit.php", [](const FakeRequest& req, FakeStore& store) {
        FakeRecommended& r = FakeRecommended::of(store);
        if (r.failSaves) return recommendedErrorPage();
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        // All four keys are checked before the first value is stored, so an incomplete body leaves
        // the old record whole and the save count as it was.
        for (const char* key : {"recommendTitle", "RecommendMenuYN", "tabletview", "recommendMenuTXT"})
            if (!req.has(key)) return FakeResponse::text("실패");
        r.title = req.field("recommendTitle");
        r.yn = req.field("RecommendMenuYN");
        r.tabletview = req.field("tabletview");
        r.list = req.field("recommendMenuTXT");
        // Reached only by a save that was kept; the error page, a refused login and a missing key
        // all return earlier.
        ++r.saves;
        return FakeResponse::text("성공");
    });
}
