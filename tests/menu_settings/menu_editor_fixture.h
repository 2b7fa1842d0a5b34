/*
 * Surrounds a menu editor test with a whole running program, so that the test can drive the real
 * windows without blocking on them. SetUp fills the globals and installs the handlers before it
 * builds the main window. TearDown goes the other way: background work ends first, then the
 * windows go, and only then are the globals reset that both may still read.
 */
#pragma once
#include "catalogue/catalogue_tables.h"
#include "common/timing.h"
#include "common/ui/file_dialog.h"
#include "common/url_opener.h"
#include "fake_server/fake_server.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "printing/printer_settings.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

#include <QThread>
#include <QTimer>
#include <QUrl>

// The sample store logged in on a running fake server, the main window built with its timers
// stopped, and the editor's waits, browser, file choice and modal windows answered here.
class MenuEditorFixture : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
        g_Printer = PrinterGlobals{};
        ASSERT_TRUE(server.start());
        // The server may not be running yet when start returns, so this polls up to 2000 times at
        // 500 microseconds, about a second.
        for (int i = 0; i < 2000 && !server.running(); ++i) QThread::usleep(500);
        g_Shell.g_ServerURL = server.baseUrl();
        g_Shell.g_LoginID = QStringLiteral("sample");
        g_Shell.g_LoginPW = QStringLiteral("sample");
        g_Shell.g_StoreName = QStringLiteral("샘플매장");
        g_Shell.g_StoreNo = QStringLiteral("12");
        g_Shell.g_MenuImageFolder = path(QStringLiteral("menu_img"));
        g_Shell.g_SkinFolder = path(QStringLiteral("skin"));
        g_Printer.g_PrinterName = {QStringLiteral("주방"), QString(), QStringLiteral("카운터"), QString(), QString()};
        // Delays return at once, so no test waits in real time.
        SetDelayHandler([](qint64) {});
        SetUrlOpener([this](const QUrl& url) { opened << url.toString(); });
        SetOpenDialogHandler([](const OpenDialogRequest&) { return QString(); });  // cancelled
        // Does not run the dialog, since a modal loop would wait for a user.
        frmMainMDI::SetModalRunner([](QDialog*) {});
        main = MainMDI();
        for (QTimer* t : {main->Loop_Timer, main->TimerPrn, main->Start_Timer, main->TimerClock}) t->stop();
    }
    void TearDown() override {
        EndBackgroundWork();
        UnloadForm<frm메뉴설정>();
        UnloadMainMDI();
        frmMainMDI::SetModalRunner(nullptr);
        SetOpenDialogHandler(nullptr);
        SetDelayHandler({});
        g_Shell = ShellGlobals{};
        g_Printer = PrinterGlobals{};
        g_Catalogue = CatalogueGlobals{};
        TempProgramFolder::TearDown();
    }

    FakeServer server;
    frmMainMDI* main = nullptr;
    ScopedMessageBox boxes;
    QStringList opened;
};
