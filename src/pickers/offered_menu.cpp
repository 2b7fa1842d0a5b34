/*
 * Fetches the menu offered for one order kind and parses the marked-up reply into category names
 * and item rows. LoadOfferedMenus posts the request and passes a good reply to Parsing, which cuts
 * it into categories, then items, then fields. The option group count is looked up in g_Catalogue
 * instead of the reply, so the menu table has to be filled beforehand. Results are kept per kind
 * in g_OfferedMenus and replaced only by a reply that parses to the end.
 */
#include "pickers/offered_menu.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/nuv_escape.h"
#include "common/reset.h"
#include "common/server_request.h"

#include <optional>

OfferedMenuGlobals g_OfferedMenus;

namespace {
const GlobalReset resetOfferedMenus("g_OfferedMenus", [] { g_OfferedMenus = OfferedMenuGlobals{}; });

// The value after the first opening marker, cut before the first closing marker after it
// (or running to the end of the item), trimmed; nothing when the opening marker is missing.
std::optional<QString> marked(const QString& item, const QString& open, const QString& close) {
    const qsizetype at = item.indexOf(open);
    if (at < 0) return std::nullopt;
    const qsizetype start = at + open.size();
    const qsizetype end = item.indexOf(close, start);
    return item.mid(start, end < 0 ? -1 : end - start).trimmed();
}

// The first menu row with this number decides, and a number not in the table gives "0".
QString optionGroupCount(const QString& num) {
    for (const MenuTable::Row& row : g_Catalogue.g_MenuTable.rows()) {
        if (row[MenuTable::Num] != num) continue;
        int n = 0;
        for (int c = MenuTable::Add1; c <= MenuTable::Add5; ++c)
            if (!row[c].isEmpty()) ++n;
        return QString::number(n);
    }
    return QStringLiteral("0");
}

}  // namespace

// Keeps the order of g_PickMenuItems, so row numbers worked out from this list can index the items
// directly.
QStringList OfferedMenuTables::categoryOfRows() const {
    QStringList out;
    out.reserve(g_PickMenuItems.size());
    for (const Row& r : g_PickMenuItems) out.append(r[Category]);
    return out;
}

bool Parsing(const QString& reply, OfferedMenuTables& tables) {
    const qsizetype open = reply.indexOf(QStringLiteral("<menurzz>"));
    const qsizetype close = reply.lastIndexOf(QStringLiteral("</menurzz>"));
    if (open < 0 || close < 0 || close < open) return false;
    // 9 is the length of "<menurzz>".
    const QString body = reply.mid(open + 9, close - open - 9);
    const QString mainOpen = QStringLiteral("<mainmenuname>");
    const qsizetype firstMain = body.indexOf(mainOpen);
    if (firstMain < 0) return false;

    // Rows are collected in a separate object, so a return of false halfway through leaves the
    // caller's tables as they were.
    OfferedMenuTables fresh;
    // Skipping past the first marker before the split avoids a leading piece that is no category.
    const QStringList pieces = body.mid(firstMain + mainOpen.size()).split(mainOpen);
    const QString mainClose = QStringLiteral("</mainmenuname>");
    // The leading space is part of each opening marker and has to match too.
    static const struct {
        int column;
        const char* open;
        const char* close;
        bool decode;
    } fields[] = {
        {OfferedMenuTables::Price, " !!!!", "@@@@", false},  {OfferedMenuTables::Field1, " !1!!!", "@1@@@", false},
        {OfferedMenuTables::Num, " !2!!!", "@2@@@", false},  {OfferedMenuTables::Field3, " !3!!!", "@3@@@", true},
        {OfferedMenuTables::Field4, " !4!!!", "@4@@@", false}, {OfferedMenuTables::Field5, " !5!!!", "@5@@@", true},
    };
    for (const QString& piece : pieces) {
        const qsizetype nameEnd = piece.indexOf(mainClose);
        // Trimmed again after decoding, since blanks can come out of the decoded text.
        const QString category = NuvDecodeAA((nameEnd < 0 ? piece : piece.left(nameEnd)).trimmed()).trimmed();
        fresh.g_PickCategoryNames.append(category);
        // A category whose name is not closed keeps its place in the list but gets no items.
        if (nameEnd < 0) continue;
        QStringList items = piece.mid(nameEnd + mainClose.size()).split(QStringLiteral("</submenuname>"));
        // What follows the last closing marker is not an item. The split returns at least one
        // element, so the removal is valid even for a category without items.
        items.removeLast();
        for (const QString& item : items) {
            OfferedMenuTables::Row row;
            row[OfferedMenuTables::Category] = category;
            // The name runs up to the price marker, because "</submenuname>" stands at the end of
            // the whole item and was used up by the split.
            const std::optional<QString> name = marked(item, QStringLiteral("<submenuname>"), QStringLiteral(" !!!!"));
            if (!name) return false;
            row[OfferedMenuTables::Name] = NuvDecodeAA(*name).trimmed();
            for (const auto& f : fields) {
                const std::optional<QString> v = marked(item, QLatin1String(f.open), QLatin1String(f.close));
                if (!v) return false;
                row[f.column] = f.decode ? NuvDecodeAA(*v).trimmed() : *v;
            }
            row[OfferedMenuTables::OptionGroups] = optionGroupCount(row[OfferedMenuTables::Num]);
            fresh.g_PickMenuItems.append(row);
        }
    }
    tables = std::move(fresh);
    return true;
}

bool LoadOfferedMenus(const QString& kind) {
    RequestBody body;
    body.add(QStringLiteral("checktypes"), kind);
    const ServerReply reply =
        ServerPost(QStringLiteral("menuloading3"), QStringLiteral("/shop/menuloading3.php"), body, QStringLiteral("_WinHttp"));
    // The lookup creates empty tables for a kind not seen before, so the entry exists even when
    // the request failed. A later insert into the hash can invalidate the reference, so it should
    // not be held beyond this call.
    OfferedMenuTables& tables = g_OfferedMenus.byKind[kind];
    // A failed request is no reply: the kind keeps its last good tables.
    if (!reply.ok()) return false;
    return Parsing(reply.text, tables);
}
