/*
 * Runs Xvfb as a child process and takes the display name from its output; on any failed start the
 * name stays empty, which isReady() reports.
 */
#include "support/xvfb_display.h"

#include <QDeadlineTimer>

XvfbDisplay::XvfbDisplay() {
    // The server picks a free display number and writes it to its standard output once it
    // accepts connections.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x1024x24")});
    if (!m_server.waitForStarted(10000)) return;
    QByteArray out;
    const QDeadlineTimer until(30000);
    // A server that exits early ends the wait before the 30 seconds are up.
    while (!out.contains('\n') && !until.hasExpired() && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(100);
        out += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    // Without the newline the number may be cut short: "12\n" gives ":12", a lone "1" gives no
    // name.
    if (ok && out.contains('\n')) m_name = QStringLiteral(":") + QString::number(number);
}

XvfbDisplay::~XvfbDisplay() { close(); }

void XvfbDisplay::close() {
    // Lets the destructor follow an earlier close().
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.kill();
    m_server.waitForFinished(10000);
}
