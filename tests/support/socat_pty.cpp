/*
 * Runs socat to join two pseudo-terminals linked in a temporary folder, so bytes written to one
 * can be read from the other. The constructor starts it, waits for both links and opens the
 * reading end; the object is ready only once that open succeeds. Reads then poll that descriptor.
 */
#include "support/socat_pty.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

SocatPty::SocatPty() {
    const QString dev = m_dir.filePath(QStringLiteral("printer"));
    const QString reader = m_dir.filePath(QStringLiteral("reader"));
    m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + dev,
                                             QStringLiteral("pty,raw,echo=0,link=") + reader});
    if (!m_socat.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && !(QFileInfo::exists(dev) && QFileInfo::exists(reader))) {
        m_socat.waitForFinished(20);  // lets socat come up without a fixed sleep
    }
    if (!QFileInfo::exists(reader)) return;
    m_readFd = ::open(reader.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (m_readFd < 0) return;
    termios tio{};
    if (tcgetattr(m_readFd, &tio) == 0) {
        // Raw mode keeps the terminal layer from translating or holding back printer bytes.
        cfmakeraw(&tio);
        tcsetattr(m_readFd, TCSANOW, &tio);
    }
    m_ready = true;
}

SocatPty::~SocatPty() {
    if (m_readFd >= 0) ::close(m_readFd);
    unplug();
}

QString SocatPty::devicePath() const { return m_dir.filePath(QStringLiteral("printer")); }

QByteArray SocatPty::readAvailable(int minBytes, int timeoutMs) {
    QByteArray out;
    if (m_readFd < 0) return out;
    QElapsedTimer t;
    t.start();
    char buf[4096];
    for (;;) {
        pollfd p{m_readFd, POLLIN, 0};
        // With minBytes 10 and timeoutMs 3000, 4 bytes at 200 ms leave a wait of 2800; once 10 are
        // in, 50 ms of silence ends the read. The floor of 1 matters because a negative timeout
        // makes poll wait forever.
        const int wait = out.size() >= minBytes ? 50 : static_cast<int>(std::max<qint64>(1, timeoutMs - t.elapsed()));
        if (::poll(&p, 1, wait) <= 0) {
            if (out.size() >= minBytes || t.elapsed() >= timeoutMs) break;
            continue;
        }
        const ssize_t n = ::read(m_readFd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<qsizetype>(n));
    }
    return out;
}

void SocatPty::unplug() {
    // Makes a second call harmless, as when the destructor follows a test's own unplug.
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.terminate();
        if (!m_socat.waitForFinished(3000)) {
            m_socat.kill();
            m_socat.waitForFinished(3000);
        }
    }
}
