#include "orders/waiting/ui/waiting_order_grid.h"

#include "common/ui/grid.h"
#include "orders/entry/ui/order_entry_form.h"

#include <QFrame>

WaitingOrderGrid WaitingOrderGrid::make(QWidget* window, const QRect& place) {
    WaitingOrderGrid g;
    g.SPR = new Grid(window);
    g.SPR->setObjectName(QStringLiteral("SPR"));
    g.SPR->setGeometry(place);
    g.B1 = AddGridBorder(g.SPR);
    SetUpEntryOrderGrid(g.SPR);
    return g;
}

bool WaitingOrderGrid::Disp_메뉴(const QString& selection) const {
    return ShowOrderLines(SPR, selection, kWaitingOptionCaption).complete;
}
