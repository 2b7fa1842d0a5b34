// The display order of the store's categories and of the items of a category: each list
// names its entries with their new positions, and the next category or menu list follows it.
#include "catalogue/nuv_escape.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/fake_server.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct OrderChange {
    QString key;
    int position;
};

// "<change1>key</change1><change2>position</change2>" ...; nullopt-like false for a list that
// does not read so.
bool ReadOrderChanges(const QString& list, std::vector<OrderChange>& out) {
    static const QRegularExpression group(
        QStringLiteral("<change1>(.*?)</change1><change2>([0-9]+)</change2>"));
    qsizetype consumed = 0;
    for (auto it = group.globalMatch(list); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() != consumed) return false;
        consumed = m.capturedEnd();
        out.push_back({m.captured(1), m.captured(2).toInt()});
    }
    return consumed == list.size();
}

// The entries named in the list take their places in the order of their positions, in the
// slots those entries held; the others stay where they are. False when a key is unknown.
template <class T, class Key>
bool Reorder(std::vector<T>& entries, const std::vector<OrderChange>& changes, Key keyOf) {
    std::vector<OrderChange> sorted = changes;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const OrderChange& a, const OrderChange& b) { return a.position < b.position; });
    std::vector<std::size_t> slots;
    std::vector<T> moved;
    for (const OrderChange& c : sorted) {
        const auto at = std::find_if(entries.begin(), entries.end(), [&](const T& e) { return keyOf(e) == c.key; });
        if (at == entries.end()) return false;
        slots.push_back(std::size_t(at - entries.begin()));
        moved.push_back(*at);
    }
    std::sort(slots.begin(), slots.end());
    if (std::adjacent_find(slots.begin(), slots.end()) != slots.end()) return false;
    for (std::size_t i = 0; i < slots.size(); ++i) entries[slots[i]] = moved[i];
    return true;
}

// The list's item records, each "<menurzz>" up to the next one.
std::vector<QString> MenuOrderRecords(const QString& reply, QString& head) {
    std::vector<QString> out;
    const QString open = QStringLiteral("<menurzz>");
    const qsizetype first = reply.indexOf(open);
    head = first < 0 ? reply : reply.left(first);
    for (qsizetype at = first; at >= 0;) {
        const qsizetype next = reply.indexOf(open, at + open.size());
        out.push_back(reply.mid(at, next < 0 ? -1 : next - at));
        at = next;
    }
    return out;
}

QString MenuOrderNumber(const QString& record) {
    static const QRegularExpression num(QStringLiteral(" num\\[([^\\]]*)\\]num"));
    return num.match(record).captured(1);
}

}  // namespace

KVFAKE_ENDPOINTS(menu_order) {
    // Categories by name: the name as the list shows it (the client's escape undone).
    server.on("/Admin/categorysortedit.php", [](const FakeRequest& req, FakeStore& store) {
        std::vector<OrderChange> changes;
        if (!req.loginMatches(store) || !req.has("tests") || !ReadOrderChanges(req.qfield("tests"), changes))
            return FakeResponse::text("실패");
        FakeCatalogue& cat = CatalogueOf(store);
        std::vector<FakeCategory> categories = cat.categories;
        if (!Reorder(categories, changes,
                     [](const FakeCategory& c) { return NuvDecodeAA(QString::fromStdString(c.name)); }))
            return FakeResponse::text("실패");
        cat.categories = std::move(categories);
        return FakeResponse::text("성공");
    });
    // Items by number, among the items of the list.
    server.on("/Admin/menusortedit.php", [](const FakeRequest& req, FakeStore& store) {
        std::vector<OrderChange> changes;
        if (!req.loginMatches(store) || !req.has("tests") || !ReadOrderChanges(req.qfield("tests"), changes))
            return FakeResponse::text("실패");
        FakeCatalogue& cat = CatalogueOf(store);
        QString head;
        std::vector<QString> records = MenuOrderRecords(QString::fromStdString(cat.menuReply), head);
        if (!Reorder(records, changes, MenuOrderNumber)) return FakeResponse::text("실패");
        QString reply = head;
        for (const QString& r : records) reply += r;
        cat.menuReply = reply.toStdString();
        return FakeResponse::text("성공");
    });
}
