#include "orders/waiting/ui/waiting_order_grid.h"

#include "common/ui/grid.h"
#include "orders/entry/ui/order_entry_form.h"

#include <QFrame>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

WaitingOrderGrid WaitingOrderGrid::make(QWidget* window, const QRect& place) {
    WaitingOrderGrid g;
    g.SPR = new Grid(window);
    g.SPR->setObjectName(QStringLiteral("SPR"));
    g.SPR->setGeometry(place);
    g.B1 = AddGridBorder(g.SPR);
    SetUpEntryOrderGrid(g.SPR);
    g.fitColumns();
    return g;
}

// A grid narrower than its columns (the edit dialog's) would cut the price at its right edge:
// the count gives up width first, down to what "x 99" needs, then the menu.
void WaitingOrderGrid::fitColumns() const {
    constexpr int kMenu = 1, kCount = 2, kPrice = 3, kNarrowestCount = 60;
    const int room = SPR->width() - 2 * SPR->frameWidth() - SPR->verticalHeader()->width() -
                     SPR->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, SPR);
    int over = SPR->columnWidth(kMenu) + SPR->columnWidth(kCount) + SPR->columnWidth(kPrice) - room;
    if (over <= 0) return;
    const int fromCount = std::min(over, SPR->columnWidth(kCount) - kNarrowestCount);
    SPR->setColumnWidth(kCount, SPR->columnWidth(kCount) - fromCount);
    over -= fromCount;
    if (over > 0) SPR->setColumnWidth(kMenu, SPR->columnWidth(kMenu) - over);
}

bool WaitingOrderGrid::Disp_메뉴(const QString& selection) const {
    return ShowOrderLines(SPR, selection, kWaitingOptionCaption).complete;
}
