// The store's menu catalogue: the menu and category lists, the category writes and the
// menu saves of existing orders.
#include "fake_server/catalogue_sample.h"
#include "fake_server/fake_server.h"

#include <string>

FakeCatalogue& CatalogueOf(FakeStore& store) { return store.area<FakeCatalogue>("catalogue"); }

KVFAKE_ENDPOINTS(catalogue) {
    server.on("/Admin/menuloading1.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(CatalogueOf(store).menuReply);
    });
    server.on("/Admin/categoryloading.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(CatalogueOf(store).categoryReply());
    });
    server.on("/Admin/categoryAdd.php", [](const FakeRequest& req, FakeStore& store) {
        FakeCatalogue& cat = CatalogueOf(store);
        const std::string name = req.field("categoryt");
        if (!req.loginMatches(store) || name.empty() || cat.find(name)) return FakeResponse::text("실패");
        FakeCategory c;
        c.num = std::to_string(cat.nextNum++);
        c.name = name;
        cat.categories.push_back(c);
        return FakeResponse::text("성공");
    });
    server.on("/Admin/categoryedit.php", [](const FakeRequest& req, FakeStore& store) {
        FakeCatalogue& cat = CatalogueOf(store);
        FakeCategory* c = cat.find(req.field("categoryt"));
        if (!req.loginMatches(store) || !c || req.field("categoryt2").empty()) return FakeResponse::text("실패");
        c->name = req.field("categoryt2");
        c->customcategorytxt = req.field("customcategorytxt");
        c->discount = req.field("discount");
        c->saving = req.field("saving");
        c->foldYN = req.field("foldYN");
        c->hide = req.field("hide");
        c->tabletview = req.field("tabletview");
        c->opentimeYN = req.field("opentimeYN");
        c->opentimeTEXT = req.field("opentimeTEXT");
        return FakeResponse::text("수정 성공");
    });
    server.on("/Admin/categorydelete.php", [](const FakeRequest& req, FakeStore& store) {
        FakeCatalogue& cat = CatalogueOf(store);
        const std::string name = req.field("categoryt");
        if (!req.loginMatches(store) || !cat.find(name)) return FakeResponse::text("실패");
        std::erase_if(cat.categories, [&](const FakeCategory& c) { return c.name == name; });
        return FakeResponse::text("삭제 성공");
    });
    const std::pair<const char*, const char*> saves[] = {
        {"/vbPHP/tomenuorderEdit.php", "tonum"},
        {"/vbPHP/deliverymenuorderEdit.php", "deliverynum"},
        {"/vbPHP/zzimmenuorderEdit.php", "zzimnum"},
    };
    for (const auto& [path, key] : saves) {
        server.on(path, [path = std::string(path), key = std::string(key)](const FakeRequest& req, FakeStore& store) {
            const std::string num = req.field(key);
            if (!req.loginMatches(store) || num.empty() || !req.has("menu")) return FakeResponse::text("실패");
            CatalogueOf(store).savedMenus[path][num] = req.field("menu");
            return FakeResponse::text("성공");
        });
    }
}
