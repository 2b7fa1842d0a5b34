#pragma once
#include "common/setting_key.h"

#include <QByteArray>
#include <QString>

#include <array>

// The login and store state, the command-line flags, the folders and the start-up
// constants that the whole program reads. The shell writes them at start-up and login;
// every area reads them. One instance, g_Shell, put back to these defaults after every
// test.
struct ShellGlobals {
    // Command line.
    bool g_FilePrint = false;
    bool g_LinkTavok = false;
    bool g_LinkBooking = false;
    bool g_NoForceUpgrade = false;
    bool g_OptDevA = false;
    bool g_ResumeNextOnError = false;
    bool g_DevMode = false;

    // Separators.
    QString g_LoginSep;
    QString g_MenuSep;
    QString g_MenuSubSep;

    // Printer control strings: bytes sent to the printers as they stand (note the NUL in g_PrnNormal).
    QByteArray g_PrnInit;
    QByteArray g_CrLf;
    QByteArray g_PrnNormal;
    QByteArray g_PrnWide;
    QByteArray g_PrnTall;
    QByteArray g_PrnBig;
    QByteArray g_PrnCut;
    QByteArray g_PrnHuge;
    QByteArray g_PrnSizeReset;

    // Folders, without a final separator.
    QString g_SkinFolder;
    QString g_SoundFolder;
    QString g_MenuImageFolder;
    QString g_PrintJobFolder;
    QString g_DataFolder;
    QString g_LinkFolder;
    QString g_PrintFolder;

    QString g_VersionText;
    QString g_PgCancelPW;
    std::array<QString, 4> g_TopButton{QStringLiteral("예약"), QStringLiteral("포장"), QStringLiteral("웨이팅"),
                                       QStringLiteral("배달")};

    // Machine, written by the start-up log block.
    QString g_OSName;
    QString g_MacAddress;

    // Login and store profile.
    QString g_ServerURL;
    QString g_LoginID;
    QString g_LoginPW;
    QString g_StoreNo;
    QString g_StoreName;
    QString g_StoreAddress;
    QString g_StoreTel;
    QString g_StoreLicense;
    QString g_OrderLinkURL;
    QString g_MemberSrl;
    // True when the store keeps a second name per menu title (store flag "N").
    bool g_MenuTitleCustom = false;
};

extern ShellGlobals g_Shell;

// The printer control strings every slip is built from, as start-up sets them.
void SetPrinterControlBytes(ShellGlobals& s);

// The payment-gateway password behind g_PgCancelPW: read at start-up, written by the store
// settings window; the order windows send it when they refuse or cancel an order.
inline const TextSetting kPgCancelPWSetting{"Set", "PG_PW"};

// Sets g_Shell.g_ServerURL from ConfiguredServerURL().
void ApplyConfiguredServerURL();

// "1.0.0.1 #37" for version 1.0.0.1.
QString BuildVersionText(int major, int minor, int revision);
