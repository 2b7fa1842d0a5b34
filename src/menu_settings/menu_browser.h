#pragma once
#include "catalogue/catalogue_tables.h"

#include <QString>

#include <array>

// The editor's catalogue browser without its window: which categories the ten tabs show
// and which items the thirty tiles show, page by page.

// One tab or tile: Tag and Caption, both empty for a blank one.
struct BrowserEntry {
    QString tag;
    QString caption;
    bool operator==(const BrowserEntry&) const = default;
};

struct TabPage {
    int page = 1;  // m_TitlePage after the move
    std::array<BrowserEntry, 10> tabs;
};

// Moves the tab page by delta (0 or 1) and fills the tabs, ten categories a page; paging past
// the last page comes back to the first. Without categories every tab is blank and the page
// keeps its new number.
TabPage ShowMenuTitlePage(const CategoryTable& categories, int page, int delta);

struct TilePage {
    int page = 1;  // m_MenuPage after the move
    std::array<BrowserEntry, 30> tiles;
};

// Moves the tile page by delta (-1, 0 or 1) and fills the tiles with the items of the
// category (named as the server wrote it), thirty a page: Tag the item number, Caption the
// name as the server wrote it, CR LF and the price "#,##0". A start past count + 1 comes
// back to the first page; paging back from the first page stays on the first page.
TilePage MenuDISPPage(const MenuTable& items, const QString& category, int page, int delta);

// A price or option price as "#,##0"; the empty text stays empty and a text that is no
// number is shown unchanged.
QString FormatPriceText(const QString& text);
