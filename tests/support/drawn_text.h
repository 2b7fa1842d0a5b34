#pragma once
// The texts a widget draws, read off its painting as the painter hands them on: what the screen
// shows of a text (cut behind an ellipsis, broken onto a second line), not what the widget holds.
#include <QList>
#include <QPointF>
#include <QString>

class QAbstractItemView;
class QModelIndex;
class QWidget;

struct DrawnText {
    QPointF at;  // the start of its baseline, in the widget's coordinates
    QString text;
};

// Everything the widget draws as text when it paints itself as it stands now, in drawing order.
QList<DrawnText> DrawnTexts(QWidget* widget);

// The lines a cell of the view draws, top to bottom, each line's pieces joined left to right;
// the view is scrolled to the cell first. None for a cell that draws no text.
QStringList DrawnCellLines(QAbstractItemView* view, const QModelIndex& cell);
