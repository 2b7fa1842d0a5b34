#pragma once
#include "common/ui/widget_events.h"

#include <QLabel>
#include <QMouseEvent>

// A label that staff click like a button (the login button, the status-bar commands, the
// pickers' tiles and count buttons). As with the buttons staff know, the second press of a
// double click is not a click: it reports doubleClicked instead, and a handler that wants
// one more step for it runs its click once more. Its signals come once the mouse handler has
// returned.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void pressed();
    void released();
protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            m_secondPress = false;
            HandOn(this, [this] { Q_EMIT pressed(); });
        }
        QLabel::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            m_secondPress = true;
            HandOn(this, [this] {
                Q_EMIT pressed();
                Q_EMIT doubleClicked();
            });
            return;
        }
        QLabel::mouseDoubleClickEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            const bool second = m_secondPress;
            m_secondPress = false;
            const bool click = !second && rect().contains(e->position().toPoint());
            HandOn(this, [this, click] {
                Q_EMIT released();
                if (click) Q_EMIT clicked();
            });
        }
        QLabel::mouseReleaseEvent(e);
    }

private:
    bool m_secondPress = false;
};
