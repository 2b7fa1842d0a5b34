#pragma once
#include "catalogue/catalogue_tables.h"
#include "common/server_request.h"
#include "menu_settings/menu_item_fields.h"

#include <QString>

#include <array>
#include <optional>

// The editor's writes without the window: the item body of add and change, the delete and
// category-printer bodies, and the reply rule they share.

// Before an add or change: a display name of blanks only becomes the item name, and a
// sold-out hour or minute list without a selection gets its first entry.
void PrepareItemForSave(MenuItemFields& f);

// " tia[P0;P1;P2]tia tib[B0]tib tic[B1]tic tid[B2]tid ": the item's three printers
// (trimmed) and their bill flags.
QString ItemPrinterText(const MenuItemFields& f);
// date + " " + hour (two digits) + ":" + ten times the minute position (two digits) + ":00".
QString SoldOutTimeText(const QString& date, int hour, int minutePosition);

// The item body: ID, PassWord, for a change the item number (f.AN) third, then the item's
// 41 values. categoryText is the text of the category list (a name as the server wrote it).
// An option element the save did not change goes as the server wrote it (f.writtenOptions).
// nullopt when option group *failedGroup (1 to 5) cannot be turned into markup.
std::optional<RequestBody> MenuItemBody(const MenuItemFields& f, const QString& categoryText, bool change,
                                        int* failedGroup = nullptr);
RequestBody MenuDeleteBody(const QString& number);
// Whether a menu row as the catalogue loaded it is the item an add sent: its name and category
// (both in the server's spelling: "국&밥" typed is listed "국＆밥") and price.
bool MenuRowIsItem(const MenuTable::Row& row, const MenuItemFields& f, const QString& categoryText);
// Whether the item the fields were loaded from (by its number) is among the rows.
bool MenuRowsHoldItem(const QVector<MenuTable::Row>& rows, const QString& number);

// "P0;P1;P2" from the three category printer boxes, each trimmed.
QString CategoryPrinterText(const std::array<QString, 3>& printers);
RequestBody CategoryPrinterBody(const QString& categoryNumber, const std::array<QString, 3>& printers);

// One write of the editor, traced on "_WinHttp_3" under the routine's name, and what its reply
// means (done on "성공").
WriteOutcome MenuEditorWriteOutcome(const QString& routine, const QString& path, const RequestBody& body);

inline const QString kMenuEditorChannel = QStringLiteral("_WinHttp_3");

// What staff read when an item is not saved for that reason.
inline const QString kNamelessMenuText =
    QStringLiteral("메뉴명이나 분류명이 빠진 채로 불러온 메뉴는 저장하지 않았습니다.\n메뉴를 다시 불러온 뒤 저장해주세요.");
