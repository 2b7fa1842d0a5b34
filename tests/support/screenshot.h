#pragma once
#include <QApplication>
#include <QDir>
#include <QWidget>

// With KV_SCREENSHOT_DIR set (a run under Xvfb), the window as drawn goes there as a picture.
inline void ShootWindow(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
