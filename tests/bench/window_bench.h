#pragma once
#include <QApplication>
#include <QByteArray>

// The application of a benchmark with windows, made on first use, on the offscreen platform
// unless QT_QPA_PLATFORM names another. Left to the process's end: destroyed among the other
// statics at exit, it would run Qt's clean-up after Qt's own globals were gone.
inline QApplication& WindowBenchApplication(const char* name) {
    static int argc = 1;
    static QByteArray program(name);
    static char* argv[] = {program.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
