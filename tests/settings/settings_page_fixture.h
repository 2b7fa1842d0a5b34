#pragma once
#include "common/log.h"
#include "common/server_request.h"
#include "common/ui/child_form.h"
#include "common/ui/window_table.h"
#include "fake_server/fake_server.h"
#include "settings/ui/settings_page.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/request_waits.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <string>
#include <vector>

// A settings page on the fake server: opened as every opener opens it, the main window's
// caption caught, the boxes answered, the page unloaded afterwards.
template <class Page>
class SettingsPageTest : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        SetHttpTimeoutsOverride(kPatientRequestWaits);
        SetCurrentWorkHandler([this](const QString& t) { caption = t; });
    }
    void TearDown() override {
        EXPECT_TRUE(server.violations().empty());
        UnloadForm<Page>();
        FakeServerFolder::TearDown();
    }
    Page* openPage(const char* name) {
        OpenSettingsPage(QString::fromUtf8(name));
        return Form<Page>();
    }
    // The bodies posted to a path, in order.
    std::vector<std::string> bodies(const std::string& path) const {
        std::vector<std::string> out;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) out.push_back(r.rawBody);
        return out;
    }
    QString mainLog() const { return readAll(QFileInfo(LogFilePath(QString())).fileName()); }
    QString traces() const { return readAll(QFileInfo(LogFilePath(QStringLiteral("_WinHttp"))).fileName()); }
    // With KV_SCREENSHOT_DIR set (run under Xvfb) the page is saved there as a picture.
    void screenshot(QWidget* page, const QString& name) {
        const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        EXPECT_TRUE(page->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

    ScopedMessageBox boxes;
    QString caption;
};

// Every settings page on the fake server, opened by name as their openers open them, and
// unloaded after the test (each opening after unloadPages() starts afresh).
class SettingsPagesTest : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        SetHttpTimeoutsOverride(kPatientRequestWaits);
        SetCurrentWorkHandler([](const QString&) {});
    }
    void TearDown() override {
        EndBackgroundWork();
        unloadPages();
        SetHttpTimeoutsOverride(std::nullopt);
        FakeServerFolder::TearDown();
    }
    void unloadPages() {
        for (const char* name : {"frm설정_기본", "frm설정_배달", "frm설정_예약", "frm설정_포장", "frm설정_웨이팅", "frm설정_문자카톡"})
            if (const WindowEntry* e = WindowNamed(QString::fromUtf8(name))) e->unload();
        QApplication::processEvents();
    }
    template <class Page = SettingsPage>
    Page* openNamed(const char* name) {
        OpenSettingsPage(QString::fromUtf8(name));
        return static_cast<Page*>(WindowNamed(QString::fromUtf8(name))->loaded());
    }
};
