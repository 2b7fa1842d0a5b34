#pragma once
#include "common/server_request.h"
#include "common/user_registry.h"
#include "fake_server/fake_server.h"
#include "state/program_state.h"
#include "support/request_waits.h"
#include "support/temp_program_folder.h"

// A temporary program folder and a running fake server, with the program's state set to
// the sample store logged in on it.
class FakeServerFolder : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        ASSERT_TRUE(server.start());
        g_Shell = ShellGlobals{};
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
    }
    void TearDown() override {
        server.stop();
        TempProgramFolder::TearDown();
    }
    // The settings file and the link, print and print-job folders inside the program folder.
    void useProgramFolders() {
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        for (const char* d : {"LINK", "Print", "prn_job"}) QDir(m_dir.path()).mkpath(QString::fromLatin1(d));
        g_Shell.g_LinkFolder = path(QStringLiteral("LINK"));
        g_Shell.g_PrintFolder = path(QStringLiteral("Print"));
        g_Shell.g_PrintJobFolder = path(QStringLiteral("prn_job"));
    }
    // The program folders, with the sample store as its windows know it after a login: its
    // number and name, the cancel password, the registry, menu-picture and skin folders, and
    // request waits no busy machine outlasts.
    void useSampleStoreWindows() {
        useProgramFolders();
        SetHttpTimeoutsOverride(kPatientRequestWaits);
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        g_Shell.g_PgCancelPW = QStringLiteral("9876");
        g_Shell.g_StoreNo = QStringLiteral("12");
        g_Shell.g_StoreName = QStringLiteral("샘플매장");
        g_Shell.g_MenuImageFolder = path(QStringLiteral("menu_img"));
        g_Shell.g_SkinFolder = path(QStringLiteral("skin"));
        QDir().mkpath(g_Shell.g_MenuImageFolder);
    }
    // The last request to the path (an empty one when there was none).
    FakeRequest last(const std::string& path) const { return server.lastRequest(path); }
    FakeServer server;
};
