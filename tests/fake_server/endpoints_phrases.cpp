// The stock phrases of the pickers: "/program/commentloading.php" and "/program/commentsave.php".
#include "fake_server/endpoints_phrases.h"

#include "fake_server/fake_server.h"

FakePhrases::FakePhrases() {
    lists["포장"] = "<text>주문 감사합니다.</text><text>조리에 20분 정도 걸립니다.</text>";
    lists["배달"] = "<text>배달이 조금 늦어질 수 있습니다.</text><text>재료 소진으로 주문을 받을 수 없습니다.</text>";
    lists["예약"] = "<text>예약이 확정되었습니다.</text><text>해당 시간은 예약이 마감되었습니다.</text>";
    lists["웨이팅"] = "<text>매장 사정으로 웨이팅을 취소합니다.</text>";
}

FakePhrases& FakePhrases::of(FakeStore& store) { return store.area<FakePhrases>("phrases"); }

namespace {
FakeResponse errorPage() { return FakeResponse::text("<html><body>500 Internal Server Error</body></html>", 500); }
}  // namespace

KVFAKE_ENDPOINTS(phrases) {
    // The kind's list as it was last saved; a kind without a list gives an empty reply.
    server.on("/program/commentloading.php", [](const FakeRequest& req, FakeStore& store) {
        FakePhrases& p = FakePhrases::of(store);
        if (p.failLoads) return errorPage();
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const auto it = p.lists.find(req.field("selectText"));
        return FakeResponse::text(it == p.lists.end() ? std::string() : it->second);
    });
    // Keeps the whole list text as the kind's new list.
    server.on("/program/commentsave.php", [](const FakeRequest& req, FakeStore& store) {
        FakePhrases& p = FakePhrases::of(store);
        if (p.failSaves) return errorPage();
        if (!req.loginMatches(store) || !req.has("selectText") || !req.has("commentText"))
            return FakeResponse::text("실패");
        p.lists[req.field("selectText")] = req.field("commentText");
        return FakeResponse::text("성공");
    });
}
