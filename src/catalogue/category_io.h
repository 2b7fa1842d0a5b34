#pragma once
#include "catalogue/catalogue_tables.h"
#include "common/server_request.h"

#include <QString>

#include <optional>

// Loads all categories into g_Catalogue.g_CategoryTable, which is emptied first. True when
// the routine ran to its end, whatever the reply held.
bool Read_대분류_전체();
// Its request and reading alone, on any thread (it waits there for the server): the rows of the
// reply ("분류없음" left out; none for a failed request) and whether it came whole (a reply that
// keeps no named category never does: ParseCategoryReply); nullopt when
// an unexpected error ended it before the reply was read.
std::optional<QVector<CategoryTable::Row>> Request_대분류_전체(bool* whole);

// A category's name (or, with DisplayName, display name) as a write sends it, ready for the
// body: where a category of the table reads so, the text the list gave for it, so a name staff
// left goes back in the server's own writing; any other text escaped (NuvEncodeAA).
QString CategoryTextReady(const QString& text, int column = CategoryTable::Name);

// Writes of one category; true when the server's reply holds "성공". The names are given
// unescaped and sent through CategoryTextReady. openTime is an
// open-time text as column 7 of the category table holds it. outcome, when given, tells a
// refusal from a reply lost after the request may have reached the server.
bool Add_대분류(const QString& name, const QString& displayName, const QString& discount, const QString& saving,
               const QString& foldYN, const QString& hide, const QString& tabletview, const QString& openTime,
               WriteOutcome* outcome = nullptr);
bool Modify_대분류(const QString& oldName, const QString& newName, const QString& displayName,
                  const QString& discount, const QString& saving, const QString& foldYN, const QString& hide,
                  const QString& tabletview, const QString& openTime, WriteOutcome* outcome = nullptr);
bool Delete_대분류(const QString& name, WriteOutcome* outcome = nullptr);

// The rows that a "/Admin/categoryloading.php" reply gives, "분류없음" left out; the names are
// kept as the server writes them, "◈" and all, as the writes name a category so (the menu's
// category column swaps it: compare through CatalogueText). whole, when given: at least one
// category with a usable name (UsableCatalogueName) was kept, and every record and every field
// the category window writes back came closed.
QVector<CategoryTable::Row> ParseCategoryReply(const QString& reply, bool* whole = nullptr);

// Column 7's open-time text -> the server's opentimeYN and opentimeTEXT values.
struct OpenTimeValues {
    QString yn;
    QString text;
};
OpenTimeValues OpenTimeToServer(const QString& openTime);
