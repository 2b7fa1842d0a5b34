#pragma once
#include "catalogue/catalogue_tables.h"
#include "common/server_request.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

// The full menu list without its window: the grid's columns, the rows it is filled with from
// the menu table and the body one edited row is saved with.

namespace MenuListCol {
constexpr int AN = 1, Category = 2, Title = 3, Price = 4, Options = 5, Badge = 6, HallCheck = 7, Separator1 = 8;
constexpr int UseQR = 9, UseTO = 10, UseDelivery = 11, UseZZim = 12, UseWait = 13, Separator2 = 14;
constexpr int SoldQR = 15, SoldTO = 16, SoldDelivery = 17, SoldZZim = 18, SoldWait = 19;
constexpr int StartHour = 20, StartMinute = 21, Tilde = 22, EndHour = 23, EndMinute = 24;
constexpr int Discount = 25, Saving = 26, Result = 27, CategoryOrder = 28, MenuOrder = 29;
constexpr int Count = 29;
}  // namespace MenuListCol

// The fixed lists of the drop-down cells; a cell holds the position of its item.
const QStringList& MenuListBadges();   // 23, "-" first
const QStringList& MenuListHours();    // "오전 0시" .. "오후 11시"
const QStringList& MenuListMinutes();  // "00분" .. "50분"
// A list position as the lists offer it: one outside them is the first entry.
int MenuListEntry(int position, const QStringList& entries);

// Whether a check column is one of the columns a click marks.
bool IsMenuListCheckColumn(int col);

// The texts of grid columns 1..29 for every item of the table that passes the category
// filter, in table order (the caller sorts). categoryItems: the category list as shown,
// "전체" first; selected: its chosen position (0 or below: every item). Categories and names
// are compared and shown as the server wrote them. A check cell is ticked ("1") unless its
// stored value is exactly "N".
QVector<QStringList> MenuListRows(const MenuTable& table, const QStringList& categoryItems, int selected);

// What the staff can change in one row, as read from the grid.
struct MenuListRowValues {
    QString price;  // the price cell's text
    int badge = 0;
    bool hallCheck = false, discount = false, saving = false;
    std::array<bool, 5> use{};   // QR, 포장, 배달, 예약, 웨이팅
    std::array<bool, 5> sold{};  // QR, 포장, 배달, 예약, 웨이팅
    int startHour = 0, startMinute = 0, endHour = 0, endMinute = 0;  // minute: the list position
};

// The body of one row's save: the row's values over the item's stored fields (its names and
// texts as the server wrote them), 42 keys after the login. nullopt when one of the item's
// option groups cannot be written.
std::optional<RequestBody> MenuListRowBody(const QString& number, const MenuTable::Row& item, const MenuListRowValues& v);

// Whether a grid row may be sent: its table row must still hold item `number` (the table may
// have been reloaded since the grid was filled), so one item's fields never go onto another,
// and the item's record must have given its name and category (MenuRecordNamed).
enum class MenuListRowState { Savable, Stale, Nameless };
MenuListRowState MenuListRowStateOf(const MenuTable& table, const QString& number, int tableRow);

// Sends one row, only a savable one. Done when the server answered with status 200 and "성공";
// refused, with nothing sent, for a row that is not savable or groups that cannot be written.
WriteOutcome SaveMenuListRow(const MenuTable& table, const QString& number, int tableRow, const MenuListRowValues& v);
