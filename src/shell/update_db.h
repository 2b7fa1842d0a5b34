#pragma once
#include <QSqlDatabase>
#include <QString>

// lib_DbAuthentication: the connection to the vendor's update database (MariaDB through
// Qt's MySQL driver). The account lives in the settings file, section "UpdateDB" (keys
// Server, Port, Database, User, Password), with the vendor's values as defaults; the
// password is never written to a log.

struct UpdateDbAccount {
    QString server;
    int port = 3306;
    QString database;
    QString user;
    QString password;
};
UpdateDbAccount ReadUpdateDbAccount();

// One connection, opened for one query and closed at its end (or when it goes out of scope).
class UpdateDbConnection {
public:
    UpdateDbConnection();
    ~UpdateDbConnection();
    UpdateDbConnection(const UpdateDbConnection&) = delete;
    UpdateDbConnection& operator=(const UpdateDbConnection&) = delete;
    QString name() const { return m_name; }
    QSqlDatabase db() const;
    void Close();

private:
    QString m_name;
};

// Fills g_Update.g_UpdateDbConnString with the connection's description (no password).
void ODBC_MySQL_CONN_STRING();
// Opens the connection: connect and read time-outs of 10 s, text in the database's own
// character set. False after writing the error line to the main log.
bool ODBC_MySQL_CONN_OPEN(UpdateDbConnection& connection);
