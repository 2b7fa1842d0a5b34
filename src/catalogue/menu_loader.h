#pragma once
#include "catalogue/catalogue_tables.h"

#include <QString>

// Loads the store's menu items into g_Catalogue.g_MenuTable. True when the routine ran to
// its end, whatever the reply held; a reply without a kept item leaves the table as it was.
// Every caller passes "전체".
bool Read_메뉴(const QString& category);

// Replaces g_MenuTable by the items of a reply when at least one is kept; otherwise the
// table stays as it was.
void ApplyMenuReply(const QString& reply);

// The rows that a "/Admin/menuloading1.php" reply gives, in reply order, "분류없음" items left out.
QVector<MenuTable::Row> ParseMenuReply(const QString& reply);

// One option group's markup ("<yn>", "<nooption>", "<field>", "<mincount>", then
// "<subtitle>"/"<subprice>" per option) condensed to nooption◈title◈mincount◈name◈price...;
// "" when the item does not use the group or the group has no option.
QString CondenseOptionGroup(const QString& markup);
