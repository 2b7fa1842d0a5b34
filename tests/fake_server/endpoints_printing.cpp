/*
 * Serves pictures out of one table keyed by full request path: the logo check looks a path up in
 * it, and the two folder handlers send what is stored under the path asked for.
 */
#include "fake_server/endpoints_printing.h"

PrintingFakeState& PrintingFake(FakeStore& store) { return store.area<PrintingFakeState>("printing"); }

namespace {
FakeResponse picture(const FakeRequest& req, FakeStore& store) {
    const auto& pictures = PrintingFake(store).pictures;
    const auto it = pictures.find(req.path);
    // A folder request for a path nobody put in gets an HTML page with status 404, not an empty
    // picture.
    if (it == pictures.end()) return FakeResponse::text("<html>404 Not Found</html>", 404);
    FakeResponse r;
    r.body = it->second.bytes;
    r.contentType = "image/png";
    // Carried over so that a test can make the download stall partway; -1 sends the picture whole.
    r.holdAfterBytes = it->second.holdAfterBytes;
    return r;
}
}  // namespace

KVFAKE_ENDPOINTS(printing) {
    // "있음" when the store's logo picture is there.
    server.on("/logoexistCheck.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        // The forced reply comes after the login check, so a wrong login is still refused.
        if (!PrintingFake(store).logoReply.empty()) return FakeResponse::text(PrintingFake(store).logoReply);
        // A logonum of 7 looks for "/logoimag/logo7_1.png", the same key under which the folder
        // handler finds the picture.
        const std::string logo = "/logoimag/logo" + req.field("logonum") + "_1.png";
        return FakeResponse::text(PrintingFake(store).pictures.count(logo) ? "있음" : "없음");
    });
    server.onFolder("/menuimag/", picture);
    server.onFolder("/logoimag/", picture);
}
