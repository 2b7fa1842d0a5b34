/*
 * Two requests fill one RoutingLoad on the lane, and the second lambda, back on the interface
 * thread, moves its rows into g_Catalogue. The account is captured before the start, so the
 * arriving result can be checked against the login current by then.
 */
#include "catalogue/routing_reload.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/background.h"
#include "common/busy.h"
#include "common/reset.h"
#include "common/server_request.h"

namespace {

BusyFlag g_reloadBusy;
const GlobalReset resetReloadBusy("routing catalogue reload", [] { g_reloadBusy = BusyFlag{}; });

// Each list has its own flag, so one that came incomplete does not hold back the other.
struct RoutingLoad {
    std::optional<QVector<CategoryTable::Row>> categories;
    bool categoriesWhole = false;
    QVector<MenuTable::Row> menu;
    bool menuWhole = false;
};

// A load starts only with a login ID, so an account without one never matches here.
bool sameLogin(const ServerAccount& a, const ServerAccount& b) {
    return a.serverURL == b.serverURL && a.loginID == b.loginID;
}

}  // namespace

bool ReloadRoutingCatalogue(QObject* context) {
    const ServerAccount account = CurrentServerAccount();
    if (account.loginID.isEmpty()) return false;
    return RunInBackground(
        Lane(QStringLiteral("catalogue reload")), g_reloadBusy, context,
        [] {
            RoutingLoad load;
            load.categories = Request_대분류_전체(&load.categoriesWhole);
            // Without a reply menuWhole stays false, and the menu rows taken earlier remain.
            if (const std::optional<QString> reply = Request_메뉴(QStringLiteral("전체")))
                load.menu = ParseMenuReply(*reply, &load.menuWhole);
            return load;
        },
        [account](RoutingLoad load) {
            // Another store's catalogue, or one asked for before a logout, routes nothing here.
            if (!sameLogin(account, CurrentServerAccount())) return;
            if (load.categories && load.categoriesWhole)
                g_Catalogue.g_CategoryTable.replaceLastWholeRows(std::move(*load.categories));
            if (load.menuWhole) g_Catalogue.g_MenuTable.replaceLastWholeRows(std::move(load.menu));
        });
}
