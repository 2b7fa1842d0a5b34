#pragma once
#include "common/error_line.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QRect>

#include <exception>

class ClickLabel;
class QLabel;
class QPushButton;

// The frame shared by the stock-phrase picker and editor: a borderless modal window of
// 670 x 710 with its heading, the close area over the top-right corner, the skin picture
// "0401.gif" when present, and a body that drags the window like a title bar.
class CommentWindow : public QDialog {
public:
    CommentWindow(const QString& objectName, const QString& heading, QWidget* opener);

    QLabel* lblTitle;
    ClickLabel* lblTerminate;

protected:
    // A button of the window's array: white text on its colour, the colour on white while it
    // is pressed, a 3-pixel border of the colour and rounded corners.
    QPushButton* makeButton(const QString& name, const QString& text, const QColor& colour, const QRect& place,
                            QWidget* parent);

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void placeOver(QWidget* opener);

    bool m_dragging = false;
    QPoint m_grab;
};

// The font of the lists and buttons (the skin's own face is not among Debian's fonts; the
// Nanum face stands in for it).
QFont CommentFont(double points, bool bold = false);

// Runs one routine of a window; an error ends it with the window's error line on the main
// log. False when an error ended it.
template <typename Fn>
bool RunLogged(const QString& object, const char* routine, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        LogError(object, QString::fromUtf8(routine), 0, 0, QString::fromLocal8Bit(e.what()));
        return false;
    }
}
