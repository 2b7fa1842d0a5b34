#pragma once
#include <QProcess>
#include <QString>

// An X server of the test's own (Xvfb on a free display number): a program started on it
// with the xcb platform meets a real display, which the test can take away (close()), as a
// desktop session that ends does.
class XvfbDisplay {
public:
    XvfbDisplay();
    // Ends the server when it still runs.
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool isReady() const { return !m_name.isEmpty(); }
    // ":N", the value for DISPLAY.
    const QString& name() const { return m_name; }
    // Ends the server at once: every connection to it breaks.
    void close();

private:
    QProcess m_server;
    QString m_name;
};
