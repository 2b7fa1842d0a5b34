/*
 * Holds the logic of the two display-order dialogs: it lists categories or items with running
 * numbers, sorts them by the numbers typed and posts the result. Both dialogs share this path, and
 * an OrderDialogSpec carries what differs between them. The steps are separate, so the caller has
 * to sort and to ask OrderEntriesSendable before SaveDisplayOrder, which sends the entries as it
 * gets them.
 */
#include "menu_settings/menu_order.h"

#include "common/grid_style.h"
#include "common/server_request.h"

#include <algorithm>
#include <optional>

OrderDialogSpec OrderDialogSpecOf(OrderDialogKind kind, const QString& category) {
    if (kind == OrderDialogKind::Categories)
        return {QStringLiteral("frm메뉴설정_대분류_순서변경"), QStringLiteral("대분류 순서변경"), 11,
                QStringLiteral("/Admin/categorysortedit.php"), false};
    return {QStringLiteral("frm메뉴설정_순서변경"), QStringLiteral("[ ") + category + QStringLiteral(" ] 순서변경"), 7,
            QStringLiteral("/Admin/menusortedit.php"), true};
}

QVector<OrderEntry> CategoryOrderEntries(const CategoryTable& table) {
    QVector<OrderEntry> out;
    // The number is taken from the size before the entry is added, so the first category gets "1".
    for (const CategoryTable::Row& r : table.rows())
        out.append({r[CategoryTable::Num], r[CategoryTable::Name], QString::number(out.size() + 1)});
    return out;
}

// Just the matching items are counted: matches in table rows 3 and 8 get the orders "1" and "2".
QVector<OrderEntry> ItemOrderEntries(const MenuTable& table, const QString& category) {
    QVector<OrderEntry> out;
    // Named as the server wrote it, as the tab it comes from is.
    for (const MenuTable::Row& r : table.rows())
        if (MenuTable::Written(r, MenuTable::Category) == category)
            out.append({r[MenuTable::Num], MenuTable::Written(r, MenuTable::Title), QString::number(out.size() + 1)});
    return out;
}

void SortOrderEntries(QVector<OrderEntry>& entries) {
    // An emptied cell (or one that holds no number) sorts before every number.
    const auto key = [](const OrderEntry& e) { return ParseGridNumber(e.order); };
    // Testing b first makes two emptied cells equal, as a strict ordering needs; swapping the two
    // tests would place each before the other. Typed "10", "" and "2" end up as "", "2" and "10".
    std::stable_sort(entries.begin(), entries.end(), [&](const OrderEntry& a, const OrderEntry& b) {
        const std::optional<double> x = key(a), y = key(b);
        if (!y) return false;
        if (!x) return true;
        return *x < *y;
    });
}

QString OrderChangeList(const QVector<OrderEntry>& entries, bool keyIsNumber) {
    QString list;
    // The position in the list is sent, not the order typed, so entries typed as 5 and 9 go out as
    // 1 and 2.
    for (qsizetype i = 0; i < entries.size(); ++i)
        list += QStringLiteral("<change1>") + (keyIsNumber ? entries[i].number : entries[i].name) +
                QStringLiteral("</change1><change2>") + QString::number(i + 1) + QStringLiteral("</change2>");
    return list;
}

bool OrderEntriesSendable(const OrderDialogSpec& spec, const QVector<OrderEntry>& entries) {
    // Items go by number and pass whatever their names are. An empty list passes too.
    return spec.keyIsNumber ||
           std::all_of(entries.begin(), entries.end(), [](const OrderEntry& e) { return UsableCatalogueName(e.name); });
}

WriteOutcome SaveDisplayOrder(const OrderDialogSpec& spec, const QVector<OrderEntry>& entries) {
    RequestBody body;
    body.add(QStringLiteral("tests"), OrderChangeList(entries, spec.keyIsNumber));
    return ServerWrite(QStringLiteral("Save_순서"), spec.endpoint, body, QStringLiteral("_WinHttp_3")).outcome;
}
