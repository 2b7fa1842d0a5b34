#include "support/mariadb_fixture.h"

#include "common/settings_store.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <csignal>
#include <unistd.h>

namespace {

const QString kAdmin = QStringLiteral("mariadb-fixture-admin");

QString findTool(const QString& name) {
    QString p = QStandardPaths::findExecutable(name);
    if (p.isEmpty()) p = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return p;
}

int freePort() {
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
    return s.serverPort();
}

const char* const kSchema[] = {
    "CREATE DATABASE IF NOT EXISTS mgmt DEFAULT CHARACTER SET euckr",
    "CREATE TABLE IF NOT EXISTS mgmt.NUV_Order_PatchTB ("
    " P_AUTO INT NOT NULL AUTO_INCREMENT PRIMARY KEY, P_TYPE VARCHAR(2), P_USE CHAR(1), P_USE_FORCE CHAR(1),"
    " P_USE_DEV CHAR(1), P_VERSION VARCHAR(20), P_SIZE VARCHAR(20)) DEFAULT CHARSET=euckr",
    "CREATE TABLE IF NOT EXISTS mgmt.NUV_Order_PatchItemTB ("
    " P_AUTO INT NOT NULL AUTO_INCREMENT PRIMARY KEY, P_TYPE VARCHAR(2), P_VERSION VARCHAR(20),"
    " P_BRANCH VARCHAR(40), P_COMP_NAME VARCHAR(100), P_MAC VARCHAR(50), P_OS VARCHAR(50), P_KIND VARCHAR(20),"
    " P_APP_PATH VARCHAR(255), P_DOWN_PROG CHAR(1), P_DOWN_OK CHAR(1)) DEFAULT CHARSET=euckr",
    "CREATE USER IF NOT EXISTS 'quokkahub'@'127.0.0.1' IDENTIFIED BY 'vel8364'",
    "CREATE USER IF NOT EXISTS 'quokkahub'@'localhost' IDENTIFIED BY 'vel8364'",
    "GRANT SELECT, INSERT, UPDATE ON mgmt.* TO 'quokkahub'@'127.0.0.1'",
    "GRANT SELECT, INSERT, UPDATE ON mgmt.* TO 'quokkahub'@'localhost'",
};

// Stops the server when the test program ends, before the application object goes away.
class StopAtEnd : public ::testing::Environment {
public:
    void TearDown() override { MariaDbFixture::instance().stop(); }
};

}  // namespace

struct MariaDbFixture::Impl {
    QTemporaryDir dir;
    QProcess server;
};

MariaDbFixture& MariaDbFixture::instance() {
    static MariaDbFixture* fixture = [] {
        auto* f = new MariaDbFixture();
        ::testing::AddGlobalTestEnvironment(new StopAtEnd);
        return f;
    }();
    return *fixture;
}

MariaDbFixture::MariaDbFixture() { m_ok = start(); }

bool MariaDbFixture::start() {
    const QString installDb = findTool(QStringLiteral("mariadb-install-db"));
    const QString serverBin = findTool(QStringLiteral("mariadbd"));
    if (installDb.isEmpty() || serverBin.isEmpty()) {
        m_missing = true;
        m_reason = QStringLiteral("MariaDB is not installed (mariadb-install-db, mariadbd): database tests skipped");
        return false;
    }
    d = new Impl;
    if (!d->dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder for MariaDB");
        return false;
    }
    const QString data = d->dir.filePath(QStringLiteral("data"));
    const QString socket = d->dir.filePath(QStringLiteral("sock"));
    // As root the server must be told to stay root; as anyone else it runs as that user.
    QStringList asUser;
    if (geteuid() == 0) asUser << QStringLiteral("--user=root");
    // A temporary folder of its own: servers of test programs running side by side share nothing.
    const QString tmp = d->dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    asUser << QStringLiteral("--tmpdir=") + tmp;

    QProcess install;
    install.start(installDb, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                         QStringLiteral("--auth-root-authentication-method=normal"),
                                         QStringLiteral("--skip-test-db")} + asUser);
    if (!install.waitForFinished(120000) || install.exitCode() != 0) {
        m_reason = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAllStandardError());
        return false;
    }

    // A port found free can be taken before the server binds it, for instance by the server
    // of a test program running beside this one. The server that loses exits, but until it
    // does a connection to the port reaches the other program's server: tests would share its
    // tables. So the port is used only once the server answering on it is this one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freePort();
        switch (startServer(serverBin, data, socket, asUser)) {
        case Started::Ours:
            return true;
        case Started::PortTaken:
            continue;
        case Started::Failed:
            return false;
        }
    }
    m_reason = QStringLiteral("MariaDB found no free port");
    return false;
}

MariaDbFixture::Started MariaDbFixture::startServer(const QString& serverBin, const QString& data, const QString& socket,
                                                    const QStringList& asUser) {
    // The log tells why a server ended: only this start's lines.
    QFile::remove(d->dir.filePath(QStringLiteral("error.log")));
    d->server.setProcessChannelMode(QProcess::MergedChannels);
    d->server.setStandardOutputFile(d->dir.filePath(QStringLiteral("server.out")));
    // The server dies with the test program, even when that crashes.
    d->server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    d->server.start(serverBin,
                    QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                QStringLiteral("--socket=") + socket, QStringLiteral("--port=") + QString::number(m_port),
                                QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-log-bin"),
                                QStringLiteral("--innodb-buffer-pool-size=16M"),
                                QStringLiteral("--innodb-log-file-size=4M"),
                                QStringLiteral("--pid-file=") + d->dir.filePath(QStringLiteral("pid")),
                                QStringLiteral("--log-error=") + d->dir.filePath(QStringLiteral("error.log"))} +
                        asUser);
    if (!d->server.waitForStarted(10000)) {
        m_reason = QStringLiteral("mariadbd did not start");
        return Started::Failed;
    }

    if (!QSqlDatabase::contains(kAdmin)) QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kAdmin);
    QSqlDatabase db = QSqlDatabase::database(kAdmin, false);
    db.close();
    db.setDatabaseName(QString());
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(m_port);
    db.setUserName(QStringLiteral("root"));
    // The server needs a moment to accept connections; bounded, polled.
    const QDeadlineTimer deadline(60000);
    const auto errorLog = [this] {
        QFile log(d->dir.filePath(QStringLiteral("error.log")));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    };
    while (!db.open()) {
        // A server that lost its port may take its time to end; its log says so at once.
        if (errorLog().contains("Address already in use")) {
            d->server.kill();
            d->server.waitForFinished(5000);
            return Started::PortTaken;
        }
        if (d->server.state() != QProcess::Running) {
            const QByteArray text = errorLog();
            m_reason = QStringLiteral("mariadbd ended: ") + QString::fromLocal8Bit(text.right(2000));
            return Started::Failed;
        }
        if (deadline.hasExpired()) {
            m_reason = QStringLiteral("MariaDB did not accept connections: ") + db.lastError().text() + QLatin1Char('\n') +
                       QString::fromLocal8Bit(errorLog().right(2000));
            return Started::Failed;
        }
        // Also how the server's end is noticed: without an event loop QProcess learns of it
        // only in a wait.
        d->server.waitForFinished(20);
    }
    // The socket is a file of this program's folder: only this server names it.
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT @@socket")) || !q.next() || q.value(0).toString() != socket) {
            q.finish();
            db.close();
            stopServer();
            return Started::PortTaken;
        }
    }
    for (const char* sql : kSchema) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromUtf8(sql))) {
            m_reason = QStringLiteral("schema: ") + q.lastError().text();
            return Started::Failed;
        }
    }
    db.setDatabaseName(QStringLiteral("mgmt"));
    db.close();
    if (!db.open()) {
        m_reason = QStringLiteral("no connection to mgmt: ") + db.lastError().text();
        return Started::Failed;
    }
    return Started::Ours;
}

void MariaDbFixture::stopServer() {
    if (d && d->server.state() != QProcess::NotRunning) {
        d->server.terminate();
        if (!d->server.waitForFinished(30000)) d->server.kill();
        d->server.waitForFinished(5000);
    }
}

bool MariaDbFixture::exec(const QString& sql, const QVariantList& binds) {
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    if (!q.prepare(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return false;
    }
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return false;
    }
    return true;
}

QList<QVariantList> MariaDbFixture::rows(const QString& sql, const QVariantList& binds) {
    QList<QVariantList> out;
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    if (!q.prepare(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return out;
    }
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        out << row;
    }
    return out;
}

void MariaDbFixture::resetUpdateTables() {
    exec(QStringLiteral("ALTER TABLE NUV_Order_PatchTB DROP COLUMN IF EXISTS P_SHA256"));
    exec(QStringLiteral("TRUNCATE TABLE NUV_Order_PatchTB"));
    exec(QStringLiteral("TRUNCATE TABLE NUV_Order_PatchItemTB"));
}

void MariaDbFixture::writeAccountSettings() const {
    g_Settings.WriteValue(QStringLiteral("UpdateDB"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    g_Settings.WriteValue(QStringLiteral("UpdateDB"), QStringLiteral("Port"), m_port);
}

void MariaDbFixture::stop() {
    if (QSqlDatabase::contains(kAdmin)) {
        QSqlDatabase::database(kAdmin, false).close();
        QSqlDatabase::removeDatabase(kAdmin);
    }
    stopServer();
    // The data folder goes with the server: every test program makes one of its own.
    delete d;
    d = nullptr;
    m_ok = false;
}
