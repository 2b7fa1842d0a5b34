#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// Which categories and items the menu picker shows: five category buttons and twenty item
// tiles per page, both paging round from the last page to the first and back.

constexpr int kCategoryButtons = 5;
constexpr int kItemTiles = 20;

// The first list index shown by the category buttons after a move of `direction` (-1, 0,
// +1) from the page that holds `category` (the first page when no element equals it).
// 0 for an empty list.
int CategoryPageStart(const QStringList& names, const QString& category, int direction);

// One page of item tiles of a category.
struct ItemPage {
    bool any = false;  // the category has items
    int page = 0;      // zero-based, after the move
    int pages = 0;
    int first = -1;    // first and last row of the item table shown; tiles first..last
    int last = -2;
    QString label;     // "2/3"; empty for a single page
    int markerTop = -1;  // the page marker's top, -1 hidden

    int tileCount() const { return any ? last - first + 1 : 0; }
};

// The page of `category` reached from `page` by `direction`, over the category column of
// the item table's rows (items of a category are consecutive).
ItemPage PageOfItems(const QStringList& categoryOfRow, const QString& category, int page, int direction);

// The time the picker and its dialogs close themselves after the last push, on the
// program's clock (TickCountMs), and the seconds caption of their countdown label.
class IdleDeadline {
public:
    static constexpr qint64 kIdleMs = 30'000;
    void push();
    qint64 remainingMs() const;
    bool passed() const { return remainingMs() < 0; }
    // remaining \ 1000 + 1 followed by "초": "30초" right after a push, "1초" at the end.
    QString caption() const;

private:
    qint64 m_deadline = 0;
};
