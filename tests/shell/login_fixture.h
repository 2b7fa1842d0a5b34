#pragma once
// A logged-out program against the fake server: settings and logs in a temporary
// program folder, the remembered login in a per-user folder of its own, waits and the
// program's end recorded instead of taken.
#include "common/settings_store.h"
#include "common/timing.h"
#include "common/ui/click_label.h"
#include "fake_server/endpoints_login.h"
#include "orders/message_credit.h"
#include "points/coupons.h"
#include "printing/printer_settings.h"
#include "shell/login.h"
#include "shell/login_loads.h"
#include "shell/program_end.h"
#include "shell/ui/frm_login.h"
#include "shell/ui/frm_main_mdi.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>

class LoginFixture : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        ASSERT_TRUE(m_userDir.isValid());
        // A window left by an earlier test would skip its load.
        if (LoginWindowLoaded()) delete LoginWindow();
        UnloadMainMDI();
        g_Shell = ShellGlobals{};
        g_Points = PointsGlobals{};
        g_Printer = PrinterGlobals{};
        g_LoginLoads = DefaultLoginLoads();
        ResetLoginFailures();
        g_Settings.SetFileName(QString());
        SetRememberedLoginFile(m_userDir.filePath(QStringLiteral("kvOrder.ini")));
        SetEndProgramHandler([this](int code) { endings.append(code); });
        SetDelayHandler([this](qint64 ms) { delays.append(ms); });
        ASSERT_TRUE(server.start());
        g_Settings.WriteValue(QStringLiteral("Set"), QStringLiteral("ServerURL"), server.baseUrl());
    }
    void TearDown() override {
        EndBackgroundWork();
        if (LoginWindowLoaded()) delete LoginWindow();
        UnloadMainMDI();
        server.stop();
        SetDelayHandler({});
        SetEndProgramHandler(nullptr);
        SetRememberedLoginFile(QString());
        g_LoginLoads = DefaultLoginLoads();
        g_Shell = ShellGlobals{};
        TempProgramFolder::TearDown();
    }

    // The login window as the program opens it (again after a logout: reLogin).
    static frmLogin* openLogin(bool reLogin) {
        frmLogin* w = LoginWindow();
        w->m_ReLogin = reLogin;
        w->m_FirstActivated = true;
        w->show();
        w->Form_Activate();
        return w;
    }
    // Staff type the id and the password and click the login.
    static void typeAndClick(frmLogin* w, const QString& id, const QString& password) {
        w->ID->clear();
        w->PW->clear();
        QTest::keyClicks(w->ID, id);
        QTest::keyClicks(w->PW, password);
        QTest::mouseClick(w->lblLogin, Qt::LeftButton);
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void editFake(const std::function<void(LoginFakeState&)>& edit) {
        server.withStore([&edit](FakeStore& store) { edit(LoginFake(store)); });
    }
    void setStorePassword(const std::string& pw) {
        server.withStore([&pw](FakeStore& store) { store.password = pw; });
    }
    // The paths the server was asked for, in order.
    QStringList paths() const {
        QStringList p;
        for (const FakeRequest& r : server.requests()) p.append(QString::fromStdString(r.path));
        return p;
    }
    // Files under the program folder whose bytes hold the text.
    QStringList filesHolding(const QString& text) const {
        QStringList found;
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8())) found.append(f.fileName());
        }
        return found;
    }

    FakeServer server;
    QTemporaryDir m_userDir;
    QList<int> endings;
    QList<qint64> delays;
};
