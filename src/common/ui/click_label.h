#pragma once
#include <QLabel>
#include <QMouseEvent>

// A label that staff click like a button (the login button, the status-bar commands, the
// pickers' tiles and count buttons). As with the buttons staff know, the second press of a
// double click is not a click: it reports doubleClicked instead, and a handler that wants
// one more step for it runs its click once more.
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
            Q_EMIT pressed();
        }
        QLabel::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            m_secondPress = true;
            Q_EMIT pressed();
            Q_EMIT doubleClicked();
            return;
        }
        QLabel::mouseDoubleClickEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) {
            Q_EMIT released();
            const bool second = m_secondPress;
            m_secondPress = false;
            if (!second && rect().contains(e->position().toPoint())) Q_EMIT clicked();
        }
        QLabel::mouseReleaseEvent(e);
    }

private:
    bool m_secondPress = false;
};
