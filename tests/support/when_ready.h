#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>

// Runs `step` from the event loop as soon as `ready` holds: the steps of a test that run
// inside the modal loop of a window the code under test opened. When `ready` never holds,
// the test fails after 20 seconds and every open modal dialog is rejected, so the modal
// loop the test waits in ends instead of hanging the run. The step is given back, so that one
// the code under test may never reach (a window it refused to open) is called off by deleting it.
inline QPointer<QTimer> WhenReady(std::function<bool()> ready, std::function<void()> step) {
    auto* t = new QTimer(qApp);
    t->setInterval(1);
    QElapsedTimer since;
    since.start();
    QObject::connect(t, &QTimer::timeout, [t, since, ready = std::move(ready), step = std::move(step)] {
        if (!ready()) {
            if (since.elapsed() < 20000) return;
            t->stop();
            t->deleteLater();
            ADD_FAILURE() << "a modal step never became ready";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) d->reject();
            return;
        }
        t->stop();
        t->deleteLater();
        step();
    });
    t->start();
    return t;
}
