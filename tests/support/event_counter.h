#pragma once
#include <QEvent>
#include <QObject>

// Counts the events of one type that an object receives (a widget's paints, its shows),
// from its making on.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* e) override {
        if (e->type() == m_type) ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int m_count = 0;
};
