#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// The menu items the server offers for one order kind ("/shop/menuloading3.php"): the
// categories in reply order and one row per item, the items of a category consecutive.
struct OfferedMenuTables {
    enum Column : int {
        Category = 0,     // decoded
        Name = 1,         // decoded
        Price = 2,
        Field1 = 3,
        Num = 4,          // item number
        OptionGroups = 5, // number of option groups the menu table gives the item, decimal text
        Field3 = 6,       // decoded
        Field5 = 7,       // decoded
        Field4 = 8,
    };
    using Row = std::array<QString, 9>;

    QStringList g_PickCategoryNames;
    QVector<Row> g_PickMenuItems;

    // Column 0 of every row, for the paging.
    QStringList categoryOfRows() const;
};

// Parses a reply into `tables`, replacing both together; the number of option groups comes
// from g_Catalogue's menu table. False, with `tables` untouched, when the reply lacks the
// "<menurzz>" block or "<mainmenuname>", or an item lacks "<submenuname>" or a field marker.
bool Parsing(const QString& reply, OfferedMenuTables& tables);

// The last tables that parsed, per order kind: a reply for one kind that does not parse
// never shows another kind's items.
struct OfferedMenuGlobals {
    QHash<QString, OfferedMenuTables> byKind;
};
extern OfferedMenuGlobals g_OfferedMenus;

// Posts the offered-menu request for the kind (`checktypes` = kind), traced as
// "menuloading3() ... " on "_WinHttp", and parses the reply into the kind's tables.
// True when the reply parsed. The kind's tables (possibly the previous ones, possibly
// empty) are g_OfferedMenus.byKind[kind] afterwards.
bool LoadOfferedMenus(const QString& kind);
