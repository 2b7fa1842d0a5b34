/*
 * Turns mouse events into one click: a press lays the panel flat, and the release restores the
 * bevel, then decides from m_secondPress and the pointer's place whether clicked() goes out.
 */
#include "points/ui/points_panel.h"

#include "common/ui/widget_events.h"

#include <QMouseEvent>

PointsPanel::PointsPanel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setLineWidth(2);
    setPressedLook(false);
}

void PointsPanel::setPressedLook(bool pressed) {
    m_pressed = pressed;
    setFrameStyle(pressed ? QFrame::NoFrame : (QFrame::Panel | QFrame::Raised));
    QPalette p = palette();
    p.setColor(QPalette::Window, pressed ? pressedColour() : raisedColour());
    setPalette(p);
}

void PointsPanel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        m_secondPress = false;
        setPressedLook(true);
    }
    e->accept();
}

void PointsPanel::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Qt delivers the second press of a double click here instead of to mousePressEvent, so
        // this flag is what keeps the release that follows from clicking again.
        m_secondPress = true;
        setPressedLook(true);
    }
    e->accept();
}

void PointsPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    setPressedLook(false);
    const bool second = m_secondPress;
    m_secondPress = false;
    if (!second && rect().contains(e->position().toPoint())) HandOn(this, [this] { Q_EMIT clicked(); });
    e->accept();
}
