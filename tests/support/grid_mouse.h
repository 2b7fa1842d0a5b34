#pragma once
#include "common/ui/grid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

// Mouse commands on a grid as staff give them: the event goes to whichever widget sits under
// the point (the cells' viewport, the frozen columns, a heading or the corner), so a command
// that no mouse can reach fails its test.

// The middle of cell (col, row) in the grid's coordinates, scrolled into view first. Row 0 is
// a column heading, col 0 a row heading, (0, 0) the corner.
inline QPoint GridCellPoint(Grid* grid, int col, int row) {
    if (col == 0 && grid->verticalHeader()->isHidden()) ADD_FAILURE() << "the grid shows no row headings";
    if (row == 0 && grid->horizontalHeader()->isHidden()) ADD_FAILURE() << "the grid shows no column headings";
    if (col == 0 && row == 0) {
        auto* corner = grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        return corner ? corner->geometry().center() : QPoint();
    }
    if (row == 0) {
        QHeaderView* h = grid->horizontalHeader();
        const int x = h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2;
        return h->viewport()->mapTo(grid, QPoint(x, h->viewport()->height() / 2));
    }
    if (col == 0) {
        grid->scrollTo(grid->model()->index(row - 1, 0));
        QHeaderView* h = grid->verticalHeader();
        const int y = h->sectionViewportPosition(row - 1) + h->sectionSize(row - 1) / 2;
        return h->viewport()->mapTo(grid, QPoint(h->viewport()->width() / 2, y));
    }
    const QModelIndex index = grid->model()->index(row - 1, col - 1);
    grid->scrollTo(index);
    return grid->viewport()->mapTo(grid, grid->visualRect(index).center());
}

// The widget under a point of the grid, and the point in its own coordinates.
inline QWidget* GridWidgetAt(Grid* grid, QPoint& at) {
    QWidget* target = grid->childAt(at);
    if (!target) target = grid;
    at = target->mapFrom(grid, at);
    return target;
}

inline void ClickGridCell(Grid* grid, int col, int row) {
    QPoint at = GridCellPoint(grid, col, row);
    QWidget* target = GridWidgetAt(grid, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

// A double-click begins with a click, as the mouse gives it.
inline void DoubleClickGridCell(Grid* grid, int col, int row) {
    QPoint at = GridCellPoint(grid, col, row);
    QWidget* target = GridWidgetAt(grid, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QTest::mouseDClick(target, Qt::LeftButton, {}, at);
}

// Mouse commands as the window system gives them: the events go to the widget's window, which
// passes each to the widget under the point. What they hand on waits in the event loop behind
// what was queued before them (a reload's rows) until the test lets events run, so that several
// clicks are handled in one pass. The window is shown; `at` is in the widget's coordinates.
inline void MouseThroughWindow(QWidget* widget, QPoint at, bool doubleClick) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    ASSERT_TRUE(window);
    const QPoint inWindow = widget->mapTo(top, at);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, inWindow, window->mapToGlobal(inWindow), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (!doubleClick) return;
    // The second press makes the double click: widgets get the double click in its place, never
    // the press itself, as the window system's events reach them.
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}
inline void ClickThroughWindow(QWidget* widget) { MouseThroughWindow(widget, widget->rect().center(), false); }
inline void ClickGridCellThroughWindow(Grid* grid, int col, int row) {
    MouseThroughWindow(grid, GridCellPoint(grid, col, row), false);
}
inline void DoubleClickGridCellThroughWindow(Grid* grid, int col, int row) {
    MouseThroughWindow(grid, GridCellPoint(grid, col, row), true);
}
