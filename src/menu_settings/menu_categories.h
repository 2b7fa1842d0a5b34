#pragma once
#include "catalogue/catalogue_tables.h"
#include "common/message_box.h"
#include "common/text_utils.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// The category window without its widgets: how a category row reads in the grid, how the
// panel's fields are loaded from a grid row and turned back into the values the category
// writes send, the checks before a write, and the row steps of "▲" and "▼".

// The grid's columns 1 to 9 (1 and 7 hidden).
namespace CategoryGridColumn {
constexpr int Num = 1, Name = 2, DisplayName = 3, InUse = 4, Unfolded = 5, TabletView = 6, OpenTime = 7,
              Discount = 8, Saving = 9;
constexpr int Count = 9;
}  // namespace CategoryGridColumn

// The texts of grid columns 1 to 9 for one row of the category table (index 0 is column 1).
QStringList CategoryGridCells(const CategoryTable::Row& row);
// Grid text of a tablet view code: 2 gives "4x2", 3 gives "1x3", anything else "3x4".
QString TabletViewText(const QString& code);

// The items of the panel's lists.
QStringList TabletViewItems();  // "3x4 = 12개", "4x2 = 8개", "1x3 = 3개"
QStringList OpenHourItems();    // "", "00" .. "23"
QStringList OpenMinuteItems();  // "", "00", "10" .. "50"

// The panel of one category. The time lists hold the texts they show ("" for the blank item);
// the two windows are lists 0 and 1 (①) and 2 and 3 (②).
struct CategoryFields {
    QString AN;          // the loaded category's number
    QString name;        // 분류명
    QString nameTag;     // the name as loaded: what a change or a delete addresses
    QString display;     // 분류명2
    QString displayTag;
    QString discount;    // 할인율
    QString saving;      // 적립율
    bool inUse = true;       // 사용
    bool unfolded = true;    // 펼쳐보기
    int tabletItem = 0;      // 표시메뉴수: 0 "3x4", 1 "4x2", 2 "1x3"; -1 none chosen
    bool openTimeUsed = false;  // 적용시간사용
    std::array<QString, 4> hours;    // 적용시(0..3)
    std::array<QString, 4> minutes;  // 적용분(0..3)
    bool operator==(const CategoryFields&) const = default;
};

// The fields after ClearTEXT: the texts empty but the two rates "0", in use, unfolded,
// "3x4"; the open-time controls keep what they held.
void ClearCategoryFields(CategoryFields& f);
// Loads the fields from the texts of grid columns 1 to 9 (index 0 is column 1).
void LoadCategoryFields(CategoryFields& f, const QStringList& cells);

// The open-time check box and the eight time lists as an open-time text reads into them:
// "N" clears the box, anything else ticks it; each time gives its first two characters as
// the hour and its last two as the minute, shown only when a list item has that text.
struct OpenTimeShown {
    bool used = false;
    std::array<QString, 4> hours;
    std::array<QString, 4> minutes;
    bool operator==(const OpenTimeShown&) const = default;
};
OpenTimeShown ReadOpenTime(const QString& text);
// The open-time text the writes send: "N" when the box is clear or the first start hour is
// blank, else "Y;HHMM;HHMM" and, when the second start hour is set, ";HHMM;HHMM".
QString BuildOpenTime(bool used, const std::array<QString, 4>& hours, const std::array<QString, 4>& minutes);
// A rate box takes a percentage from 0 to 100 with at most two decimal places ("2.5").
inline const TypedNumberRule kCategoryRateRule{0, 100, 2};
// A rate box as sent: the number's plain decimal text, 0 for an empty box or no number (the
// window refuses such a box before it sends).
QString RateText(const QString& box);

// The eight values of a category write, as the category services take them.
struct CategoryValues {
    QString name, display, discount, saving, fold, hide, tabletView, openTime;
};
CategoryValues CategoryWriteValues(const CategoryFields& f);

// A grid row as the duplicate test reads it.
struct CategoryGridEntry {
    QString num;
    QString name;
};

// The outcome of one write command. refusal: the message shown (empty after a success);
// focusName: the message is about the name box, which gets the focus back; reloadName: the
// row to make active when the grid is reloaded after a success. unknown: the reply was lost
// after the request may have reached the server; the grid is reloaded, the fields kept, so
// staff see whether the write took before they give the command again.
struct CategoryWriteOutcome {
    bool accepted = false;
    bool unknown = false;
    QString refusal;
    MsgIcon icon = MsgIcon::None;
    bool focusName = false;
    QString reloadName;
};

// The three write commands: check the fields (trimming them as staff see it), then send.
CategoryWriteOutcome AddCategory(CategoryFields& f, const QVector<CategoryGridEntry>& grid);
CategoryWriteOutcome ChangeCategory(CategoryFields& f, const QVector<CategoryGridEntry>& grid);
// Deletes the loaded category (the name box plays no part).
CategoryWriteOutcome DeleteCategory(const CategoryFields& f);
// The properties of a category the list shows added after an unknown outcome: what an add
// that succeeded sends after the category itself (the add stands whatever the answer).
void SendAddedCategoryProperties(const CategoryFields& f);
// The row of the grid that holds the category the fields were loaded from (by its number),
// once the grid was loaded again; -1 when it is gone.
int LoadedCategoryRow(const CategoryFields& f, const QVector<CategoryGridEntry>& grid);

// The row "▲" and "▼" go to from the current row (below 1: none) in a grid of `rows` rows;
// 0 when the grid is empty.
int PreviousCategoryRow(int current, int rows);
int NextCategoryRow(int current, int rows);
