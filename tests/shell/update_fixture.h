#pragma once
#include "shell/update_check.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/mariadb_fixture.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

// Tests of the update check and download: a fresh program folder, the private update
// database emptied and named in the settings file, and a logged-in store.
class UpdateTestBase : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        KV_REQUIRE_MARIADB();
        db().resetUpdateTables();
        db().writeAccountSettings();
        g_Shell = ShellGlobals{};
        g_Update = UpdateGlobals{};
        g_Shell.g_StoreName = QStringLiteral("다온's 분식");
        g_Shell.g_MacAddress = QStringLiteral("0A1B2C3D4E5F");
        g_Shell.g_OSName = QStringLiteral("Debian 12, 64비트");
    }
    void TearDown() override {
        EndBackgroundWork();
        g_Shell = ShellGlobals{};
        g_Update = UpdateGlobals{};
        TempProgramFolder::TearDown();
    }
    static MariaDbFixture& db() { return MariaDbFixture::instance(); }
    // The running version with its revision moved by delta.
    static QString bumped(int delta) {
        const QString local = GetAppVersion();
        return local.section(QLatin1Char('.'), 0, 2) + QLatin1Char('.') +
               QString::number(local.section(QLatin1Char('.'), 3).toInt() + delta);
    }
    static void publish(const QString& version, const QString& size = QStringLiteral("2048000"),
                        const QString& use = QStringLiteral("T"), const QString& type = QStringLiteral("A"),
                        const QString& dev = QStringLiteral("F")) {
        db().exec(QStringLiteral("INSERT INTO NUV_Order_PatchTB (P_TYPE, P_USE, P_USE_FORCE, P_USE_DEV, P_VERSION, P_SIZE)"
                                 " VALUES (?, ?, 'F', ?, ?, ?)"),
                  {type, use, dev, version, size});
    }
    ScopedMessageBox boxes;
};
