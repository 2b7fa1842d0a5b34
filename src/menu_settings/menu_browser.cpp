#include "menu_settings/menu_browser.h"

#include "common/thousands.h"

#include <cmath>

TabPage ShowMenuTitlePage(const CategoryTable& categories, int page, int delta) {
    TabPage out;
    out.page = page + delta;
    if (categories.isEmpty()) return out;
    int start = (out.page - 1) * 10;
    const int last = categories.rowCount() - 1;
    if (start > last || start < 0) start = 0;
    out.page = (start + 10) / 10;
    int filled = 0;
    for (int r = start; r <= last && filled < 10; ++r, ++filled)
        out.tabs[filled] = {categories.at(r, CategoryTable::Num), categories.at(r, CategoryTable::Name)};
    return out;
}

TilePage MenuDISPPage(const MenuTable& items, const QString& category, int page, int delta) {
    TilePage out;
    out.page = page + delta;
    // The tab holds the category's name as the server wrote it, and an item is filed under it
    // by its own: two names that differ only by the separator are two categories.
    const auto inCategory = [&](const MenuTable::Row& row) {
        return MenuTable::Written(row, MenuTable::Category) == category;
    };
    int count = 0;
    for (const MenuTable::Row& row : items.rows())
        if (inCategory(row)) ++count;
    int start = (out.page - 1) * 30;
    // A negative start (back from the first page) shows the first page and stays on it.
    if (start > count + 1 || start < 0) start = 0;
    out.page = (start + 30) / 30;
    int n = 0;
    int filled = 0;
    for (const MenuTable::Row& row : items.rows()) {
        if (!inCategory(row)) continue;
        ++n;
        if (n <= start || filled >= 30) continue;
        out.tiles[filled++] = {row[MenuTable::Num], MenuTable::Written(row, MenuTable::Title) + QStringLiteral("\r\n") +
                                                        FormatPriceText(row[MenuTable::Price])};
    }
    return out;
}

QString FormatPriceText(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 9e15) return text;
    return FormatThousands(static_cast<qint64>(std::llround(v)));
}
