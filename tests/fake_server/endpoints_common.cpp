// Endpoints that exercise the request path itself rather than any business area.
#include "fake_server/fake_server.h"

#include <cstdlib>

KVFAKE_ENDPOINTS(common) {
    // Answers the success word and the body exactly as it arrived.
    server.on("/test/echo.php", [](const FakeRequest& req, FakeStore&) {
        return FakeResponse::text("성공 body[" + req.rawBody + "]body");
    });
    // Answers with the status given in field "status".
    server.on("/test/status.php", [](const FakeRequest& req, FakeStore&) {
        const std::string code = req.field("status");
        return FakeResponse::text("status[" + code + "]status", code.empty() ? 200 : std::atoi(code.c_str()));
    });
    // Answers "성공" and the field "text" in chunks of 3 bytes (chunked transfer encoding).
    server.on("/test/chunked.php", [](const FakeRequest& req, FakeStore&) {
        FakeResponse r = FakeResponse::text("성공 " + req.field("text"));
        r.chunkSize = 3;
        return r;
    });
    // Answers in the charset given in field "charset" (the text "한글" in that charset), in
    // chunks of "chunk" bytes when that field is given.
    server.on("/test/charset.php", [](const FakeRequest& req, FakeStore&) {
        FakeResponse r;
        r.chunkSize = static_cast<size_t>(std::atoi(req.field("chunk").c_str()));
        if (req.field("charset") == "euc-kr") {
            r.body = "\xC7\xD1\xB1\xDB";
            r.contentType = "text/html; charset=euc-kr";
        } else {
            r.body = "한글";
        }
        return r;
    });
}
