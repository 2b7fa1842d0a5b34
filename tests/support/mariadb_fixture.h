#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// A private MariaDB server for one test program: started on first use on 127.0.0.1 (a free
// port) in a temporary folder, with the update database "mgmt", its two tables and the
// client's account; stopped when the test program ends.
class MariaDbFixture {
public:
    static MariaDbFixture& instance();

    // False when the server binaries are not installed (reason says so) or the start failed.
    bool available() const { return m_ok; }
    bool binariesMissing() const { return m_missing; }
    QString reason() const { return m_reason; }
    int port() const { return m_port; }

    // Statements run as the server's administrator on "mgmt".
    bool exec(const QString& sql, const QVariantList& binds = {});
    QList<QVariantList> rows(const QString& sql, const QVariantList& binds = {});
    // Empties both update tables and drops columns a test added.
    void resetUpdateTables();
    // Writes the account into the settings file (Kalvop.cfg) of the current program folder.
    void writeAccountSettings() const;

    void stop();

private:
    MariaDbFixture();
    bool start();
    enum class Started { Ours, PortTaken, Failed };
    Started startServer(const QString& serverBin, const QString& data, const QString& socket, const QStringList& asUser);
    void stopServer();
    bool m_ok = false;
    bool m_missing = false;
    QString m_reason;
    int m_port = 0;
    struct Impl;
    Impl* d = nullptr;
};

// In a test body: skips (binaries missing) or fails (server did not start).
#define KV_REQUIRE_MARIADB()                                                                  \
    do {                                                                                      \
        auto& kvdb_ = MariaDbFixture::instance();                                             \
        if (kvdb_.binariesMissing()) GTEST_SKIP() << kvdb_.reason().toStdString();            \
        if (!kvdb_.available()) FAIL() << kvdb_.reason().toStdString();                       \
    } while (0)
