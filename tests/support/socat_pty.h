#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real pseudo-terminal pair made by socat: the program prints to devicePath(), the
// test reads what arrived at the other end.
class SocatPty {
public:
    SocatPty();
    ~SocatPty();
    bool isReady() const { return m_ready; }
    QString devicePath() const;
    // Everything that has arrived so far, waiting up to timeoutMs for at least minBytes.
    QByteArray readAvailable(int minBytes = 0, int timeoutMs = 3000);
    // Ends socat: the device disappears, as an unplugged printer does.
    void unplug();

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    int m_readFd = -1;
    bool m_ready = false;
};
