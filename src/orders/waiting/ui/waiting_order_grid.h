#pragma once
#include "orders/entry/order_lines.h"

#include <QRect>
#include <QString>

class Grid;
class QFrame;
class QWidget;

// The order-line grid of the two waiting entry windows (the manual entry and the edit of a
// registered entry): the entry windows' grid, its option rows captioned
// "title ( xoption )", with its border line.
inline constexpr OptionCaption kWaitingOptionCaption = OptionCaption::Bracket;

struct WaitingOrderGrid {
    Grid* SPR = nullptr;
    QFrame* B1 = nullptr;

    // Makes the grid at `place` in the window, laid out as the skin routine lays it out.
    static WaitingOrderGrid make(QWidget* window, const QRect& place);
    // Shows the lines of a selection; rows shown before never remain.
    bool Disp_메뉴(const QString& selection) const;

private:
    void fitColumns() const;
};
