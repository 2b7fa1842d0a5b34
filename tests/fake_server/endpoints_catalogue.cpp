// The store's menu catalogue: the menu and category lists, the item and category writes,
// the printers of a category and the menu saves of existing orders, which change the orders
// of the takeout, delivery and reservation lists.
#include "catalogue/nuv_escape.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"

#include <QRegularExpression>

#include <algorithm>
#include <string>

FakeCatalogue& CatalogueOf(FakeStore& store) { return store.area<FakeCatalogue>("catalogue"); }

namespace {

// The item writes' keys and the list fields the server keeps them under.
const std::pair<const char*, const char*> kItemFields[] = {
    {"title", "title"}, {"price", "price"}, {"categoryt", "category"}, {"type", "type"}, {"mincount", "menumin"},
    {"menudis", "discountt"}, {"menusaving", "saving"}, {"round", "round"}, {"add1", "add1"}, {"add2", "add2"},
    {"add3", "add3"}, {"add4", "add4"}, {"add5", "add5"}, {"maxYN", "maxYN"}, {"maxCount", "maxCount"},
    {"SOYN", "soldoutYN"}, {"SORegdate1", "SOregdate1"}, {"SORegdate2", "SOregdate2"},
    {"MenuinfoText1t", "infotext1"}, {"MenuinfoText2t", "infotext2"}, {"SOCheckboxt1", "soldoutTO"},
    {"SOCheckboxt2", "soldoutZZim"}, {"SOCheckboxt3", "soldoutWait"}, {"SOCheckboxt4", "soldoutDelivery"},
    {"HourText1num", "SOregdate1num"}, {"MinuteText1num", "SOregdate1num2"}, {"HourText2num", "SOregdate2num"},
    {"MinuteText2num", "SOregdate2num2"}, {"printtext", "printtext"}, {"hallcheck", "hallcheck"},
    {"TOMenuYN", "TOMenuYN"}, {"ZZimMenuYN", "ZZimMenuYN"}, {"WaitMenuYN", "WaitMenuYN"},
    {"DeliveryMenuYN", "DeliveryMenuYN"}, {"taxcheck", "taxcheck"}, {"QRMenuYN", "QRMenuYN"},
    {"SOCheckboxt5", "soldoutQR"}, {"firstordermincount", "firstordermincount"},
    {"plusordermincount", "plusordermincount"}, {"customtitle", "customtitletxt"},
};

// An item write with every key the editor sends, as the list keeps it; false when a key is missing.
bool ItemRecordFields(const FakeRequest& req, fake_catalogue::Fields& out) {
    for (const auto& [key, field] : kItemFields) {
        if (!req.has(key)) return false;
        out.append({QString::fromUtf8(field), req.qfield(key)});
    }
    return !req.field("title").empty();
}

// The sum of the line prices of an order menu as the server keeps it.
long long MenuLinesTotal(const std::string& menu) {
    static const QRegularExpression price(QStringLiteral("<mnuprice>([0-9]+)</mnuprice>"));
    long long total = 0;
    for (auto it = price.globalMatch(NuvDecodeAA(QString::fromStdString(menu))); it.hasNext();)
        total += it.next().captured(1).toLongLong();
    return total;
}

// The menu save of one order kind: the order named by `key` takes the menu sent.
template <class Order, class After>
FakeResponse OrderMenuSave(const FakeRequest& req, const FakeStore& store, const char* key, std::vector<Order>& orders,
                           After after) {
    if (!req.loginMatches(store) || !req.has("menu")) return FakeResponse::text("실패");
    for (Order& o : orders) {
        if (std::to_string(o.num) != req.field(key)) continue;
        o.fields["menu"] = req.field("menu");
        after(o);
        return FakeResponse::text("성공");
    }
    return FakeResponse::text("실패 주문 없음");
}

}  // namespace

KVFAKE_ENDPOINTS(catalogue) {
    server.on("/Admin/menuloading1.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(CatalogueOf(store).menuList());
    });
    server.on("/Admin/categoryloading.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        return FakeResponse::text(CatalogueOf(store).categoryList());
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
    server.on("/Admin/menuadd.php", [](const FakeRequest& req, FakeStore& store) {
        fake_catalogue::Fields fields;
        if (!req.loginMatches(store) || !ItemRecordFields(req, fields)) return FakeResponse::text("실패");
        CatalogueOf(store).addItem(fields);
        return FakeResponse::text("등록 성공");
    });
    server.on("/Admin/menuaddedit.php", [](const FakeRequest& req, FakeStore& store) {
        fake_catalogue::Fields fields;
        if (!req.loginMatches(store) || !ItemRecordFields(req, fields)) return FakeResponse::text("실패");
        return FakeResponse::text(CatalogueOf(store).changeItem(req.field("number"), fields) ? "수정 성공" : "실패");
    });
    server.on("/Admin/menuadddelete.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("실패");
        return FakeResponse::text(CatalogueOf(store).deleteItem(req.field("number")) ? "삭제 성공" : "실패");
    });
    // The printers of one category, by its number, which its items take.
    server.on("/Admin/categoryeditprint.php", [](const FakeRequest& req, FakeStore& store) {
        FakeCatalogue& cat = CatalogueOf(store);
        const std::string num = req.field("categorynum");
        const auto known = std::find_if(cat.categories.begin(), cat.categories.end(),
                                        [&](const FakeCategory& c) { return c.num == num; });
        if (!req.loginMatches(store) || known == cat.categories.end() || !req.has("print"))
            return FakeResponse::text("실패");
        cat.categoryPrinters[num] = req.field("print");
        // The category's items print there from now on: the menu list shows it.
        cat.setCategoryPrinters(known->name, req.field("print"));
        return FakeResponse::text("성공");
    });
    // The menu of an existing order, replaced whole by the text sent (still escaped, as the
    // loads answer it). A delivery order's price follows its new lines.
    server.on("/vbPHP/tomenuorderEdit.php", [](const FakeRequest& req, FakeStore& store) {
        return OrderMenuSave(req, store, "tonum", TakeoutFake(store).orders, [](TakeoutFakeOrder&) {});
    });
    server.on("/vbPHP/deliverymenuorderEdit.php", [](const FakeRequest& req, FakeStore& store) {
        return OrderMenuSave(req, store, "deliverynum", DeliveryFake(store).orders, [](DeliveryFakeOrder& o) {
            o.fields["totalprice"] = std::to_string(MenuLinesTotal(o.fields["menu"]));
        });
    });
    server.on("/vbPHP/zzimmenuorderEdit.php", [](const FakeRequest& req, FakeStore& store) {
        return OrderMenuSave(req, store, "zzimnum", ReservationFake(store).reservations, [](ReservationFakeRecord&) {});
    });
}
