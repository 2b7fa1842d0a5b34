#pragma once
#include <QLabel>
#include <QMouseEvent>

// A label that staff click like a button (the login button, the status-bar commands).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT clicked();
        QLabel::mouseReleaseEvent(e);
    }
};
