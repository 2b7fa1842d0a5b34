#pragma once
#include "catalogue/catalogue_tables.h"

#include <QString>
#include <QStringList>

#include <optional>

// Loads the store's menu items into g_Catalogue.g_MenuTable. True when the routine ran to
// its end, whatever the reply held; a reply without a kept item leaves the table as it was.
// Every caller passes "전체". whole, when given, says whether the table now holds the reply's
// items with every field that a row written back from the table carries (a window that
// saves rows from the table saves only after such a load).
bool Read_메뉴(const QString& category, bool* whole = nullptr);
// Its request alone, on any thread (it waits there for the server): the reply, "" for a failed
// request; nullopt when an unexpected error ended it before the reply was read.
std::optional<QString> Request_메뉴(const QString& category);

// Replaces g_MenuTable by the items of a reply when at least one is kept; otherwise the
// table stays as it was.
void ApplyMenuReply(const QString& reply, bool* whole = nullptr);

// The rows that a "/Admin/menuloading1.php" reply gives, in reply order, "분류없음" items left
// out. whole, when given: the reply kept at least one item with a usable title
// (UsableCatalogueName), its
// records were each closed by their end tag, each had the fields named above, and every field
// it held was closed by its end marker.
QVector<MenuTable::Row> ParseMenuReply(const QString& reply, bool* whole = nullptr);

// One option group's markup ("<yn>", "<nooption>", "<field>", "<mincount>", then
// "<subtitle>"/"<subprice>" per option) condensed to nooption◈title◈mincount◈name◈price...;
// "" when the item does not use the group or the group has no option.
QString CondenseOptionGroup(const QString& markup);
// The same group's elements (nooption, title, mincount, then name and price per option) as
// the markup holds them, names unescaped; none when the group is not used or has no option.
QStringList OptionGroupElements(const QString& markup);
