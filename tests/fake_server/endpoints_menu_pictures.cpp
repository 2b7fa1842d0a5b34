// The menu item editor's pictures: the upload, the delete and the existence check. The
// pictures live in the printing area's folders ("/menuimag/" N ".png"), which answer the
// downloads.
#include "fake_server/endpoints_printing.h"
#include "fake_server/fake_server.h"

#include <string>

namespace {

bool PictureDigitsOnly(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

KVFAKE_ENDPOINTS(menu_pictures) {
    // A multipart body with one part "file"; the picture is kept under its file name.
    server.on("/menuimag/index.php", [](const FakeRequest& req, FakeStore& store) {
        for (const FakeRequest::File& f : req.files) {
            if (f.name != "file" || f.filename.empty() || f.filename.find('/') != std::string::npos) continue;
            PrintingFake(store).pictures["/menuimag/" + f.filename] = {f.content};
            return FakeResponse::text("업로드 완료");
        }
        return FakeResponse::text("파일 없음", 400);
    });
    server.on("/menuimag/deletefile.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store) || !PictureDigitsOnly(req.field("nums"))) return FakeResponse::text("실패");
        PrintingFake(store).pictures.erase("/menuimag/" + req.field("nums") + ".png");
        return FakeResponse::text("삭제");
    });
    // Asks by number alone, without the login pair.
    server.on("/menuexistCheck.php", [](const FakeRequest& req, FakeStore& store) {
        const std::string path = "/menuimag/" + req.field("menunum") + ".png";
        return FakeResponse::text(PrintingFake(store).pictures.count(path) ? "있음" : "없음");
    });
}
