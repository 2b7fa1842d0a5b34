#pragma once
#include <QApplication>
#include <QTimer>

#include <functional>

// Runs `step` from the event loop as soon as `ready` holds: the steps of a test that run
// inside the modal loop of a window the code under test opened.
inline void WhenReady(std::function<bool()> ready, std::function<void()> step) {
    auto* t = new QTimer(qApp);
    t->setInterval(1);
    QObject::connect(t, &QTimer::timeout, [t, ready = std::move(ready), step = std::move(step)] {
        if (!ready()) return;
        t->stop();
        t->deleteLater();
        step();
    });
    t->start();
}
