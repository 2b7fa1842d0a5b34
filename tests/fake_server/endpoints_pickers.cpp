// The menu picker's offered-menu list over the store's catalogue.
#include "fake_server/endpoints_pickers.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/menu_loader.h"
#include "catalogue/nuv_escape.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/fake_server.h"

#include <QString>

FakePickers& PickersOf(FakeStore& store) { return store.area<FakePickers>("pickers"); }

namespace {

// The menu-table column that says whether an order kind offers an item.
int offeredColumn(const std::string& kind) {
    // Each kind reads its own column; any kind not named here, an empty one included, falls back
    // to TOMenuYN.
    if (kind == "배달") return MenuTable::DeliveryMenuYN;
    if (kind == "예약") return MenuTable::ZZimMenuYN;
    if (kind == "웨이팅") return MenuTable::WaitMenuYN;
    return MenuTable::TOMenuYN;
}

// Builds one item record. Fields after the price sit between numbered marks, so the type is
// "!1!!!" to "@1@@@". Only the name and the two info texts are encoded; the other columns go out
// as they are.
QString item(const MenuTable::Row& r) {
    // The catalogue keeps "◈" of a name as "◇"; the server sends the name as it stores it.
    const QString name = NuvEncodeAA(QString(r[MenuTable::Title]).replace(QStringLiteral("◇"), QStringLiteral("◈")));
    return QStringLiteral("<submenuname>") + name + QStringLiteral(" !!!!") + r[MenuTable::Price] +
           QStringLiteral("@@@@ !1!!!") + r[MenuTable::Type] + QStringLiteral("@1@@@ !2!!!") + r[MenuTable::Num] +
           QStringLiteral("@2@@@ !3!!!") + NuvEncodeAA(r[MenuTable::InfoText1]) + QStringLiteral("@3@@@ !4!!!") +
           r[MenuTable::SoldoutYN] + QStringLiteral("@4@@@ !5!!!") + NuvEncodeAA(r[MenuTable::InfoText2]) +
           QStringLiteral("@5@@@</submenuname>\r\n");
}

}  // namespace

std::string OfferedMenuReply(FakeStore& store, const std::string& kind) {
    FakeCatalogue& catalogue = CatalogueOf(store);
    // Parsed anew on each call, so a change a test makes to the catalogue shows in the next reply.
    const QVector<MenuTable::Row> rows = ParseMenuReply(QString::fromStdString(catalogue.menuReply));
    const int offered = offeredColumn(kind);
    QString reply = QStringLiteral("<menurzz>\r\n");
    for (const FakeCategory& c : catalogue.categories) {
        if (c.name == "분류없음") continue;
        const QString name = QString::fromStdString(c.name);
        // Written before the items are looked at, so a category with nothing to offer still
        // appears by name.
        reply += QStringLiteral("<mainmenuname>") + name + QStringLiteral("</mainmenuname>\r\n");
        // The category's name is decoded before it is compared with the row's, while the reply
        // carries it undecoded. Only "N" hides an item; an empty column counts as offered.
        for (const MenuTable::Row& r : rows)
            if (r[MenuTable::Category] == NuvDecodeAA(name))
                if (r[offered] != QStringLiteral("N")) reply += item(r);
    }
    return (reply + QStringLiteral("</menurzz>")).toStdString();
}

KVFAKE_ENDPOINTS(pickers) {
    server.on("/shop/menuloading3.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const std::string kind = req.field("checktypes");
        const auto& overrides = PickersOf(store).offeredReplyOverride;
        // The presence of an entry decides, not its content, so an empty override gives an empty
        // reply.
        if (const auto it = overrides.find(kind); it != overrides.end()) return FakeResponse::text(it->second);
        return FakeResponse::text(OfferedMenuReply(store, kind));
    });
}
