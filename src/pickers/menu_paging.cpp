/*
 * Works out which slice of the categories and items is on screen, and how long an idle picker has
 * left. The paging functions keep nothing between calls, so the caller passes the current position
 * each time; IdleDeadline does hold state, and push must run before its remaining time means
 * anything.
 */
#include "pickers/menu_paging.h"

#include "common/clock.h"

#include <algorithm>

int CategoryPageStart(const QStringList& names, const QString& category, int direction) {
    if (names.isEmpty()) return 0;
    const int s = int(names.indexOf(category));
    const int lastIndex = int(names.size()) - 1;
    int start = s < 0 ? 0 : (s / kCategoryButtons) * kCategoryButtons;
    // With 12 names the pages start at 0, 5 and 10: back from 0 goes to 10, and forward from 10
    // goes to 0.
    if (direction < 0)
        start = start > 0 ? start - kCategoryButtons : (lastIndex / kCategoryButtons) * kCategoryButtons;
    else if (direction > 0)
        start = start + kCategoryButtons > lastIndex ? 0 : start + kCategoryButtons;
    return start;
}

ItemPage PageOfItems(const QStringList& categoryOfRow, const QString& category, int page, int direction) {
    ItemPage p;
    const int f = int(categoryOfRow.indexOf(category));
    if (f < 0) return p;
    int n = 0;
    while (f + n < categoryOfRow.size() && categoryOfRow[f + n] == category) ++n;
    p.any = true;
    p.pages = (n - 1) / kItemTiles + 1;
    p.page = page + direction;
    if (p.page < 0) p.page = p.pages - 1;
    if (p.page > p.pages - 1) p.page = 0;
    p.first = f + kItemTiles * p.page;
    // The last page may be short: 45 items from row 10 on give page 2 the rows 50 to 54.
    p.last = std::min(p.first + kItemTiles - 1, f + n - 1);
    if (p.pages > 1) {
        p.label = QString::number(p.page + 1) + QLatin1Char('/') + QString::number(p.pages);
        p.markerTop = p.page == 0 ? 372 : (p.page == p.pages - 1 ? 472 : 424);
    }
    return p;
}

void IdleDeadline::push() { m_deadline = TickCountMs() + kIdleMs; }

qint64 IdleDeadline::remainingMs() const { return m_deadline - TickCountMs(); }

QString IdleDeadline::caption() const {
    return QString::number(remainingMs() / 1000 + 1) + QStringLiteral("초");
}
