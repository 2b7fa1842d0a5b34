#include "shell/update_db.h"

#include "common/error_line.h"
#include "common/log.h"
#include "common/setting_key.h"
#include "shell/update_check.h"

#include <QSqlError>

#include <atomic>

namespace {
// The update database's account; the defaults are the vendor's, kept out of the code's logic.
const TextSetting kServer{"UpdateDB", "Server", "127.0.0.1"};
const IntSetting kPort{"UpdateDB", "Port", 3306};
const TextSetting kDatabase{"UpdateDB", "Database", "mgmt"};
const TextSetting kUser{"UpdateDB", "User", "quokkahub"};
const TextSetting kPassword{"UpdateDB", "Password", "vel8364"};

// A bound on every wait: the connect, each read and each write give up after 10 s.
const QString kTimeouts =
    QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=10;MYSQL_OPT_WRITE_TIMEOUT=10");
}  // namespace

UpdateDbAccount ReadUpdateDbAccount() {
    UpdateDbAccount a;
    a.server = kServer.read();
    const int port = kPort.read();
    a.port = port > 0 ? port : 3306;
    a.database = kDatabase.read();
    a.user = kUser.read();
    a.password = kPassword.read();
    return a;
}

UpdateDbConnection::UpdateDbConnection() {
    static std::atomic<quint64> counter{0};
    m_name = QStringLiteral("updatedb-") + QString::number(++counter);
}

UpdateDbConnection::~UpdateDbConnection() { Close(); }

QSqlDatabase UpdateDbConnection::db() const { return QSqlDatabase::database(m_name, false); }

void UpdateDbConnection::Close() {
    if (m_name.isEmpty()) return;
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase d = QSqlDatabase::database(m_name, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_name.clear();
}

void ODBC_MySQL_CONN_STRING() {
    const UpdateDbAccount a = ReadUpdateDbAccount();
    g_Update.g_UpdateDbConnString = QStringLiteral("SERVER=") + a.server + QStringLiteral(";PORT=") +
                                    QString::number(a.port) + QStringLiteral(";DATABASE=") + a.database +
                                    QStringLiteral(";UID=") + a.user + QLatin1Char(';') + kTimeouts;
}

bool ODBC_MySQL_CONN_OPEN(UpdateDbConnection& connection) {
    const UpdateDbAccount a = ReadUpdateDbAccount();
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection.name());
        db.setHostName(a.server);
        db.setPort(a.port);
        db.setDatabaseName(a.database);
        db.setUserName(a.user);
        db.setPassword(a.password);
        // Qt's driver speaks UTF-8 (utf8mb4) on the wire; the server converts to the tables'
        // EUC-KR columns, so what is stored is EUC-KR as the vendor's tools expect.
        db.setConnectOptions(kTimeouts);
        if (db.open()) return true;
        error = db.lastError();
    }
    bool ok = false;
    const int number = error.nativeErrorCode().toInt(&ok);
    MsgDebug2(ErrorLine(QStringLiteral("lib_DbAuthentication"), QStringLiteral("ODBC_MySQL_CONN_OPEN"), 2,
                        ok ? number : -1, error.text()));
    connection.Close();
    return false;
}
